// Rewarded ads over the device's ad network: one request at a time, true only for an ad that earned its
// reward and stayed at least 5 s, the wait notice otherwise, the answer through the main-thread queue;
// and the shop's analytics event.
#include "System/SystemFixture.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Host/PlatformSdk.h"
#include "Host/World.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/System/Advertisement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Ads = Host::RewardedAds;
using Torka::Advertisement;
using Torka::AdvertiseZone;

class AdvertisementTest : public SystemFixture
{
protected:
    bool Recorded(const std::string& line) const
    {
        const auto& calls = Host::PlatformSdk::Calls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    std::vector<bool> answers;
    std::function<void(bool)> Collect()
    {
        return [this](bool answer) { answers.push_back(answer); };
    }
};

TEST_F(AdvertisementTest, TheAnswerIsTrueOnlyForARewardedAdOfAtLeastFiveSeconds)
{
    struct Case
    {
        const char* name;
        std::optional<Ads::Answer> answer;  // none: the device as it starts (offline)
        std::optional<float> seconds;
        bool watched;
        bool shown;
    };
    const Case cases[] = {
        {"offline device", std::nullopt, std::nullopt, false, false},
        {"watched", Ads::Answer::Watched, std::nullopt, true, true},
        {"watched for exactly 5 s", Ads::Answer::Watched, 5.0f, true, true},
        {"rewarded but closed after 4 s", Ads::Answer::Watched, 4.0f, false, true},
        {"declined", Ads::Answer::Declined, std::nullopt, false, true},
        {"declined after 10 s", Ads::Answer::Declined, 10.0f, false, true},
    };
    for (const Case& c : cases) {
        Host::PlatformSdk::Reset();
        if (c.answer)
            Ads::SetAnswer(*c.answer, c.seconds);
        answers.clear();
        Advertisement::StartAds(AdvertiseZone::torkaads_box, Collect());
        EXPECT_EQ(answers, std::vector<bool>{c.watched}) << c.name;
        EXPECT_TRUE(Recorded("Advertisement.StartAds: torkaads_box")) << c.name;
        EXPECT_EQ(Recorded("Ads.Show: torkaads_box"), c.shown) << c.name;
        EXPECT_EQ(Recorded("Advertisement.Notice: System.Message.ADWait"), !c.watched) << c.name;
        EXPECT_FALSE(Advertisement::IsRunning()) << c.name;
    }
}

TEST_F(AdvertisementTest, OneRequestAtATimeAnsweredOnTheMainThreadInTheNextFrame)
{
    Host::World world;
    OstrelLib::Engine::LMainThreadRunnable::Init();
    Ads::SetAnswer(Ads::Answer::Watched);
    Advertisement::StartAds(AdvertiseZone::torkaads_box, Collect());
    EXPECT_TRUE(answers.empty()) << "not before the next frame";
    EXPECT_TRUE(Advertisement::IsRunning());

    std::vector<bool> second;
    Advertisement::StartAds(AdvertiseZone::torkaads_shop_box, [&](bool answer) { second.push_back(answer); });
    EXPECT_EQ(second, std::vector<bool>{false}) << "a request while another runs: false at once";
    EXPECT_FALSE(Recorded("Advertisement.Notice: System.Message.ADWait")) << "with no message";
    EXPECT_FALSE(Recorded("Ads.Show: torkaads_shop_box"));

    world.Frame(0.1f);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the first request goes on";
    EXPECT_FALSE(Advertisement::IsRunning());
    world.Frame(0.1f);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "once";
}

TEST_F(AdvertisementTest, ClearForgetsTheRunningRequestAndDropsItsAnswer)
{
    Host::World world;
    OstrelLib::Engine::LMainThreadRunnable::Init();
    Ads::SetAnswer(Ads::Answer::Watched);
    Advertisement::StartAds(AdvertiseZone::torkaads_box, Collect());
    Advertisement::Clear();
    EXPECT_FALSE(Advertisement::IsRunning());
    std::vector<bool> next;
    Advertisement::StartAds(AdvertiseZone::torkaads_box, [&](bool answer) { next.push_back(answer); });
    world.Frame(0.1f);
    EXPECT_TRUE(answers.empty()) << "the cleared request's answer is dropped";
    EXPECT_EQ(next, std::vector<bool>{true});
}

TEST_F(AdvertisementTest, TheNoticeGoesToTheInstalledHandler)
{
    std::vector<std::string> notices;
    Advertisement::SetNoticeHandler([&](const std::string& key) { notices.push_back(key); });
    Advertisement::StartAds(AdvertiseZone::torkaads_challenge_mode, Collect());
    EXPECT_EQ(notices, std::vector<std::string>{"System.Message.ADWait"});
    EXPECT_FALSE(Recorded("Advertisement.Notice: System.Message.ADWait"));
}

}  // namespace
}  // namespace TorkaTest
