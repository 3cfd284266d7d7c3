// The SDK stand-ins: each answers as a signed-out, offline device unless a test scripts it, on the
// frames and seconds of the world's clock; the token event runs on a thread of its own and the Android
// bridge's dialog listeners on its UI thread.
#include "Host/AdsSdk.h"
#include "Host/AnalyticsSdk.h"
#include "Host/AttributionSdk.h"
#include "Host/GameServiceSdk.h"
#include "Host/LocalNotifications.h"
#include "Host/Platform.h"
#include "Host/PlatformSdk.h"
#include "Host/World.h"

#include "Externals/OstrelLib/LDateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Host::PlatformSdk;

class SdkStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlatformSdk::ResetStandIns();
        PlatformSdk::Reset();
    }
    void TearDown() override { PlatformSdk::ResetStandIns(); }
    bool Recorded(const std::string& line) const
    {
        // Looks for one whole line anywhere in the log. Tests that care about order or about extra
        // calls compare the full list instead.
        const auto& calls = PlatformSdk::Calls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    Host::World world;
};

TEST_F(SdkStandInTest, DependencyCheckAnswersOnTheNextFrameAndIsPendingUntilThen)
{
    struct Case
    {
        std::optional<Host::AnalyticsSdk::DependencyStatus> scripted;
        Host::AnalyticsSdk::DependencyStatus expected;
        const char* line;
    };
    using S = Host::AnalyticsSdk::DependencyStatus;
    for (const Case& c : {Case{std::nullopt, S::Available, "Analytics.CheckDependencies: available"},
                          Case{S::Unavailable, S::Unavailable, "Analytics.CheckDependencies: unavailable"}}) {
        // Without a fresh start per case, a line or script from the previous case could satisfy
        // this one.
        SetUp();
        if (c.scripted)
            Host::AnalyticsSdk::SetDependencyAnswer(*c.scripted);
        std::optional<S> answer;
        // The callback writes to a local by reference, so the frame that delivers it has to run
        // inside this iteration.
        Host::AnalyticsSdk::CheckDependencies([&](S s) { answer = s; });
        EXPECT_TRUE(PlatformSdk::Pending());
        EXPECT_FALSE(answer);
        world.Frame(0.016f);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.expected);
        EXPECT_FALSE(PlatformSdk::Pending());
        EXPECT_TRUE(Recorded(c.line));
    }
}

TEST_F(SdkStandInTest, EventsRecordTheirTypedParameters)
{
    // The record shows each value's type: text is quoted, a 64-bit 5 stays "5", a double is "0.25"
    // and a 32-bit 7 becomes "7i". The braces fix the integer types, since a plain literal would
    // pick its own.
    Host::AnalyticsSdk::LogEvent(
        "Shop", {{"Category", std::string("Box")}, {"n", int64_t{5}}, {"d", 0.25}, {"i", int32_t{7}}});
    Host::AnalyticsSdk::LogScreenView("ShopTab");
    Host::AnalyticsSdk::LogTutorialComplete(3);
    EXPECT_EQ(PlatformSdk::Calls(),
              (std::vector<std::string>{"Analytics.LogEvent: Shop Category=\"Box\" n=5 d=0.25 i=7i",
                                        "Analytics.LogEvent: screen_view screen_name=\"ShopTab\"",
                                        "Analytics.LogEvent: tutorial_complete Phase=3i"}));
}

