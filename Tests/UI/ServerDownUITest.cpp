// The maintenance screen: what it reads from the server's text, its countdown on a hand-set clock and
// the reconnect that starts a new login; opened by the server client's maintenance error.
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/System/NetworkHandler.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/ServerDownUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using OstrelLib::LDateTime;

// Runs the maintenance screen on a clock that moves only when a test advances it, so end times and
// countdown texts can be compared to the exact second. Open() brings the screen up through the
// error handler, Seconds() moves the clock and runs a frame, and Value() reads what the layout
// would show.
class ServerDownUITest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 1, 12, 0, 0));
        LDateTime::SetTimeSource(time);
        // The project's own texts.
        std::ifstream csv(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Strings/strings.csv");
        std::stringstream text;
        text << csv.rdbuf();
        // Written before String()->Init(), so the texts compared below come from the project's
        // csv. A failed save ends SetUp here, and the test body is then skipped.
        ASSERT_TRUE(Torka::TorkaUtil::Save(Torka::TorkaUtil::StringTableFile,
                                           Torka::StringTableDepot::FromCsv(text.str(), "strings.csv")));
        Torka::String()->Init();
        Torka::LobbyScreens::Install();
        Host::PlatformSdk::Reset();
    }
    void TearDown() override
    {
        Torka::LobbyShell::SetScreens(nullptr);
        // The clock and the screens are global, so both are released before the base fixture goes
        // down; a clock left in place would stand still for later tests too.
        LDateTime::SetTimeSource(nullptr);
        LobbyShellFixture::TearDown();
    }
    // The maintenance screen as the server client's maintenance error opens it.
    Torka::ServerDownUI& Open(const std::string& info)
    {
        Torka::NetworkHandler::OnError(static_cast<int32_t>(Torka::PacketError::ServerMaintenance), info);
        Torka::ServerDownUI* layer = manager->GetLayer<Torka::ServerDownUI>();
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this
        // function has to return a reference.
        EXPECT_NE(layer, nullptr);
        return *layer;
    }
    static NimbraValue::Storage Value(const Torka::ServerDownUI& layer, const char* name)
    {
        return layer.Datayard()->Get(name).Value();
    }
    // Only the frame makes the screen look at the moved clock. Seconds(0) therefore passes no time
    // but still brings the shown values up to date.
    void Seconds(int64_t seconds)
    {
        time->Advance(seconds * OstrelLib::DateTime::TicksPerSecond);
        Frames(1);
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
};

// The text is split at "|" into end time, text key and link. An end that is not wholly a number
// gives now + 3600 ("12ab" is not read as 12), and an empty or unknown key gives the default
// description.
TEST_F(ServerDownUITest, TheServerTextGivesTheEndTheTextAndTheLink)
{
    const std::string desc = "The server is under maintenance. Please try again later.";
    // Read once for all rows: the clock stands still, so each Open() sees this same second.
    const int32_t now = LDateTime::Now();
    const struct
    {
        std::string info;
        int32_t end;
        std::string text;
        std::string link;
        // Narrower than "a link was sent": "status.html" is kept as the link but leaves this
        // false, while "javascript:alert(1)" sets it.
        bool hasLink;
    } cases[] = {
        {std::to_string(now + 600) + "|ServerDownDesc|https://example.com/status", now + 600, desc,
         "https://example.com/status", true},
        {"soon", now + 3600, desc, "", false},
        {"", now + 3600, desc, "", false},
        {std::to_string(now + 60) + "||status.html", now + 60, desc, "status.html", false},
        {std::to_string(now + 60) + "|Next|javascript:alert(1)", now + 60, "Next", "javascript:alert(1)",
         true},
        {"12ab|NoSuchText", now + 3600, desc, "", false},
    };
    for (const auto& c : cases) {
        Torka::ServerDownUI& layer = Open(c.info);
        ASSERT_NE(layer.Panel(), nullptr);
        EXPECT_EQ(layer.Panel()->Depth, 600) << c.info;
        EXPECT_EQ(layer.EndTS(), c.end) << c.info;
        EXPECT_EQ(layer.Link(), c.link) << c.info;
        EXPECT_EQ(Value(layer, "ServerDownDesc"), NimbraValue(c.text).Value()) << c.info;
        EXPECT_EQ(Value(layer, "hasLink"), NimbraValue(c.hasLink).Value()) << c.info;
        EXPECT_EQ(Value(layer, "done"), NimbraValue(false).Value()) << c.info;
        // Closed at once, so that the next row's Open() finds its own layer and not this one.
        layer.Close(true);
    }
    // The first recorded call belongs to the first row and carries the server's text unsplit.
    EXPECT_EQ(Torka::LobbyShell::Calls().front(),
              "ServerDownUI: " + std::to_string(now + 600) + "|ServerDownDesc|https://example.com/status");
}

