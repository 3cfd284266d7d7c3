#include "Scripts/Battle/Component/ActorComp.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/LifeDurationComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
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

void ActorComp::StartAppear()
{
    mUnitFlag = static_cast<Torka::UnitFlag>(static_cast<int32_t>(mUnitFlag) &
                                             ~static_cast<int32_t>(Torka::UnitFlag::producing));
    BM().Renderer()->OnActorProduceFinish(this);
    BM().Field().AddActor(this);
}

void ActorComp::RestartDeploy(MapEntrance* entrance)
{
    if (!mParty || !mParty->mSpawnData)
        throw OstrelLib::NullReferenceError("RestartDeploy: actor " + DebugName + " has no spawn request");
    SpawnData& spawn = *mParty->mSpawnData;
    spawn.SetSpawnPos(entrance);
    if (!spawn.Entrance)
        throw OstrelLib::NullReferenceError("RestartDeploy: no entrance for actor " + DebugName);
    mPos = spawn.SpawnPos + mSquadOffset;
    mDir = spawn.SpawnDir;
    if (mBounds)
        mBounds->Update(mPos, mDir);
    fixfloat deployTime = fixfloat::FromFloat(mUnitData ? mUnitData->deployTime : 0.0f);
    if (spawn.OverrideDeployTime > fixfloat::Zero)
        deployTime = spawn.OverrideDeployTime;
    BM().Renderer()->OnActorProduceStart(this, deployTime);
    spawn.Entrance->StartDeploy(this, deployTime, [this] { StartAppear(); });
}

void ActorComp::OnDeath()
{
    if (mParty)
        mParty->OnActorDeath(this);
    BM().OnActorDeath(this);
    BM().Renderer()->OnActorDestroyed(this, nullptr);
}

Torka::UnitType ActorComp::UnitType() const
{
    return mUnitData ? mUnitData->type : Torka::UnitType::infantry;
}

fixfloat ActorComp::HitRadius() const
{
    return mUnitData ? fixfloat::FromFloat(mUnitData->hitRadius) : fixfloat::Zero;
}

Torka::SteerWeight ActorComp::Weight() const
{
    return mMoveSteer ? mMoveSteer->mSteerWeight : Torka::SteerWeight::none;
}

bool ActorComp::CanDetectCloak(const ActorComp* target) const
{
    if (!mEffectComp || !target)
        return false;
    const auto bits = static_cast<uint32_t>(mEffectComp->GetCloakDetect());
    const auto type = static_cast<uint32_t>(target->UnitType());
    return type < 32 && (bits >> type & 1u) != 0;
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
