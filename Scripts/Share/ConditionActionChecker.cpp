/*
 * Decides whether a rule of the AI applies and where its action is aimed. Check rolls the rule's
 * chance and then tests its conditions one by one; a condition about units leaves the actors it
 * selected in mTargetActors. GetTargetLoc, GetMarkTarget and GetValueEntrance then work from that
 * list and from the rule remembered in mActionData, so they belong after a Check that returned
 * true and before the next one. Areas and written positions are seen from the blue side and turned
 * round for red.
 */
#include "Scripts/Share/ConditionActionChecker.h"

#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Share/ZetagoAI.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LRandom;

namespace {

// A piece read as a number (blanks around allowed); 0 when it is none.
float ReadNumber(std::string_view s)
{
    return OstrelLib::LNumberParse::ParseFloat(s).value_or(0.0f);
}

// Goes by the unit id and not by the unit type, so other buildings do not count. An actor without
// unit data is no base.
bool IsBaseBuilding(const ActorComp& actor)
{
    return actor.UnitData() && ConditionActionChecker::BaseSideUnits().contains(actor.UnitData()->id);
}

}  // namespace

// The set is built on the first call and lives until the program ends, so the returned reference
// may be kept.
const std::unordered_set<std::string>& ConditionActionChecker::BaseSideUnits()
{
    static const std::unordered_set<std::string> units = {"US_Base", "US_Side", "GE_Base", "GE_Side",
                                                          "SU_Base", "SU_Side", "GO_Base", "GO_Side"};
    return units;
}

// The team is read from aiPlayer once, here, so aiPlayer must not be null and a later change of
// its team would not be noticed. The list gets its room up front, and clearing it between
// conditions keeps that room.
ConditionActionChecker::ConditionActionChecker(ZetagoAI* ai, BattleMachine* bm, BattlePlayer* aiPlayer)
    : mAI(ai), mBM(bm), mAIPlayer(aiPlayer), mAITeam(aiPlayer->Team())
{
    mTargetActors.reserve(32);
}

// For red the field is turned by half a circle, so left and right change places as well as top and
// bottom: enemyLeftArea is TopLeft for blue and BottomRight for red. The whole field and the
// centre are the same for both teams. A location without a case gives GridArea::None.
GridArea ConditionActionChecker::ToGridArea(AIConditionLocType loc, BattleTeam aiTeam)
{
    const bool blue = aiTeam == BattleTeam::blue;
    switch (loc) {
    case AIConditionLocType::allArea:
        return GridArea::All;
    case AIConditionLocType::leftArea:
        return blue ? GridArea::Left : GridArea::Right;
    case AIConditionLocType::rightArea:
        return blue ? GridArea::Right : GridArea::Left;
    case AIConditionLocType::enemyArea:
        return blue ? GridArea::Top : GridArea::Bottom;
    case AIConditionLocType::allyArea:
        return blue ? GridArea::Bottom : GridArea::Top;
    case AIConditionLocType::enemyLeftArea:
        return blue ? GridArea::TopLeft : GridArea::BottomRight;
    case AIConditionLocType::enemyRightArea:
        return blue ? GridArea::TopRight : GridArea::BottomLeft;
    case AIConditionLocType::allyLeftArea:
        return blue ? GridArea::BottomLeft : GridArea::TopRight;
    case AIConditionLocType::allyRightArea:
        return blue ? GridArea::BottomRight : GridArea::TopLeft;
    case AIConditionLocType::neutralArea:
        return GridArea::Center;
    case AIConditionLocType::neutralLeftArea:
        return blue ? GridArea::CenterLeft : GridArea::CenterRight;
    case AIConditionLocType::neutralRightArea:
        return blue ? GridArea::CenterRight : GridArea::CenterLeft;
    default:
        return GridArea::None;
    }
}

bool ConditionActionChecker::Check(const AIConditionActionData& actionData, const AIControlData& controlData)
{
    // The roll comes first, so a rule that loses it costs no search of the field. A prob of 0.5
    // with an adjust rate of 0.4 is rolled as 0.2. A lost roll leaves the rule and actors of an
    // earlier Check in place.
    if (!LRandom::Dice(actionData.prob * controlData.conditionAdjustRate))
        return false;
    // Only the pointer is kept, so the rule data must outlive the later calls that read it. It is
    // set before the conditions are tested, so it can also point to a rule that was then refused:
    // go by the result of Check.
    mActionData = &actionData;
    // All conditions must hold, and the first failure ends the test. A rule without conditions
    // passes on its roll alone.
    for (const auto& cond : actionData.parsedCondition)
        if (!CheckPass(cond))
            return false;
    return true;
}

