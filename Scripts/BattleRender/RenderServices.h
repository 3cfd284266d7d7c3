// The presentation's view of the service locator: the scene data and the object pool, the string
// service and the device's music switch, installed by start-up (the locator's layer stands above this
// one).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Torka {

class ObjectPool;
class SceneData;

namespace RenderServices {

// The class-keys keep the names types where the locator's slot functions of the same names are seen.
class ObjectPool* Pool();
class SceneData* Scene();
void Install(class ObjectPool* pool, class SceneData* scene);

// Named placeholder values of a text.
using TextParams = std::vector<std::pair<std::string, std::string>>;
using TextSource = std::function<std::string(const std::string& id, const TextParams& params)>;
// The localised text of a string id; without a string service the id itself, each parameter
// following as " name=value".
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

}  // namespace RenderServices
}  // namespace Torka
