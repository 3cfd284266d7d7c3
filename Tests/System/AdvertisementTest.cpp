// Rewarded ads over the SDK stand-ins on a hand-stepped clock: the provider of a zone, the wait for a
// ready ad, the 5 s minimum watch with its notice, one request at a time, the mobile-ads show (music,
// reload, paid impression), the challenge zone's preload, and the request that outlives its time-out or
// a Clear.
#include "System/FakeLobbyUI.h"
#include "System/SystemFixture.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Host/AdsSdk.h"
#include "Host/AttributionSdk.h"
#include "Host/PlatformSdk.h"
#include "Host/World.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/Torka.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TorkaTest {
namespace {

using Host::MobileAdsSdk;
using Host::VideoAdsSdk;
using Torka::AdsProvider;
using Torka::Advertisement;
using Torka::AdvertiseZone;
using Show = Host::VideoAdsSdk::ShowAnswer;

constexpr float kDt = 0.25f;  // exact in binary: the frame times are exact multiples
constexpr const char* kNotice = "System.Message.ADWait";

std::string Unit(AdvertiseZone zone)
{
    // The same name is used for the unit rows, the scripted SDK answers and the expected call
    // records, so the three agree for a zone.
    return "unit-" + OstrelLib::LEnum<AdvertiseZone>::ToString(zone);
}

class AdvertisementTest : public SystemFixture
{
public:
    // Answers are compared exactly, times included. That works because each time is a sum of
    // quarter-second frames, which a double holds without rounding.
    struct Answer
    {
        bool rewarded;
        double at;  // seconds after the request
        bool operator==(const Answer&) const = default;
    };

    void SetUp() override
    {
        SystemFixture::SetUp();
        Torka::ClientSettings settings;
        settings.VideoAdsGameId = "1234567";
        Torka::ClientSettings::SetCurrent(settings);
        Torka::SetGameData(std::make_shared<Torka::TorkaGameData>());
        world = std::make_unique<Host::World>();
        // The handler is set here for tests that use it directly; a test that calls
        // Advertisement::Reset has to call Notices again before it can see a notice.
        Notices();
    }
    void TearDown() override
    {
        Host::AttributionSdk::Reset();
        world.reset();
        SystemFixture::TearDown();
    }
    // The notices shown are collected (Reset forgets the handler).
    void Notices()
    {
        Advertisement::SetNoticeHandler([this](const std::string& key) { notices.push_back(key); });
    }

    void Frames(double seconds)
    {
        // The seconds are turned into whole frames, so 5.5 s is 22 frames and 0 s is none.
        // Rounding to the nearest count keeps a small error in the division from losing a frame.
        for (long i = std::lround(seconds / kDt); i > 0; --i)
            world->Frame(kDt);
    }
    double Now() const { return world->UnscaledTime(); }

    // Initialised, the video-ads SDK up and its start-up loads (unscripted: failed) heard.
    void InitAds()
    {
        Advertisement::Init();
        Frames(0.5);
    }
    // A video ad of the zone is loaded.
    void ReadyVideo(AdvertiseZone zone)
    {
        // The answer is scripted before the load is asked for, since an unscripted load fails. One
        // frame is then stepped so that the result is heard.
        VideoAdsSdk::ScriptLoad(OstrelLib::LEnum<AdvertiseZone>::ToString(zone), true, 0);
        Advertisement::LoadAd(zone);
        Frames(kDt);
        ASSERT_TRUE(Advertisement::IsReady(zone));
    }
    // The mobile-ads unit rows of every zone (an iOS row first), the app's id, and `zone`'s priority row.
    void MobileAdsData(std::optional<std::vector<std::string>> priority, std::string appId = "ca-app-pub-1",
                       AdvertiseZone zone = AdvertiseZone::torkaads_box)
    {
        // The tables are filled before InitAds, because the first loads start in Init and look up
        // their unit ids then.
        auto& data = *Torka::GetGameData();
        data.AdsData = std::make_shared<Torka::AdsData>();
        data.AdsData->mobileAdsAppIdAndroid = std::move(appId);
        data.MobileAdsUnitIdData.clear();
        for (const auto& entry : OstrelLib::LEnum<AdvertiseZone>::Entries()) {
            // The iOS row comes first for each zone, so code that took a zone's first row without
            // looking at the system would load the wrong unit and be noticed.
            for (const char* os : {"iOS", "Android"}) {
                auto row = std::make_shared<Torka::MobileAdsUnitIdData>();
                row->zone = entry.value;
                row->os = os;
                row->unitId = os == std::string("iOS") ? "ios-unit" : Unit(entry.value);
                data.MobileAdsUnitIdData.push_back(row);
            }
        }
        data.AdsPriorityData.clear();
        // No value leaves the zone without a row, which differs from a row that names no usable
        // provider. Both cases are tested.
        if (priority) {
            auto row = std::make_shared<Torka::AdsPriorityData>();
            row->zone = zone;
            row->provider = *priority;
            data.AdsPriorityData[zone] = row;
        }
    }

