// The challenge tab over the lobby of a signed-in US account: the rotation and close requests on the beat
// with their retry timers, the time left, the challenge the entry panel offers, which progress panel the
// tab shows and how it leaves.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/Challenge/ChallengeEnterUI.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"
#include "Scripts/UI/Challenge/IChallengeMode.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/UIHighlight.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using OstrelLib::DateTime;
using Torka::ChallengeLobbyUI;
using Torka::ChallengeMode;

// A panel that writes what the tab asks of it into the fixture's log.
class RecordingMode : public Torka::IChallengeMode
{
public:
    // The log is held by reference and belongs to the fixture, so a panel must not outlive it. The
    // outro is copied when the panel is built; a later change of the fixture's value does not
    // reach it.
    RecordingMode(std::vector<std::string>& log, float outro) : mLog(log), mOutro(outro) {}
    // Null until Init has run, so reading the id through it, as Shown does, needs an initialised
    // panel.
    const std::shared_ptr<const Torka::ChallengeData>& GetChallengeData() const override { return mData; }
    void Init(ChallengeLobbyUI*, Nimbra::NimbraDatayard*,
              std::shared_ptr<const Torka::ChallengeData> data) override
    {
        // The parameter is empty after the move, so the log line reads the id from the member.
        mData = std::move(data);
        mLog.push_back("Init " + mData->id);
    }
    void OnAccountUpdated() override { mLog.push_back("OnAccountUpdated"); }
    void ChallengeComplete() override { mLog.push_back("ChallengeComplete"); }
    void Clear() override { mLog.push_back("Clear " + mData->id); }
    void OnTakeReward() override {}
    // The seconds the tab waits for the panel to leave; with 0 it removes the panel at once.
    float OutroMotion() override { return mOutro; }

private:
    std::vector<std::string>& mLog;
    float mOutro;
    std::shared_ptr<const Torka::ChallengeData> mData;
};