// The list is emptied for each condition, so after Check it holds the selection of the last one
// only. With unitSearch followed by mp it is empty, and a target type that needs an actor finds
// none; the condition that supplies the target has to come last.
bool ConditionActionChecker::CheckPass(const AIConditionActionData::Condition& cond)
{
    mTargetActors.clear();
    // Null means that ids do not matter and the unit types alone decide. A set that is present but
    // empty would remove every actor.
    const auto* ids = cond.unitFilter.UnitIds ? &*cond.unitFilter.UnitIds : nullptr;
    switch (cond.conditionType) {
    case AIConditionType::immediateUse:
        return true;
    case AIConditionType::unitSearch:
        StartFilter(cond, cond.conditionLocType, cond.unitFilter.UnitTypes, ids);
        return !mTargetActors.empty();
    case AIConditionType::unitHp:
        StartFilter(cond, cond.conditionLocType, cond.unitFilter.UnitTypes, ids);
        // One actor within the limit is enough: with value2 0.5 and `up`, a single matching unit
        // at half health or more passes the condition, and only such units stay as targets.
        FilterHp(cond.value2, cond.value3);
        return !mTargetActors.empty();
    case AIConditionType::bunkerCondition:
        // Searches the whole field, whatever location the condition names. The main base counts
        // here, unlike in bunkerCount.
        StartFilter(cond, AIConditionLocType::allArea, UnitTypeBits::building, nullptr);
        std::erase_if(mTargetActors, [](const ActorComp* a) { return !IsBaseBuilding(*a) || !a->IsAlive(); });
        FilterHp(cond.value2, cond.value3);
        return !mTargetActors.empty();
    case AIConditionType::unitCount:
        StartFilter(cond, cond.conditionLocType, cond.unitFilter.UnitTypes, ids);
        // The threshold is stored as a float and rounded to a whole number for the comparison.
        // With count 0 and `down` the condition passes when nothing was found, which leaves no
        // actor to aim at.
        return CheckCount(OstrelLib::LMath::Round(cond.value2), cond.value3);
    case AIConditionType::mp:
        return CheckMP(cond.value2, cond.value3);
    case AIConditionType::skillUse:
        return CheckSkillUse(cond);
    case AIConditionType::bunkerCount:
        StartFilter(cond, cond.conditionLocType, UnitTypeBits::building, nullptr);
        // Leaves the standing side buildings alone: the main base is taken out, so it never adds
        // to the count.
        std::erase_if(mTargetActors, [](const ActorComp* a) {
            return !IsBaseBuilding(*a) || !a->IsAlive() || a->IsMainBase();
        });
        return CheckCount(OstrelLib::LMath::Round(cond.value2), cond.value3);
    default:
        return false;
    }
}

// Fills mTargetActors in steps: a query by team, type and area, then the id filter, then the test
// for targetable actors. CheckPass has emptied the list beforehand.
void ConditionActionChecker::StartFilter(const AIConditionActionData::Condition& cond,
                                         AIConditionLocType area, UnitTypeBits typeBits,
                                         const tsl::ordered_set<std::string>* unitIds)
{
    // The relation is resolved from the AI's own team. When it gives no team, the list stays
    // empty: searches then fail, while a count with `down` can still pass.
    const TargetFilter team = BattleExtension::Target(mAITeam, cond.conditionRelationType);
    if (team == TargetFilter::none)
        return;
    if (area == AIConditionLocType::allArea)
        mBM->Field().QueryActors(team, typeBits, mTargetActors);
    else
        mBM->Field().GetActorsOnArea(team, typeBits, ToGridArea(area, mAITeam), mTargetActors);
    if (unitIds)
        std::erase_if(mTargetActors, [unitIds](const ActorComp* a) {
            return !a->UnitData() || !unitIds->contains(a->UnitData()->id);
        });
    // Actors that cannot be targeted are dropped unless the filter is exactly the AI's own team. A
    // filter that covers more than that team loses its own untargetable units too. The cast relies
    // on BattleTeam and TargetFilter using the same number for a team.
    if (team != static_cast<TargetFilter>(mAITeam))
        std::erase_if(mTargetActors, [](const ActorComp* a) { return a->NotTargetable(); });
}

// The limit itself is kept in both directions: at pivot 0.5, an actor at exactly 0.5 survives `up`
// and `down`. With another direction the list is left as it is, whereas CheckCount and CheckMP
// fail in that case.
void ConditionActionChecker::FilterHp(float pivot, AIUpDownType dir)
{
    const fixfloat p = fixfloat::FromFloat(pivot);
    if (dir == AIUpDownType::up)
        std::erase_if(mTargetActors, [p](const ActorComp* a) { return a->HPRatio() < p; });
    else if (dir == AIUpDownType::down)
        std::erase_if(mTargetActors, [p](const ActorComp* a) { return a->HPRatio() > p; });
}

