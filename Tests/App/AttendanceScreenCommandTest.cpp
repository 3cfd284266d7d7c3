// torka screen attendance against torka serve with the demo accounts: DEMOEVENT1's attendance (3 days,
// day 1 taken; 2 tokens; board preset 1 with its first row and slots 7, 13 and 19 open) as the popup
// shows it, a touch script taking a gold slot and a crate slot, and the popup drawn.
#include "App/DemoServerTest.h"
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Binds the runs to the one demo account whose attendance the expected values below are written
// for. Another account, or a change to its seeded days, tokens or slots, changes nearly all of
// them.
class AttendanceScreenCommandTest : public DemoServerTest
{
protected:
    // Hides the base class's Screen, which is why the call inside is qualified.
    ProgramRun Screen(const std::string& args) const
    {
        return DemoServerTest::Screen("attendance " + args, "DEMOEVENT1");
    }
    // Looks up one cell by its group ("Days", "Board" or "LineRewards") and its number written as
    // a string. A missing group or cell throws and fails the test, so a wrong key cannot pass for
    // a status.
    static std::string Status(const boost::json::object& attendance, const char* cells, const char* n)
    {
        return std::string(attendance.at(cells).at(n).at("receiveType").as_string());
    }
};

TEST_F(AttendanceScreenCommandTest, TheDumpPrintsTheCellsTheLinesAndTheTokensAndTheFrameIsDrawn)
{
    const fs::path png = temp.Path() / "attendance.png";
    const ProgramRun shown = Screen("--seconds 2 --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.err.find("request AttendanceCheck → ok"), std::string::npos) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    const boost::json::object& attendance = values.at("Attendance").as_object();
    EXPECT_EQ(attendance.at("BingoTokenCount"), boost::json::value("Tokens: 2"));
    EXPECT_EQ(attendance.at("IsBingoTokenZero"), boost::json::value(false));
    EXPECT_EQ(attendance.at("IsLoading"), boost::json::value(false));
    // Only the start of the text is fixed, because the time that follows depends on when the test
    // runs.
    EXPECT_TRUE(attendance.at("TimeLeftText").as_string().starts_with("Resets in "));
    struct Cell
    {
        const char* cells;
        const char* n;
        const char* status;
    };
    // With three days counted and day 1 taken, day 3 can be taken and day 4 cannot yet. On the
    // board slot 5 belongs to the finished first row, while 6 and 25 are closed but can be opened
    // with the two tokens. The one finished row makes line reward 1 receivable and leaves reward 2
    // out of reach.
    for (const Cell& c :
         {Cell{"Days", "1", "Received"}, Cell{"Days", "3", "Receivable"}, Cell{"Days", "4", "NotYet"},
          Cell{"Board", "5", "Received"}, Cell{"Board", "6", "Receivable"}, Cell{"Board", "25", "Receivable"},
          Cell{"LineRewards", "1", "Receivable"}, Cell{"LineRewards", "2", "NotYet"}})
        EXPECT_EQ(Status(attendance, c.cells, c.n), c.status) << c.cells << " " << c.n;
    EXPECT_EQ(attendance.at("CompletedLineCount"), boost::json::value(1));
    EXPECT_EQ(attendance.at("ShowHorizonLine_1"), boost::json::value(true));
    EXPECT_EQ(attendance.at("ShowDiagonalLine_1"), boost::json::value(false));
    // Compared as a whole array, so an additional line shown by mistake fails too.
    EXPECT_EQ(attendance.at("ShownLines"), boost::json::array({"HorizonLine_1"}));
    EXPECT_EQ(shown.err.find("line HorizonLine_1 drawn"), std::string::npos) << "shown at once, not drawn";

    const Host::Texture picture = Host::ReadPng(png.string());
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
}

TEST_F(AttendanceScreenCommandTest, TheTouchScriptTakesAGoldSlotAndACrateSlotThatCompletesADiagonal)
{
    const fs::path script = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "attendance_take.json";
    const ProgramRun run = Screen("--touches " + Quoted(script) + " --seconds 6 --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& said = run.err;
    // These pieces have to appear in this order: slot 6 is taken and its gold flies, then slot 25
    // is taken, its crate is queued and the diagonal is drawn.
    const std::vector<std::string> told = {
        R"(send TakeAttendanceReward {"AttendanceId":"first_bingoAttendance_1","Faction":"US","AttendanceType":"Bingo","Day":0,"PresetNum":1,"SlotNum":6,"LineCount":0})",
        "flight Gold 400",
        R"("SlotNum":25)",
        "queued crate arena_2_rare",
        "line DiagonalLine_1 drawn",
    };
    std::size_t at = 0;
    for (const std::string& line : told) {
        const std::size_t found = said.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" after " << at << " in:\n" << said;
        // The next search starts behind this match, so one piece of output cannot serve two
        // entries and an entry printed too early is not accepted.
        at = found + line.size();
    }
    const std::size_t firstOk = said.find("request TakeAttendanceReward → ok");
    ASSERT_NE(firstOk, std::string::npos);
    // The search goes on one character after the first answer, so it can only find a second one.
    EXPECT_NE(said.find("request TakeAttendanceReward → ok", firstOk + 1), std::string::npos) << "two takes";
    EXPECT_NE(said.find("request ConfirmReward → ok"), std::string::npos) << "the crate is confirmed";
    const boost::json::object values = ScreenValues(run.out);
    const boost::json::object& attendance = values.at("Attendance").as_object();
    // Slot 25 closes the diagonal 1, 7, 13, 19, 25, whose other slots were already open. Together
    // with the first row that makes two lines, and the two slots taken use up both tokens.
    EXPECT_EQ(attendance.at("CompletedLineCount"), boost::json::value(2));
    EXPECT_EQ(attendance.at("BingoTokenCount"), boost::json::value("Tokens: 0"));
    EXPECT_EQ(Status(attendance, "Board", "25"), "Received");
    EXPECT_EQ(Status(attendance, "Board", "9"), "NotYet") << "no token is left";
}

}  // namespace
}  // namespace Torka::Test

#endif
