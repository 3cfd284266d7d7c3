#include "Scripts/Battle/Component/ActorComp.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/LifeDurationComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/SpawnOnDeathComp.h"
#include "Scripts/Battle/Component/TrainingCampComp.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

using OstrelLib::fixfloat;

void ActorComp::Setup(ActorParty* party, const OstrelLib::DVector2& squadOffset)
{
    mParty = party;
    mSquadOffset = squadOffset;
    const Torka::UnitData* unit = party->mSpawnData->UnitData;
    Attach<Torka::EffectComp>();
    Attach<Torka::MoveComp>();
    if (!unit->weapon.empty())
        Attach<AttackComp>();
    if (!unit->secondWeapon.empty())
        Attach<SecondAttackComp>();
    if (unit->lifeDuration > 0)
        Attach<LifeDurationComp>();
    if (!unit->spawnOnDeathUnit.empty())
        Attach<SpawnOnDeathComp>();
    if (!unit->trainingUnit.empty())
        Attach<TrainingCampComp>();
}

void ActorComp::Init()
{
    const SpawnData* spawn = mParty ? mParty->mSpawnData.get() : nullptr;
    if (!spawn)
        return;
    mLevel = spawn->UnitLevel;
    mUnitData = spawn->UnitData;
    mPlayer = spawn->Player;
    mTeam = mPlayer->Team();
    mEffectComp = Get<Torka::EffectComp>();
    mMoveComp = Get<Torka::MoveComp>();
    mUnitFlag = spawn->UnitFlag;

    const auto level = static_cast<std::size_t>(std::max(0, mLevel - 1));
    if (level >= mUnitData->hp.size())
        throw OstrelLib::OutOfRangeError(
            fmt::format("unit {} has no hit points for level {}", mUnitData->id, mLevel));
    const int32_t baseHP = mUnitData->hp[level];
    const int32_t hp = spawn->OverrideHP > 0 ? spawn->OverrideHP : baseHP;
    mHP = mPreHP = mMaxHP = hp;

    mPos = spawn->SpawnPos + mSquadOffset;
    mDir = spawn->SpawnDir;
}

void ActorComp::SetFieldKey(int32_t fieldKey, int32_t spawnIndex)
{
    FieldKey = fieldKey;
    DebugName = fmt::format("{}_{}_{}", OstrelLib::LEnum<BattleTeam>::ToString(mTeam),
                            mUnitData ? mUnitData->id : std::string(), spawnIndex);
}

Torka::UnitType ActorComp::UnitType() const
{
    return mUnitData ? mUnitData->type : Torka::UnitType::infantry;
}

fixfloat ActorComp::HPRatio() const
{
    return fixfloat(mHP) / mMaxHP;
}

BattleMachine& ActorComp::BM() const
{
    return mPlayer->BM();
}

}  // namespace Torka
