/*
 * Carries one battle unit from its spawn request to its death and ties its components together.
 * Setup attaches the components the unit data calls for, Init looks them up and derives flags, hit
 * points and position, and PostInit picks up the steering. StartProducing then waits out the
 * deploy time and hands over to StartAppear, which puts the actor on the field. Dying has two
 * steps: MakeDeath empties the hit points, and OnDeath informs the party, the listeners, the
 * machine and the renderer. An actor without a spawn request stays bare, which is why many methods
 * test their pointers.
 */
#include "Scripts/Battle/Component/ActorComp.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattleExtensionWeapon.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackOnDeathComp.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/Battle/Component/DamageAmplifier.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/LifeDurationComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/SpawnOnDeathComp.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Component/TrainingCampComp.h"
#include "Scripts/Battle/DeathInfo.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// Effects that pin a vehicle in place: while one is attached the unit steers as a building.
bool IsImmobilisingEffect(const std::string& effectId)
{
    return effectId == "P_TrackBroken" || effectId == "C_US_ARM_A_03" || effectId == "A_P2640_Stop";
}

Torka::EffectComp& RequireEffects(Torka::EffectComp* effects, const Torka::UnitData* unit)
{
    if (!effects)
        throw OstrelLib::NullReferenceError(
            fmt::format("actor {} has no effect component", unit ? unit->id : std::string()));
    return *effects;
}

}  // namespace

ActorComp::ActorComp() = default;

ActorComp::~ActorComp() = default;

const SpawnData* ActorComp::Spawn() const
{
    // The request belongs to the party and is shared by its members; an actor without a party has
    // none.
    return mParty ? mParty->mSpawnData.get() : nullptr;
}

void ActorComp::Setup(ActorParty* party, const DVector2& squadOffset)
{
    mParty = party;
    mSquadOffset = squadOffset;
    // The party, its request and the unit data are read without a test, so all three must be set
    // before Setup. Effects and movement are attached to each actor, the other components only
    // when the data names a weapon, unit or duration for them.
    const Torka::UnitData* unit = party->mSpawnData->UnitData;
    Attach<Torka::EffectComp>();
    Attach<Torka::MoveComp>();
    if (OstrelLib::LExtenstion::IsValid(unit->weapon))
        Attach<AttackComp>();
    if (OstrelLib::LExtenstion::IsValid(unit->secondWeapon))
        Attach<SecondAttackComp>();
    if (unit->lifeDuration > 0)
        Attach<LifeDurationComp>();
    if (OstrelLib::LExtenstion::IsValid(unit->spawnOnDeathUnit))
        Attach<SpawnOnDeathComp>();
    if (OstrelLib::LExtenstion::IsValid(unit->weaponIdOnDeath))
        Attach<AttackOnDeathComp>();
    if (OstrelLib::LExtenstion::IsValid(unit->trainingUnit))
        Attach<TrainingCampComp>();
}

