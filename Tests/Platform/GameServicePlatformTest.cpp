// The game-service platform: signed in, Login answers true without asking the SDK; signed out, friends
// load as none, achievements as an empty map and UserInfo is empty; ids carry "GG_"; the SDK's answers reach
// the callbacks through the main-thread queue.
#include "System/SystemFixture.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Host/GameServiceSdk.h"
#include "Host/World.h"
#include "Scripts/Platform/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Sdk = Host::GameServiceSdk;

// Runs the platform against a scripted SDK. Answers are set first, then a request is made, and its
// callback arrives once frames have been run.
class GameServicePlatformTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        Sdk::Reset();
        // The queue must exist before a request is made, because the answers are delivered through
        // it.
        OstrelLib::Engine::LMainThreadRunnable::Init();
    }
    void TearDown() override
    {
        Sdk::Reset();
        SystemFixture::TearDown();
    }
    void Frames()
    {
        // Callbacks capture a test's local variables by reference, so a test runs these frames
        // while those variables are still alive.
        for (int i = 0; i < 3; ++i)
            world.Frame(0.02f);
    }
    static int Count(const std::string& line)
    {
        const auto& calls = Host::PlatformSdk::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), line));
    }

    Host::World world;
    Torka::GameServicePlatform platform;
};

TEST_F(GameServicePlatformTest, SignedOutFriendsAreNoneAchievementsAreEmptyAndUserInfoIsEmpty)
{
    // The outer list counts the callbacks, and the optional tells "no friends list" from an empty
    // one.
    std::vector<std::optional<std::vector<std::string>>> friends;
    platform.LoadFriends([&](auto ids) { friends.push_back(ids); });
    std::vector<std::optional<std::map<std::string, bool>>> achievements;
    platform.LoadAchievements([&](auto map) { achievements.push_back(map); });
    EXPECT_TRUE(achievements.empty()) << "not before the queue ran";
    // Reported while signed out and before the frames run, so the zero count below also covers
    // anything that was queued.
    platform.ReportAchievement("a1", 100);
    Frames();
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0], std::nullopt);
    EXPECT_EQ(achievements,
              (std::vector<std::optional<std::map<std::string, bool>>>{std::map<std::string, bool>{}}));
    EXPECT_EQ(Count("GameService.LoadAchievements"), 0);
    EXPECT_EQ(Count("GameService.ReportProgress: a1 100"), 0) << "nothing reported signed out";
    const Torka::PlatformUserInfo info = platform.UserInfo();
    // The joined text is empty exactly when all four fields are empty.
    EXPECT_EQ(info.Id + info.Name + info.Thumbnail + info.SubId, "");
    std::vector<bool> logins;
    platform.Login([&](bool ok) { logins.push_back(ok); });
    Frames();
    // No sign-in answer was set after the reset, so the login fails, but its callback still comes
    // once.
    EXPECT_EQ(logins, std::vector<bool>{false});
}

TEST_F(GameServicePlatformTest, SignedInAnswersComeThroughTheQueueWithGgIds)
{
    // Must be set before Login, which asks the SDK for it.
    Sdk::SetSignInAnswer({true, "p1", "Tester", "https://avatar.invalid/p1.png"});
    // The ids are deliberately out of alphabetical order, so that sorting them would show in the
    // result.
    Sdk::SetFriends(std::vector<Sdk::Friend>{{"f2", "B"}, {"f1", "A"}});
    Sdk::SetAchievements(std::vector<Sdk::Achievement>{{"a1", true, 100}, {"a2", false, 40}});
    std::vector<bool> logins;
    platform.Login([&](bool ok) { logins.push_back(ok); });
    EXPECT_TRUE(logins.empty()) << "not before the queue ran";
    Frames();
    ASSERT_EQ(logins, std::vector<bool>{true});
    EXPECT_EQ(platform.UserInfo().Id, "GG_p1");
    EXPECT_EQ(platform.UserInfo().Name, "Tester");

    // Taken before the second login, so that the comparison covers that call alone.
    const int asked = Count("GameService.Authenticate");
    platform.Login([&](bool ok) { logins.push_back(ok); });
    // No frames run in between: once signed in, the callback is called before Login returns.
    EXPECT_EQ(logins, (std::vector<bool>{true, true})) << "signed in: true at once";
    EXPECT_EQ(Count("GameService.Authenticate"), asked) << "without asking the SDK";

    std::optional<std::vector<std::string>> friends;
    platform.LoadFriends([&](auto ids) { friends = ids; });
    std::optional<std::map<std::string, bool>> achievements;
    platform.LoadAchievements([&](auto map) { achievements = map; });
    Frames();
    EXPECT_EQ(friends, (std::vector<std::string>{"GG_f2", "GG_f1"}));
    // Achievement ids carry no "GG_" prefix, and a2 at 40 percent counts as not completed.
    EXPECT_EQ(achievements, (std::map<std::string, bool>{{"a1", true}, {"a2", false}}));
    platform.ReportAchievement("a2", 100);
    // Signed in, the report reaches the SDK at once, without waiting for a frame.
    EXPECT_EQ(Count("GameService.ReportProgress: a2 100"), 1);
}

}  // namespace
}  // namespace TorkaTest
