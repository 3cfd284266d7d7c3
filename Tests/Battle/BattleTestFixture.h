// A small battle world for the battle machine tests: a datasheet with two factions' bases, one card
// and a few play styles, match descriptions, and a renderer that records what it is told in order.
#pragma once

#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Torka::Test {

// Whether two generators stand at the same point of their sequence.
inline bool SameState(const OstrelLib::LRandom::Inst& a, const OstrelLib::LRandom::Inst& b)
{
    // Both words are compared because one alone could match by chance. Reading the state draws
    // nothing, so the check does not disturb the sequence it looks at.
    return a.State().s0 == b.State().s0 && a.State().s1 == b.State().s1;
}

inline std::shared_ptr<UnitData> MakeUnit(const std::string& id, UnitType type, int32_t hp)
{
    auto unit = std::make_shared<UnitData>();
    unit->id = id;
    unit->type = type;
    // Gives each of the 15 levels its own HP, the given value plus the level, so a wrong level
    // shows up in a test. A unit made with 3000 has 3005 at level 5, stored at index 4.
    for (int32_t level = 1; level <= 15; ++level)
        unit->hp.push_back(hp + level);
    return unit;
}

inline std::shared_ptr<BattlePlayStyle> MakeStyle(const std::string& name, int32_t playTime, int32_t overTime)
{
    auto style = std::make_shared<BattlePlayStyle>();
    style->type = name;
    // A play time of 0 is what the endless style is made with.
    style->playTime = playTime;
    style->doubleTime = 60;
    style->doubleSpeed = 2.0f;
    style->overTime = overTime;
    // Must match the id of the cost row that MakeDatasheet adds, since all styles made here refer
    // to that one row.
    style->costId = "cost";
    return style;
}

// Builds a new sheet on each call, so a test may change its rows without touching another's. Rows
// are filed under the same text as their own id, and that has to hold for new ones too, as other
// rows refer to them by it.
inline std::shared_ptr<BattleDatasheet> MakeDatasheet()
{
    auto sheet = std::make_shared<BattleDatasheet>();
    // Building ids are the faction's name plus a suffix, so a further faction needs both of its
    // buildings under this pattern.
    for (const char* faction : {"US", "GE"}) {
        sheet->UnitData[std::string(faction) + "_Base"] =
            MakeUnit(std::string(faction) + "_Base", UnitType::building, 3000);
        sheet->UnitData[std::string(faction) + "_Side"] =
            MakeUnit(std::string(faction) + "_Side", UnitType::building, 2000);
    }
    auto baseWeapon = std::make_shared<WeaponData>();
    baseWeapon->id = "W_Base";
    // Fills all five attack lists alike with 10 times the level, so level 3 hits for 30 whatever
    // the target's type.
    for (int32_t level = 1; level <= 15; ++level)
        for (auto* atk : {&baseWeapon->infantry, &baseWeapon->light, &baseWeapon->heavy,
                          &baseWeapon->building, &baseWeapon->object})
            atk->push_back(10 * level);
    sheet->WeaponData[baseWeapon->id] = baseWeapon;
    // The four buildings share one weapon row; a change to that row affects both teams, while
    // clearing a unit's weapon id affects that unit alone.
    for (const char* faction : {"US", "GE"})
        for (const char* building : {"_Base", "_Side"})
            sheet->UnitData[std::string(faction) + building]->weapon = baseWeapon->id;
    sheet->UnitData["US_Rifle"] = MakeUnit("US_Rifle", UnitType::infantry, 100);
    sheet->UnitData["US_Scout"] = MakeUnit("US_Scout", UnitType::infantry, 50);

    auto card = std::make_shared<CardData>();
    card->id = "C_Rifle";
    card->unit = "US_Rifle*3";
    card->mpCost = 3;
    sheet->CardData[card->id] = card;

    auto us = std::make_shared<CmdrCategoryData>();
    us->category = "USCmdr";
    us->faction = Faction::US;
    sheet->CmdrCategoryData[us->category] = us;
    auto ge = std::make_shared<CmdrCategoryData>();
    ge->category = "GECmdr";
    ge->faction = Faction::GE;
    sheet->CmdrCategoryData[ge->category] = ge;

    auto base = std::make_shared<MapDesignData>();
    base->type = MapItemType::base;
    // Given from blue's side: blue's main base stands at y = -20 and red's is mirrored to 20 when
    // the play style has no offset.
    base->y = -20.0f;
    auto side = std::make_shared<MapDesignData>();
    side->type = MapItemType::side;
    // One row serves both bunkers of a team, one at x = -8 and the other at 8.
    side->x = 8.0f;
    side->y = -15.0f;
    sheet->MapDesignData = {base, side};

    auto cost = std::make_shared<CostData>();
    cost->id = "cost";
    cost->mpStartPoint = 5;
    cost->mpMaxPoint = 10;
    cost->mpRecoverySpeed = 2.8f;
    sheet->CostData[cost->id] = cost;

    // The arguments are play time and overtime: only the overtime style has any overtime, and only
    // the endless one has no play time.
    sheet->BattlePlayStyle["normal"] = MakeStyle("normal", 180, 0);
    sheet->BattlePlayStyle["overtime"] = MakeStyle("overtime", 180, 60);
    sheet->BattlePlayStyle["endless"] = MakeStyle("endless", 0, 0);
    sheet->BattlePlayStyle["ModeTotalWar2"] = MakeStyle("ModeTotalWar2", 180, 0);
    // Comes last, when every row is in place. Tests that edit the sheet afterwards do not run it
    // again, so values derived here keep the state from before their edit.
    sheet->ProcessDerivedFields();
    return sheet;
}

