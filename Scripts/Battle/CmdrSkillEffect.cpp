/*
 * Finds actors or entrances for a commander skill and hands them an effect or a block. Init turns
 * value3 into ids, base flags or card changes. Actor searches combine a player filter with type
 * bits and fill a list borrowed from the battle machine, which is cleared and given back
 * afterwards. Toggles and lane effects keep running state between uses, so their Tick and Do work
 * on the same timers.
 */
#include "Scripts/Battle/CmdrSkillEffect.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// target 0 stands for every type.
UnitTypeBits TypesOrAll(UnitTypeBits target)
{
    return target == UnitTypeBits::none ? UnitTypeBits::all : target;
}

bool Has(CmdrTargetBase bits, CmdrTargetBase flag)
{
    return (static_cast<int32_t>(bits) & static_cast<int32_t>(flag)) != 0;
}

// A comma list of unit ids with the unit groups of the battle's table expanded.
IdSet UnitIds(const CmdrSkillInst& skill)
{
    IdSet ids = OstrelLib::LExtenstion::ParseCSVToHashSet(skill.Data().value3);
    BattleUtil::ExpandGroupIds(ids, &skill.Datasheet().UnitGroupData);
    return ids;
}

// A null actor, an empty effect id or an actor without effect component is passed over silently,
// so callers need no checks for these.
void AddEffect(ActorComp* actor, const std::string& effectId)
{
    if (actor && !effectId.empty())
        if (EffectComp* effects = actor->EffectComp())
            effects->AddEffect(effectId, EffectParam());
}

}  // namespace

// ---- applyEffect -----------------------------------------------------------------------------------

void CmdrSkill_applyEffect::Init()
{
    // The base name is tried first, and only a result of none makes the text a list of ids. The
    // name mainBaseSide gives 12, that is mainBase 4 plus mainSide 8. An empty value3 sets
    // neither, and then every actor passes.
    if (!mData->value3.empty()) {
        mBaseFilter = OstrelLib::LUtil::ParseEnum<CmdrTargetBase>(mData->value3);
        if (mBaseFilter == CmdrTargetBase::none)
            mFilter = UnitIds(*this);
    }
    // The length given here is a placeholder: Do restarts the toggle with value1.
    if (mData->actionType == CmdrActionType::toggle)
        mToggle.emplace(fixfloat::One);
    // For other action types the limit stays 0, which means no limit.
    if (mData->actionType == CmdrActionType::base)
        mLimitCount = OstrelLib::LMath::Round(mData->value2);
}

int32_t CmdrSkill_applyEffect::GetCpCost() const
{
    // Using a running toggle only ends it, so switching off must not ask for points.
    return IsToggleOn() ? 0 : CmdrSkillInst::GetCpCost();
}

fixfloat CmdrSkill_applyEffect::ToggleRemainRatio() const
{
    return mToggle && mToggle->IsEnabled() ? mToggle->RemainRatio() : fixfloat::Zero;
}

void CmdrSkill_applyEffect::Tick()
{
    // The pool is restarted on each running tick, not once at the start; a single restart would
    // let it refill while the toggle is still on.
    if (mToggle && mToggle->Tick())
        Cooldown().Restart();
}

bool CmdrSkill_applyEffect::Do(const DVector2& pos, fixangle /*dir*/, ActorComp* target,
                               MapEntrance* /*entrance*/)
{
    // This use ends here without applying anything, so a toggle needs another use to start again.
    if (IsToggleOn()) {
        Remove();
        mToggle->Clear();
        return true;
    }
    // Without this step the old targets would keep the effect: with a limit of 1, using it on one
    // bunker and then on the other would leave both with it. It has to come before Apply, or it
    // would strip the new target too.
    if (mLimitCount > 0)
        Remove();
    Apply(pos, target);
    if (mToggle)
        mToggle->Restart(fixfloat::FromFloat(mData->value1));
    return true;
}

bool CmdrSkill_applyEffect::Passes(const ActorComp& actor) const
{
    // With a filter set, an actor without unit data has no id to compare and is rejected.
    return !mFilter || (actor.UnitData() && mFilter->contains(actor.UnitData()->id));
}

