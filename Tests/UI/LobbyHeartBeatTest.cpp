// The lobby's heartbeat, event refresh and quick faction switch: beats from 0 once a second after
// login, stopped by a battle and restarted at 0; the 15th beat's event refresh sending one
// "RefreshEventInfo" per difference (none while the lists match, none again for a difference the server
// did not take before the next 15th beat); a starting winter-token event's empty record; the quick
// switch skipping factions without data or with an unfinished tutorial; the hold pop-up on its anchor
// switching while the fade covers the screen.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/SelectFactionUI.h"

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::EventModeType;
using Torka::Faction;

// The Battle tab's lobby with the game clock at 2024-03-01 11:59:50 UTC, the player in UTC.
class LobbyHeartBeatTest : public BattleTabFixture
{
protected:
    // Some tests call this again for each row of their table, so it has to put back everything a
    // row changes. It does not touch beats, which those tests clear themselves where they use it.
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // Ten seconds before noon: with one beat a second, an event window that starts or ends at
        // 12:00 does so around beat 10, between the refreshes.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 1, 11, 59, 50));
        OstrelLib::LDateTime::SetTimeSource(time);
        Torka::GetAccount()->TimeZone = 0;
        Torka::GetAccount()->AccountEvent = std::vector<std::string>{};
        // Leaves no events but those a test adds, so a refresh has nothing to send unless the test
        // gives it a difference.
        Torka::GetGameData()->EventData.clear();
        // As the start-up does: account updates reach the open layers.
        accountListener = Torka::AccountEvents::Subscribe([] {
            // An update may arrive while no layer manager exists, so the pointer is checked.
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
    }
    void TearDown() override
    {
        // Unsubscribed before the base takes the client down, so no account update reaches layers
        // on their way out. The clock goes back last: the time source is global and would
        // otherwise stay fixed for later tests.
        Torka::AccountEvents::Unsubscribe(accountListener);
        BattleTabFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }
    // The start is written as date, underscore and time, and the window lasts whole hours:
    // "20240301_10:00" with 2 ends at 12:00. A row with the same id is replaced.
    static void AddEvent(const std::string& id, EventModeType type, const std::string& start, int32_t hours)
    {
        auto row = std::make_shared<Torka::EventData>();
        row->id = id;
        row->type = type;
        row->startTime = start;
        row->durationTime = hours;
        row->value = "0.5";
        Torka::GetGameData()->EventData[id] = row;
    }
    // Game and frame time together, in frames of 0.05 s.
    void Seconds(float seconds)
    {
        // The added half rounds to the nearest frame; a plain cast would lose one whenever the
        // float quotient falls just short of a whole number. 0.95 s gives 19 frames.
        const int frames = static_cast<int>(seconds / 0.05f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // One twentieth of a second, the length of a frame. The clock moves first, so the
            // frame already sees the new time.
            time->Advance(OstrelLib::DateTime::TicksPerSecond / 20);
            Frames(1);
        }
    }
    // The requests in flight answered, with no time passing.
    void Settle()
    {
        Torka::ServerComm* comm = Torka::GetServerComm();
        // The round limit keeps a request that stays unanswered from hanging the test. The frames
        // have length zero, so replies are handled without a beat coming due.
        for (int i = 0; i < 2000 && comm->InFlight() > 0; ++i) {
            Host::WebRequest::AdvanceAll(5);
            world->Frame(0.0f);
        }
    }
    // Matches the whole path exactly. The requests are listed in lower case, so "refresheventinfo"
    // is the name to count although the handler is set as "RefreshEventInfo".
    int32_t Count(const std::string& path) const
    {
        const auto paths = Requests();
        return static_cast<int32_t>(std::count(paths.begin(), paths.end(), path));
    }
    // Opens the lobby and records the beats it hands out; the first (beat 0) has come.
    void OpenAndListen()
    {
        // The listener can be added once the lobby exists, and beat 0 must still be to come at
        // that point. The loop stops at the first beat, so later Seconds calls count from it; 40
        // frames, or 2 s, is the limit.
        OpenLobby();
        lobby->OnHeartBeat().Add([this](int32_t beat) { beats.push_back(beat); });
        for (int i = 0; i < 40 && beats.empty(); ++i)
            Seconds(0.05f);
        ASSERT_EQ(beats, (std::vector<int32_t>{0}));
    }

    Torka::AccountEvents::Token accountListener{};
    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    // The beat numbers in the order they came, not a total: after a battle the list reads 0, 1, 0.
    std::vector<int32_t> beats;
};

TEST_F(LobbyHeartBeatTest, BeatsCountFromZeroASecondApartAndTheEventRefreshFirstRunsAt15)
{
    // Joined by the faction, over at 12:00: the refresh that drops it is the 15th beat's.
    AddEvent("box_ending", EventModeType::boxOpenTime, "20240301_10:00", 2);
    Us().EventInfo.Events2 = {"box_ending"};
    // Answers with the client's own account as it stands, so the server agrees with whatever the
    // client has already dropped.
    server->SetHandler("RefreshEventInfo", [](const auto&, const auto*) {
        return AccountReply<Torka::S_RefreshEventInfo>(Torka::GetAccount()->TotalGold, true);
    });
    OpenAndListen();
    Seconds(0.95f);
    EXPECT_EQ(beats, (std::vector<int32_t>{0})) << "not before a second";
    Seconds(0.1f);
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 1}));
    Seconds(1.0f);
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 1, 2}));
    // 0.95 + 0.1 + 1 + 12 makes 14.05 s since beat 0, so the last beat is 14. The small surplus
    // keeps the checks clear of the exact second.
    Seconds(12.0f);
    ASSERT_EQ(beats.back(), 14);
    EXPECT_EQ(Count("refresheventinfo"), 0) << "the window ended before beat 10: nothing before beat 15";
    // The window has been over for about four seconds, but the faction's list stays as it was
    // until a refresh runs.
    EXPECT_EQ(Us().EventInfo.Events2, (std::vector<std::string>{"box_ending"}));
    Seconds(1.0f);
    ASSERT_EQ(beats.back(), 15);
    // Lets the answer arrive without moving the clock, so beat 15 is still the last one when the
    // count is taken.
    Settle();
    EXPECT_EQ(Count("refresheventinfo"), 1);
    EXPECT_TRUE(Us().EventInfo.Events2.empty());
}

