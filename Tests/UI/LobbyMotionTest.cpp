// The lobby action queue: one action at a time, held back while reward icons fly; stale Done calls;
// prepended crates; the crate chain's requests; what a lobby entry queues and the introductions it picks.
#include "UI/LobbyShellFixture.h"
#include "UI/Reward/RewardBoxResultClose.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/WebRequest.h"
#include "Scripts/Platform/PushMessaging.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/UI/IntroducePopupUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/PointMotion.h"
#include "Server/GameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::LobbyEnterReason;
using Torka::LobbyMotion;

// Checks the order in which the lobby's queue runs its actions and how crates, introductions and
// notices follow one another. SetUp installs an account with a US faction and takes the queue
// object from the opened LobbyFunc layer; the tests then queue work, step time by hand and compare
// what was recorded. Logged actions write their name to ran and park their context, so a test ends
// an action by calling Done on the parked context. Until then the queue holds later actions back.
// Other effects are read from the shell's call list, the platform's calls and the layer manager.
class LobbyMotionTest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        // The order matters here: the base fixture builds the layer manager that OpenLobbyFunc
        // adds to, FindNotifyRoot is asked after that layer is open, and the account and current
        // category are in place before the queue's Init runs.
        LobbyShellFixture::SetUp();
        OpenLobbyFunc();
        SetCmdrCategories({{"US_Cmdr", Torka::Faction::US}});
        account = std::make_shared<Torka::Account>();
        account->Id = "PLAYERA001";
        account->UserName = "Tester";
        account->TotalGold = 110;
        auto us = Torka::AccountFaction::Create(Torka::Faction::US, 0);
        us->CreateCmdrData("US_Cmdr");
        us->TutorialPhaseStep = 0;  // the tutorial done
        account->Factions[Torka::Faction::US] = us;
        Torka::SetAccount(account);
        Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
        motion = Torka::LobbyFunc::FindNotifyRoot();
        ASSERT_NE(motion, nullptr);
        motion->Init();
    }
    void TearDown() override
    {
        // Hooks are dropped while the world and the queue object still exist; the base TearDown
        // destroys both.
        Torka::ScreenHooks::Reset();
        LobbyShellFixture::TearDown();
    }
    // An action that logs its name and keeps its context.
    LobbyMotion::Action Logged(const std::string& name)
    {
        // Nothing calls Done here, so the action counts as running until the test does. Both lists
        // grow together, which makes contexts[i] the context of the action named in ran[i], as
        // long as the test queues no other kind of action that writes to ran.
        return [this, name](std::shared_ptr<LobbyMotion::Context> ctx) {
            ran.push_back(name);
            contexts.push_back(std::move(ctx));
        };
    }
    // The introductions the queue opens one after the other, each closed to let the next one open:
    // "id (n pages)".
    std::vector<std::string> Introductions() const
    {
        std::vector<std::string> shown;
        // The loop steps no frames: after Close(true) the next introduction has to be open by the
        // following GetLayer call, or the list ends there. Ten rounds is the upper bound, so a
        // pop-up that kept coming back could not hang the test. Despite being const, the method
        // closes what it finds, so a second call does not give the same list.
        for (int i = 0; i < 10; ++i) {
            auto* popup = manager->GetLayer<Torka::IntroducePopupUI>();
            if (popup == nullptr || popup->IsClosing() || popup->Contents().empty())
                break;
            // The pages of one pop-up share an id, so the first page names it: two pages of id 5
            // give "5 (2 pages)".
            shown.push_back(std::to_string(popup->Contents().front()->id) + " (" +
                            std::to_string(popup->Contents().size()) + " pages)");
            popup->Close(true);
        }
        return shown;
    }
    static bool Recorded(const std::string& prefix)
    {
        const auto& calls = Torka::LobbyShell::Calls();
        // Matching by prefix lets a caller leave out the tail of a recorded call, such as the "
        // after another" that follows a crate's id. It also means that "Init: 1" would match a
        // crate 12.
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.starts_with(prefix); });
    }
    static std::vector<std::string> RecordedWith(const std::string& prefix)
    {
        // Matches keep the order in which they were recorded, so a comparison with a literal list
        // checks order and number as well as presence.
        std::vector<std::string> out;
        for (const std::string& c : Torka::LobbyShell::Calls())
            if (c.starts_with(prefix))
                out.push_back(c);
        return out;
    }
    static std::shared_ptr<Torka::RewardBoxTakeResult> Box(uint32_t id, bool draft = false)
    {
        auto box = std::make_shared<Torka::RewardBoxTakeResult>();
        box->UniqueId = id;
        // The key follows from the id, so Box(7) has the key "box7", and two separate calls with
        // one id describe the same crate in different objects.
        box->Key = "box" + std::to_string(id);
        box->IsDraft = draft;
        return box;
    }

    std::shared_ptr<Torka::Account> account;
    LobbyMotion* motion = nullptr;
    std::vector<std::string> ran;
    std::vector<std::shared_ptr<LobbyMotion::Context>> contexts;
};

