// The presentation's view of the service locator: the scene data and the object pool, the string
// service, the device's music switch and the binding root, installed by start-up (the locator's layer stands
// above this one).
#pragma once

#include "Externals/OstrelLib/LRandom.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ObjectPool;
class SceneData;
class TorkaAssets;

namespace RenderServices {

// The class-keys keep the names types where the locator's slot functions of the same names are seen.
class ObjectPool* Pool();
class SceneData* Scene();
void Install(class ObjectPool* pool, class SceneData* scene);
// The assets of the first scene (curves, materials); none until start-up sets them.
const class TorkaAssets* Assets();
void SetAssets(const class TorkaAssets* assets);

// Named placeholder values of a text.
using TextParams = std::vector<std::pair<std::string, std::string>>;
using TextSource = std::function<std::string(const std::string& id, const TextParams& params)>;
// The localised text of a string id; without a string service or a text for the id, the id itself, each
// parameter following as " name=value".
std::string GetText(const std::string& id, const TextParams& params = {});
// The text of "System.Message." + key.
std::string SystemMessage(const std::string& key, const TextParams& params = {});
void SetTextSource(TextSource source);
// The device-local NoBgm flag; off without a hook.
bool NoBgm();
void SetNoBgm(std::function<bool()> isOn);
// The device-local NoSound flag; off without a hook.
bool NoSound();
void SetNoSound(std::function<bool()> isOn);
// The service locator's binding root; none without a hook or a root.
Nimbra::NimbraDatayard* BindingRoot();
void SetBindingRoot(std::function<Nimbra::NimbraDatayard*()> root);
// The presentation's own generator (craters, effects, animation, parachutes, projectiles, ...): the
// battle and the battle AI never draw from it, so drawing a battle decides nothing in it.
OstrelLib::LRandom::Inst& Random();
// Seeds it from the battle seed, so two runs of one battle draw the same frames.
void SeedRandom(int32_t battleSeed);

}  // namespace RenderServices
}  // namespace Torka