// Runs the real tab on a clock that stands still until a test moves it, with recording panels and
// a server that can be told to refuse. Several tests call TearDown and SetUp again for each case
// to get a new account, lobby and set of rows. The members log, outro, failReplies and challenge
// keep their values across such a pair, so a case has to set what it depends on.
class ChallengeLobbyUITest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        Torka::LogoUI::RelayAccountUpdates();  // a received account reaches the lobby
        time = std::make_shared<OstrelLib::LFixedTimeSource>(DateTime(2024, 3, 2, 12, 0, 0));
        // The source is set before the sync, here and in TearDown, so that the sync works with the
        // clock that is in use from then on.
        OstrelLib::LDateTime::SetTimeSource(time);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        auto& data = *Torka::GetGameData();
        auto open = std::make_shared<Torka::ContentsOpenData>();
        open->category = Torka::ContentsOpenCategory::challenge;
        data.ContentsOpenData[Torka::ContentsOpenData::Key(open->category, "")] = open;
        // One row per mode. The costs are lists, one number per cost step; their first numbers are
        // 3, 2 and 4, so 2 medals are the smallest first cost, which the two medal tests at the
        // end rely on.
        for (const auto& [id, mode, cost] : {std::tuple{"ch_deck", ChallengeMode::deck, "3,5"},
                                             std::tuple{"ch_def", ChallengeMode::defense, "2"},
                                             std::tuple{"ch_tw", ChallengeMode::totalWar, ""},
                                             std::tuple{"dozadiRid", ChallengeMode::dozadiRid, "4"}}) {
            auto row = std::make_shared<Torka::ChallengeData>();
            row->id = id;
            row->mode = mode;
            row->enterCostChallengeMedal = cost;
            data.ChallengeData[id] = row;
        }
        auto rotation = std::make_shared<Torka::ChallengeRotationData>();
        // The order counts: a week's number modulo 4 is the position in this list. Week 1260 gives
        // 0 and ch_deck, week 1261 gives 1 and ch_def.
        rotation->id = "ch_deck,ch_def,ch_tw,dozadiRid";
        // Friday 00:00 plus 72 h is Monday 00:00. The start time set above, Saturday noon, is 36 h
        // into that window.
        rotation->refreshDay = OstrelLib::DayOfWeek::Friday;
        rotation->openDuration = 72;
        data.ChallengeRotationData = rotation;
        Us().ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
        // No current challenge is set, so a test begins with the rotation closed. It opens one by
        // setting CurrChallengeId and CloseDate.
        Us().ChallengeRotationInfo = std::make_shared<Torka::ChallengeRotationInfo>();
        // The panels of the modes that have one, recording.
        ChallengeLobbyUI::SetModeFactory(
            [this](ChallengeMode mode) -> std::unique_ptr<Torka::IChallengeMode> {
                // The deck mode gets null, so the tests also cover a challenge that exists and can
                // be entered but has nothing to show.
                if (mode != ChallengeMode::defense && mode != ChallengeMode::totalWar &&
                    mode != ChallengeMode::dozadiRid)
                    return nullptr;
                // The outro is read at this moment, so a test sets it before the tab builds a
                // panel.
                return std::make_unique<RecordingMode>(log, outro);
            });
        // Both commands share one handler. It reads failReplies anew on each request, which lets a
        // test switch between refusal and success from one beat to the next.
        for (const char* command : {"RotationChallenge", "CloseChallenge"})
            server->SetHandler(command, [this](const auto&, const auto*) {
                if (failReplies)
                    return TorkaServer::ErrorCodeReply(400, 3);
                return AccountReply<Torka::S_RotationChallenge>(1000);
            });
    }
    void TearDown() override
    {
        // The factory is set through a static call and its lambda points at this fixture. Left in
        // place, it would build panels for a later test that write into a log that is gone.
        ChallengeLobbyUI::SetModeFactory({});
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        BattleTabFixture::TearDown();
    }

    // The lobby open on the challenge tab.
    ChallengeLobbyUI& OpenTab()
    {
        // The tab is taken from the opened lobby, then entered. Entry already looks for a panel to
        // show, so statuses, clock and rotation have to be set before this call. The checks are
        // EXPECT because ASSERT needs a function that returns void.
        OpenLobby();
        challenge = lobby->GetTab<ChallengeLobbyUI>();
        EXPECT_NE(challenge, nullptr);
        EXPECT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Challenge));
        return *challenge;
    }
    void SetUtcNow(const DateTime& utc) { time->SetUtcNowTicks(utc.Ticks()); }
    // Moves the clock and nothing else: no beat is raised, so a test raises one itself to let the
    // tab notice the new time.
    void Advance(int32_t seconds)
    {
        // The seconds are widened first, so the product is computed in 64 bits.
        time->SetUtcNowTicks(time->UtcNowTicks() + int64_t{seconds} * DateTime::TicksPerSecond);
    }
    int64_t Count(const std::string& path) const
    {
        // Paths are compared in lower case, unlike the command names given to SetHandler. The
        // local copy makes both iterators belong to the same list.
        const auto paths = Requests();
        return std::count(paths.begin(), paths.end(), path);
    }
    Nimbra::NimbraValue::Storage Key(const std::string& key) const
    {
        // Reads what the tab has published under the key; OpenTab must have run, as the tab
        // pointer is null before.
        return challenge->Datayard()->Get(key).Value();
    }
    void Press(const std::string& key)
    {
        const Nimbra::NimbraValue action = challenge->Datayard()->Get(key);
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps the null
        // callable from being invoked.
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        std::vector<Nimbra::NimbraValue> none;
        action.AsCallable()->Invoke(none);
    }
    Torka::ChallengeInfo::ModeStatus& Status(const std::string& id)
    {
        // Adds an empty status when the id has none yet, so even a read through this helper can
        // change the account.
        return Us().ChallengeInfo->ActiveMode[id];
    }
    std::string& LastEntered()
    {
        return Torka::GetLocalData()->CurrFactData(Torka::Faction::US)->LastEnteredModeId;
    }
    // The challenge of the shown panel, "" without one.
    std::string Shown() const
    {
        // No panel is a normal result here: the mode may have none, or the search on entry may
        // have found nothing.
        const Torka::IChallengeMode* mode = challenge->ActiveMode();
        return mode != nullptr ? mode->GetChallengeData()->id : "";
    }
    bool Logged(const std::string& line) const
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    // Not owned. OpenTab sets it, and after a repeated SetUp it has to be set again before use,
    // since the tab belongs to a lobby.
    ChallengeLobbyUI* challenge = nullptr;
    std::vector<std::string> log;
    float outro = 0.3f;
    bool failReplies = false;
};