TEST_F(LobbyHeartBeatTest, ABattleStopsTheBeatsWhichRestartAtZeroASecondAfterIt)
{
    OpenAndListen();
    Seconds(1.0f);
    // The beats stop at once and missed ones are not made up: the five seconds in battle add
    // nothing to the list.
    lobby->SetBattleMode(true);
    Seconds(5.0f);
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 1})) << "none in battle";
    lobby->SetBattleMode(false);
    // The wait after the battle is a full second again, and the number starts over at 0, so the
    // way to the next 15th beat starts over with it.
    Seconds(0.95f);
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 1}));
    Seconds(0.1f);
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 1, 0}));
}

TEST_F(LobbyHeartBeatTest, AnEndedWindowSendsOneRefreshAndADifferenceTheServerKeepsWaitsForTheNext15thBeat)
{
    struct Case
    {
        const char* name;
        bool serverKeepsTheEvent;  // the server's account still holds the ended event
        int32_t sentBy29;
        int32_t sentBy30;
    };
    const Case cases[] = {
        {"the server agrees", false, 1, 1},
        {"the server keeps the old lists", true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh client. GoogleTest has already called SetUp once and will call
        // TearDown once at the end, so tearing down first keeps the calls in pairs.
        TearDown();
        SetUp();
        beats.clear();
        AddEvent("box_ending", EventModeType::boxOpenTime, "20240301_10:00", 2);
        AddEvent("box_running", EventModeType::boxOpenTime, "20240301_10:00", 5);
        Us().EventInfo.Events2 = {"box_ending", "box_running"};
        const bool keep = c.serverKeepsTheEvent;
        server->SetHandler("RefreshEventInfo", [keep](const auto&, const auto*) {
            Torka::S_RefreshEventInfo reply;
            reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
            // Copying the account copies the pointers to its factions. The faction is copied as
            // well, or putting the ended event back into the reply would change the client's own
            // list too.
            auto us = std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Faction::US]);
            if (keep)
                us->EventInfo.Events2 = {"box_ending", "box_running"};
            reply.Account->Factions[Faction::US] = us;
            return TorkaServer::RecordReply(reply);
        });
        OpenAndListen();
        EXPECT_EQ(Count("refresheventinfo"), 0) << "the lists match the tables";
        Seconds(15.0f);  // beat 15
        Settle();
        EXPECT_EQ(Count("refresheventinfo"), 1);
        Seconds(14.0f);
        ASSERT_EQ(beats.back(), 29);
        Settle();
        // In the second row the reply brings the ended event back, so the lists differ again right
        // away. Asking again on that update would loop against a server that keeps its answer; the
        // count must stay at 1 through beat 29.
        EXPECT_EQ(Count("refresheventinfo"), c.sentBy29) << "the answer's account update sends nothing";
        Seconds(1.0f);
        ASSERT_EQ(beats.back(), 30);
        Settle();
        // Beat 30 tries again where the difference is still there, giving 2, and stays silent
        // where the server agreed, giving 1.
        EXPECT_EQ(Count("refresheventinfo"), c.sentBy30);
        // box_running lasts from 10:00 to 15:00, so dropping the ended event must leave it in the
        // list in both rows.
        EXPECT_EQ(Us().EventInfo.Events2.back(), "box_running");
    }
}