void ActorComp::Init()
{
    mTimeAction = std::make_unique<Torka::TimeAction>();
    mDeathInfo = std::make_unique<Torka::DeathInfo>();
    mDamageAmplifier = std::make_unique<Torka::DamageAmplifier>();
    const SpawnData* spawn = Spawn();
    // Without a request the actor keeps only the three helpers made above: no timer, flags, hit
    // points or bounds are set up here.
    if (!spawn)
        return;
    mLevel = spawn->UnitLevel;
    mUnitData = spawn->UnitData;
    mPlayer = spawn->Player;
    if (!mUnitData || !mPlayer)
        throw OstrelLib::NullReferenceError("ActorComp.Init: the spawn request has no unit or no player");
    mTeam = mPlayer->Team();
    mEffectComp = Get<Torka::EffectComp>();
    mMoveComp = Get<Torka::MoveComp>();
    mTimer = std::make_unique<Torka::Timer>(&mPlayer->BM());
    // InitFlags reads the unit data and the battle, so it has to follow the assignments above.
    InitFlags();

    Torka::EffectComp& effects = RequireEffects(mEffectComp, mUnitData);
    // Spawn effects go on before the hit points are worked out, because the maximum and the shield
    // are both asked of the effect component.
    effects.AddSpawnEffects();

    // Levels count from 1 and the table from 0, so level 3 reads hp[2]. A level of 0 or less uses
    // the first entry, and one beyond the table throws.
    const auto levelIndex = static_cast<std::size_t>(std::max(0, mLevel - 1));
    if (levelIndex >= mUnitData->hp.size())
        throw OstrelLib::OutOfRangeError(
            fmt::format("unit {} has no hit points for level {}", mUnitData->id, mLevel));
    const int32_t baseHP = mUnitData->hp[levelIndex];
    // A positive override replaces the result as it stands, with no effect bonus applied. The
    // shield below is still based on the table value.
    const int32_t hp = spawn->OverrideHP > 0 ? spawn->OverrideHP : effects.GetMaxHp(baseHP);
    mHP = mPreHP = mMaxHP = hp;
    // Taken in 64 bits: the gathered shield and the base HP are both data-sized.
    const int64_t shield = int64_t{effects.GetShieldHp(baseHP)} - baseHP;
    // The gathered value contains the base, so only the surplus is shield: base 1000 and gathered
    // 1200 give 200, while a gathered value below 1000 gives 0.
    mShield = mMaxShield = static_cast<int32_t>(std::clamp<int64_t>(shield, 0, INT32_MAX));

    InitSpawnPos();
}

void ActorComp::InitFlags()
{
    const SpawnData* spawn = Spawn();
    mUnitFlag = spawn ? spawn->UnitFlag : UnitFlag::none;
    const WeaponData* weapon = nullptr;
    if (mUnitData && OstrelLib::LExtenstion::IsValid(mUnitData->weapon)) {
        const auto& weapons = BM().Datasheet().WeaponData;
        const auto found = weapons.find(mUnitData->weapon);
        if (found != weapons.end())
            weapon = found->second.get();
    }
    // These two flags follow the weapon alone: a value brought by the request is overwritten, and
    // a weapon id absent from the table clears both. The flags further down are only added, never
    // cleared.
    SetFlag(UnitFlag::healer, weapon && BattleExtension::IsHealerWeapon(*weapon));
    SetFlag(UnitFlag::supplier, weapon && BattleExtension::IsSupplyWeapon(*weapon));
    if (IsBuilding() && mUnitData->rotateSpeed > 0)
        SetFlag(UnitFlag::rotatableBuilding);
    if (spawn && spawn->Supplier)
        SetFlag(UnitFlag::suppliedMember);
}

void ActorComp::InitSpawnPos()
{
    const SpawnData* spawn = Spawn();
    // The squad offset is added as it is, without turning it by the spawn direction.
    mPos = spawn->SpawnPos + mSquadOffset;
    mDir = spawn->SpawnDir;
    mBounds = std::make_unique<UnitBounds>(this, BM().PathFinder().NextBoundsSerial());
    mBounds->Update(mPos, mDir);
}

void ActorComp::PostInit()
{
    // Raising and then clearing makes this a one-time event; a handler subscribed later will not
    // be called for this spawn.
    SpawnEvent.Raise();
    SpawnEvent.Clear();
    // LookTo and the effect hooks reach the steering only through this pointer, so they cannot
    // steer the unit before PostInit has set it.
    mMoveSteer = mMoveComp ? mMoveComp->Steer() : nullptr;
}

fixfloat ActorComp::DeployTime() const
{
    // The effect component is required even when an override replaces the time it returns.
    fixfloat time =
        RequireEffects(mEffectComp, mUnitData).GetDeployTime(fixfloat::FromFloat(mUnitData->deployTime));
    const SpawnData* spawn = Spawn();
    if (spawn && spawn->OverrideDeployTime > fixfloat::Zero)
        time = spawn->OverrideDeployTime;
    return time;
}