// The limit is included: 3 actors pass a count of 3 both with `up` and with `down`.
bool ConditionActionChecker::CheckCount(int32_t count, AIUpDownType dir) const
{
    const auto n = static_cast<int32_t>(mTargetActors.size());
    if (dir == AIUpDownType::up)
        return n >= count;
    if (dir == AIUpDownType::down)
        return n <= count;
    return false;
}

// Compares as fixfloat, with the limit included on both sides, and reads the points from the AI
// player's own deck at the moment of the call.
bool ConditionActionChecker::CheckMP(float value, AIUpDownType dir) const
{
    const fixfloat mp(mAIPlayer->CardDeck().MP().Point());
    const fixfloat v = fixfloat::FromFloat(value);
    if (dir == AIUpDownType::up)
        return mp >= v;
    if (dir == AIUpDownType::down)
        return mp <= v;
    return false;
}

bool ConditionActionChecker::CheckSkillUse(const AIConditionActionData::Condition& cond) const
{
    // value1 is "skill id, sequence entrance name". The record is read and the entrance looked up, but
    // what they are to be compared with is not settled, so the condition never passes.
    const std::size_t comma = cond.value1.find(',');
    const std::string skillId = cond.value1.substr(0, comma);
    int32_t usedTick = 0;
    if (const auto found = mAI->SkillUse().find(skillId); found != mAI->SkillUse().end())
        usedTick = found->second.Tick;
    const int32_t ticks = static_cast<int32_t>(cond.value2 * 10);
    const int32_t passed = mBM->CurrentTick() - usedTick;
    (void)(cond.value3 == AIUpDownType::down ? passed <= ticks : passed >= ticks);
    if (comma != std::string::npos) {
        const auto type = OstrelLib::LUtil::ParseEnum<SequenceEntranceType>(cond.value1.substr(comma + 1));
        (void)mBM->MapDesign().GetSequenceEntrance(mAIPlayer->TeamIndex(), type);
    }
    return false;
}

// Aims at a base building are moved by FrontDist along the front direction of the team that owns
// the building, which need not be the AI's team. Any other actor is aimed at where it stands.
DVector2 ConditionActionChecker::AdjustTargetLoc(const ActorComp& actor) const
{
    if (!IsBaseBuilding(actor))
        return actor.Pos();
    return actor.Pos() + mBM->GetPlayTeam(actor.Team())->FrontDir() * fixfloat::FromFloat(FrontDist);
}

// Each call draws anew, so two calls after the same Check can give different actors; keep the
// result where the same one is needed twice.
ActorComp* ConditionActionChecker::RandomTarget() const
{
    if (mTargetActors.empty())
        return nullptr;
    return mTargetActors[static_cast<std::size_t>(
        LRandom::RandIndex(static_cast<int32_t>(mTargetActors.size())))];
}

// Takes one of the positions separated by '|'. From "3,-5|-3" it gives either (3, -5) or (-3, 0),
// since a missing y counts as 0, and so does a piece that is not a number.
DVector2 ConditionActionChecker::PickPos(std::string_view posList)
{
    const std::vector<std::string_view> alternatives = OstrelLib::LExtenstion::Split(posList, '|');
    const std::string_view pick =
        alternatives[static_cast<std::size_t>(LRandom::RandIndex(static_cast<int32_t>(alternatives.size())))];
    const std::size_t comma = pick.find(',');
    const float x = ReadNumber(pick.substr(0, comma));
    const float y = comma == std::string_view::npos ? 0.0f : ReadNumber(pick.substr(comma + 1));
    return DVector2(fixfloat::FromFloat(x), fixfloat::FromFloat(y));
}

DVector2 ConditionActionChecker::ParseAndGetLoc(const std::string& posExpr) const
{
    DVector2 loc = PickPos(posExpr);
    // Positions are written for the blue side. Red gets the point mirrored through the origin, so
    // "3,-5" becomes (-3, 5), in line with the half turn in ToGridArea.
    if (mAITeam == BattleTeam::red)
        loc = DVector2(-loc.X, -loc.Y);
    return loc;
}