// Each player gets a deck object of its own, but the commander and card rows in it are the
// sheet's. A commander key the sheet does not have makes at throw.
inline MatchInfoData::Player MakePlayer(const BattleDatasheet& sheet, const std::string& name,
                                        const char* cmdr, int32_t factionLevel)
{
    MatchInfoData::Player player;
    player.UserName = name;
    player.FactionLevel = factionLevel;
    player.DeckData = std::make_shared<RunningDeckData>();
    player.DeckData->CmdrData = sheet.CmdrCategoryData.at(cmdr);
    player.DeckData->Cards = {sheet.CardData.at("C_Rifle")};
    // Runs parallel to Cards, so one more card needs one more level here.
    player.DeckData->CardLevels = {1};
    return player;
}

// Blue "Alice" (US) against red "Bob" (GE), seed 7, the arena's style (normal without game data).
inline MatchInfoData MakeMatch(const BattleDatasheet& sheet)
{
    MatchInfoData mid;
    // A fixed seed makes the draws repeatable. Tests work out results from it, such as 7 modulo 2
    // = 1 for the second of two maps, so changing it changes what they expect.
    mid.RandSeed = 7;
    mid.Players = {MakePlayer(sheet, "Alice", "USCmdr", 5), MakePlayer(sheet, "Bob", "GECmdr", 5)};
    return mid;
}

// Records every notification it receives, in order; hooks let a test act at a given moment.
class RecordingRenderer : public BattleRenderer
{
public:
    // One log for all notices, so a test can compare the order across different kinds. Tests clear
    // it to look at a single step.
    std::vector<std::string> events;
    // Hooks are empty until a test sets them, so each is checked before it is called; calling an
    // empty std::function would throw.
    std::function<void(int32_t)> onBeforeTick;
    std::function<void(ActorComp*)> onActorCreated;
    // Also records production, appearance, moves, leader changes and destruction.
    bool recordActorLife = false;