// Saturday 2 March 2024 12:00 UTC lies in the window that opened on Friday 00:00 and closes 72 h later;
// Thursday 29 February does not.
TEST_F(ChallengeLobbyUITest, TheBeatAsksForTheRotationOnTheChallengeTabOnlyAndForTheCloseOnAnyTab)
{
    struct Case
    {
        const char* name;
        Torka::ArenaType arena;
        Torka::LobbyTab tab;
        bool open;  // the rotation is open and its closing time has passed
        DateTime now;
        // True means exactly one request after one beat, false means none.
        bool rotation, close;
    };
    const DateTime saturday(2024, 3, 2, 12, 0, 0);
    // Rows two to four each change one thing in the first, the tab, the arena or the date, and
    // each change alone stops the rotation request. The last two show that the close request
    // ignores the tab but not the arena.
    const Case cases[] = {
        {"closed in the window", Torka::ArenaType::arena_1, Torka::LobbyTab::Challenge, false, saturday, true,
         false},
        {"closed on another tab", Torka::ArenaType::arena_1, Torka::LobbyTab::Battle, false, saturday, false,
         false},
        {"closed in arena 0", Torka::ArenaType::arena_0, Torka::LobbyTab::Challenge, false, saturday, false,
         false},
        {"closed out of the window", Torka::ArenaType::arena_1, Torka::LobbyTab::Challenge, false,
         DateTime(2024, 2, 29, 12, 0, 0), false, false},
        {"past its close on another tab", Torka::ArenaType::arena_1, Torka::LobbyTab::Battle, true, saturday,
         false, true},
        {"past its close in arena 0", Torka::ArenaType::arena_0, Torka::LobbyTab::Challenge, true, saturday,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once, so each case first undoes the one before it. The last
        // SetUp is undone by gtest's own TearDown.
        TearDown();
        SetUp();
        SetUtcNow(c.now);
        Us().ArenaNum = c.arena;
        if (c.open) {
            Us().ChallengeRotationInfo->CurrChallengeId = "ch_def";
            // Both fields are needed for a close: a current challenge, and a closing time that has
            // passed, here by 10 s.
            Us().ChallengeRotationInfo->CloseDate = OstrelLib::LDateTime::Now() - 10;
        }
        OpenTab();
        // OpenTab has entered the challenge tab by now, so the zero expected on the battle tab
        // also shows that entering alone sends no rotation request.
        lobby->ChangeTab(c.tab);
        lobby->OnHeartBeat().Raise(1);
        // Lets the replies arrive; until then the rotation request would still hold the input
        // block checked below.
        RunUntilIdle();
        EXPECT_EQ(Count("rotationchallenge"), c.rotation ? 1 : 0);
        EXPECT_EQ(Count("closechallenge"), c.close ? 1 : 0);
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    }
}

// The timers hold whole seconds: with 32-bit floats the game times of these years resolve only 64 s, and
// a retry would come up to a minute early or late.
TEST_F(ChallengeLobbyUITest, NothingIsSentWhileARequestIsOutAndAfterAnErrorNotBeforeItsTimePlus60s)
{
    failReplies = true;
    ChallengeLobbyUI& tab = OpenTab();
    lobby->OnHeartBeat().Raise(1);
    // Has to be checked before RunUntilIdle, while the reply is still outstanding.
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked()) << "the rotation request blocks the input";
    // 2147483648, one more than a signed 32-bit integer holds, hence the 64-bit one before the
    // shift. While the request is out the timer stands this far ahead, so a beat does not reach
    // it.
    EXPECT_EQ(tab.NextRefreshTime(), int64_t{1} << 31);
    lobby->OnHeartBeat().Raise(2);
    RunUntilIdle();
    EXPECT_EQ(Count("rotationchallenge"), 1) << "a beat during the request sends nothing";
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    // The clock has not moved since the beat, so reading it after the reply still gives the time
    // of the error.
    const int64_t errorTime = OstrelLib::LDateTime::Now();
    EXPECT_EQ(tab.NextRefreshTime(), errorTime + 60);
    Advance(59);
    lobby->OnHeartBeat().Raise(3);
    RunUntilIdle();
    EXPECT_EQ(Count("rotationchallenge"), 1) << "59 s after the error";
    // The 59 s and this one make exactly 60, so the retry is due when the time equals the timer,
    // not only once it is past it.
    Advance(1);
    failReplies = false;
    lobby->OnHeartBeat().Raise(4);
    RunUntilIdle();
    EXPECT_EQ(Count("rotationchallenge"), 2) << "60 s after the error";
    EXPECT_EQ(tab.NextRefreshTime(), 0) << "a success frees the timer";

    // The close timer: the rotation open and past its close, on any tab.
    failReplies = true;
    // Us() is the state after the successful reply above; the two fields open a rotation whose
    // closing time is already over.
    Us().ChallengeRotationInfo->CurrChallengeId = "ch_def";
    Us().ChallengeRotationInfo->CloseDate = OstrelLib::LDateTime::Now() - 10;
    // Away from the challenge tab no rotation request is made, so the beats below concern the
    // close timer alone.
    lobby->ChangeTab(Torka::LobbyTab::Battle);
    lobby->OnHeartBeat().Raise(5);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked()) << "the close request runs in the background";
    // Raised while the first close request is still out; the count of 1 below shows that it sent
    // nothing.
    lobby->OnHeartBeat().Raise(6);
    RunUntilIdle();
    EXPECT_EQ(Count("closechallenge"), 1);
    EXPECT_EQ(tab.NextCloseTime(), OstrelLib::LDateTime::Now() + 60);
    Advance(59);
    lobby->OnHeartBeat().Raise(7);
    RunUntilIdle();
    EXPECT_EQ(Count("closechallenge"), 1);
    Advance(1);
    lobby->OnHeartBeat().Raise(8);
    RunUntilIdle();
    EXPECT_EQ(Count("closechallenge"), 2);
}

