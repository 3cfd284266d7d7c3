/*
 * Builds an actor and its effect component inside a private container and fills the actor's fields
 * by hand, since no Init does it. The constructor makes every check, so a finished object has a
 * player and unit data. Tick passes the battle's fixed tick length to the container.
 */
#include "Scripts/Battle/Component/BareboneActor.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

BareboneActor::BareboneActor(BattlePlayer* player, std::shared_ptr<SpawnData> spawnData,
                             const UnitData* unitData, int32_t level)
    : mContainer(std::make_unique<OstrelLib::LComponentContainer>(nullptr, true))
{
    if (!player || !unitData)
        throw OstrelLib::NullReferenceError("BareboneActor: no player or unit data");
    // The pending initialisation is never resolved: no component's Init runs.
    mActor = mContainer->Attach<ActorComp>();
    mEffectComp = mContainer->Attach<Torka::EffectComp>();
    mActor->mLevel = level;
    mActor->mUnitData = unitData;
    mActor->mPlayer = player;
    mActor->mTeam = player->Team();
    mActor->mEffectComp = mEffectComp;
    // Levels count from 1 and the table from 0: level 5 reads entry 4, while level 0 or below
    // falls back to entry 0.
    const auto entry = static_cast<std::size_t>(std::max(0, level - 1));
    if (entry >= unitData->hp.size())
        throw OstrelLib::OutOfRangeError(
            fmt::format("unit {} has no hit points for level {}", unitData->id, level));
    // An override counts when it is above zero. The table check comes first, so an override does
    // not help a level beyond the table.
    const int32_t hp = spawnData && spawnData->OverrideHP > 0 ? spawnData->OverrideHP : unitData->hp[entry];
    mActor->mHP = mActor->mMaxHP = hp;
}

// A null request is passed on as null player and unit data, so it ends in the same
// NullReferenceError.
BareboneActor::BareboneActor(std::shared_ptr<SpawnData> spawnData)
    : BareboneActor(spawnData ? spawnData->Player : nullptr, spawnData,
                    spawnData ? spawnData->UnitData : nullptr, spawnData ? spawnData->UnitLevel : 0)
{
}

BareboneActor::~BareboneActor() = default;

void BareboneActor::Tick()
{
    if (mContainer)
        mContainer->Tick(static_cast<float>(Const::TickDeltaTime));
}

}  // namespace Torka