TEST_F(SdkStandInTest, TokenSubscribersRunOnTheTokenThread)
{
    // Guards the list and the thread id, which the token thread writes and the test thread reads.
    std::mutex mutex;
    std::vector<std::string> tokens;
    std::thread::id seen;
    const int64_t first = Host::AnalyticsSdk::SubscribeTokenReceived([&](const std::string& token) {
        std::lock_guard lock(mutex);
        tokens.push_back(token);
        seen = std::this_thread::get_id();
    });
    // The test never waits, so it relies on "tok-1" having been delivered by the time these three
    // calls are done. "tok-2" is fired with no subscriber left and must not appear.
    Host::AnalyticsSdk::FireToken("tok-1");
    Host::AnalyticsSdk::UnsubscribeTokenReceived(first);
    Host::AnalyticsSdk::FireToken("tok-2");
    std::lock_guard lock(mutex);
    EXPECT_EQ(tokens, std::vector<std::string>{"tok-1"});
    // A thread id that was never set would differ as well; the token list above is what shows that
    // the callback ran.
    EXPECT_NE(seen, std::this_thread::get_id());
    EXPECT_EQ(Host::AnalyticsSdk::TokenSubscriberCount(), 0);
}

TEST_F(SdkStandInTest, AttributionRecordsOnlyWhileEnabledAndHidesTheAppToken)
{
    Host::AttributionSdk::TrackEvent("before");
    // Of the twelve-character token only the first four reach the log, as "abcd...". The event
    // tracked before this call leaves no line.
    Host::AttributionSdk::Start({"abcdefghijkl",
                                 Host::AttributionSdk::Environment::Production,
                                 true,
                                 Host::AttributionSdk::LogLevel::Suppress,
                                 {}});
    Host::AttributionSdk::TrackEvent("tok1");
    // The amount is given in millionths: 2500 / 1000000 = 0.0025, the figure the log shows.
    Host::AttributionSdk::TrackAdRevenue(Host::AttributionSdk::MobileAdsSource, 2500 / 1000000.0, "USD");
    // Switching off is itself recorded, but the event after it is not.
    Host::AttributionSdk::SetEnabled(false);
    Host::AttributionSdk::TrackEvent("off");
    EXPECT_EQ(PlatformSdk::Calls(),
              (std::vector<std::string>{
                  "Attribution.Start: token=abcd..., environment=production, logLevel=suppress",
                  "Attribution.TrackEvent: tok1", "Attribution.TrackAdRevenue: mobile_ads_sdk 0.0025 USD",
                  "Attribution.SetEnabled: false"}));
}

TEST_F(SdkStandInTest, GameServiceIsSignedOutUnlessScripted)
{
    struct Result
    {
        bool signedIn = false;
        // Starts as the opposite of what the signed-out run expects, as does the 99 below, so a
        // callback that never ran would fail the test.
        bool friendsOk = true;
        size_t friends = 99;
        bool achievementsCalled = false;
        bool achievementsSome = false;
    };
    // Plays the same sequence for both runs: sign in, one frame for the answer, then both loads
    // and one frame for theirs. The callbacks refer to the local result, so they must have run
    // before it is returned.
    auto run = [&](bool scripted) {
        SetUp();
        if (scripted) {
            Host::GameServiceSdk::SetSignInAnswer({true, "p1", "Pat", ""});
            Host::GameServiceSdk::SetFriends(
                std::vector<Host::GameServiceSdk::Friend>{{"f1", "A"}, {"f2", "B"}});
            Host::GameServiceSdk::SetAchievements(
                std::vector<Host::GameServiceSdk::Achievement>{{"a1", true, 100}});
        }
        Result r;
        Host::GameServiceSdk::Authenticate([&](bool ok, const std::string&) { r.signedIn = ok; });
        world.Frame(0.016f);
        Host::GameServiceSdk::LoadFriends([&](bool ok, const auto& f) {
            r.friendsOk = ok;
            r.friends = f.size();
        });
        Host::GameServiceSdk::LoadAchievements([&](const auto& a) {
            r.achievementsCalled = true;
            // The list is optional: signed out it is absent, which is not the same as present but
            // empty.
            r.achievementsSome = a.has_value();
        });
        world.Frame(0.016f);
        return r;
    };
    const Result out = run(false);
    EXPECT_FALSE(out.signedIn);
    EXPECT_FALSE(out.friendsOk);
    EXPECT_EQ(out.friends, 0u);
    EXPECT_FALSE(out.achievementsSome);
    EXPECT_EQ(Host::GameServiceSdk::LocalUserId(), "");
    const Result in = run(true);
    EXPECT_TRUE(in.signedIn);
    EXPECT_TRUE(in.friendsOk);
    EXPECT_EQ(in.friends, 2u);
    EXPECT_TRUE(in.achievementsSome);
    EXPECT_EQ(Host::GameServiceSdk::LocalUserId(), "p1");
}