TEST_F(ChallengeLobbyUITest, UnderAMinuteTheTimeLeftShowsSecondsFromAMinuteItHidesThem)
{
    ASSERT_TRUE(UseProjectStrings());
    // The open rotation closes on Monday 4 March 00:00.
    Us().ChallengeRotationInfo->CurrChallengeId = "ch_def";
    // This closing time is Saturday 13:00, yet the texts below count down to Monday 00:00: the
    // time left comes from the weekly window, not from this field.
    Us().ChallengeRotationInfo->CloseDate = OstrelLib::LDateTime::Now() + 3600;
    ChallengeLobbyUI& tab = OpenTab();
    for (const auto& [remain, text, showSec] : {std::tuple{59, "59s", true}, std::tuple{60, "1m", false}}) {
        SCOPED_TRACE(remain);
        // With 59 s left the clock reads Sunday 23:59:01, with 60 s left 23:59:00. The two values
        // sit on either side of the switch from seconds to minutes.
        SetUtcNow(DateTime(2024, 3, 4, 0, 0, 0).AddTicks(-int64_t{remain} * DateTime::TicksPerSecond));
        // Called directly instead of raising a beat, because the clock is by now past CloseDate
        // and a beat would also ask for the close.
        tab.CheckRemainTime();
        EXPECT_EQ(Key("RemainTime"), Of(std::string(text)));
        EXPECT_EQ(Key("IsShowSec"), Of(showSec));
        EXPECT_EQ(Key("IsLock"), Of(false));
    }
}