void ActorComp::StartProducing(int32_t deployIndex)
{
    // The interval product is taken in float and converted on its own, so 0.3 s x 2 adds raw 39321.
    fixfloat total =
        DeployTime() + fixfloat::FromFloat(mUnitData->deployInterval * static_cast<float>(deployIndex));
    // A supplied member skips both the deploy time and its place in the row. For others the index
    // staggers the squad: with a deploy time of 2 s and an interval of 0.5 s, the member with
    // index 2 takes 3 s.
    if (IsSuppliedMember())
        total = fixfloat::Zero;
    // The flag must be set before the zero-time branch, because StartAppear clears it; set
    // afterwards it would stay on.
    SetFlag(UnitFlag::producing);
    BattleMachine& bm = BM();
    bm.Renderer()->OnActorProduceStart(this, total);
    if (total == fixfloat::Zero) {
        StartAppear();
        return;
    }
    MapEntrance* entrance = Spawn() ? Spawn()->Entrance : nullptr;
    // A managed entrance runs the wait itself and calls back when it is over; otherwise the
    // player's timer does. The actor's own timer is not used, as the actor joins the field only in
    // StartAppear.
    if (entrance && entrance->IsManagedEntrance()) {
        entrance->StartDeploy(this, total, [this] { StartAppear(); });
        return;
    }
    mPlayer->Timer().Add(
        total, [this] { StartAppear(); }, 0);
}

void ActorComp::RestartDeploy(MapEntrance* entrance)
{
    if (!mParty || !mParty->mSpawnData)
        throw OstrelLib::NullReferenceError("RestartDeploy: actor " + DebugName + " has no spawn request");
    // This changes the request shared by the whole party, so the new entrance also holds for the
    // other members. The actor's position, direction and box are then brought in line with it.
    SpawnData& spawn = *mParty->mSpawnData;
    spawn.SetSpawnPos(entrance);
    if (!spawn.Entrance)
        throw OstrelLib::NullReferenceError("RestartDeploy: no entrance for actor " + DebugName);
    mPos = spawn.SpawnPos + mSquadOffset;
    mDir = spawn.SpawnDir;
    if (mBounds)
        mBounds->Update(mPos, mDir);
    // The full deploy time starts again, without the stagger by squad index.
    const fixfloat time = DeployTime();
    BM().Renderer()->OnActorProduceStart(this, time);
    spawn.Entrance->StartDeploy(this, time, [this] { StartAppear(); });
}

void ActorComp::StartAppear()
{
    const SpawnData* spawn = Spawn();
    const bool supplied = IsSuppliedMember();
    const AppearMode appearMode = supplied || !spawn ? AppearMode::None : spawn->AppearMode;
    BattleMachine& bm = BM();
    // The producing state ends before the actor joins the field, and the appearing state starts
    // only after it has joined.
    ClearFlag(UnitFlag::producing);
    bm.Renderer()->OnActorProduceFinish(this);
    bm.Field().AddActor(this);
    SetFlag(UnitFlag::appearing);
    const bool noTarget = mUnitData->appearNoTarget;
    // A counter rather than a switch, so other reasons for being untargetable can overlap with
    // this one. The callback captures the same noTarget value, which keeps the decrement matched
    // to this increment.
    if (noTarget)
        ++mNotTargetable;
    if (mMoveComp)
        mMoveComp->SetAppearMove(appearMode == AppearMode::MoveForward);
    const fixfloat appearTime = supplied ? fixfloat::Zero
                                         : RequireEffects(mEffectComp, mUnitData)
                                               .GetAppearTime(fixfloat::FromFloat(mUnitData->appearTime));
    bm.Renderer()->OnActorAppearStart(this, appearTime, appearMode);
    // A supplied member has an appear time of zero but still goes through the time action, so the
    // finishing steps are the same for all.
    mTimeAction->Add(
        appearTime, nullptr,
        [this, noTarget] {
            if (mMoveComp)
                mMoveComp->SetAppearMove(false);
            if (noTarget)
                --mNotTargetable;
            ClearFlag(UnitFlag::appearing);
            BM().Renderer()->OnActorAppearFinish(this);
        },
        0);
}

