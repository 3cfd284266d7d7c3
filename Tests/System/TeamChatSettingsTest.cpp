// The team-chat settings: empty by default (nothing is posted until both are given), an address of http
// or https only, and the current settings handed to the team-chat client.
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LSlack.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/System/ClientSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ClientSettings;

TEST(TeamChatSettings, PostingNeedsBothAddressAndToken)
{
    EXPECT_EQ(Torka::TeamChatRoboChannel, "#robo_torka");
    EXPECT_TRUE(ClientSettings{}.TeamChatBaseUrl.empty());
    EXPECT_TRUE(ClientSettings{}.TeamChatBotToken.empty());
    // Each value is also given alone, so a check of only one of them would fail a row.
    const struct
    {
        const char* url;
        const char* token;
        bool enabled;
    } cases[] = {
        {"", "", false},
        {"http://127.0.0.1:9", "", false},
        {"", "xoxb-1", false},
        {"https://chat.example", "xoxb-1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " " + c.token);
        ClientSettings settings;
        settings.TeamChatBaseUrl = c.url;
        settings.TeamChatBotToken = c.token;
        EXPECT_EQ(settings.TeamChatEnabled(), c.enabled);
    }
}

TEST(TeamChatSettings, TheAddressMustBeHttpAndIsNotRepeatedInTheError)
{
    OstrelTest::TempFolder home;
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before Load reads it. The address carries a user name and password for the check on the
    // message below.
    std::ofstream(home.Path() / "settings.json") << R"({"TeamChatBaseUrl":"ftp://robo:pw@chat.example"})";
    try {
        ClientSettings::Load(home.Path());
        ADD_FAILURE() << "accepted";
    } catch (const OstrelLib::FormatError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("$.TeamChatBaseUrl must be an http:// or https:// address"), std::string::npos)
            << message;
        // The message names the field by its path and leaves the value out, since an address can
        // hold a password.
        EXPECT_EQ(message.find("pw@"), std::string::npos) << message;
    }
    // Opening the file again truncates it, so nothing of the refused address is left for the
    // second Load.
    std::ofstream(home.Path() / "settings.json")
        << R"({"TeamChatBaseUrl":"http://127.0.0.1:9170","TeamChatBotToken":"xoxb-2"})";
    const ClientSettings loaded = ClientSettings::Load(home.Path());
    EXPECT_EQ(loaded.TeamChatBaseUrl, "http://127.0.0.1:9170");
    EXPECT_EQ(loaded.TeamChatBotToken, "xoxb-2");

    // The current settings are the team-chat client's address and default token.
    ClientSettings::SetCurrent(loaded);
    // SetCurrent hands both values on to the client's process-wide configuration; the test itself
    // sets nothing there.
    EXPECT_EQ(OstrelLib::LSlack::Configuration().BaseUrl, "http://127.0.0.1:9170");
    EXPECT_EQ(OstrelLib::LSlack::Configuration().DefaultBotToken, "xoxb-2");
    // Default settings empty the client's configuration again, which also keeps this address and
    // token out of later tests.
    ClientSettings::SetCurrent({});
    EXPECT_TRUE(OstrelLib::LSlack::Configuration().BaseUrl.empty());
    EXPECT_TRUE(OstrelLib::LSlack::Configuration().DefaultBotToken.empty());
}

}  // namespace
}  // namespace TorkaTest