TEST_F(LobbyMotionTest, AnActiveBattleInTheLoginReplyQueuesNothingElse)
{
    // The cleared name and the waiting crate give the account other business at lobby entry, so an
    // empty queue below says something about the active battle and not about an idle account.
    account->UserName.clear();
    account->PendingRewardBox = std::vector{Box(1)};
    Torka::S_Login login;
    login.ActiveBattle = std::make_shared<Torka::BattleRoomInfo>();
    login.ActiveBattle->RoomId = 4321;
    motion->CheckOnLobbyEnter(LobbyEnterReason::Login, &login);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
        return l.find("4321") != std::string::npos;
    })) << "the room hub was asked to enter room 4321";
    // Both checks are needed: on an idle queue an action starts at once, so it would show as
    // running and not as queued.
    EXPECT_FALSE(motion->Running());
    EXPECT_FALSE(motion->HaveQueuedMotion());
    const auto& sdk = Host::PlatformSdk::Calls();
    EXPECT_TRUE(std::none_of(sdk.begin(), sdk.end(), [](const std::string& c) {
        return c.starts_with("Analytics.SetUserProperty");
    })) << "no analytics properties";
}

TEST_F(LobbyMotionTest, ActionsWaitWhileGoldFliesWithInputBlockedUntilTheLastArrival)
{
    // The gold has to be in flight before A is queued. On an idle queue QueueAction starts the
    // action inside the call, and ran would not be empty.
    motion->PlayGoldMotion(10);
    motion->QueueAction(Logged("A"));
    motion->QueueAction(Logged("B"));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    // The icons fly 0.4 s: the first action starts in the frame of the last arrival, the block lifted.
    int frames = 0;
    // The block is checked before each step, so it may lift no earlier than in the frame that
    // starts A. Forty frames of 0.02 s, 0.8 s in all, bound the wait at twice the expected time.
    while (ran.empty() && frames < 40) {
        EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
        Frames(1, 0.02f);
        ++frames;
    }
    // B stays out of the list because A's context is parked without Done; the end of the flight
    // releases one action, not the whole queue.
    EXPECT_EQ(ran, std::vector<std::string>{"A"});
    // With steps of 0.02 s the tolerance accepts 19 to 21 frames, that is 0.38 s to 0.42 s.
    EXPECT_NEAR(frames * 0.02f, 0.4f, 0.03f);
    EXPECT_FALSE(motion->GetPointMotion().HavePlayingMotions());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

TEST_F(LobbyMotionTest, TheWaitMessageShowsAfter10SecondsOfFlyingPoints)
{
    account->Factions[Torka::Faction::US]->SkillScore = 1400;
    motion->PlaySkillScore(400);  // 400 arrivals at least 0.03 s apart: over 10 s
    motion->QueueAction(Logged("A"));
    // 990 steps of 0.01 s stop at 9.9 s, just short of the limit, and the next 20 reach 10.1 s, so
    // the message has to appear inside that 0.2 s window.
    Frames(990, 0.01f);
    EXPECT_FALSE(Torka::LobbyFunc::GetWaiting().LoadingShown());
    Frames(20, 0.01f);
    EXPECT_TRUE(Torka::LobbyFunc::GetWaiting().LoadingShown());
    EXPECT_TRUE(ran.empty());
    // The points need about 12 s at the least (400 x 0.03 s) and 10.1 s have passed, so up to 20 s
    // more are allowed. As long as A has not run, motions must still be in flight.
    for (int i = 0; i < 2000 && ran.empty(); ++i) {
        EXPECT_TRUE(motion->GetPointMotion().HavePlayingMotions());
        Frames(1, 0.01f);
    }
    EXPECT_EQ(ran, std::vector<std::string>{"A"});
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

TEST_F(LobbyMotionTest, DoneTwiceOrOnAnOldContextChangesNothing)
{
    // A starts inside its own QueueAction call because nothing is running; B and C wait behind it.
    for (const char* name : {"A", "B", "C"})
        motion->QueueAction(Logged(name));
    EXPECT_EQ(ran, std::vector<std::string>{"A"});
    auto first = contexts[0];
    first->Done();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
    // A's context is stale now that B runs. If this call counted, it would end B and start C with
    // B's work unfinished.
    first->Done();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"})) << "an old context";
    contexts[1]->Done();
    // The first Done started C, so the second comes from a context that is no longer current.
    // Running staying true below shows that it did not end C as well.
    contexts[1]->Done();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"})) << "twice";
    EXPECT_TRUE(motion->Running());
    contexts[2]->Done();
    EXPECT_FALSE(motion->Running());
}

TEST_F(LobbyMotionTest, TheSessionResetEmptiesTheQueueAndForgetsTheRunningAction)
{
    EXPECT_EQ(Torka::GetLobbyMotion(), motion);
    motion->QueueAction(Logged("A"));
    motion->QueueAction(Logged("B"));
    // The reset arrives through the hook and not through a direct call, so this also covers the
    // queue's registration with ScreenHooks.
    Torka::ScreenHooks::Run(Torka::ScreenHooks::Hook::ResetLobbyMotion);
    EXPECT_FALSE(motion->Running());
    EXPECT_FALSE(motion->HaveQueuedMotion());
    // The test still holds A's context after the reset. Its late Done must neither start the
    // dropped B nor disturb what is queued next.
    contexts[0]->Done();
    EXPECT_EQ(ran, std::vector<std::string>{"A"}) << "B was dropped";
    // C starts within the call, which shows that the reset left no action marked as running.
    motion->QueueAction(Logged("C"));
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "C"}));
}