// Weeks begin on Monday 00:00 of the account's zone: the week of Monday 26 February 2024 is the 1260th
// since Monday 3 January 2000, so it offers the first of the four challenges.
TEST_F(ChallengeLobbyUITest, AClosedRotationOffersTheNextChallengeOfTheZonesWeekLocked)
{
    struct Case
    {
        DateTime utc;
        int32_t timeZone, testIndex;
        const char* challengeId;
        const char* mode;
    };
    // The first two rows share one instant. An hour of time zone moves the second from week 1260
    // to 1261, and 1261 mod 4 is 1, so ch_def. In the last row 1263 mod 4 is 3, the fourth id.
    const Case cases[] = {
        {DateTime(2024, 3, 3, 23, 30, 0), 0, 0, "ch_deck", "deck"},        // Sunday night
        {DateTime(2024, 3, 3, 23, 30, 0), 1, 0, "ch_def", "defense"},      // Monday 00:30 in UTC+1
        {DateTime(2024, 3, 4, 0, 30, 0), -1, 0, "ch_deck", "deck"},        // still Sunday in UTC-1
        {DateTime(2024, 3, 2, 12, 0, 0), 0, 0, "ch_deck", "deck"},         // a Saturday starts no week
        {DateTime(2024, 3, 4, 0, 30, 0), 0, 2, "dozadiRid", "dozadiRid"},  // (1261 + 2) mod 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challengeId + std::string(" tz ") + std::to_string(c.timeZone));
        TearDown();
        SetUp();
        SetUtcNow(c.utc);
        // Counted in hours. Zone, clock and test index must be in place before the tab opens and
        // picks the challenge.
        Torka::GetAccount()->TimeZone = c.timeZone;
        Us().ChallengeRotationInfo->TestIndex = c.testIndex;
        ChallengeLobbyUI& tab = OpenTab();
        tab.CheckRemainTime();
        ASSERT_NE(tab.GetChallengeEnterUI(), nullptr);
        ASSERT_NE(tab.GetChallengeEnterUI()->ChallengeData(), nullptr);
        EXPECT_EQ(tab.GetChallengeEnterUI()->ChallengeData()->id, c.challengeId);
        EXPECT_EQ(Key("CurrMode"), Of(std::string(c.mode)));
        // Locked even in the Saturday row, which lies inside the window: without a current
        // challenge the rotation counts as closed.
        EXPECT_EQ(Key("IsLock"), Of(true));
    }
}

TEST_F(ChallengeLobbyUITest, TabEntryShowsACompletedChallengeFirstAndAStaleLastEnteredOneStopsTheSearch)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, int32_t>> statuses;  // id and BitValue, in map order
        std::string lastEntered;
        std::string shown;
    };
    const int32_t entered = 1, completed = Torka::ChallengeInfo::ModeStatus::CompleteMark;
    // The search stops at its first candidate, even if that cannot be shown. With ch_gone
    // completed, ch_def stays hidden although it is entered and has a panel; a stale last entered
    // id does the same.
    const Case cases[] = {
        {"completed beats the last entered", {{"ch_tw", entered}, {"ch_def", completed}}, "ch_tw", "ch_def"},
        {"last entered", {{"ch_def", entered}, {"ch_tw", entered}}, "ch_tw", "ch_tw"},
        {"a stale last entered", {{"ch_def", entered}}, "ch_tw", ""},
        {"the first entered row", {{"ch_tw", entered}, {"ch_def", entered}}, "", "ch_def"},
        {"the deck mode has no panel", {{"ch_deck", completed}}, "", ""},
        {"a status without a row", {{"ch_gone", completed}, {"ch_def", entered}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const auto& [id, bits] : c.statuses) {
            Status(id).BitValue = bits;
            // A completed status without a reward has nothing left to take and is set back to 0 on
            // entry, so the completed cases need a value here.
            Status(id).RewardValue = "crate";
        }
        LastEntered() = c.lastEntered;
        OpenTab();
        EXPECT_EQ(Shown(), c.shown);
        if (!c.shown.empty()) {
            // Showing a panel also records it. In the first case the stored ch_tw is replaced by
            // ch_def.
            EXPECT_EQ(LastEntered(), c.shown);
        }
    }
}

