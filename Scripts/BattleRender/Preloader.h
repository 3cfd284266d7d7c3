// Loads what a battle will need before it starts: the background, the fixed buildings' models and the
// models of every unit that the players' cards and deploying commander skills can bring. Two templates
// load at a time; each is registered in the object pool and instantiated once as a warm-up, so that
// every listed template is one free pooled instance when the battle begins.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Host {
class Component;
}

namespace Torka {

class BattleMachine;

class Preloader
{
public:
    static const std::array<std::string, 4> DefaultUnitIds;

    Preloader(BattleMachine& bm, int32_t mapIndex, int32_t mapVariation);
    // A preloader of a given list (tools and tests).
    explicit Preloader(std::vector<std::string> templates) : mTemplates(std::move(templates)) {}

    // The resource paths to load, in load order.
    const std::vector<std::string>& Templates() const { return mTemplates; }

    // Starts the loading routine on host: onProgress before each bunch (index / count) and 1 at the end,
    // then 0.1 s later onComplete. The routine ends silently when the host goes first.
    void Preload(Host::Component* host, std::function<void(float)> onProgress,
                 std::function<void()> onComplete);

private:
    void ListTemplates(BattleMachine& bm, int32_t mapIndex, int32_t mapVariation);
    static Host::Routine LoadRoutine(std::vector<std::string> templates,
                                     std::function<void(float)> onProgress, std::function<void()> onComplete);
    static Host::Routine TickLoading(const std::vector<std::string>& templates, int32_t index, int32_t bunch);

    std::vector<std::string> mTemplates;
    OstrelLib::Engine::LRoutine mRoutine;
};

}  // namespace Torka