TEST_F(SdkStandInTest, NotificationsReplaceBySameIdAndFireAtLocalTimePlusSeconds)
{
    using N = Host::LocalNotifications;
    N::RegisterChannel({"Event1", "Event1", "Generic notifications", 3});
    N::RegisterChannel({"Box", "Box", "Generic notifications", 3});
    N::Schedule("Box", 201, "T", "first", "torkaNotiIconSmall", 60);
    // Same id as the line above, so it takes that notification's place: three calls leave two
    // scheduled.
    N::Schedule("Box", 201, "T", "second", "torkaNotiIconSmall", 300);
    N::Schedule("Event1", 103, "T", "e", "torkaNotiIconSmall", 10);
    const int32_t now = OstrelLib::LDateTime::LocalNow();
    ASSERT_EQ(N::Scheduled().size(), 2u);
    const auto crate = N::Find(201);
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->body, "second");
    // The current time is read after scheduling, so a second may have passed in between. Scheduled
    // at 1000 the time is 1300; read at 1001 the sum is 1301, one apart and still accepted.
    EXPECT_NEAR(crate->fireTime, now + 300, 1);
    N::Cancel(103);
    EXPECT_FALSE(N::Find(103));
    N::CancelAll();
    EXPECT_TRUE(N::Scheduled().empty());
    // Cancelling every notification leaves the channels registered, in the order they were added.
    ASSERT_EQ(N::Channels().size(), 2u);
    EXPECT_EQ(N::Channels()[0].id, "Event1");
}

// Records what a video-ads listener hears.
struct VideoListener : Host::VideoAdsSdk::IListener
{
    // One line per callback in the order they came, so a test can check the sequence as well as
    // the content.
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("init"); }
    void OnInitializationFailed(const std::string&) override { heard.push_back("init failed"); }
    void OnAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, const std::string&) override
    {
        heard.push_back("no load " + p);
    }
    void OnShowFailure(const std::string& p, const std::string&) override
    {
        heard.push_back("show failed " + p);
    }
    void OnShowStart(const std::string& p) override { heard.push_back("start " + p); }
    // Clicks are deliberately left out of the record; the override is there because the interface
    // asks for it.
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& p, Host::VideoAdsSdk::ShowCompletion c) override
    {
        // Writes the completion as its enum number, which is why a completed show reads "complete
        // torkaads_win 0".
        heard.push_back("complete " + p + " " + std::to_string(static_cast<int>(c)));
    }
};

TEST_F(SdkStandInTest, VideoAdsLoadOnlyWhenScriptedAtTheScriptedTime)
{
    VideoListener listener;
    Host::VideoAdsSdk::Initialize("game", false, &listener);
    world.Frame(0.1f);
    // Nothing is scripted for this placement, so its load fails on the next frame.
    Host::VideoAdsSdk::Load("torkaads_box");
    // The script has to be in place before the load it governs; success is set for 4.5 seconds
    // after the request.
    Host::VideoAdsSdk::ScriptLoad("torkaads_win", true, 4.5);
    Host::VideoAdsSdk::Load("torkaads_win");
    world.Frame(0.1f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"init", "no load torkaads_box"}));
    // One frame has passed since the load, so 43 more make 44 x 0.1 = 4.4 seconds, just short of
    // 4.5. The next frame reaches it.
    for (int i = 0; i < 43; ++i)
        world.Frame(0.1f);  // 4.4 s after the load
    EXPECT_EQ(listener.heard.size(), 2u);
    world.Frame(0.1f);
    EXPECT_EQ(listener.heard.back(), "loaded torkaads_win");
    Host::VideoAdsSdk::Show("torkaads_box");
    Host::VideoAdsSdk::ScriptShow("torkaads_win", Host::VideoAdsSdk::ShowAnswer::Completed, 30);
    Host::VideoAdsSdk::Show("torkaads_win");
    // This short frame delivers the unscripted show's failure and the scripted show's start; the
    // 30-second frame then carries the show to its end.
    world.Frame(0.1f);
    world.Frame(30);
    EXPECT_EQ(std::vector<std::string>(listener.heard.end() - 3, listener.heard.end()),
              (std::vector<std::string>{"show failed torkaads_box", "start torkaads_win",
                                        "complete torkaads_win 0"}));
    EXPECT_FALSE(PlatformSdk::Pending());
}

