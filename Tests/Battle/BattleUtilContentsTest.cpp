/*
 * Checks which lobby features are open to a faction, how many card shop slots it gets and which
 * timed events are running. Tests put rows into the shared game data, then ask BattleUtil or
 * EventInfo, which find them by key or by type. Event answers also hang on the clock: one test
 * moves it with SetClock, the others rely on the time the fixture leaves. Their expected values
 * fit a clock in the first minute after 12:00 UTC on 10 January 2024, so another fixture time
 * would mean new windows.
 */
#include "Scripts/Battle/BattleUtilContents.h"

#include "LobbyTestFixture.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DateTime;
using OstrelLib::DateTimeKind;
using OstrelLib::LDateTime;
using Test::MakeFaction;

class BattleUtilContentsTest : public Test::LobbyTest
{
};

TEST(ContentsOpenDataKey, CategoryNameAndValue)
{
    EXPECT_EQ(ContentsOpenData::Key(ContentsOpenCategory::cmdrPreset, ""), "cmdrPreset_");
    EXPECT_EQ(ContentsOpenData::Key(ContentsOpenCategory::cardShopSlot, "4"), "cardShopSlot_4");
    EXPECT_EQ(ContentsOpenData::Key(static_cast<ContentsOpenCategory>(42), "x"), "42_x");
}

TEST_F(BattleUtilContentsTest, MissingRowOrFactionIsClosed)
{
    const auto part = MakeFaction(Faction::US, ArenaType::arena_16, 15);
    EXPECT_FALSE(BattleUtil::IsShopOpened(&part));  // no shop row in the data
    AddContentsRule(ContentsOpenCategory::shop, "", ContentsOpenCondition::none, 0);
    EXPECT_TRUE(BattleUtil::IsShopOpened(&part));
    EXPECT_FALSE(BattleUtil::IsShopOpened(nullptr));
    EXPECT_FALSE(BattleUtil::IsLendLeaseOpened(nullptr));
    EXPECT_FALSE(BattleUtil::IsAceOpened(nullptr));

    SetGameData(nullptr);  // no game data: every row is missing
    EXPECT_FALSE(BattleUtil::IsShopOpened(&part));
    // Slots have a floor rather than a closed state: without rows the answer is still 3, even for
    // arena_16.
    EXPECT_EQ(BattleUtil::GetCardShopSlot(&part, ArenaType::arena_16), 3);
}

TEST_F(BattleUtilContentsTest, ArenaRuleUsesTheFactionArenaUnlessAsked)
{
    AddContentsRule(ContentsOpenCategory::corps, "", ContentsOpenCondition::factionArena, 4);
    const auto row = BattleUtil::GetContentsOpenData(ContentsOpenCategory::corps, "");
    ASSERT_NE(row, nullptr);
    const auto inArena4 = MakeFaction(Faction::GE, ArenaType::arena_4, 1);
    // With none, the faction's own arena is compared, 4 against the rule's 4, and reaching the
    // limit is enough. The next call asks for arena_3 and is refused, so an arena passed in
    // replaces the faction's own even when it is lower.
    EXPECT_TRUE(BattleUtil::CheckContentsOpen(&inArena4, row.get(), ArenaType::none));
    EXPECT_FALSE(BattleUtil::CheckContentsOpen(&inArena4, row.get(), ArenaType::arena_3));
    EXPECT_TRUE(BattleUtil::IsCorpsOpened(&inArena4));
    const auto inArena3 = MakeFaction(Faction::GE, ArenaType::arena_3, 15);
    EXPECT_FALSE(BattleUtil::IsCorpsOpened(&inArena3));
    // Passing now opens the rule of 4 for a faction in arena 3 that was refused just above, so it
    // does not stand for the faction's current arena.
    EXPECT_TRUE(BattleUtil::CheckContentsOpen(&inArena3, row.get(), ArenaType::now));
}

TEST_F(BattleUtilContentsTest, ConditionsByKind)
{
    const auto part = MakeFaction(Faction::SU, ArenaType::arena_2, 5);
    // The limits are inclusive: at level 5 a rule of 5 is open and one of 6 is closed, and arena 2
    // behaves likewise. For none and tutorialClear the value is ignored, so even 99 is open. A
    // condition without a known meaning, 7 here, counts as closed.
    const struct
    {
        ContentsOpenCondition condition;
        int32_t value;
        bool open;
    } cases[] = {
        {ContentsOpenCondition::none, 99, true},           {ContentsOpenCondition::tutorialClear, 99, true},
        {ContentsOpenCondition::factionLevel, 5, true},    {ContentsOpenCondition::factionLevel, 6, false},
        {ContentsOpenCondition::factionArena, 2, true},    {ContentsOpenCondition::factionArena, 3, false},
        {static_cast<ContentsOpenCondition>(7), 0, false},
    };
    for (const auto& c : cases) {
        // Every pass writes under the same challenge key, so the new rule has to replace the one
        // before; if the first one stayed in force, the closed cases would read as open.
        AddContentsRule(ContentsOpenCategory::challenge, "", c.condition, c.value);
        EXPECT_EQ(BattleUtil::IsChallengeOpened(&part), c.open)
            << static_cast<int>(c.condition) << " " << c.value;
    }
}