    // Starts a request now; its answers are collected with their time.
    void Start(AdvertiseZone zone = AdvertiseZone::torkaads_box)
    {
        // The start time is copied into the callback, so an answer is timed from its own request
        // even when several requests follow each other in one test.
        const double start = Now();
        Advertisement::StartAds(zone, [this, start](bool rewarded) {
            answers.push_back({rewarded, Now() - start});
        });
    }

    bool Recorded(const std::string& line) const { return Count(line) > 0; }
    long Count(const std::string& line) const
    {
        const auto& calls = Host::PlatformSdk::Calls();
        return std::count(calls.begin(), calls.end(), line);
    }
    // The index of the line's last record, or -1.
    long LastIndex(const std::string& line) const
    {
        const auto& calls = Host::PlatformSdk::Calls();
        const auto it = std::find(calls.rbegin(), calls.rend(), line);
        // The distance from the reverse end is one more than the forward index. With five records
        // and the last match at index 3, it is 4, and 4 - 1 gives 3.
        return it == calls.rend() ? -1 : static_cast<long>(calls.rend() - it) - 1;
    }

    std::unique_ptr<Host::World> world;
    std::vector<Answer> answers;
    std::vector<std::string> notices;
};

TEST_F(AdvertisementTest, TheZonesProviderIsTheFirstAvailableOfItsRowElseVideoAds)
{
    // Mobile ads need three things at once: their name in the zone's row, the app's id and a
    // loaded ad. Cases lack one of them and fall back to video ads, and one puts video ads ahead
    // although mobile ads are ready.
    struct Case
    {
        const char* name;
        std::optional<std::vector<std::string>> priority;  // none: the zone has no row
        std::string appId;
        bool mobileAdLoaded;
        AdsProvider expected;
    };
    const Case cases[] = {
        {"no priority row", std::nullopt, "ca-app-pub-1", true, AdsProvider::VideoAds},
        {"only unknown names", std::vector<std::string>{"Unity", "None", ""}, "ca-app-pub-1", true,
         AdsProvider::VideoAds},
        {"mobile ads without a loaded ad", std::vector<std::string>{"MobileAds"}, "ca-app-pub-1", false,
         AdsProvider::VideoAds},
        {"mobile ads without the app's id", std::vector<std::string>{"MobileAds"}, "", true,
         AdsProvider::VideoAds},
        {"an unknown name, then mobile ads", std::vector<std::string>{"Unity", "MobileAds"}, "ca-app-pub-1",
         true, AdsProvider::MobileAds},
        {"video ads first", std::vector<std::string>{"VideoAds", "MobileAds"}, "ca-app-pub-1", true,
         AdsProvider::VideoAds},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset, so a mobile ad loaded in one case cannot make the
        // provider available in the next.
        Advertisement::Reset();
        MobileAdsData(c.priority, c.appId);
        // The load is scripted before InitAds, which starts it. Without a script the load fails,
        // and that is how a case gets a provider with no ad.
        if (c.mobileAdLoaded)
            MobileAdsSdk::ScriptLoad(Unit(AdvertiseZone::torkaads_box), true, 0);
        InitAds();
        EXPECT_EQ(Advertisement::SelectAdsProvider(AdvertiseZone::torkaads_box), c.expected) << c.name;
    }
    // The unit id is the zone's Android row.
    EXPECT_TRUE(Recorded("MobileAds.LoadRewarded: unit-torkaads_box"));
    // The iOS row stands before the Android one, so this shows that the unit is chosen by system
    // and not by position.
    EXPECT_FALSE(Recorded("MobileAds.LoadRewarded: ios-unit"));
}

TEST_F(AdvertisementTest, TheAnswerWaitsUpToFiveSecondsForAnAdAndNeedsFiveSecondsOfIt)
{
    // The two limits are separate: the wait for an ad is counted from the request, the watching
    // from the show. An ad ready after 4.5 s and watched for 6 s therefore answers at 10.5 s.
    struct Case
    {
        const char* name;
        std::optional<double> readyAfter;  // none: never loads; 0: loaded before the request
        Show show;
        double showSeconds;
        Answer expected;
    };
    const Case cases[] = {
        {"ready, watched for 6 s", 0.0, Show::Completed, 6, {true, 6}},
        {"watched for exactly 5 s", 0.0, Show::Completed, 5, {true, 5}},
        {"ready after 4.5 s of waiting: still played", 4.5, Show::Completed, 6, {true, 10.5}},
        {"not ready after 5 s: abandoned just after", std::nullopt, Show::Completed, 6, {false, 5.5}},
        {"closed after 4 s although completed", 0.0, Show::Completed, 4, {false, 4}},
        {"skipped", 0.0, Show::Skipped, 6, {false, 6}},
        {"completed in an unknown state", 0.0, Show::Unknown, 6, {false, 6}},
        {"the show fails", 0.0, Show::Failed, 0, {false, kDt}},
    };
    for (const Case& c : cases) {
        Advertisement::Reset();
        Notices();
        answers.clear();
        notices.clear();
        InitAds();
        // The call records of the start-up are dropped, so the check for a show at the end
        // concerns this case's request.
        Host::PlatformSdk::Reset();
        const std::string box = "torkaads_box";
        if (c.readyAfter == 0.0)
            ReadyVideo(AdvertiseZone::torkaads_box);
        VideoAdsSdk::ScriptShow(box, c.show, c.showSeconds);
        // An empty optional equals no number and is less than any number, so a case that never
        // loads skips both this branch and the one for a ready ad.
        if (c.readyAfter > 0.0) {
            // The delayed load is asked for in the same frame as the request below, so its delay
            // and the request's time are counted from the same moment.
            VideoAdsSdk::ScriptLoad(box, true, *c.readyAfter);
            Advertisement::LoadAd(AdvertiseZone::torkaads_box);
        }
        Start();
        EXPECT_TRUE(Advertisement::IsRunning()) << c.name;
        // Stops one frame before the expected answer to show that it does not come early. For the
        // failed show this is 0 frames, so the answer must not come inside StartAds.
        Frames(c.expected.at - kDt);
        EXPECT_TRUE(answers.empty()) << c.name;
        // Runs far past the expected time, so that a second answer or a late notice would show up
        // in the lists.
        Frames(20);
        EXPECT_EQ(answers, std::vector<Answer>{c.expected}) << c.name;
        EXPECT_EQ(notices,
                  c.expected.rewarded ? std::vector<std::string>{} : std::vector<std::string>{kNotice})
            << c.name;
        // The show is expected in each case that gets an ad, rewarded or not. When none loads, the
        // request has to end without a show.
        EXPECT_EQ(Recorded("VideoAds.Show: torkaads_box"), c.readyAfter.has_value()) << c.name;
        EXPECT_FALSE(Advertisement::IsRunning()) << c.name;
    }
}

TEST_F(AdvertisementTest, BeforeInitTheNoticeAndWhileOneRunsFalseAtOnce)
{
    Start();
    // The time of 0 means that the answer came inside the call, with no frame stepped.
    EXPECT_EQ(answers, (std::vector<Answer>{{false, 0}})) << "not initialised";
    EXPECT_EQ(notices, std::vector<std::string>{kNotice});
    EXPECT_FALSE(Advertisement::IsRunning());

    answers.clear();
    notices.clear();
    InitAds();
    ReadyVideo(AdvertiseZone::torkaads_box);
    // The second zone has a loaded ad of its own, so its refusal below can come from nothing but
    // the request already running.
    ReadyVideo(AdvertiseZone::torkaads_shop_box);
    VideoAdsSdk::ScriptShow("torkaads_box", Show::Completed, 6);
    Start();
    std::vector<bool> second;
    // The refused request has its own list, which keeps its answer apart from that of the running
    // one and shows later that it was answered once.
    Advertisement::StartAds(AdvertiseZone::torkaads_shop_box, [&](bool answer) { second.push_back(answer); });
    EXPECT_EQ(second, std::vector<bool>{false}) << "false at once";
    EXPECT_TRUE(notices.empty()) << "with no notice";
    EXPECT_FALSE(Recorded("VideoAds.Show: torkaads_shop_box"));
    Frames(6);
    EXPECT_EQ(answers, (std::vector<Answer>{{true, 6}})) << "the first goes on";
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(AdvertisementTest, AClosedMobileAdUnmutesTheMusicReloadsItsZoneAndItsPaymentIsTrackedOnTheMainThread)
{
    Host::AttributionSdk::Config config;
    config.appToken = "abcdefghijkl";
    Host::AttributionSdk::Start(std::move(config));
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "closed without reward");
        Advertisement::Reset();
        Notices();
        answers.clear();
        notices.clear();
        MobileAdsData(std::vector<std::string>{"MobileAds"});
        // The load and the show are scripted before InitAds. The ad must be loaded when the
        // request comes, or the zone would fall back to video ads.
        MobileAdsSdk::ScriptLoad(Unit(AdvertiseZone::torkaads_box), true, 0);
        MobileAdsSdk::ScriptShow(Unit(AdvertiseZone::torkaads_box), rewarded, 6,
                                 MobileAdsSdk::AdValue{2500, "USD"});
        InitAds();
        // Stops here if the zone fell back to video ads, as the music, reload and payment checks
        // below concern the mobile-ads show.
        ASSERT_EQ(Advertisement::SelectAdsProvider(AdvertiseZone::torkaads_box), AdsProvider::MobileAds);
        // Drops the load made at start-up, so that a load record found after the show can be
        // nothing but the reload.
        Host::PlatformSdk::Reset();

        Start();
        EXPECT_TRUE(Recorded("MobileAds.Show: unit-torkaads_box"));
        EXPECT_TRUE(world->GetMixer().MusicMuted());
        // Heard right after the SDK's closing delivery, in the same frame: the answers wait in the queue.
        bool queuedAtClose = false;
        // The start value of -1 tells a posted check that did not run from one that ran and found
        // no payment.
        long revenueAtClose = -1;
        // Posted after the show was started and due at the same 6 s, so it runs between the SDK's
        // delivery and the main-thread queue. It has to see the work queued but not yet done.
        Host::PlatformSdk::Post(6, [&] {
            queuedAtClose = OstrelLib::Engine::LMainThreadRunnable::HasQueued();
            revenueAtClose = Count("Attribution.TrackAdRevenue: mobile_ads_sdk 0.0025 USD");
        });
        Frames(6);
        EXPECT_TRUE(queuedAtClose);
        EXPECT_EQ(revenueAtClose, 0);
        // The value is in millionths of the currency: 2500 is 0.0025 USD. It is tracked once, by
        // the end of the closing frame, and also when the ad gave no reward.
        EXPECT_EQ(Count("Attribution.TrackAdRevenue: mobile_ads_sdk 0.0025 USD"), 1);
        EXPECT_EQ(answers, (std::vector<Answer>{{rewarded, 6}}));
        EXPECT_EQ(notices, rewarded ? std::vector<std::string>{} : std::vector<std::string>{kNotice});
        EXPECT_FALSE(world->GetMixer().MusicMuted());
        // A missing reload gives -1 and fails the comparison too, so no separate check for the
        // record is needed.
        EXPECT_GT(LastIndex("MobileAds.LoadRewarded: unit-torkaads_box"),
                  LastIndex("MobileAds.Show: unit-torkaads_box"))
            << "the zone is loaded again";
    }
}