TEST_F(ChallengeLobbyUITest, BackBlocksForThePanelsOutroThenRemovesItAndForgetsTheLastEnteredChallenge)
{
    for (const float seconds : {0.3f, 0.0f}) {
        SCOPED_TRACE(seconds);
        TearDown();
        SetUp();
        // Set before OpenTab, because the panel copies the value when it is built.
        outro = seconds;
        Status("ch_def").BitValue = 1;
        ChallengeLobbyUI& tab = OpenTab();
        ASSERT_EQ(Shown(), "ch_def");
        Press("Back");
        // Forgotten on the press itself, before the outro has run.
        EXPECT_EQ(LastEntered(), "");
        if (seconds > 0) {
            EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
            Frames(5);  // 0.25 s
            EXPECT_EQ(Shown(), "ch_def");
            EXPECT_FALSE(Logged("Clear ch_def"));
            // Seven frames of 0.05 s make 0.35 s, just past the 0.3 s outro. With an outro of 0 no
            // frame is needed and the checks below hold right after the press.
            Frames(2);
        }
        EXPECT_EQ(tab.ActiveMode(), nullptr);
        EXPECT_TRUE(Logged("Clear ch_def"));
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        // Without a panel only the last entered challenge is forgotten.
        LastEntered() = "ch_tw";
        Press("Back");
        EXPECT_EQ(LastEntered(), "");
    }
}

TEST_F(ChallengeLobbyUITest, AccountUpdatesNormaliseTheStatusesAndPublishCompletedAndProgress)
{
    Us().ChallengeInfo->ChallengeMedal = 7;
    Status("ch_def").BitValue = 1;   // entered
    Status("ch_tw").BitValue = 100;  // one win: completed
    Status("ch_tw").RewardValue = "gold_100";
    Status("dozadiRid").BitValue = Torka::ChallengeInfo::ModeStatus::CompleteMark;  // nothing left to take
    OpenTab();
    EXPECT_EQ(Key("ChallengeMedalCount"), Of(7));
    // The two flags exclude each other: entered gives progress, a reward waiting gives completed,
    // and a completed mark without a reward gives neither.
    EXPECT_EQ(Key("defense_Progress"), Of(true));
    EXPECT_EQ(Key("defense_Completed"), Of(false));
    EXPECT_EQ(Key("totalWar_Completed"), Of(true));
    EXPECT_EQ(Key("totalWar_Progress"), Of(false));
    EXPECT_EQ(Key("dozadiRid_Completed"), Of(false));
    EXPECT_EQ(Key("dozadiRid_Progress"), Of(false));
    // The reset is written to the account's own status, not just to the published keys.
    EXPECT_EQ(Status("dozadiRid").BitValue, 0);
    EXPECT_EQ(Key("deck_RemainTimeUntilReset"), Of(std::string()));
    // The completed challenge is chosen over ch_def, which is only entered.
    EXPECT_EQ(Shown(), "ch_tw");
    // Opening the tab may have logged the same line already; after the clear it can only come from
    // the update below.
    log.clear();
    Torka::AccountExt::ApplyToTorkaAccount(std::make_shared<Torka::Account>(*Torka::GetAccount()));
    EXPECT_TRUE(Logged("OnAccountUpdated")) << "the shown panel follows the account";
}