void ActorComp::Tick(float /*deltaTime*/)
{
    if (mTimer && mTimer->Count() > 0)  // an empty queue has nothing due
        mTimer->Tick();
    mTimeAction->Tick();
    if (mParty)
        mParty->Tick(this);
}

void ActorComp::SetFieldKey(int32_t fieldKey, int32_t spawnIndex)
{
    // The name joins team, unit id and spawn index with underscores, as in blue_tank_7. The team
    // and unit come from Init, so call this afterwards.
    FieldKey = fieldKey;
    DebugName = fmt::format("{0}_{1}_{2}", OstrelLib::LEnum<BattleTeam>::ToString(mTeam),
                            mUnitData ? mUnitData->id : std::string(), spawnIndex);
}

void ActorComp::MakeDeath(bool selfDestruction)
{
    // A unit that is already dead keeps its recorded death info, so a second call cannot wipe out
    // the real attacker.
    if (mHP <= 0)
        return;
    const int32_t oldHP = mHP;
    // Only the hit points and the cause are settled here; the consequences are left to OnDeath.
    mHP = 0;
    if (mDeathInfo) {  // a bare actor keeps no death info
        mDeathInfo->Attacker = nullptr;
        mDeathInfo->AttackWeapon = nullptr;
        mDeathInfo->SelfDestruction = selfDestruction;
    }
    BM().Renderer()->OnActorHpChanged(this, oldHP, 0, nullptr, nullptr, true);
}

void ActorComp::OnDeath()
{
    BattleMachine& bm = BM();
    if (mMoveComp)
        mMoveComp->ResetMoving();
    // The party hears of the death before the listeners and the machine, so whoever they inform
    // finds the party already updated. The delayed respawn relies on this order when it checks for
    // an empty squad.
    if (mParty)
        mParty->OnActorDeath(this);
    DeathEvent.Raise();
    RecordDailyQuestProgressOnDeath();
    bm.OnActorDeath(this);
    bm.Renderer()->OnActorDestroyed(this, mDeathInfo.get());
}

void ActorComp::SetPos(const DVector2& pos, fixangle dir)
{
    // An unchanged position and direction end here, so the renderer gets no move notice for them.
    if (pos == mPos && dir == mDir)
        return;
    mPos = pos;
    mDir = dir;
    // A building's box stays where the building was made.
    if (mBounds && !IsBuilding())
        mBounds->Update(pos, dir);
    BM().Renderer()->OnActorMove(this, pos, dir);
}

void ActorComp::LookTo(const DVector2& pos)
{
    LookTo((pos - mPos).Angle());
}

void ActorComp::LookTo(fixangle dir)
{
    // The steering keeps its own heading and writes it to the actor at the end of the collision
    // pass. Without this line that commit would undo the turn.
    if (mMoveSteer)
        mMoveSteer->mDir = dir;
    SetPos(mPos, dir);
}

void ActorComp::SetFlag(Torka::UnitFlag flag)
{
    mUnitFlag = static_cast<Torka::UnitFlag>(static_cast<int32_t>(mUnitFlag) | static_cast<int32_t>(flag));
}

void ActorComp::SetFlag(Torka::UnitFlag flag, bool set)
{
    if (set)
        SetFlag(flag);
    else
        ClearFlag(flag);
}

void ActorComp::ClearFlag(Torka::UnitFlag flag)
{
    mUnitFlag = static_cast<Torka::UnitFlag>(static_cast<int32_t>(mUnitFlag) & ~static_cast<int32_t>(flag));
}