TEST_F(AdvertisementTest, TheChallengeZoneIsPreloadedOnlyWhileTheFactionsChallengesAreOpen)
{
    struct Case
    {
        const char* name;
        bool challengesOpened;  // the faction's content rule
        bool rotationOpen;
        bool preloaded;
    };
    const Case cases[] = {
        {"challenges closed", false, true, false},
        {"opened, but the rotation closed", true, false, false},
        {"opened with an open rotation", true, true, true},
    };
    auto lobby = std::make_shared<FakeLobbyUI>();
    // The lobby's faction and the account's faction are the same, because the preload depends on
    // the challenges of the faction currently shown.
    lobby->SetCurrentFaction(Torka::Faction::US);
    Torka::SetLobby(lobby);
    auto account = std::make_shared<Torka::Account>();
    auto faction = std::make_shared<Torka::AccountFaction>();
    faction->Faction = Torka::Faction::US;
    faction->ChallengeRotationInfo = std::make_shared<Torka::ChallengeRotationInfo>();
    account->Factions[Torka::Faction::US] = faction;
    Torka::SetAccount(account);
    for (const Case& c : cases) {
        Advertisement::Reset();
        Host::PlatformSdk::Reset();
        MobileAdsData(std::nullopt);
        auto& data = *Torka::GetGameData();
        // The open row is removed first, so that a case with closed challenges does not inherit it
        // from another. The content rule and the rotation are then set independently.
        data.ContentsOpenData.clear();
        if (c.challengesOpened) {
            auto open = std::make_shared<Torka::ContentsOpenData>();
            open->category = Torka::ContentsOpenCategory::challenge;
            data.ContentsOpenData[Torka::ContentsOpenData::Key(open->category, "")] = open;
        }
        // The same faction object is shared by the cases, so the close date is written in each of
        // them: 1000 leaves the rotation open and 0 has it closed.
        faction->ChallengeRotationInfo->CloseDate = c.rotationOpen ? 1000 : 0;
        // Init is called without stepping a frame, so the records checked next are of loads
        // started within Init itself.
        Advertisement::Init();
        EXPECT_EQ(Recorded("MobileAds.LoadRewarded: unit-torkaads_challenge_mode"), c.preloaded) << c.name;
        // These zones do not depend on the challenges and must be loaded in each case, including
        // those where the challenge zone is left out.
        for (const AdvertiseZone zone : {AdvertiseZone::torkaads_box, AdvertiseZone::torkaads_shop_box,
                                         AdvertiseZone::torkaads_win, AdvertiseZone::torkaads_ace_reselect})
            EXPECT_TRUE(Recorded("MobileAds.LoadRewarded: " + Unit(zone))) << c.name;
        EXPECT_FALSE(Recorded("MobileAds.LoadRewarded: unit-none")) << c.name;
    }
}