TEST_F(BattleUtilContentsTest, PresetLendLeaseAndAceRules)
{
    auto part = MakeFaction(Faction::GO, ArenaType::arena_1, 3);
    AddContentsRule(ContentsOpenCategory::cmdrPreset, "", ContentsOpenCondition::factionLevel, 3);
    AddContentsRule(ContentsOpenCategory::lendLease, "", ContentsOpenCondition::factionLevel, 4);
    AddContentsRule(ContentsOpenCategory::ace, "", ContentsOpenCondition::factionArena, 10);
    EXPECT_TRUE(BattleUtil::IsCmdrPresetOpened(&part));
    EXPECT_FALSE(BattleUtil::IsLendLeaseOpened(&part));
    EXPECT_FALSE(BattleUtil::IsAceOpened(&part));
    part.AceInfo.Season = 2;  // a season already given opens the aces whatever the rule
    EXPECT_TRUE(BattleUtil::IsAceOpened(&part));
}

TEST_F(BattleUtilContentsTest, CardShopSlots)
{
    const auto part = MakeFaction(Faction::US, ArenaType::arena_2, 1);
    EXPECT_EQ(BattleUtil::GetCardShopSlot(&part, ArenaType::arena_9), 3);  // no rows at all

    AddContentsRule(ContentsOpenCategory::cardShopSlot, "4", ContentsOpenCondition::factionArena, 5);
    AddContentsRule(ContentsOpenCategory::cardShopSlot, "5", ContentsOpenCondition::factionArena, 10);
    AddContentsRule(ContentsOpenCategory::cardShopSlot, "6", ContentsOpenCondition::factionArena, 12);
    // The highest arena asked for counts, not the faction's own.
    EXPECT_EQ(BattleUtil::GetCardShopSlot(&part, ArenaType::arena_4), 3);
    // Arena 9 reaches the row of slot 4 (arena 5) but not that of slot 5 (arena 10), so the answer
    // is 4.
    EXPECT_EQ(BattleUtil::GetCardShopSlot(&part, ArenaType::arena_9), 4);
    EXPECT_EQ(BattleUtil::GetCardShopSlot(&part, ArenaType::arena_10), 5);
    EXPECT_EQ(BattleUtil::GetCardShopSlot(&part, ArenaType::arena_16), 6);
    EXPECT_EQ(BattleUtil::GetCardShopSlot(&part, ArenaType::none), 3);  // none: the faction's arena 2
}

TEST_F(BattleUtilContentsTest, CmdrOpenRowsByPrefixAndNumber)
{
    auto row = std::make_shared<CmdrOpenData>();
    row->condition = "activeSlot_2";
    row->openLevel = 7;
    gameData->CmdrOpenData[row->condition] = row;
    // The lookup joins prefix and number with an underscore to form the key "activeSlot_2" and
    // hands back the stored row itself, since the pointers compare equal.
    EXPECT_EQ(BattleUtil::GetCmdrOpenData("activeSlot", 2), row);
    EXPECT_EQ(BattleUtil::GetCmdrOpenData("activeSlot", 1), nullptr);
}

TEST_F(BattleUtilContentsTest, EventWindowInTheZoneOrInUtc)
{
    const auto local = AddEvent("e1", EventModeType::goldRush, "20240105_09:30", 48);
    // Spaces inside the start text are ignored; the checks below rely on this row meaning the same
    // 09:30 as e1.
    const auto wide = AddEvent("e2", EventModeType::torkaPass, " 20240105 _ 09 : 30 ", 48);
    const int32_t utc0930 = LDateTime::DateNumToSec(20240105, 0) + 9 * 3600 + 30 * 60;

    // Zone +9: 09:30 there is 00:30 UTC.
    const auto [start, end] = EventInfo::GetEventStartEndTime(*local, 9, 0);
    EXPECT_EQ(start, LDateTime::DateNumToSec(20240105, 0) + 30 * 60);
    EXPECT_EQ(end, start + 48 * 3600);
    EXPECT_EQ(EventInfo::GetEventStartEndTime(*local, 9, 600).Item2, end + 600);

    const auto at = [&](int32_t sec) { SetClock(LDateTime::UtcDateTime(sec)); };
    at(start);
    EXPECT_TRUE(EventInfo::IsProgress(*local, 9, 0));
    EXPECT_FALSE(EventInfo::IsProgress(*wide, 9, 0));  // account-wide: 09:30 UTC, not yet
    at(utc0930);
    EXPECT_TRUE(EventInfo::IsProgress(*wide, 9, 0));
    // The window is half open: start itself is inside, and end - 1 is the last second that counts.
    at(end - 1);
    EXPECT_TRUE(EventInfo::IsProgress(*local, 9, 0));
    at(end);  // the end second is outside
    EXPECT_FALSE(EventInfo::IsProgress(*local, 9, 0));
    at(start - 1);
    EXPECT_FALSE(EventInfo::IsProgress(*local, 9, 0));
}