bool ActorComp::CanDetectCloak(const ActorComp* target) const
{
    if (!mEffectComp || !target)
        return false;
    const auto bits = static_cast<uint32_t>(mEffectComp->GetCloakDetect());
    const auto type = static_cast<uint32_t>(target->UnitType());
    // The unit type is a bit position in the detection mask: a mask of 5 detects types 0 and 2.
    // The limit comes first because shifting a 32-bit value by 32 or more is undefined; a negative
    // type becomes a huge unsigned number and fails the same test.
    return type < 32 && (bits >> type & 1u) != 0;
}

bool ActorComp::IsCloakedTo(BattleTeam team) const
{
    // A unit is never hidden from its own team, whatever its cloak does.
    if (team == mTeam)
        return false;
    const CloakComp* cloak = Get<CloakComp>();
    return cloak && cloak->IsCloaked();
}

bool ActorComp::HaveTimeAction() const
{
    return mTimeAction && mTimeAction->HaveAction();
}

bool ActorComp::IsBusy() const
{
    return HaveTimeAction() || IsDeploying();
}

bool ActorComp::IsPrimaryMember() const
{
    // An actor on its own counts as primary, whereas IsSquadLeader is false for it, since that
    // needs a real squad.
    return !mParty || !mParty->IsSquad() || mParty->IsLeader(this);
}

bool ActorComp::IsSquadLeader() const
{
    return mParty && mParty->IsSquad() && mParty->IsLeader(this);
}

void ActorComp::OnEffectAttach(const std::string& effectId)
{
    if (!IsImmobilisingEffect(effectId) || !mMoveSteer)
        return;
    // Building weight makes the unit heavy in the collision shares, so lighter neighbours take
    // most of the push. One of the effects also limits the steering to turning.
    mMoveSteer->ChangeWeight(SteerWeight::building);
    if (effectId == "A_P2640_Stop")
        mMoveSteer->ChangeSteerType(SteerType2::rotateOnly);
}

void ActorComp::OnEffectDetach(const std::string& effectId)
{
    if (IsImmobilisingEffect(effectId) && mMoveSteer)
        mMoveSteer->ChangeWeight(SteerWeight::none);
}

void ActorComp::OverrideEffectComp(Torka::EffectComp* effect)
{
    // Passing the actor's own component detaches nothing. Any other value, null included, removes
    // the own one, and the methods here then work with mEffectComp instead.
    if (effect != Get<Torka::EffectComp>())
        Detach<Torka::EffectComp>();
    mEffectComp = effect;
}

void ActorComp::InvokeCompleteSpawnOnEngageEvent()
{
    CompleteSpawnOnEngageEvent.Raise();
}

namespace {
// raw(hp) x 65536 / max, truncated; 0 for a zero maximum. The raw value of fixfloat(hp) wraps in 32 bits
// for |hp| >= 32768, as the conversion from an integer does.
fixfloat Ratio(int32_t hp, int32_t max)
{
    // For 50 of 200 hit points the raw value is 50 x 65536 / 200 = 16384, which is 0.25.
    return fixfloat(hp) / max;
}
}  // namespace

fixfloat ActorComp::HPRatio() const
{
    return Ratio(mHP, mMaxHP);
}

fixfloat ActorComp::preHPRatio() const
{
    return Ratio(mPreHP, mMaxHP);
}

Torka::UnitType ActorComp::UnitType() const
{
    // A bare actor has no unit data and passes as infantry, so callers need no test of their own.
    return mUnitData ? mUnitData->type : Torka::UnitType::infantry;
}

TargetFilter ActorComp::PlayerFilter() const
{
    if (!mPlayer)
        throw OstrelLib::NullReferenceError("ActorComp.PlayerFilter: actor " + DebugName + " has no player");
    return Torka::PlayerFilter(mPlayer->Index());
}

bool ActorComp::IsBunker() const
{
    // Both low bits are compared, so a unit that has the other low bit set as well does not count
    // as a bunker.
    return (static_cast<int32_t>(mUnitFlag) & 3) == static_cast<int32_t>(UnitFlag::baseBuilding);
}

}  // namespace Torka
