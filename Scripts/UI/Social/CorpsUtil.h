// Corps helpers shared by the screens that show a member's corps medals: the steps of the corps
// reward box over the CorpsRewardBoxData table (its keys, in table order, are the member medal
// thresholds of steps 1, 2, ...) and the step marks of a medal gauge.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CorpsUtil
{
public:
    // The step reached with a member's medal count: how many leading thresholds are not above it
    // (0 below the first, the number of rows at or above the last).
    static int32_t GetCorpsRewardBoxStepInfo(int32_t userCorpsMedalCount);
    // The medals needed for step `step` (1-based): its threshold; 0 for a step 0 or below or past the
    // last one.
    static int32_t GetMedalByStep(int32_t step);
    // The number of reward-box steps (rows of the table); 0 without game data.
    static int32_t StepCount();
    // Clones the gauge's "Step" mark (found by tag at or below the node's object, then hidden) once per
    // step under the mark's parent, at clamp(threshold / last threshold, 0, 1) x gauge width - width / 2
    // across the sprite tagged "StepGauge"; each clone gets a node under `datayard` holding "Step"
    // (1-based) and "TargetMedalCount". The clones' nodes in step order; none without a "Step" mark.
    // The medal count is not used: the marks stand for the steps, not for a count.
    static std::optional<std::vector<Nimbra::NimbraDatayard*>>
    InitStepLineTemplates(Nimbra::NimbraDatayard& datayard, int32_t totalCorpsMedalCount);
};

}  // namespace Torka