TEST_F(LobbyHeartBeatTest, AStartingWinterTokenEventGivesTheAccountAnEmptyRecordBeforeTheReply)
{
    AddEvent("winter", EventModeType::winterToken, "20240301_12:00", 10);
    // Starts without the record, so the one found below was made by the refresh. The event opens
    // at 12:00, about ten seconds in, and beat 15 is the first refresh to see it.
    Torka::GetAccount()->CollectEvent = nullptr;
    OpenAndListen();
    Seconds(15.0f);
    ASSERT_EQ(beats.back(), 15);
    // Read before Settle, so the joined event and the zeroed token record come from the client
    // itself. Screens may rely on the record as soon as the event is joined.
    const auto& account = *Torka::GetAccount();
    ASSERT_TRUE(account.AccountEvent.has_value());
    EXPECT_EQ(*account.AccountEvent, (std::vector<std::string>{"winter"}));
    ASSERT_NE(account.CollectEvent, nullptr);
    ASSERT_NE(account.CollectEvent->WinterTokenEvent, nullptr);
    EXPECT_EQ(account.CollectEvent->WinterTokenEvent->Token, 0);
    EXPECT_EQ(account.CollectEvent->WinterTokenEvent->CollectedToken, 0);
    Settle();
    EXPECT_EQ(Count("refresheventinfo"), 1);
}