TEST_F(SdkStandInTest, MobileAdShowPaysRewardsThenCloses)
{
    using M = Host::MobileAdsSdk;
    std::vector<std::string> heard;
    std::shared_ptr<M::RewardedAd> ad;
    // This unit has no script, so its callback gets no ad, only an error text.
    M::LoadRewarded("unit-0",
                    [&](auto a, const std::string& e) { heard.push_back(a ? "ad" : "error " + e); });
    M::ScriptLoad("unit-1", true, 2);
    M::LoadRewarded("unit-1", [&](auto a, const std::string&) { ad = a; });
    // One frame longer than the scripted 2 seconds is enough to deliver both loads.
    world.Frame(2.5f);
    ASSERT_TRUE(ad);
    EXPECT_EQ(heard.size(), 1u);
    // A search limited to position 0 succeeds only if the text begins with "error".
    EXPECT_NE(heard[0].rfind("error", 0), std::string::npos);
    M::ScriptShow("unit-1", true, 30, M::AdValue{2500, "USD"});
    ad->SetOnPaid([&](const M::AdValue& v) { heard.push_back("paid " + std::to_string(v.valueMicros)); });
    ad->SetOnClosed([&] { heard.push_back("closed"); });
    ad->Show([&] { heard.push_back("reward"); });
    // The ad is used up as soon as Show is called, not when the show closes.
    EXPECT_FALSE(ad->CanShowAd());
    // After 29 of the 30 seconds nothing new is heard; the next frame makes 30.5 and brings
    // payment, reward and close together, in that order.
    world.Frame(29);
    EXPECT_EQ(heard.size(), 1u);
    world.Frame(1.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{heard[0], "paid 2500", "reward", "closed"}));
}