void CmdrSkill_applyEffect::AddBaseTargets(std::vector<ActorComp*>& list) const
{
    BattlePlayer& player = Player();
    if (Has(mBaseFilter, CmdrTargetBase::myBase) && player.EffectComp())
        list.push_back(player.EffectComp()->Actor());
    const BattlePlayTeam& team = player.PlayTeam();
    if (Has(mBaseFilter, CmdrTargetBase::mainBase))
        list.push_back(team.MainBase());
    if (Has(mBaseFilter, CmdrTargetBase::mainSide)) {
        list.push_back(team.LeftBunker());
        list.push_back(team.RightBunker());
    }
    // Bases can be missing, and Apply dereferences each entry, so the nulls go out here.
    std::erase(list, nullptr);
}

void CmdrSkill_applyEffect::Apply(const DVector2& pos, ActorComp* target)
{
    BattleMachine& bm = BM();
    // The filter first: a random opponent is drawn also when the bases are the targets.
    const TargetFilter filter = Player().TargetFilter(mData->targetPlayer);
    const UnitTypeBits types = TypesOrAll(mData->target);
    auto list = bm.AcquireActorList();
    const CmdrActionType action = mData->actionType;
    // Bases are targets only for a skill aimed at its own player. With another targetPlayer the
    // base flags are ignored and the action type decides; an action type without a branch of its
    // own falls back to the given actor, or to nobody when that is null.
    if (mData->targetPlayer == TargetPlayer::me && mBaseFilter != CmdrTargetBase::none)
        AddBaseTargets(list);
    else if (action == CmdrActionType::button || action == CmdrActionType::toggle)
        bm.Field().QueryActors(filter, types, list);
    else if (action == CmdrActionType::ground)
        bm.Field().QueryActorsAtPos(filter, types, pos, fixfloat::FromFloat(mData->value2), false, list);
    else if (target)
        list.push_back(target);
    // The limit keeps the front of the list, so the order in AddBaseTargets is a priority. With
    // mainBaseSide, all three standing and a limit of 2, the main base and the left bunker get the
    // effect and the right one does not.
    if (mLimitCount > 0 && static_cast<int32_t>(list.size()) > mLimitCount)
        list.resize(static_cast<std::size_t>(mLimitCount));
    for (ActorComp* actor : list)
        if (Passes(*actor))
            AddEffect(actor, mData->effectId);
    // The list is emptied before it goes back by move, and must not be used after that.
    list.clear();
    bm.ReleaseActorList(std::move(list));
}

void CmdrSkill_applyEffect::Remove()
{
    BattleMachine& bm = BM();
    // Made before the test for an empty effect id, so a random opponent is drawn either way and
    // the generator's sequence does not depend on the skill having an effect.
    const TargetFilter filter = Player().TargetFilter(mData->targetPlayer);
    if (mData->effectId.empty())
        return;
    auto list = bm.AcquireActorList();
    // No record of earlier targets is kept. The whole field is searched by player and type, and
    // the effect is taken from whoever passes the filter.
    bm.Field().QueryActors(filter, TypesOrAll(mData->target), list);
    for (ActorComp* actor : list)
        if (Passes(*actor) && actor->EffectComp())
            actor->EffectComp()->RemoveEffect(mData->effectId, false);
    list.clear();
    bm.ReleaseActorList(std::move(list));
}

// ---- spawnEffect -----------------------------------------------------------------------------------

void CmdrSkill_spawnEffect::Init()
{
    // An empty list must leave the set absent, not empty: an absent set lets Gather decide by
    // type, while an empty one would match no unit.
    if (!mData->value3.empty())
        mUnitIds = UnitIds(*this);
}

void CmdrSkill_spawnEffect::Gather(const UnitData& unit, tsl::ordered_set<std::string>& result) const
{
    // With ids the target types are not consulted at all. The result is a set, so an effect named
    // by several skills is entered once and keeps its first place in the order.
    const bool match = mUnitIds ? mUnitIds->contains(unit.id) : CheckUnitType(unit.type);
    if (match && !mData->effectId.empty())
        result.insert(mData->effectId);
}

// ---- disableRoad -----------------------------------------------------------------------------------

BattleTeam CmdrSkill_disableRoad::TargetBattleTeam() const
{
    return static_cast<BattleTeam>(BattleExtension::Target(Player().Team(), mData->areaLimit));
}

std::optional<std::vector<MapItemType>> CmdrSkill_disableRoad::VisibleEntranceType() const
{
    return std::vector<MapItemType>{MapItemType::side};
}

