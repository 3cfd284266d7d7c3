// Attribution: the login event is sent with its data-sheet token only when the SDK is enabled and the
// row exists with SetEnabled; ad revenue is the amount in millionths divided in double.
#include "System/SystemFixture.h"

#include "Host/AttributionSdk.h"
#include "Scripts/Platform/AttributionManager.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace TorkaTest {
namespace {

using Torka::AttributionEvent;
using Torka::AttributionManager;

// Sets up the three things the login event depends on: a started SDK, an app token in the client
// settings and a data sheet for the event's row.
class AttributionTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        Host::AttributionSdk::Reset();
        Torka::ClientSettings settings;
        settings.AttributionAppToken = "abcd12345678";
        // The token must be current before a test calls Init, since Init without one does not
        // start the SDK.
        Torka::ClientSettings::SetCurrent(settings);
        Torka::SetGameData(std::make_shared<Torka::TorkaGameData>());
    }
    void TearDown() override
    {
        Host::AttributionSdk::Reset();
        SystemFixture::TearDown();
    }
    static int Count(const std::string& line)
    {
        // Counts exact matches of a whole line, so a different token or amount counts as zero.
        const auto& calls = Host::PlatformSdk::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), line));
    }
};

TEST_F(AttributionTest, TheLoginEventNeedsAnEnabledRowAndAnEnabledSdk)
{
    struct Case
    {
        const char* name;
        std::optional<bool> rowEnabled;  // none: no ServerLogin row
        bool sdkEnabled;
        int sent;
    };
    for (const Case& c : {Case{"no row", std::nullopt, true, 0}, Case{"row switched off", false, true, 0},
                          Case{"row switched on", true, true, 1}, Case{"sdk switched off", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty log and a fresh SDK; otherwise the event sent in the
        // third case would be counted again in the fourth.
        Host::PlatformSdk::Reset();
        Host::AttributionSdk::Reset();
        // This is a reference into the shared game data, so rows added here are the ones the
        // manager sees, and rows from the case before must be cleared first.
        auto& table = Torka::GetGameData()->AttributionTokenData;
        table.clear();
        if (c.rowEnabled)
            table["ServerLogin"] = std::make_shared<Torka::AttributionTokenData>(
                Torka::AttributionTokenData{"login", "tok123", *c.rowEnabled});
        AttributionManager& attribution = AttributionManager::Instance().Init();
        // Switched off after Init, so this case has a started SDK and an enabled row, and the
        // switch alone stops the event.
        if (!c.sdkEnabled)
            Host::AttributionSdk::SetEnabled(false);
        attribution.TrackEvent(AttributionEvent::ServerLogin);
        EXPECT_EQ(Count("Attribution.TrackEvent: tok123"), c.sent);
    }
}

TEST_F(AttributionTest, WithoutAnAppTokenTheSdkIsNotStarted)
{
    // Replaces the fixture's settings with ones that have no token.
    Torka::ClientSettings::SetCurrent({});
    AttributionManager::Instance().Init();
    EXPECT_FALSE(Host::AttributionSdk::IsStarted());
    EXPECT_FALSE(AttributionManager::Instance().IsEnabled());
}

TEST_F(AttributionTest, RevenueIsTheAmountInMillionthsDividedInDouble)
{
    // 2500 / 1000000 in double rounds to the same value as the literal 0.0025, so exact equality
    // holds; a float step in between would break it.
    EXPECT_EQ(AttributionManager::Revenue(2500), 0.0025);
    EXPECT_EQ(AttributionManager::Revenue(0), 0.0);
    AttributionManager::Instance().Init();
    AttributionManager::Instance().TrackAdRevenue({2500, "USD"}, Torka::AdSource::mobile_ads_sdk);
    EXPECT_EQ(Count("Attribution.TrackAdRevenue: mobile_ads_sdk 0.0025 USD"), 1);
}

}  // namespace
}  // namespace TorkaTest