// Builds a dialog through the bridge as game code does, on the UI thread; the listeners record, with
// the thread they ran on.
struct DialogFixture
{
    // Guards the two fields below: the listeners fill them on the bridge's UI thread and the tests
    // read them on their own.
    std::mutex mutex;
    std::vector<std::string> heard;
    bool offUi = false;
    void Note(const std::string& what)
    {
        std::lock_guard lock(mutex);
        heard.push_back(what);
        // Once set it stays set, so a single call on the wrong thread is enough to fail the test.
        offUi = offUi || !Host::AndroidBridge::OnUiThread();
    }
    Host::AndroidObject Click(std::string name)
    {
        // The name is captured by value because the listener runs long after this function
        // returns. The fixture is captured by pointer and must outlive the dialog.
        return Host::AndroidBridge::CreateProxy("android.content.DialogInterface$OnClickListener",
                                                [this, name](std::string_view method, const auto&) {
                                                    Note(std::string(method) + " " + name);
                                                    return Host::AndroidValue{};
                                                });
    }
    void Open(bool withNeutral)
    {
        using B = Host::AndroidBridge;
        const auto activity = std::get<Host::AndroidObject>(B::GetStatic(B::PlayerClass, "currentActivity"));
        // Activity and flag are copied into the Runnable, as it runs on the UI thread, possibly
        // after Open has returned. Callers therefore wait for that thread before looking at the
        // dialog.
        const auto run = B::CreateProxy("java.lang.Runnable", [this, activity, withNeutral](std::string_view,
                                                                                            const auto&) {
            const auto b = B::NewObject("android/app/AlertDialog$Builder", {activity, int32_t{0x0103023A}});
            B::CallObject(b, "setTitle", {std::string("Terms")});
            B::CallObject(b, "setMessage", {std::string("Agree?")});
            B::CallObject(b, "setCancelable", {true});
            B::CallObject(b, "setPositiveButton", {std::string("Yes"), Click("yes")});
            B::CallObject(b, "setNegativeButton", {std::string("No"), Click("no")});
            if (withNeutral)
                B::CallObject(b, "setNeutralButton", {std::string("Later"), Click("alt")});
            B::CallObject(b, "setOnDismissListener",
                          {B::CreateProxy("android.content.DialogInterface$OnDismissListener",
                                          [this](std::string_view method, const auto&) {
                                              Note(std::string(method));
                                              return Host::AndroidValue{};
                                          })});
            B::CallObject(b, "show", {});
            return Host::AndroidValue{};
        });
        B::CallObject(activity, "runOnUiThread", {run});
    }
};

TEST_F(SdkStandInTest, DialogAnswersRunClickThenDismissOnTheUiThread)
{
    using B = Host::AndroidBridge;
    struct Case
    {
        B::DialogAnswer answer;
        bool withNeutral;
        // Also tells whether the dialog is gone afterwards: a refused answer leaves it open.
        bool accepted;
        std::vector<std::string> heard;
    };
    // The fourth case presses a neutral button the dialog does not have, so the answer is refused
    // and no listener runs. Cancel has no click of its own and only dismisses.
    const std::vector<Case> cases{
        {B::DialogAnswer::Positive, false, true, {"onClick yes", "onDismiss"}},
        {B::DialogAnswer::Negative, false, true, {"onClick no", "onDismiss"}},
        {B::DialogAnswer::Neutral, true, true, {"onClick alt", "onDismiss"}},
        {B::DialogAnswer::Neutral, false, false, {}},
        {B::DialogAnswer::Cancel, false, true, {"onDismiss"}},
    };
    for (const Case& c : cases) {
        // Also removes the dialog that the refused answer left open, whose listeners point at the
        // previous iteration's fixture.
        SetUp();
        DialogFixture f;
        f.Open(c.withNeutral);
        // The dialog is built on the UI thread; without this wait it might not be open yet.
        B::WaitForUiThread();
        const auto open = B::OpenDialog();
        ASSERT_TRUE(open);
        EXPECT_EQ(open->title, "Terms");
        EXPECT_EQ(open->positive, "Yes");
        EXPECT_EQ(B::AnswerDialog(c.answer), c.accepted);
        // The listeners run on the UI thread too, so the record is complete only after this second
        // wait.
        B::WaitForUiThread();
        std::lock_guard lock(f.mutex);
        EXPECT_EQ(f.heard, c.heard);
        EXPECT_FALSE(f.offUi);
        EXPECT_EQ(B::OpenDialog().has_value(), !c.accepted);
    }
}

}  // namespace

namespace {

TEST_F(SdkStandInTest, AnAutoAnswerAnswersEveryDialogAsItOpens)
{
    using B = Host::AndroidBridge;
    // Set before the dialog opens, because it is applied at that moment; no AnswerDialog call
    // follows.
    B::SetAutoAnswer(B::DialogAnswer::Negative);
    DialogFixture f;
    f.Open(false);
    B::WaitForUiThread();
    EXPECT_FALSE(B::OpenDialog());
    EXPECT_FALSE(PlatformSdk::Pending());
    std::lock_guard lock(f.mutex);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"onClick no", "onDismiss"}));
}

}  // namespace
