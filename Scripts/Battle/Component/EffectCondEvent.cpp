// The condition kinds that trigger an effect: events of the effect component and of the holder, timers,
// and the counters of spawns, removals, commander skills, shots and targets.
#include "Scripts/Battle/Component/EffectCondKinds.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/DeathInfo.h"

#include <algorithm>
#include <vector>

namespace Torka {

using OstrelLib::fixfloat;
namespace Ext = OstrelLib::LExtenstion;

namespace {

// Every unit type, object included: the filter of an id list.
constexpr UnitTypeBits kAllFiveTypes = static_cast<UnitTypeBits>(31);

// ---- The destroy counters ----

// The first parameter: "me" is the holder's own player and team; else a TargetTeam name seen from the
// holder's team (both gives 3, an unknown name none).
void ParseTeam(const std::string& text, const ActorComp& holder, BattleTeam& team, bool& playerOnly)
{
    if (text == "me") {
        playerOnly = true;
        team = holder.Team();
        return;
    }
    team = static_cast<BattleTeam>(
        BattleExtension::Target(holder.Team(), ConditionNameOrZero<TargetTeam>(text)));
}

// A list of unit ids (unit-group ids replaced by their groups' units).
IdSet ParseUnitIds(const std::string& text, char delim, const BattleMachine& bm)
{
    IdSet ids = Ext::ParseCSVToHashSet(text, true, delim);
    BattleUtil::ExpandGroupIds(ids, &bm.Datasheet().UnitGroupData);
    return ids;
}

bool TeamMatches(BattleTeam wanted, const ActorComp& unit)
{
    return wanted == BattleTeam::both || unit.Team() == wanted;
}

bool IdMatches(const IdSet& ids, const ActorComp& unit)
{
    return unit.UnitData() && ids.contains(unit.UnitData()->id);
}

// The matches among the units of the field's last removal; for squads, among the squads it wiped out,
// each judged by the member whose death emptied it (the party forgets its leader then): that member is
// the squad's last one in the removal order.
template <class Match> int32_t CountRemoved(const BattleField& field, bool squads, Match&& match)
{
    const auto& dead = field.LastDeadActors();
    int32_t count = 0;
    if (!squads) {
        for (const ActorComp* unit : dead)
            if (match(*unit))
                ++count;
        return count;
    }
    const auto& wiped = field.LastDeadSquad();
    if (wiped.empty())
        return 0;
    std::vector<const ActorParty*> judged;
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        ActorParty* party = (*it)->Party();
        if (!party || !wiped.contains(party) || std::ranges::find(judged, party) != judged.end())
            continue;
        judged.push_back(party);
        if (match(**it))
            ++count;
    }
    return count;
}

// Adds the matches; a full stack applies the effect once (a stack of 0 on every tick). The renderer sees
// the stack every tick.
void Stack(EffectInst& inst, ActorComp& holder, int32_t matches, int32_t required, int32_t& stacked)
{
    stacked += matches;
    if (stacked >= required) {
        stacked -= required;
        inst.DoApply();
    }
    holder.BM().Renderer()->OnShowDestroyStack(&holder, stacked, required);
}

}  // namespace

// ---- enemyDeployUnit -----------------------------------------------------------------------------

void EffectCond_enemyDeployUnit::Init()
{
    mUnitType = ConditionNameOrZero<UnitTypeBits>(mStrValue);
}

void EffectCond_enemyDeployUnit::Tick()
{
    const auto& spawned = BM().Field().LastSpawnedActors();
    const BattleTeam enemy = BattleExtension::Opponent(mActor->Team());
    // Indexed: an application may spawn actors, which the list then holds too.
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        const ActorComp* unit = spawned[i];
        if (unit->Team() == enemy && BattleExtension::Contains(mUnitType, unit->UnitType()))
            mInst->DoApply();
    }
}

// ---- destroy, attackDestroy ----------------------------------------------------------------------

void EffectCond_destroy::Init()
{
    const auto [team, squad, stack, filter, range] = Ext::SplitWord5(mStrValue, ',', true);
    ParseTeam(team, *mActor, mTargetTeam, mPlayerOnly);
    mIsSquad = Ext::EqualsIgnoreCase(squad, "squad");
    mRequiredStack = Ext::ToIntSafe(stack);
    int32_t bits = 0;
    for (const std::string& name : Ext::ParseCSV(filter, true, '|'))
        bits |= static_cast<int32_t>(ConditionNameOrZero<UnitTypeBits>(name));
    mUnitTypes = static_cast<UnitTypeBits>(bits);
    if (mUnitTypes == UnitTypeBits::none) {
        mUnitIds = ParseUnitIds(filter, '|', BM());
        mUnitTypes = kAllFiveTypes;
    }
    const int32_t reach = Ext::ToIntSafe(range);
    mRangeSquare = reach > 0 ? reach * reach : 0;
}

void EffectCond_destroy::Tick()
{
    const auto match = [this](const ActorComp& unit) {
        if (mPlayerOnly && unit.Player() != mActor->Player())
            return false;
        if (!TeamMatches(mTargetTeam, unit))
            return false;
        if (mUnitIds && !IdMatches(*mUnitIds, unit))
            return false;
        if (!BattleExtension::Contains(mUnitTypes, unit.UnitType()))
            return false;
        return mRangeSquare <= 0 || (unit.Pos() - mActor->Pos()).LengthSq() < fixfloat(mRangeSquare);
    };
    Stack(*mInst, *mActor, CountRemoved(BM().Field(), mIsSquad, match), mRequiredStack, mStacked);
}