TEST_F(AdvertisementTest, ARequestEndedByTheTimeOutOrByClearIgnoresItsLateResult)
{
    struct Case
    {
        const char* name;
        // The step that ends the request: one more frame takes the clock from 119.75 s to the 120
        // s of the time-out, while Clear ends it at once with no frame.
        std::function<void(AdvertisementTest&)> end;
        std::vector<Answer> ended;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"no result within the time-out",
         [](AdvertisementTest& t) { t.Frames(kDt); },
         {{false, 120}},
         {kNotice}},
        {"cleared", [](AdvertisementTest&) { Advertisement::Clear(); }, {}, {}},
    };
    for (const Case& c : cases) {
        Advertisement::Reset();
        Notices();
        answers.clear();
        notices.clear();
        InitAds();
        ReadyVideo(AdvertiseZone::torkaads_box);
        VideoAdsSdk::ScriptShow("torkaads_box", Show::Completed, 130);  // later than the time-out
        Start();
        // The times in the cases assume the default time-out of 120 s, so a changed default is
        // reported here and not as a wrong answer.
        ASSERT_EQ(Torka::ClientSettings::Current().AdShowTimeout, 120);
        Frames(120 - kDt);
        EXPECT_TRUE(answers.empty()) << c.name;
        EXPECT_TRUE(Advertisement::IsRunning()) << c.name;
        c.end(*this);
        EXPECT_EQ(answers, c.ended) << c.name;
        EXPECT_EQ(notices, c.notices) << c.name;
        EXPECT_FALSE(Advertisement::IsRunning()) << c.name;
        // Fifteen seconds lead past 130 s from either ending: to 135 s after the time-out and to
        // 134.75 s after Clear.
        Frames(15);  // the show's result comes at 130 s
        EXPECT_EQ(answers, c.ended) << c.name << ": the late result is ignored";
        EXPECT_EQ(notices, c.notices) << c.name;

        // A new request is made once the late result has passed, to show that the abandoned show
        // neither blocks it nor answers in its place.
        answers.clear();
        VideoAdsSdk::ScriptShow("torkaads_box", Show::Completed, 6);
        Start();
        Frames(6);
        EXPECT_EQ(answers, (std::vector<Answer>{{true, 6}})) << c.name << ": the next request runs";
    }
}

