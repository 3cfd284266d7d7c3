// "TakeAttendanceReward" on the server's own record and the project's tables: what is due is paid from the
// tables, what is not is refused with its code, and the request only names which reward it asks for.
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Attendance.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;
using Error = LobbyRules::TakeAttendanceError;

class AttendanceRulesTest : public Test::LobbyRulesTest
{
protected:
    // The record puts each kind of reward on an edge. With three days attended and day 1 taken,
    // days 2 and 3 are due and day 4 is not. Slots 1 to 4 are open, so slot 5 fills the first row.
    // US is at arena 3, SU is held at arena 0, and GE is not held at all.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "ATTENDER01";
        account.TotalGold = 1000;
        account.TotalGem = 50;
        account.GetOrCreateFactionData(Faction::US).ArenaNum = ArenaType::arena_3;
        account.GetOrCreateFactionData(Faction::SU);  // arena 0
        auto record = Attendance::New();
        record->AccountCreateDateNum = 20240101;
        record->IdDay = "dayAttendance_2";
        record->AttendCount = 3;
        record->RewardReceivedDays = {1};
        record->IdBingo = "bingoAttendance_2";
        record->BingoPreset = 1;
        record->BingoToken = 2;
        record->RewardReceivedBingoSlots = {1, 2, 3, 4};
        account.Attendance = record;
    }
    // Each of the three builders fills only the fields that its attendance type uses. The default
    // id is the programme in the record; passing another one makes a request for the wrong
    // programme.
    static C_TakeAttendanceReward Day(int32_t day, const char* id = "dayAttendance_2")
    {
        C_TakeAttendanceReward r;
        r.AttendanceId = id;
        r.Faction = Faction::US;
        r.AttendanceType = AttendanceType::Day;
        r.Day = day;
        return r;
    }
    // The preset here is only what the request claims. The record has its own BingoPreset, and a
    // test below lets the two differ.
    static C_TakeAttendanceReward Slot(int32_t slot, Faction faction = Faction::US, int32_t preset = 1)
    {
        C_TakeAttendanceReward r;
        r.AttendanceId = "bingoAttendance_2";
        r.Faction = faction;
        r.AttendanceType = AttendanceType::Bingo;
        r.PresetNum = preset;
        r.SlotNum = slot;
        return r;
    }
    static C_TakeAttendanceReward Line(int32_t lines)
    {
        C_TakeAttendanceReward r;
        r.AttendanceId = "bingoAttendance_2";
        r.Faction = Faction::US;
        r.AttendanceType = AttendanceType::Line;
        r.LineCount = lines;
        return r;
    }
    Account account;
};

TEST_F(AttendanceRulesTest, WhatIsNotDueIsRefusedWithItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* name;
        C_TakeAttendanceReward request;
        Error code;
        // Two tokens are enough for any slot row, so a refusal there has to come from another
        // rule. Only the row about the missing token sets 0.
        int32_t tokens = 2;
    };
    // Slots 1 to 4 leave the first row one short, so Line(1) is NotReached, while Line(2) has no
    // row in the table and is WrongProgramme. Slot(5) is due for US, so the two crate rows fail on
    // the faction alone: GE is missing and SU has no arena to take a crate from.
    const Case cases[] = {
        {"a day not reached", Day(4), Error::NotReached},
        {"a day taken", Day(1), Error::AlreadyTaken},
        {"a day of another programme", Day(2, "first_dayAttendance_1"), Error::WrongProgramme},
        {"a day without a row", Day(9), Error::WrongProgramme},
        {"a slot without a token", Slot(6), Error::NoBingoToken, 0},
        {"a slot opened", Slot(2), Error::AlreadyTaken},
        {"a slot off the board", Slot(26), Error::WrongProgramme},
        {"a line count not reached", Line(1), Error::NotReached},
        {"a line count without a row", Line(2), Error::WrongProgramme},
        {"a crate for a faction not held", Slot(5, Faction::GE), Error::NoFaction},
        {"a crate for a faction at arena 0", Slot(5, Faction::SU), Error::NoFaction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.Attendance->BingoToken = c.tokens;
        // Taken after the token count is set, so the comparison at the end sees only what the rule
        // itself changed: no token spent, no slot or day marked, no reward added.
        const std::string before = OstrelLib::LJson::ToJson(account);
        try {
            LobbyRules::TakeAttendanceReward(account, c.request);
            ADD_FAILURE() << "not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
            // The code is compared as a number because that is how RequestError carries it. The
            // error's text is printed if the row was refused for another reason than the expected
            // one.
            EXPECT_EQ(e.Code, static_cast<int32_t>(c.code)) << e.what();
        }
        EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    }
}