bool CmdrSkill_disableRoad::CheckSelectable()
{
    // Blocked entrances are not in this list, so the skill is refused while all side entrances of
    // the team are already blocked.
    if (!BM().MapDesign().GetEntrance(TargetBattleTeam(), {MapItemType::side}).empty())
        return true;
    BM().Renderer()->OnNotify(&Player(), BattleRenderer::Notify::NoDisableRoad);
    return false;
}

bool CmdrSkill_disableRoad::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                               MapEntrance* /*entrance*/)
{
    const fixfloat duration = fixfloat::FromFloat(mData->value1);
    // The list is fetched once, before the first entrance is blocked.
    for (MapEntrance* side : BM().MapDesign().GetEntrance(TargetBattleTeam(), {MapItemType::side}))
        side->Block(duration);
    return true;
}

// ---- effectRoad ------------------------------------------------------------------------------------

BattleTeam CmdrSkill_effectRoad::TargetBattleTeam() const
{
    return static_cast<BattleTeam>(BattleExtension::Target(Player().Team(), mData->areaLimit));
}

std::optional<std::vector<MapItemType>> CmdrSkill_effectRoad::VisibleEntranceType() const
{
    return std::vector<MapItemType>{MapItemType::back, MapItemType::side};
}

bool CmdrSkill_effectRoad::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                              MapEntrance* entrance)
{
    // Here value1 is a number of units and value2 the seconds. A value1 of 2.5 rounds to 3.
    const int32_t count = fixfloat::FromFloat(mData->value1).Round();
    const fixfloat duration = fixfloat::FromFloat(mData->value2);
    // A button skill ignores an entrance even when one is passed in and goes on to all roads.
    if (entrance && mData->actionType != CmdrActionType::button) {
        entrance->ApplyEffect(mData->effectId, count, duration, mData->target);
        return true;
    }
    // Each entrance gets the full count, it is not shared out: a count of 3 on two entrances
    // covers up to six units.
    for (MapEntrance* road :
         BM().MapDesign().GetEntrance(Player().Team(), {MapItemType::side, MapItemType::back}))
        road->ApplyEffect(mData->effectId, count, duration, mData->target);
    return true;
}

// ---- effectLane ------------------------------------------------------------------------------------

void CmdrSkill_effectLane::Init()
{
    // The duration is stored in the timer here, which is why Do can restart it without an
    // argument.
    mTimer = TimeLimit(fixfloat::FromFloat(mData->value1));
    mApplyInterval.emplace(5, true, false);
}

bool CmdrSkill_effectLane::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                              MapEntrance* entrance)
{
    // Leaves before any state changes, so a lane effect already running goes on.
    if (!entrance)
        return false;
    // The lane is judged by the sign of x alone, so an entrance at exactly 0 counts as right.
    mTargetLane = entrance->Pos.X < fixfloat::Zero ? GridArea::Left : GridArea::Right;
    mTimer.Restart();
    // Clearing the interval drops the phase left from an earlier use. There is one lane and one
    // timer, so using the skill again while it runs moves the effect to the new lane and starts
    // the time afresh.
    mApplyInterval->Clear();
    BM().Renderer()->OnEffectLane(mData->value1, mTargetLane, entrance->Team);
    return true;
}

void CmdrSkill_effectLane::Tick()
{
    // The interval is ticked only while the time runs, because the first test returns early. Five
    // ticks of 0.1 s make the half second between applications.
    if (!mTimer.Tick() || !mApplyInterval->Tick())
        return;
    BattleMachine& bm = BM();
    const TargetFilter filter = Player().TargetFilter(mData->targetPlayer);
    auto list = bm.AcquireActorList();
    // The lane is searched anew at each application, so units that enter later are reached and
    // units that have left get no further one.
    bm.Field().GetActorsOnArea(filter, TypesOrAll(mData->target), mTargetLane, list);
    for (ActorComp* actor : list)
        AddEffect(actor, mData->effectId);
    list.clear();
    bm.ReleaseActorList(std::move(list));
}

// ---- changeCard ------------------------------------------------------------------------------------

void CmdrSkill_changeCard::Init()
{
    // The work is done entirely at creation. The first table takes the skill's id, the second its
    // data and the datasheet; both read the same value3, so they have to be filled together.
    Parent().CardChange().AddCardChange(mData->id, mData->value3);
    Parent().CardChange2().AddCardChange(mData.get(), mData->value3, Datasheet());
}

}  // namespace Torka