// Turns the target type of the accepted rule into a position. When the actor, entrance or base
// that the type needs is absent, it throws NoTargetLocError, so callers must be ready to catch it.
DVector2 ConditionActionChecker::GetTargetLoc(DeployArea deployArea)
{
    if (!mActionData)
        throw NoTargetLocError("no rule accepted");
    const BattlePlayTeam* own = mBM->GetPlayTeam(mAITeam);
    // Called only by the cases that use entrances, so the others do not fail on a deploy area
    // without any. The list it returns is never empty, which front() and the random index below
    // depend on. It is a copy, but the entrances it points to are the map's own.
    auto entrances = [&]() {
        auto list = mBM->MapDesign().GetEntrance(mAITeam, deployArea);
        if (!list || list->empty())
            throw NoTargetLocError("no entrance for the deploy area");
        return *list;
    };
    const fixfloat front = fixfloat::FromFloat(FrontDist);
    switch (mActionData->targetLocType) {
    case AITargetLocType::nearTargetUnit: {
        if (mTargetActors.empty())
            throw NoTargetLocError("no selected actor");
        // Near means near to the AI's own main base, or to the origin when there is none. Squared
        // distances give the same order without a root, and on a tie the earlier actor in the list
        // stays.
        const DVector2 base = own->MainBase() ? own->MainBase()->Pos() : DVector2();
        const ActorComp* best = mTargetActors.front();
        for (const ActorComp* a : mTargetActors)
            if ((a->Pos() - base).LengthSq() < (best->Pos() - base).LengthSq())
                best = a;
        return AdjustTargetLoc(*best);
    }
    case AITargetLocType::randomTargetUnit: {
        const ActorComp* a = RandomTarget();
        if (!a)
            throw NoTargetLocError("no selected actor");
        return AdjustTargetLoc(*a);
    }
    case AITargetLocType::minHpTargetUnit: {
        if (mTargetActors.empty())
            throw NoTargetLocError("no selected actor");
        // Compares the health points themselves and not the ratio: a unit with 120 of 150 left is
        // chosen before one with 200 of 2000.
        const ActorComp* best = mTargetActors.front();
        for (const ActorComp* a : mTargetActors)
            if (a->HP() < best->HP())
                best = a;
        return AdjustTargetLoc(*best);
    }
    case AITargetLocType::randomEntrance: {
        const auto list = entrances();
        return list[static_cast<std::size_t>(LRandom::RandIndex(static_cast<int32_t>(list.size())))]
            ->FrontPos(front);
    }
    case AITargetLocType::nearTargetEntrance: {
        // The actor is drawn once and kept, so that all entrances are measured against the same
        // one. The distance is taken from the entrance itself, while the position returned is the
        // point in front of it.
        const ActorComp* a = RandomTarget();
        if (!a)
            throw NoTargetLocError("no selected actor");
        const auto list = entrances();
        const MapEntrance* best = list.front();
        for (const MapEntrance* e : list)
            if ((e->Pos - a->Pos()).LengthSq() < (best->Pos - a->Pos()).LengthSq())
                best = e;
        return best->FrontPos(front);
    }
    case AITargetLocType::valueLoc:
        return ParseAndGetLoc(mActionData->targetLocValue);
    case AITargetLocType::minHpBunker: {
        const BattlePlayTeam* enemy = own->OpponentPlayTeam();
        // Does not use the selected actors: the search starts from the opposing main base, which
        // therefore has to exist.
        const ActorComp* kept = enemy ? enemy->MainBase() : nullptr;
        if (!kept)
            throw NoTargetLocError("no opposing main base");
        // A bunker replaces the base only with strictly less health. With the base at 3000, the
        // left bunker at 1500 and the right one destroyed, the left is taken; without the test for
        // being alive, a destroyed bunker at 0 would win. A missing bunker is skipped.
        for (const ActorComp* bunker : {enemy->LeftBunker(), enemy->RightBunker()})
            if (bunker && bunker->IsAlive() && bunker->HP() < kept->HP())
                kept = bunker;
        return AdjustTargetLoc(*kept);
    }
    case AITargetLocType::valueEntrance: {
        // Null when the rule's text names no entrance type or the lookup on the map finds nothing.
        const MapEntrance* e = GetValueEntrance();
        if (!e)
            throw NoTargetLocError("no such entrance");
        return e->FrontPos(front);
    }
    // A type without a case gives the default position and does not throw. This includes
    // fixRandomTargetUnit, whose target is the actor that GetMarkTarget returns.
    default:
        return DVector2();
    }
}

// Gives an actor only for fixRandomTargetUnit, and null for every other type, before any Check, or
// when the last condition selected nothing.
ActorComp* ConditionActionChecker::GetMarkTarget()
{
    if (!mActionData || mActionData->targetLocType != AITargetLocType::fixRandomTargetUnit)
        return nullptr;
    return RandomTarget();
}

MapEntrance* ConditionActionChecker::GetValueEntrance()
{
    if (!mActionData || mActionData->targetLocType != AITargetLocType::valueEntrance)
        return nullptr;
    // TryParse reports an unknown name as an empty result, so a mistyped entrance ends in null
    // here and becomes a NoTargetLocError in GetTargetLoc.
    const auto type = OstrelLib::LEnum<SequenceEntranceType>::TryParse(mActionData->targetLocValue);
    if (!type)
        return nullptr;
    return mBM->MapDesign().GetSequenceEntrance(mAIPlayer->TeamIndex(), *type);
}

}  // namespace Torka