TEST_F(AttendanceRulesTest, ADueRewardIsPaidFromTheTablesOnceAndCountsAsTaken)
{
    // Day 2 of the programme is 200 gold, day 3 10 gems.
    auto reply = LobbyRules::TakeAttendanceReward(account, Day(2));
    // The result is dereferenced right below, so a missing one has to end the test here.
    ASSERT_NE(reply.AttendanceRewardResult, nullptr);
    EXPECT_EQ(reply.AttendanceRewardResult->gold, 200);
    EXPECT_EQ(account.TotalGold, 1200);
    // The day joins the list beside day 1, and that list is what refuses the second request for
    // day 2 further down.
    EXPECT_EQ(account.Attendance->RewardReceivedDays, (std::vector<int32_t>{1, 2}));
    reply = LobbyRules::TakeAttendanceReward(account, Day(3));
    EXPECT_EQ(reply.AttendanceRewardResult->gem, 10);
    // 50 + 10 = 60 gems. Days 2 and 3 are claimed one after the other from the same three days
    // attended, so a claim uses up its own day and not the attendance.
    EXPECT_EQ(account.TotalGem, 60);
    EXPECT_THROW(LobbyRules::TakeAttendanceReward(account, Day(2)), RequestError) << "taken twice";

    // Slot 5 completes the first row: a crate of the record's preset at the faction's arena, one token.
    reply = LobbyRules::TakeAttendanceReward(account, Slot(5));
    ASSERT_NE(reply.AttendanceRewardResult->box, nullptr);
    // The key joins the arena of the requested faction with the grade of the slot's crate, here
    // arena_3 of US and rare.
    EXPECT_EQ(reply.AttendanceRewardResult->box->Key, "arena_3_rare");
    ASSERT_NE(account.LastBoxResult, nullptr) << "the crate waits for its confirmation";
    // Opening the slot spent one of the two tokens.
    EXPECT_EQ(account.Attendance->BingoToken, 1);
    EXPECT_EQ(Attendance::GetCompletedBingoLines(account.Attendance->RewardReceivedBingoSlots), 1);
    // The same request is refused as NotReached in the test above. It is due now only because slot
    // 5 brought the completed lines from 0 to 1, so the slot has to be claimed first.
    reply = LobbyRules::TakeAttendanceReward(account, Line(1));
    EXPECT_EQ(reply.AttendanceRewardResult->gold, 500);
    // Line rewards are remembered by their line count, apart from the opened slots, so a line can
    // be paid once while its slots stay open.
    EXPECT_EQ(account.Attendance->RewardReceivedLineCount, std::vector<int32_t>{1});
    EXPECT_THROW(LobbyRules::TakeAttendanceReward(account, Line(1)), RequestError) << "taken twice";
    ASSERT_NE(reply.Account, nullptr);
    // The account in the reply must already contain the claim it answers.
    EXPECT_EQ(reply.Account->Attendance->RewardReceivedLineCount, std::vector<int32_t>{1});
}

TEST_F(AttendanceRulesTest, TheBoardIsTheRecordsPresetWhateverTheRequestSays)
{
    // Slot 7 is a rare crate on board 1 and a normal one on board 2.
    const auto reply = LobbyRules::TakeAttendanceReward(account, Slot(7, Faction::US, 2));
    ASSERT_NE(reply.AttendanceRewardResult->box, nullptr);
    // The request names board 2 and the record says board 1. A normal crate here would mean that
    // the request had chosen the board.
    EXPECT_EQ(reply.AttendanceRewardResult->box->Key, "arena_3_rare");
}

TEST_F(AttendanceRulesTest, ThePassSlotLengthensTheFactionsCommanderPassByItsDays)
{
    account.Attendance->RewardReceivedBingoSlots.clear();
    const auto reply = LobbyRules::TakeAttendanceReward(account, Slot(13));  // "CommanderPass*3*1"
    EXPECT_EQ(reply.AttendanceRewardResult->pass, "CommanderPass");
    // SetUp gives US no pass, so this one is made by the claim and runs from the present moment.
    const auto& pass = account.GetFactionData(Faction::US)->CommanderPass;
    ASSERT_NE(pass, nullptr);
    // The 3 in the table's text is the number of days: 3 * 86400 = 259200 seconds from now. The
    // comparison is exact, so it relies on the fixture's Now() giving the rule and this check the
    // same second.
    EXPECT_EQ(pass->EndSec, Now() + 3 * 86400);
}

}  // namespace
}  // namespace TorkaServer