    void OnBeforeTick(BattleMachine*, int32_t tick) override
    {
        // Logged before the hook runs, so whatever the hook sets off appears after this entry.
        events.push_back(fmt::format("BeforeTick {}", tick));
        if (onBeforeTick)
            onBeforeTick(tick);
    }
    void OnAfterTick(BattleMachine*, int32_t tick) override
    {
        events.push_back(fmt::format("AfterTick {}", tick));
    }
    // Only the kind of event is logged; the payload is dropped, so tests on its content need an
    // override of their own.
    void OnGameEvent(BattlePlayEvent evt, const std::any&) override
    {
        events.push_back("GameEvent " + OstrelLib::LEnum<BattlePlayEvent>::ToString(evt));
    }
    void OnBattleStart() override { events.push_back("BattleStart"); }
    void OnBattleFinish() override { events.push_back("BattleFinish"); }
    void OnBattleClear() override { events.push_back("BattleClear"); }
    void OnPlayerInitialized() override { events.push_back("PlayerInitialized"); }
    void OnPlayerScoreChanged(BattleTeam team, int32_t score) override
    {
        events.push_back(fmt::format("Score {} {}", OstrelLib::LEnum<BattleTeam>::ToString(team), score));
    }
    void OnBattleSequence(int32_t tick, const BattleSequence* seq) override
    {
        events.push_back(fmt::format("Sequence {} step {}", tick, seq->step));
    }
    void OnActorCreated(ActorComp* actor) override
    {
        // Logged whether or not recordActorLife is set, unlike the later stages of an actor's
        // life.
        events.push_back("ActorCreated " + actor->UnitData()->id);
        if (onActorCreated)
            onActorCreated(actor);
    }
    void OnPartyCreated(ActorParty* squad) override
    {
        events.push_back(
            fmt::format("PartyCreated {} x{}", squad->mSpawnData->UnitData->id, squad->mMemberCount));
    }
    void OnActorProduceStart(ActorComp* actor, fixfloat deployTime) override
    {
        // Fixed-point numbers are logged by their raw integer, which compares exactly and involves
        // no rounding.
        RecordLife(fmt::format("ProduceStart {} {}", actor->UnitData()->id, deployTime.RawValue()));
    }
    void OnActorProduceFinish(ActorComp* actor) override
    {
        RecordLife("ProduceFinish " + actor->UnitData()->id);
    }
    void OnActorAppearStart(ActorComp* actor, fixfloat appearTime, AppearMode appearMode) override
    {
        RecordLife(fmt::format("AppearStart {} {} {}", actor->UnitData()->id, appearTime.RawValue(),
                               OstrelLib::LEnum<AppearMode>::ToString(appearMode)));
    }
    void OnActorAppearFinish(ActorComp* actor) override
    {
        RecordLife("AppearFinish " + actor->UnitData()->id);
    }
    void OnActorMove(ActorComp* actor, const DVector2& pos, fixangle dir) override
    {
        // The direction is logged as its raw value too, so two angles that differ only slightly
        // still give different entries.
        RecordLife(fmt::format("Move {} {} {}", actor->UnitData()->id, pos.ToString(), dir.RawValue()));
    }
    void OnPartyLeaderChanged(ActorParty* squad, ActorComp* leader) override
    {
        // Names the new leader by position, since members of one party share the same unit id and
        // could not be told apart by it.
        RecordLife(
            fmt::format("LeaderChanged {} {}", squad->mSpawnData->UnitData->id, leader->Pos().ToString()));
    }
    void OnPartyDestroyed(ActorParty* squad) override
    {
        RecordLife("PartyDestroyed " + squad->mSpawnData->UnitData->id);
    }
    void OnActorDestroyed(ActorComp* actor, const DeathInfo*) override
    {
        // Only the unit is logged; the details of the death are left out.
        RecordLife("ActorDestroyed " + actor->UnitData()->id);
    }
    void OnExecuteCard(BattlePlayer*, int32_t deckIndex, CardDeckInst*, bool succeeded) override
    {
        events.push_back(fmt::format("ExecuteCard {} {}", deckIndex, succeeded));
    }

private:
    // The switch keeps the frequent notices out of tests that compare whole event lists. Callers
    // build the text before the switch is looked at, so actor and party must be valid even while
    // recording is off.
    void RecordLife(std::string event)
    {
        if (recordActorLife)
            events.push_back(std::move(event));
    }
};

// A battle machine on the sheet with its small match and the renderer, started, the start's notices
// cleared from the renderer.
inline std::unique_ptr<BattleMachine> StartedMachine(const std::shared_ptr<BattleDatasheet>& sheet,
                                                     RecordingRenderer& renderer)
{
    auto bm = std::make_unique<BattleMachine>(sheet);
    bm->SetMatchInfo(MakeMatch(*sheet));
    // Set before the start, so hooks already placed on the renderer also run for the actors
    // created during it. The machine is given the renderer's address, so the caller has to keep
    // the renderer alive as long as the machine uses it.
    bm->SetRenderer(&renderer);
    bm->StartBattle();
    // Removes the log entries only; hooks and the recordActorLife switch stay as the caller set
    // them.
    renderer.events.clear();
    return bm;
}

}  // namespace Torka::Test
