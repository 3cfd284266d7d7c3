// torka screen deck as a process: a touch script holds a deck card and drags it onto another slot, which
// swaps the two and sends one "Deck"; the tab in place mode is drawn as its recorded frame.
#include "App/ScreenDump.h"
#include "App/TestServer.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Runs the torka program as a child process and judges it by its exit code, the JSON it dumps to
// stdout and the requests it logs to stderr. The first test dumps the untouched deck, works out
// from it the order the script should leave, then runs the script and compares. The second starts
// a server with a deck of its own and compares flags and a PNG. Count serves the first test: the
// search resumes one character after each match, so overlapping matches count too.
std::size_t Count(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

TEST(DeckScreenCommandTest, AHoldOnSlot2AndADragOntoSlot5SwapsTheTwoAndSendsOneDeck)
{
    const ProgramRun shown = RunTorka("screen deck --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object before = ScreenValues(shown.out);
    boost::json::array cards = before.at("Deck").at("Cards").as_array();
    ASSERT_EQ(cards.size(), 8u);
    // Slots count from 0, so this exchanges the third and sixth cards; the size check above keeps
    // both indexes in range. The other six must stay where they were, since the whole array is
    // compared below.
    std::swap(cards[2], cards[5]);

    const std::string script = Quoted(fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "deck_swap.json");
    const ProgramRun run = RunTorka("screen deck --touches " + script + " --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, "request Deck → ok\n"), 1u) << run.err;
    // The count above takes in only requests answered ok. This one drops the answer, so a second
    // "Deck" that was refused would make it 2 and fail, while the trailing space leaves out
    // requests with longer names.
    EXPECT_EQ(Count(run.err, "request Deck "), 1u) << run.err;
    const boost::json::object after = ScreenValues(run.out);
    EXPECT_EQ(after.at("Deck").at("Cards").as_array(), cards);
    EXPECT_EQ(after.at("Deck").at("Category"), before.at("Deck").at("Category"));
    EXPECT_TRUE(after.at("DeckTab").as_object().contains("AverageMp"));
    EXPECT_EQ(after.at("DeckTab").at("IsDraggableMode"), boost::json::value(false));
}

TEST(DeckScreenCommandTest, AnOwnedCardOutsideTheDeckHeldWaitsToBePlacedAsTheRecordedFrame)
{
    // The deck holds a card the account lacks in place of its own Howitzer, which is then outside it.
    OstrelTest::TempFolder temp;
    const fs::path accounts = temp.Path() / "accounts.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server reads it.
    std::ofstream(accounts)
        << R"([{"Id": "DECKSCRN01", "Name": "Deck", "Decks": {"US_Hartley": [["US_Rifleman",
        "US_Gunner", "US_Bazooka", "US_Ranger", "US_Jeep", "US_Halftrack", "US_Bulwark", "US_Sniper"]]}}])";
    // Port 0 lets the system pick a free port, so the real address is known only from the line the
    // server prints.
    TorkaTest::ChildProcess server(
        {TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts", accounts.string()},
        (temp.Path() / "serve.err").string());
    // The match results point into this string, so it has to outlive m; a server that prints
    // nothing gives an empty line, which fails the match.
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const fs::path png = temp.Path() / "place.png";
    const ProgramRun run =
        RunTorka("screen deck --account DECKSCRN01 --server " + m[1].str() + " --home " +
                 Quoted(temp.Path() / "home") + " --do hold=US_Howitzer --seconds 1 --dump" + " --out " +
                 Quoted(png) + " --size 320x180");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    EXPECT_EQ(values.at("DeckTab").at("IsPlaceMode"), boost::json::value(true));
    // The Howitzer alone is counted, as the one owned card that the deck leaves out.
    EXPECT_EQ(values.at("DeckTab").at("InvenCardCount"), boost::json::value(1));
    ExpectRecordedFrame(Host::ReadPng(png.string()), "deck_place_mode");

    // The signal has to come before Wait, and the 0 shows that the server ended by an orderly exit
    // and not by the signal itself.
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
