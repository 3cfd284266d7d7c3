#include "Scripts/Battle/Component/BareboneActor.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <fmt/format.h>

namespace Torka {

BareboneActor::BareboneActor(BattlePlayer* player, std::shared_ptr<SpawnData> spawnData,
                             const UnitData* unitData, int32_t level)
    : mContainer(std::make_unique<OstrelLib::LComponentContainer>(nullptr, true))
{
    mActor = mContainer->Attach<ActorComp>();
    mEffectComp = mContainer->Attach<Torka::EffectComp>();
    mActor->BareboneInit(player, std::move(spawnData), unitData, level);
}

namespace {
const std::shared_ptr<SpawnData>& RequireSpawn(const std::shared_ptr<SpawnData>& spawnData)
{
    if (!spawnData)
        throw OstrelLib::NullReferenceError("BareboneActor: no spawn request");
    return spawnData;
}
}  // namespace

BareboneActor::BareboneActor(std::shared_ptr<SpawnData> spawnData)
    : BareboneActor(RequireSpawn(spawnData)->Player, spawnData, spawnData->UnitData, spawnData->UnitLevel)
{
}

BareboneActor::~BareboneActor() = default;

void BareboneActor::Tick()
{
    const auto delta = static_cast<float>(Const::TickDeltaTime);
    mActor->Tick(delta);
    mEffectComp->Tick(delta);
}

// The set-up of a stat-only actor; it lives here with the bare actor, its only user.
void ActorComp::BareboneInit(BattlePlayer* player, std::shared_ptr<SpawnData> spawnData,
                             const Torka::UnitData* unitData, int32_t level)
{
    if (!player || !unitData)
        throw OstrelLib::NullReferenceError("ActorComp.BareboneInit: no player or no unit data");
    // The party never gets members or a leader; the bare actor owns it.
    mOwnParty = spawnData ? std::make_unique<ActorParty>(std::move(spawnData)) : nullptr;
    mParty = mOwnParty.get();
    mLevel = level;
    mUnitData = unitData;
    mPlayer = player;
    mTeam = player->Team();
    mTimer = std::make_unique<Torka::Timer>(&player->BM());
    mTimeAction = std::make_unique<Torka::TimeAction>();
    mEffectComp = Get<Torka::EffectComp>();
    InitFlags();
    mEffectComp->AddSpawnEffects();

    const auto levelIndex = static_cast<std::size_t>(level > 0 ? level - 1 : 0);
    if (levelIndex >= unitData->hp.size())
        throw OstrelLib::OutOfRangeError(
            fmt::format("unit {} has no hit points for level {}", unitData->id, level));
    const int32_t baseHP = unitData->hp[levelIndex];
    const SpawnData* spawn = mParty ? mParty->mSpawnData.get() : nullptr;
    mHP = mMaxHP = spawn && spawn->OverrideHP > 0 ? spawn->OverrideHP : mEffectComp->GetMaxHp(baseHP);
}

}  // namespace Torka
