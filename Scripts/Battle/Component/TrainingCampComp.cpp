/*
 * Turns a one-point refilling clock into a stream of queued spawns. Each tick that isn't busy
 * rescales the period to the current effects, advances the clock, spends the point if there is one
 * and reports progress to the renderer. Init must run before Tick, which dereferences the clock
 * created there.
 */
#include "Scripts/Battle/Component/TrainingCampComp.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <memory>

namespace Torka {

using OstrelLib::fixfloat;

void TrainingCampComp::Init()
{
    const UnitData* unit = mActor->UnitData();
    mSpawnInfos = UnitSpawnParam(unit ? unit->trainingUnit : std::string()).GetAllUnit();
    mIndex = BM().Random().RandIndex(static_cast<int32_t>(mSpawnInfos.size()));
    // The clock starts with its point, so the first tick that isn't busy already spends it; with a
    // period of 0 nothing refills it afterwards.
    mTrainingCool.emplace(1, 1, fixfloat::FromFloat(unit ? unit->trainingSeconds : 0.0f));
}

void TrainingCampComp::Tick(float /*deltaTime*/)
{
    if (mActor->IsBusy())
        return;
    PointCooltime& cool = *mTrainingCool;
    // Starting from OrgDuration rather than Duration keeps the effects from compounding tick after
    // tick.
    const fixfloat period = mActor->EffectComp() ? mActor->EffectComp()->GetTrainingSpeed(cool.OrgDuration())
                                                 : cool.OrgDuration();
    trainingSpeed = period;
    cool.AdjustDuration(period);
    cool.Tick();
    if (cool.Check(1)) {
        // Below the maximum the remainder is kept, so the fraction of a tick the refill overshot counts.
        cool.AddPoint(-1);
        SpawnUnit();
    }
    UpdateRender();
}

void TrainingCampComp::SpawnUnit()
{
    // The point is already spent here, so an empty list uses up the period without a unit.
    if (mSpawnInfos.empty())
        return;
    const UnitSpawnParam::UnitSpawnInfo& entry = mSpawnInfos.at(static_cast<std::size_t>(mIndex));
    auto spawn = std::make_shared<SpawnData>(mActor->Player(), entry, mActor->Level());
    spawn->SetSpawnPos(mActor->Pos(), fixfloat(-1), AppearMode::MoveForward);
    spawn->Producer = mActor;
    BM().Command().EnqueueSpawn(std::move(spawn));
    // Wraps to the first entry: three entries with a start index of 2 are queued as 2, 0, 1.
    mIndex = mIndex + 1 < static_cast<int32_t>(mSpawnInfos.size()) ? mIndex + 1 : 0;
}

void TrainingCampComp::UpdateRender()
{
    const PointCooltime& cool = *mTrainingCool;
    BM().Renderer()->OnProduceProgress(mActor->Party(), static_cast<float>(cool.PointF()),
                                       static_cast<float>(cool.MaxPoint()));
}

}  // namespace Torka