// The provider is driven directly, without Advertisement: the test plays the SDK and calls the
// result methods from a thread of its own.
TEST_F(AdvertisementTest, TheVideoShowsEndReportedOnAnotherThreadIsAnsweredOnTheMainThread)
{
    struct Case
    {
        const char* name;
        std::function<void(Torka::VideoAdsProvider&)> report;
        bool rewarded;
    };
    const Case cases[] = {
        {"a failed show", [](Torka::VideoAdsProvider& p) { p.OnShowFailure("torkaads_box", "no fill"); },
         false},
        {"a completed show",
         [](Torka::VideoAdsProvider& p) {
             p.OnShowComplete("torkaads_box", VideoAdsSdk::ShowCompletion::Completed);
         },
         true},
        {"a skipped show",
         [](Torka::VideoAdsProvider& p) {
             p.OnShowComplete("torkaads_box", VideoAdsSdk::ShowCompletion::Skipped);
         },
         false},
    };
    // Advertisement::Init does not run in this test, so the main-thread queue has to be set up by
    // hand before a result can be handed over.
    OstrelLib::Engine::LMainThreadRunnable::Init();
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        auto provider = std::make_shared<Torka::VideoAdsProvider>();
        std::vector<std::pair<bool, std::thread::id>> heard;
        // The callback notes the thread it runs on. Since the list has no lock, it relies on the
        // answer coming on the main thread.
        provider->Play(AdvertiseZone::torkaads_box,
                       [&](bool rewarded) { heard.emplace_back(rewarded, std::this_thread::get_id()); });
        std::thread sdk([&] { c.report(*provider); });
        // The thread is joined before the list is read, so an empty list means that the result is
        // waiting in the queue and not that the report is still under way.
        sdk.join();
        EXPECT_TRUE(heard.empty()) << c.name;
        Frames(kDt);
        Frames(kDt);
        // A single entry with the main thread's id shows that the answer came once, from the
        // frames stepped above, whatever kind of ending was reported.
        EXPECT_EQ(heard, (std::vector<std::pair<bool, std::thread::id>>{{c.rewarded, mainThread}})) << c.name;
    }
}

}  // namespace
}  // namespace TorkaTest