TEST_F(ChallengeLobbyUITest, TheEnterModeActionShowsOnlyAnEnteredOrCompletedChallengeWithAPanel)
{
    Status("ch_deck").BitValue = 1;
    ChallengeLobbyUI& tab = OpenTab();
    tab.ReturnToLobby(false);
    Press("deck_OnEnterMode");
    EXPECT_EQ(Shown(), "") << "the deck mode has no panel";
    Press("defense_OnEnterMode");
    EXPECT_EQ(Shown(), "") << "not entered";
    // Added after the tab was opened: the action looks at the status when it is pressed.
    Status("ch_def").BitValue = 1;
    Press("defense_OnEnterMode");
    EXPECT_EQ(Shown(), "ch_def");
    Press("totalWar_OnEnterMode");
    EXPECT_EQ(Shown(), "ch_def") << "one panel at a time";

    // Back from a challenge battle on the tab: the panel plays its progress.
    lobby->OnBattleFinish();
    EXPECT_TRUE(Logged("ChallengeComplete"));
}

TEST_F(ChallengeLobbyUITest, TheFirstEntrySetsTheOneTimeFlagsAndAnOpenRotationLoadsAnAd)
{
    auto& local = *Torka::GetLocalData();
    // Both flags are switched off first, so finding them on later proves that the entry set them.
    Torka::LocalBitFlagsExt::Set(local, Torka::LocalBitFlags::Complete_ChallengeModeHighlight, false);
    Torka::LocalBitFlagsExt::Set(local, Torka::LocalBitFlags::Complete_EnoughHaveChallengeMedal, false);
    Us().ChallengeInfo->ChallengeMedal = 2;  // the smallest first cost of the rows
    Us().ChallengeRotationInfo->CurrChallengeId = "ch_def";
    Us().ChallengeRotationInfo->CloseDate = OstrelLib::LDateTime::Now() + 3600;
    // Not OpenTab, since the counter has to be read and the records emptied between opening the
    // lobby and entering the tab.
    OpenLobby();
    Torka::UIHighlight* const highlight = lobby->GetUIHighlight();
    const int32_t before = highlight->RefreshCount();
    Torka::LobbyShell::Reset();
    Host::PlatformSdk::Reset();
    lobby->ChangeTab(Torka::LobbyTab::Challenge);
    const int32_t firstEntry = highlight->RefreshCount() - before;
    EXPECT_TRUE(Torka::LocalBitFlagsExt::IsOn(local, Torka::LocalBitFlags::Complete_ChallengeModeHighlight));
    EXPECT_TRUE(
        Torka::LocalBitFlagsExt::IsOn(local, Torka::LocalBitFlags::Complete_EnoughHaveChallengeMedal));
    EXPECT_TRUE(Recorded("UserGuide.CompleteEnoughHaveChallengeMedal"));
    const auto& sdk = Host::PlatformSdk::Calls();
    EXPECT_NE(std::find(sdk.begin(), sdk.end(), "Advertisement.LoadAd: torkaads_challenge_mode"), sdk.end());
    // The flags are one-time: a second entry refreshes the badges once less and leaves the guide.
    lobby->ChangeTab(Torka::LobbyTab::Battle);
    Torka::LobbyShell::Reset();
    // Read after leaving for the battle tab, so refreshes caused by the leaving do not count
    // towards the second entry.
    const int32_t left = highlight->RefreshCount();
    lobby->ChangeTab(Torka::LobbyTab::Challenge);
    EXPECT_EQ(highlight->RefreshCount() - left, firstEntry - 1);
    EXPECT_FALSE(Recorded("UserGuide.CompleteEnoughHaveChallengeMedal"));
}

TEST_F(ChallengeLobbyUITest, OneMedalShortOfTheSmallestCostLeavesTheMedalGuide)
{
    auto& local = *Torka::GetLocalData();
    Torka::LocalBitFlagsExt::Set(local, Torka::LocalBitFlags::Complete_EnoughHaveChallengeMedal, false);
    // The smallest first cost among the rows is 2, so a single medal is the largest amount that
    // does not pay for an entry.
    Us().ChallengeInfo->ChallengeMedal = 1;
    OpenTab();
    EXPECT_TRUE(
        Torka::LocalBitFlagsExt::IsOff(local, Torka::LocalBitFlags::Complete_EnoughHaveChallengeMedal));
}

}  // namespace
}  // namespace TorkaTest