void EffectCond_attackDestroy::Init()
{
    const auto [team, squad, stack, filter] = Ext::SplitWord4(mStrValue, ',', true);
    ParseTeam(team, *mActor, mTargetTeam, mPlayerOnly);
    mIsSquad = Ext::EqualsIgnoreCase(squad, "squad");
    mRequiredStack = Ext::ToIntSafe(stack);
    mTargetUnitTypes = ConditionNameOrZero<UnitTypeBits>(filter);
    if (mTargetUnitTypes == UnitTypeBits::none) {
        mTargetUnitIds = ParseUnitIds(filter, ',', BM());
        mTargetUnitTypes = kAllFiveTypes;
    }
}

void EffectCond_attackDestroy::Tick()
{
    if (mActor->IsDead())
        return;
    const auto match = [this](const ActorComp& unit) {
        if (!unit.DeathInfo() || unit.DeathInfo()->Attacker != mActor)
            return false;
        if (mPlayerOnly && unit.Player() != mActor->Player())
            return false;
        if (!TeamMatches(mTargetTeam, unit))
            return false;
        if (mTargetUnitIds)
            return IdMatches(*mTargetUnitIds, unit);
        return BattleExtension::Contains(mTargetUnitTypes, unit.UnitType());
    };
    Stack(*mInst, *mActor, CountRemoved(BM().Field(), mIsSquad, match), mRequiredStack, mStacked);
}

// ---- Timers --------------------------------------------------------------------------------------

void EffectCond_timer::Init()
{
    mTimer = Cooltime(mFloatValue, false, false);
}

void EffectCond_timer::Tick()
{
    if (mTimer.Tick())
        mInst->DoApply();
    BM().Renderer()->OnEffectTime(mActor, mInst, &mTimer);
}

void EffectCond_during::Init()
{
    mTimer.emplace(mFloatValue, false, false);
}

void EffectCond_during::Tick()
{
    if (!mTimer || !mTimer->Tick())
        return;
    mTimer.reset();
    mInst->DoApply();
}

// ---- Events of the effect component --------------------------------------------------------------

void EffectCond_cloakAttack::Init()
{
    mIsLeader = mStrValue == "isLeader";
}

void EffectCond_cloakAttack::OnEvent(EffectParam /*param*/)
{
    if (!mIsLeader || mActor->IsPrimaryMember())
        mInst->DoApply();
}

void EffectCond_cloakDetected::OnEvent(EffectParam /*param*/)
{
    mInst->DoApply();
}

void EffectCond_firstAttack::OnEvent(EffectParam /*param*/)
{
    mInst->DoApply();
}

void EffectCond_onAttack::OnEvent(EffectParam /*param*/)
{
    mInst->DoApply();
}

void EffectCond_arriveSpawnFinish::OnEvent(EffectParam /*param*/)
{
    mInst->DoApply();
}

void EffectCond_weaponUsage::Init()
{
    const auto [range, bits] = Ext::SplitWord(mStrValue, ',');
    mUsageRange = MinMaxRange::Parse(range);
    mWeaponTypeBits = ConditionNameOrZero<WeaponTypeBits>(bits);
    if (mWeaponTypeBits == WeaponTypeBits::none)
        mWeaponTypeBits = WeaponTypeBits::weapon;
}

void EffectCond_weaponUsage::OnEvent(EffectParam param)
{
    const WeaponInst* weapon = param.AttackWeapon.get();
    if (!weapon)
        return;
    const uint32_t bit = 1u << (static_cast<uint32_t>(weapon->type) & 31u);
    if ((static_cast<uint32_t>(mWeaponTypeBits) & bit) == 0)
        return;
    ++mFireCount;
    mCheckResult = mUsageRange.IsInRange(mFireCount);
    if (mCheckResult)
        mInst->DoApply();
}

// ---- Events of the holder, kept for its life -----------------------------------------------------

void EffectCond_death::Init()
{
    SubscribeForLife(mActor->DeathEvent, [this] { mInst->DoApply(); });
}

void EffectCond_arrive::Init()
{
    if (Torka::MoveComp* move = mActor->MoveComp())
        SubscribeForLife(move->ArriveDeployMarking, [this] {
            mInst->DoApply();
            mCheckResult = true;
        });
}

void EffectCond_moveArrive::Init()
{
    if (Torka::MoveComp* move = mActor->MoveComp())
        SubscribeForLife(move->DozadiRidArrive, [this] {
            mInst->DoApply();
            mCheckResult = true;
        });
}

void EffectCond_completeEngageSpawn::Init()
{
    SubscribeForLife(mActor->CompleteSpawnOnEngageEvent, [this] { mInst->DoApply(); });
}

// ---- Commander skills and targets ----------------------------------------------------------------

void EffectCond_cmdrSkillUse::Init()
{
    mApplyCount = mFloatValue.Round();
}

void EffectCond_cmdrSkillUse::Tick()
{
    const BattlePlayer* player = mActor->Player();
    if (!player || player->Skill().mLastSkillUseTick != BM().CurrentTick())
        return;
    ++mStackCount;
    if (mStackCount >= mApplyCount) {
        mStackCount -= mApplyCount;
        mInst->DoApply();
    }
}

void EffectCond_targetChange::Init()
{
    mAtkComp = mActor->Get<AttackComp>();
}

void EffectCond_targetChange::Tick()
{
    if (!mAtkComp)
        return;
    const ActorComp* target = mAtkComp->Target();
    const ActorParty* party = target ? target->Party() : nullptr;
    const bool changed = mTargetParty && party != mTargetParty;
    mTargetParty = party;
    if (changed)
        mInst->DoApply();
}

}  // namespace Torka