// Next goes US, SU, GE, GO and Prev the other way round, passing over factions that cannot be
// played. With SU at step 2, Next from US lands on GE; Prev passes GO, which has no data here, and
// lands on GE too. If no other faction qualifies, US stays.
TEST_F(LobbyHeartBeatTest, TheQuickSwitchSkipsFactionsWithoutDataOrWithAnUnfinishedTutorial)
{
    struct Case
    {
        const char* name;
        int32_t suTutorialStep;  // -1: no SU data
        bool geData;
        const char* dir;
        Faction expected;
    };
    const Case cases[] = {
        {"next skips SU's tutorial", 2, true, "Next", Faction::GE},
        {"next takes SU", 0, true, "Next", Faction::SU},
        {"prev skips GO without data", 0, true, "Prev", Faction::GE},
        {"only an unfinished SU", 2, false, "Next", Faction::US},
        {"only US", -1, false, "Prev", Faction::US},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Ties each commander category to its faction, so that the switch can choose a category
        // such as "GE_Cmdr" for the faction it lands on.
        SetCmdrCategories({std::pair{"US_Cmdr", Faction::US}, std::pair{"SU_Cmdr", Faction::SU},
                           std::pair{"GE_Cmdr", Faction::GE}});
        auto& factions = Torka::GetAccount()->Factions;
        if (c.suTutorialStep >= 0) {
            auto su = Torka::AccountFaction::Create(Faction::SU, 0);
            // Step 0 stands for a finished tutorial in these rows, and 2 for one under way.
            su->TutorialPhaseStep = c.suTutorialStep;
            su->CreateCmdrData("SU_Cmdr");
            factions[Faction::SU] = su;
        }
        if (c.geData) {
            auto ge = Torka::AccountFaction::Create(Faction::GE, 0);
            ge->TutorialPhaseStep = 0;
            ge->CreateCmdrData("GE_Cmdr");
            factions[Faction::GE] = ge;
        }
        OpenLobby();
        ASSERT_EQ(lobby->CurrentFaction(), Faction::US);
        const Nimbra::NimbraValue fast = lobby->Datayard()->Get("ChangeFactionFast");
        ASSERT_NE(fast.AsCallable(), nullptr);
        std::vector<Nimbra::NimbraValue> args{Nimbra::NimbraValue(std::string(c.dir))};
        fast.AsCallable()->Invoke(args);
        Frames(2);
        EXPECT_EQ(lobby->CurrentFaction(), c.expected);
        EXPECT_EQ(Torka::GetLocalData()->CurrentCategory,
                  std::string(OstrelLib::LEnum<Faction>::ToString(c.expected)) + "_Cmdr");
        // Holds for the rows that stay on US as well: a switch that finds no other faction must
        // not leave the input blocked.
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    }
}

TEST_F(LobbyHeartBeatTest, TheHoldPopupSitsOnItsAnchorAndSwitchesAtTheFadesMidpoint)
{
    // GE gets data and a finished tutorial, which makes it a faction that can be chosen.
    auto ge = Torka::AccountFaction::Create(Faction::GE, 0);
    ge->TutorialPhaseStep = 0;
    ge->CreateCmdrData("GE_Cmdr");
    Torka::GetAccount()->Factions[Faction::GE] = ge;
    OpenLobby();
    // Filled in before the switch so that the last check can see it cleared; an entry that was
    // empty all along would prove nothing.
    Torka::GetLocalData()->CurrFactData(Faction::GE)->LastEnteredModeId = "ch_defense_week";
    const Nimbra::NimbraValue hold = lobby->Datayard()->Get("ChangeFactionHold");
    ASSERT_NE(hold.AsCallable(), nullptr);
    std::vector<Nimbra::NimbraValue> none;
    hold.AsCallable()->Invoke(none);
    auto* popup = manager->GetLayer<Torka::SelectFactionPopupUI>();
    ASSERT_NE(popup, nullptr);
    Host::Transform* parent = popup->Owner().GetTransform().Parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Owner().Name(), "AnchorSelectFactionPopup");
    // A zero local position puts the popup exactly on its anchor, so moving the anchor moves the
    // popup with it.
    EXPECT_EQ(popup->Owner().GetTransform().LocalPosition(), Host::Vector3::Zero());
    popup->OnSelectFaction("GE");
    // The switch waits until the cover is closed, or the player would see the lobby change. It is
    // still US after 0.25 s and GE by 0.4 s.
    Frames(5);  // 0.25 s: the cover still fading in
    EXPECT_EQ(lobby->CurrentFaction(), Faction::US);
    Frames(3);
    EXPECT_EQ(lobby->CurrentFaction(), Faction::GE);
    EXPECT_EQ(Torka::GetLocalData()->CurrentCategory, "GE_Cmdr");
    // The challenge tab left its panel: the new faction's last entered challenge is forgotten.
    EXPECT_EQ(Torka::GetLocalData()->CurrFactData(Faction::GE)->LastEnteredModeId, "");
}

}  // namespace
}  // namespace TorkaTest