TEST_F(LobbyMotionTest, APrependedCrateLandsAfterTheRunningActionBeforeTheWaitingOnes)
{
    motion->QueueAction(Logged("A"));
    // B looks at the recorded calls at the moment it runs, so its log entry tells whether the
    // crate's show had started by then. It calls Done itself, which lets the queue end idle.
    motion->QueueAction([this](std::shared_ptr<LobbyMotion::Context> ctx) {
        ran.push_back(Recorded("RewardBoxEnvironment.Init: 7") ? "B after the crate" : "B before the crate");
        ctx->Done();
    });
    motion->QueueRewardBox(Box(7), true);
    EXPECT_FALSE(Recorded("RewardBoxEnvironment.Init")) << "the running action holds the crate back";
    contexts[0]->Done();
    // After A's Done the crate plays over several frames and its result has to be closed before B
    // can run. The size reaches 2 when B logs; 200 frames bound the wait.
    for (int i = 0; i < 200 && ran.size() < 2; ++i) {
        Frames(1);  // the crate's show plays out and the player closes its result
        CloseRewardBoxResult(*manager);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B after the crate"}));
    EXPECT_FALSE(motion->Running());
}

// A server whose "FetchReward" hands out the account's pending crates in order (a draft before the crate
// taken counts as opened already).
TEST_F(LobbyMotionTest, ThreePendingCratesWithOneDraftSendTwoFetchRewardAndEndAfterTheLast)
{
    TorkaServer::GameServer server(Torka::ClientSettings{}.InitialKeyBytes());
    server.Start(0);
    std::mutex lock;
    std::vector<std::shared_ptr<Torka::RewardBoxTakeResult>> serverBoxes{Box(1), Box(2, true), Box(3)};
    int fetches = 0;
    server.SetHandler("FetchReward", [&](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        // The handlers share the crate list and the counter, and the lock keeps two requests from
        // changing them at the same time.
        std::lock_guard guard(lock);
        ++fetches;
        Torka::S_FetchReward reply;
        // Drafts at the front are removed without being handed out until a real crate is found.
        // The first fetch gives crate 1 and leaves 2 and 3; the next gives crate 3, whether or not
        // the draft has been settled by then. With an empty list the reply carries no crate.
        while (!serverBoxes.empty() && !reply.TakeResult) {
            if (!serverBoxes.front()->IsDraft)
                reply.TakeResult = serverBoxes.front();
            serverBoxes.erase(serverBoxes.begin());
        }
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        reply.Account->PendingRewardBox = serverBoxes;
        return TorkaServer::RecordReply(reply);
    });
    // The draft crate's result settles it.
    server.SetHandler("DraftSelect", [&](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        std::lock_guard guard(lock);
        // The settled draft also leaves the server's list, so the account sent back no longer
        // offers crate 2 as pending.
        std::erase_if(serverBoxes, [](const auto& box) { return box->IsDraft; });
        Torka::S_DraftSelect reply;
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        reply.Account->PendingRewardBox = serverBoxes;
        return TorkaServer::RecordReply(reply);
    });
    Torka::GetServerComm()->OverrideServerHost(server.HostAddr());
    // The client starts from its own copies with the same ids and draft flags as the server's
    // list. The two must describe the same crates, since later replies replace the account's view
    // with the server's.
    account->PendingRewardBox = std::vector{Box(1), Box(2, true), Box(3)};

    motion->CheckPendingRewardBox();
    // This action is queued behind the crate chain, so the moment it runs marks the end of the
    // third crate.
    motion->QueueAction(Logged("next"));
    // Requests are advanced along with the frames because the chain waits for replies between
    // crates. 900 frames of 1/30 s allow 30 s of game time.
    for (int i = 0; i < 900 && ran.empty(); ++i) {
        Host::WebRequest::AdvanceAll(2);
        Frames(1, 1.0f / 30);
        CloseRewardBoxResult(*manager);
    }
    EXPECT_EQ(ran, std::vector<std::string>{"next"});
    // Three crates need two fetches: 1 and 3 are fetched, while the draft 2 is shown without one.
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(RecordedWith("RewardBoxEnvironment.Init: "),
              (std::vector<std::string>{"RewardBoxEnvironment.Init: 1",
                                        "RewardBoxEnvironment.Init: 2 after another",
                                        "RewardBoxEnvironment.Init: 3 after another"}));
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

TEST_F(LobbyMotionTest, AFactionChangeQueuesTheAceSeasonRefreshALoginNot)
{
    // Analytics records only once the dependency check answered (on the next frame).
    Torka::PushMessaging::Init("PLAYERA001");
    Frames(1);
    // Introductions would add their own actions to the queue and change the counts below.
    Torka::GetGameData()->ContentIntroduceData.clear();
    std::vector<std::size_t> queued;
    for (LobbyEnterReason reason : {LobbyEnterReason::Login, LobbyEnterReason::ChangeFaction}) {
        // Drops the previous round's blocker and what waited behind it, so the second count starts
        // from zero. Without this the faction change would be counted on top of the login's two.
        motion->Reset();
        motion->QueueAction([](std::shared_ptr<LobbyMotion::Context>) {});  // holds what follows
        motion->CheckOnLobbyEnter(reason, nullptr);
        queued.push_back(motion->QueuedCount());
    }
    // Attendance and the analytics trigger both times; the Ace season only after the faction change.
    EXPECT_EQ(queued, (std::vector<std::size_t>{2, 3}));
    // The property is recorded although the blocker keeps the queued actions from running, so it
    // does not depend on them.
    const auto& sdk = Host::PlatformSdk::Calls();
    EXPECT_NE(std::find(sdk.begin(), sdk.end(), "Analytics.SetUserProperty: Faction=US"), sdk.end());
}

TEST_F(LobbyMotionTest, InlineNoticesSkipEmptyTextsAndWaitOutABattle)
{
    Torka::InlineNotification& notices = motion->Notification();
    Host::SceneObject* strip = motion->Owner().Find("CardSupportNotify");
    ASSERT_NE(strip, nullptr);
    auto* label = strip->Find("Label")->GetComponent<Host::Label>();
    // While disabled, the strip stores messages and shows none. The empty text is discarded on
    // entry and would otherwise take a turn as a blank strip.
    notices.SetEnable(false);  // a battle is shown
    notices.Enqueue("");
    notices.Enqueue("first");
    notices.Enqueue("second");
    Frames(10);
    EXPECT_FALSE(strip->ActiveSelf());
    EXPECT_EQ(notices.Messages(), (std::deque<std::string>{"first", "second"}));
    notices.SetEnable(true);  // the lobby is back
    // Enabling shows the first message within the call, before another frame runs.
    EXPECT_TRUE(strip->ActiveSelf());
    EXPECT_EQ(label->Text, "first");
    // 61 frames of 0.05 s are 3.05 s, just past the end of the clip, so the next message has taken
    // over but is nowhere near its own end.
    Frames(61);  // the strip's clip lasts 3 s
    EXPECT_EQ(label->Text, "second");
    Frames(61);
    EXPECT_FALSE(strip->ActiveSelf());
    EXPECT_TRUE(notices.Messages().empty());
}

// One row of the introduction table test: the kind of introduction, when this device last showed
// it, and whether it should open at login.
struct IntroduceCase
{
    const char* name;
    Torka::IntroduceType type;
    int daysSinceShown;  // -1: never shown on this device
    bool shown;
};

TEST_F(LobbyMotionTest, OnceDayOneAndGroupedIntroductions)
{
    // The start date lies three days back, so a period of 10 is still open while the period of 2
    // used further down has ended.
    const int32_t now = OstrelLib::LDateTime::Now();
    const std::string start =
        std::to_string(OstrelLib::LDateTime::CalcDateNum(OstrelLib::LDateTime::UtcDateTime(now - 86400 * 3)));
    const IntroduceCase cases[] = {
        {"once, never shown", Torka::IntroduceType::once, -1, true},
        {"once, shown before", Torka::IntroduceType::once, 5, false},
        {"dayOne, never shown", Torka::IntroduceType::dayOne, -1, true},
        {"dayOne, shown today", Torka::IntroduceType::dayOne, 0, false},
        {"dayOne, shown yesterday", Torka::IntroduceType::dayOne, 1, true},
    };
    auto& rows = Torka::GetGameData()->ContentIntroduceData;
    for (const IntroduceCase& c : cases) {
        Torka::LobbyShell::Reset();
        auto& shownDates = Torka::GetLocalData()->ContentIntroduceDate;
        // Cases share id 1, so a date left over from one would decide the next: the second case's
        // date would make the third, "never shown", false.
        shownDates.clear();
        // The value -1 leaves the id without an entry. 0 stores today's date number and 1
        // yesterday's, which is the boundary that dayOne turns on.
        if (c.daysSinceShown >= 0)
            shownDates[1] = OstrelLib::LDateTime::CalcDateNum(
                OstrelLib::LDateTime::UtcDateTime(now - 86400 * c.daysSinceShown));
        auto row = std::make_shared<Torka::ContentIntroduceData>();
        row->id = 1;
        row->isShow = true;
        row->type = c.type;
        row->startDate = start;
        row->period = 10;
        row->when = Torka::IntroduceWhen::login;
        rows = {row};
        motion->CheckContentIntroduce(LobbyEnterReason::Login);
        EXPECT_EQ(Introductions(),
                  c.shown ? std::vector<std::string>{"1 (1 pages)"} : std::vector<std::string>{})
            << c.name;
    }

    // Two rows of one id are one pop-up of two pages, in the order ids first appear; the wrong reason
    // and an ended period are left out.
    Torka::LobbyShell::Reset();
    Torka::GetLocalData()->ContentIntroduceDate.clear();
    // The type is not set, so these rows keep the record's default; id, reason and period are what
    // differ between them.
    auto make = [&](int32_t id, Torka::IntroduceWhen when, int32_t period) {
        auto row = std::make_shared<Torka::ContentIntroduceData>();
        row->id = id;
        row->isShow = true;
        row->startDate = start;
        row->period = period;
        row->when = when;
        return row;
    };
    // Ids 5 and 3 come in descending order so that sorting by id would be noticed. The second row
    // of id 5 joins the first one's pop-up, id 4 waits for a faction change and id 6 has run out.
    rows = {make(5, Torka::IntroduceWhen::login, 10), make(3, Torka::IntroduceWhen::login, 10),
            make(5, Torka::IntroduceWhen::login, 10), make(4, Torka::IntroduceWhen::faction, 10),
            make(6, Torka::IntroduceWhen::login, 2)};
    motion->CheckContentIntroduce(LobbyEnterReason::Login);
    EXPECT_EQ(Introductions(), (std::vector<std::string>{"5 (2 pages)", "3 (1 pages)"}));
}

}  // namespace
}  // namespace TorkaTest