TEST_F(BattleUtilContentsTest, ActiveEventIsTheFirstRunningRush)
{
    AddEvent("box", EventModeType::boxOpenTime, "20240109_00:00", 72);   // running, not a rush
    AddEvent("oldGold", EventModeType::goldRush, "20240101_00:00", 24);  // over
    AddEvent("gem", EventModeType::gemRush, "20240109_00:00", 72);       // running
    AddEvent("ace", EventModeType::aceRush, "20240109_00:00", 72);       // running, joined later
    EventInfo info;
    // The gem and ace rows are running, but they do not count until the player's own list names
    // them.
    EXPECT_EQ(BattleUtil::GetActiveEvent(&info, 0), nullptr);
    EXPECT_EQ(BattleUtil::GetActiveEvent(nullptr, 0), nullptr);
    info.Events2 = {"missing", "box", "oldGold", "gem", "ace"};
    const auto active = BattleUtil::GetActiveEvent(&info, 0);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->id, "gem");
}

TEST_F(BattleUtilContentsTest, QueriesLookOnlyAtTheFirstRowOfTheirType)
{
    AddEvent("sale1", EventModeType::gemSale, "20240101_00:00", 24, "0.5");  // over
    AddEvent("sale2", EventModeType::gemSale, "20240109_00:00", 72, "0.3");  // running, never looked at
    EXPECT_EQ(BattleUtil::QueryGemSaleRate(0, 0), 0.0f);

    // Looking further would find pass2 running; the query stops at pass1, which opens on 11
    // January, so table order decides the answer.
    AddEvent("pass1", EventModeType::torkaPass, "20240111_00:00", 24);  // not started
    AddEvent("pass2", EventModeType::torkaPass, "20240109_00:00", 72);
    EXPECT_EQ(BattleUtil::QueryTorkaPassEvent(0), nullptr);
    EXPECT_EQ(BattleUtil::QueryCommanderPassEvent(0), nullptr);  // no row of the type
}

TEST_F(BattleUtilContentsTest, RunningEventQueries)
{
    AddEvent("medal", EventModeType::medalRewardChange, "20240110_00:00", 24, "gold");
    AddEvent("cmdr", EventModeType::commanderPass, "20240110_00:00", 13);
    AddEvent("epic", EventModeType::lendLeaseEpic, "20240110_12:00", 1);
    AddEvent("sale", EventModeType::gemSale, "20240109_00:00", 36, " 0.25 ");
    EXPECT_EQ(BattleUtil::QueryMedalChangeEventGrade(0), std::optional<std::string>("gold"));
    EXPECT_EQ(BattleUtil::QueryMedalChangeEventGrade(-13), std::nullopt);  // 00:00 there is 13:00 UTC
    EXPECT_EQ(BattleUtil::QueryCommanderPassEvent(0)->id, "cmdr");
    // Account-wide: the zone does not move it.
    EXPECT_EQ(BattleUtil::QueryLendLeaseEpicEvent(9)->id, "epic");
    // Were the zone applied, the hour would start at 03:00 UTC for zone 9 and at 21:00 UTC for
    // zone -9, and neither holds the clock's time.
    EXPECT_EQ(BattleUtil::QueryLendLeaseEpicEvent(-9)->id, "epic");
    // The sale ended at 12:00 UTC; a margin keeps it open.
    EXPECT_EQ(BattleUtil::QueryGemSaleRate(0, 0), 0.0f);
    EXPECT_EQ(BattleUtil::QueryGemSaleRate(0, 60), 0.25f);
    // A value that is not a plain number gives the same 0 as no sale, without an exception. Spaces
    // around the number, as in the row's first value, do no harm.
    gameData->EventData.at("sale")->value = "25%";
    EXPECT_EQ(BattleUtil::QueryGemSaleRate(0, 60), 0.0f);
}

}  // namespace
}  // namespace Torka