// Follows a 120 s wait: 2m at the start, 1m after 60 s, 1s after 119 s, and done exactly at 120 s.
TEST_F(ServerDownUITest, RemainCountsDownAndStaysAtZeroOnceDone)
{
    Torka::ServerDownUI& layer = Open(std::to_string(LDateTime::Now() + 120));
    Seconds(0);
    EXPECT_EQ(Value(layer, "Remain"), NimbraValue("Estimated time left: 2m").Value());
    EXPECT_EQ(Value(layer, "done"), NimbraValue(false).Value());
    Seconds(60);
    EXPECT_EQ(Value(layer, "Remain"), NimbraValue("Estimated time left: 1m").Value());
    Seconds(59);
    EXPECT_EQ(Value(layer, "Remain"), NimbraValue("Estimated time left: 1s").Value());
    EXPECT_EQ(Value(layer, "done"), NimbraValue(false).Value());
    Seconds(1);
    EXPECT_EQ(Value(layer, "Remain"), NimbraValue("Estimated time left: 0s").Value());
    EXPECT_EQ(Value(layer, "done"), NimbraValue(true).Value());
    // Now 30 s past the end, where a plain subtraction would give -30.
    Seconds(30);
    EXPECT_EQ(Value(layer, "Remain"), NimbraValue("Estimated time left: 0s").Value()) << "no negative time";
    EXPECT_EQ(Value(layer, "done"), NimbraValue(true).Value());
}

TEST_F(ServerDownUITest, WithoutAReadableEndItCountsAnHour)
{
    Torka::ServerDownUI& layer = Open("tomorrow");
    Seconds(0);
    EXPECT_EQ(Value(layer, "Remain"), NimbraValue("Estimated time left: 1h").Value());
    // One second short of the hour; the next step reaches 3600 s and turns "done" on.
    Seconds(3599);
    EXPECT_EQ(Value(layer, "done"), NimbraValue(false).Value());
    Seconds(1);
    EXPECT_EQ(Value(layer, "done"), NimbraValue(true).Value());
}

// Both links reach OnClickLink(), but only the https one may leave a call. Comparing the whole
// list also catches a second, unwanted opening.
TEST_F(ServerDownUITest, TheLinkOpensThroughTheOneOpener)
{
    Open("|ServerDownDesc|https://example.com/status").OnClickLink();
    manager->GetLayer<Torka::ServerDownUI>()->Close(true);
    Open("|ServerDownDesc|javascript:alert(1)").OnClickLink();
    EXPECT_EQ(Host::PlatformSdk::Calls(),
              (std::vector<std::string>{"Application.OpenURL: https://example.com/status"}));
}

TEST_F(ServerDownUITest, ReconnectClosesTheScreenAndStartsANewLogin)
{
    ASSERT_NE(Torka::Session(), nullptr);
    Torka::ServerDownUI& layer = Open("");
    layer.OnClickReconnect();
    EXPECT_TRUE(layer.IsClosing());
    // Closing takes some frames: IsClosing() is true at once, but the manager gives up the layer
    // only later.
    Frames(10);
    EXPECT_EQ(manager->GetLayer<Torka::ServerDownUI>(), nullptr);
    const auto& calls = Torka::LobbyShell::Calls();
    // Searched for anywhere in the list, because other calls, such as the opening of this screen,
    // are recorded as well.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IntroUI.Show"), calls.end());
    EXPECT_FALSE(Torka::Session()->IsLogin());
}

}  // namespace
}  // namespace TorkaTest
