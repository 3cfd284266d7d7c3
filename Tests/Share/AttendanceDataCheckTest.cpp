// The cook's refusals of attendance programmes that do not fill the popup, the shared reading of a reward
// row, and the project's attendance tables as they are authored.
#include "Scripts/Share/AttendanceDataCheck.h"
#include "Battle/ProjectFiles.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Torka {
namespace {

// One day programme of 7 days and one bingo programme of presets 1~2 with 25 boards each and 4 lines.
std::shared_ptr<TorkaGameData> AttendanceFixture()
{
    // Built anew on each call, so a case may damage its tables freely without touching those of
    // the next case.
    auto data = std::make_shared<TorkaGameData>();
    auto day = std::make_shared<AttendanceCommonData>();
    day->attendanceId = "day_1";
    // The table is a map whose key repeats the row's attendanceId; the bingo cases find their row
    // by that key.
    data->AttendanceCommonData[day->attendanceId] = day;
    auto bingo = std::make_shared<AttendanceCommonData>();
    bingo->attendanceId = "bingo_1";
    bingo->isBingoAttendance = true;
    bingo->presetNum = "1~2";
    data->AttendanceCommonData[bingo->attendanceId] = bingo;
    // The rows go in by day, so index 6 is day 7. The case that hands a day over to another
    // programme counts on this.
    for (int32_t d = 1; d <= 7; ++d) {
        auto row = std::make_shared<AttendanceDayRewardData>();
        row->attendanceId = "day_1";
        row->day = d;
        data->AttendanceDayRewardData.push_back(row);
    }
    for (int32_t preset = 1; preset <= 2; ++preset)
        for (int32_t board = 1; board <= 25; ++board) {
            // A bingo reward row carries no programme id. The programme reaches it through
            // presetNum, so the range "1~2" needs 2 times 25 rows.
            auto row = std::make_shared<AttendanceBingoRewardData>();
            row->presetNum = preset;
            row->board = board;
            data->AttendanceBingoRewardData.push_back(row);
        }
    // Four distinct counts within 1 to 12. The 12 stands last because the line cases drop or
    // change the last row: with 1 in its place the rows read 1, 3, 6, 1 and hold three distinct
    // counts.
    for (int32_t lines : {1, 3, 6, 12}) {
        auto row = std::make_shared<AttendanceLineRewardData>();
        row->attendanceId = "bingo_1";
        row->lineCount = lines;
        data->AttendanceLineRewardData.push_back(row);
    }
    return data;
}

// The check goes from a programme to its rewards, so the error names the programme's row and field
// even when the absent row belongs to a reward table.
TEST(AttendanceDataCheck, AProgrammeThatDoesNotFillThePopupIsRefusedNamingItsRowAndField)
{
    struct Case
    {
        const char* name;
        // Runs on the fixture before the check. It should break one thing, since a single
        // exception is compared.
        std::function<void(TorkaGameData&)> fault;
        // A part of the message is enough, as it is searched for in the whole text.
        const char* message;  // nullptr: passes
    };
    // Hands the predicate the row itself, not the shared pointer that the table holds.
    const auto erase = [](auto& rows, auto pred) {
        std::erase_if(rows, [&](const auto& r) { return pred(*r); });
    };
    const Case cases[] = {
        {"sound", [](TorkaGameData&) {}, nullptr},
        {"six days",
         [&](TorkaGameData& d) {
             // A gap in the middle: the message has to name the absent day 4, not the last day.
             erase(d.AttendanceDayRewardData, [](const auto& r) { return r.day == 4; });
         },
         "AttendanceCommonData.json: $.day_1.attendanceId: AttendanceDayRewardData has no row of day 4"},
        {"the days of another programme",
         [](TorkaGameData& d) { d.AttendanceDayRewardData[6]->attendanceId = "day_2"; },
         "AttendanceCommonData.json: $.day_1.attendanceId: AttendanceDayRewardData has no row of day 7"},
        {"a preset of the range with 24 boards",
         [&](TorkaGameData& d) {
             // Preset 1 stays whole, so the check has to walk the range on to its second preset to
             // find the gap.
             erase(d.AttendanceBingoRewardData,
                   [](const auto& r) { return r.presetNum == 2 && r.board == 25; });
         },
         "AttendanceCommonData.json: $.bingo_1.presetNum: AttendanceBingoRewardData has no row of board 25 "
         "for "
         "preset 2"},
        {"a range past the presets",
         [](TorkaGameData& d) { d.AttendanceCommonData["bingo_1"]->presetNum = "1~3"; },
         "$.bingo_1.presetNum: AttendanceBingoRewardData has no row of board 1 for preset 3"},
        {"an unreadable preset",
         [](TorkaGameData& d) { d.AttendanceCommonData["bingo_1"]->presetNum = "one"; },
         "$.bingo_1.presetNum: \"one\" is no preset number nor range"},
        {"three lines", [](TorkaGameData& d) { d.AttendanceLineRewardData.pop_back(); },
         "AttendanceCommonData.json: $.bingo_1.attendanceId: AttendanceLineRewardData has 3 distinct "
         "lineCounts"},
        {"a line count no board completes",
         [](TorkaGameData& d) { d.AttendanceLineRewardData.back()->lineCount = 13; },
         "$.bingo_1.attendanceId: AttendanceLineRewardData has 3 distinct lineCounts of 1 to 12"},
        {"two rows of one line count",
         [](TorkaGameData& d) { d.AttendanceLineRewardData.back()->lineCount = 1; },
         "$.bingo_1.attendanceId: AttendanceLineRewardData has 3 distinct"},
    };
    for (const Case& c : cases) {
        const auto data = AttendanceFixture();
        c.fault(*data);
        if (c.message == nullptr) {
            // The untouched fixture has to pass, or the refusals below would prove nothing about
            // the planted fault.
            EXPECT_NO_THROW(AttendanceDataCheck::Check("Datasheet", *data)) << c.name;
            continue;
        }
        try {
            AttendanceDataCheck::Check("Datasheet", *data);
            // Reached when the check returns normally; without this line a refusal that no longer
            // happens would go unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            // The folder handed to the check has to come back as part of the file's path.
            EXPECT_NE(std::string(e.what()).find("Datasheet/AttendanceCommonData.json"), std::string::npos);
        }
    }
}

// The first filled column wins and the others are ignored: gold 300 beside 5 gems, a box, a card
// and a pass gives Gold with amount 300 and no id.
TEST(AttendanceReward, TheFirstRewardOfTheRowInTheOrderGoldGemBoxCardPass)
{
    struct Case
    {
        const char* name;
        AttendanceRewardData row;
        RewardType type;
        int32_t amount;
        // Comes from the middle part of a pass and stays 0 for other kinds: " TorkaPass * 7 * 2"
        // gives the id "TorkaPass", 7 days and amount 2.
        int32_t days;
        const char* realId;
    };
    const auto row = [](int32_t gold, int32_t gem, const char* box, const char* card, const char* pass) {
        AttendanceRewardData r;
        r.gold = gold;
        r.gem = gem;
        r.box = box;
        r.card = card;
        r.pass = pass;
        return r;
    };
    // A box is read as id and count with the spaces trimmed, so " rare * 2 " gives "rare" and 2. A
    // count that is absent or no number gives 0 and keeps the id; it does not fail.
    const Case cases[] = {
        {"gold over all", row(300, 5, "rare*1", "cardRare", "CommanderPass*3*1"), RewardType::Gold, 300, 0,
         ""},
        {"gem over box", row(0, 5, "rare*1", "", ""), RewardType::Gem, 5, 0, ""},
        {"box over card", row(0, 0, " rare * 2 ", "cardRare", ""), RewardType::Box, 2, 0, "rare"},
        {"a box count that is no number", row(0, 0, "rare*x", "", ""), RewardType::Box, 0, 0, "rare"},
        {"a box without count", row(0, 0, "rare", "", ""), RewardType::Box, 0, 0, "rare"},
        {"card over pass", row(0, 0, "", "cardRare", "TorkaPass*7*1"), RewardType::Card, 0, 0, "cardRare"},
        {"a pass", row(0, 0, "", "", " TorkaPass * 7 * 2"), RewardType::Pass, 2, 7, "TorkaPass"},
        {"nothing", row(0, 0, "", "", ""), RewardType::None, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AttendanceReward reward = AttendanceReward::Of(c.row);
        EXPECT_EQ(reward.Type, c.type);
        EXPECT_EQ(reward.Amount, c.amount);
        EXPECT_EQ(reward.PassDays, c.days);
        EXPECT_EQ(reward.RealId, c.realId);
    }
}

TEST(AttendanceDataCheck, TheProjectTablesFillEveryProgramme)
{
    const auto data = DatasheetCook::ReadTables(Torka::Test::kDataDir);
    EXPECT_NO_THROW(AttendanceDataCheck::Check("Datasheet", *data));
    // 3 presets of 25 boards. The size is exact, so a new preset in the data needs a new number
    // here.
    EXPECT_EQ(data->AttendanceBingoRewardData.size(), 75u);  // presets 1 to 3
    // 3 programmes of 4 line counts.
    EXPECT_EQ(data->AttendanceLineRewardData.size(), 12u);   // three bingo programmes
}

}  // namespace
}  // namespace Torka
