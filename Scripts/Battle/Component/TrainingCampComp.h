// The component of a training building that keeps producing units for its player, one at a time,
// cycling through every entry of its training expression (alternatives included) from a random start.
// The production clock holds one point, refilled every training period; the camp starts with it full and
// pauses while it is busy (appearing or with a timed step queued).
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/UnitSpawnParam.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Torka {

class TrainingCampComp : public BattleComponent
{
public:
    // The entries of the unit's trainingUnit, the first one produced (one draw of the battle's
    // generator: RandIndex of the entry count), and a full clock of trainingSeconds.
    void Init() override;
    // Nothing while busy. Otherwise the period after effects, the clock's tick, and a unit for the point
    // when the clock holds one; then the progress notice.
    void Tick(float deltaTime) override;

    const std::vector<UnitSpawnParam::UnitSpawnInfo>& SpawnInfos() const { return mSpawnInfos; }
    int32_t Index() const { return mIndex; }
    const PointCooltime& TrainingCool() const { return *mTrainingCool; }

    // The training period in force, after effects; written each tick for the presentation.
    OstrelLib::fixfloat trainingSpeed;

private:
    // Queues the current entry 1.0 in front of the camp, driving forward, produced by the camp; the next
    // entry is taken the next time.
    void SpawnUnit();
    void UpdateRender();

    std::vector<UnitSpawnParam::UnitSpawnInfo> mSpawnInfos;
    int32_t mIndex = 0;
    std::optional<PointCooltime> mTrainingCool;
};

}  // namespace Torka
