// The match screens over the lobby shell: the matching overlay's clips and lobby fade, the versus screen's
// skip, and the result screen's keys, counters, account reload and leaving.
#include "UI/LobbyShellFixture.h"
#include "UI/ScriptedAds.h"

#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Host/ClipPlayer.h"
#include "Host/PlatformSdk.h"
#include "Host/UIWidgets.h"
#include "Host/WebRequest.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Server/GameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Nimbra::NimbraValue;
using Torka::BattleResult;
using Torka::Faction;
using Torka::LobbyTab;
using Torka::MatchResultUI;
using Torka::MatchUI;

// The usual step in seconds. Frame counts in the tests are clip or fade lengths divided by it: 10
// frames are 0.5 s.
constexpr float kFrame = 0.05f;
// Set as the score limit in the game data. A draw at exactly this skill score shows its rating
// change, which a draw below it hides.
constexpr int32_t kScoreCap = 5000;

// The lobby with the battle tab's page.
class BattleLobbyUI : public Host::Cloneable<BattleLobbyUI, Torka::LobbyUI>
{
public:
    L_UI_LAYER(BattleLobbyUI)

protected:
    // Only the battle tab gets its real page, because the matching overlay is created from it. The
    // other tabs get an empty page, which keeps their content out of these tests.
    Torka::LobbyTabPage& AddTabPage(LobbyTab tab, Host::SceneObject& pageObj) override
    {
        if (tab == LobbyTab::Battle)
            return OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<Torka::BattleUI>(pageObj);
        return OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<Torka::EmptyTabUI>(pageObj);
    }
};

// SetUp leaves an open lobby with a signed-up account. Overlay tests build on the lobby's battle
// tab, while the versus and result tests first make a battle with MakeBattle. A server exists only
// in tests that call SignIn.
class MatchUITest : public TorkaTest::LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        // These two categories have to exist before CreateCmdrData below and before MakeBattle,
        // which looks both of them up by name.
        SetCmdrCategories({std::pair{"US_Cmdr", Faction::US}, std::pair{"GE_Cmdr", Faction::GE}});
        auto& data = *Torka::GetGameData();
        data.MatchCommonData = std::make_shared<Torka::MatchCommonData>();
        data.MatchCommonData->maxLimitpoint = kScoreCap;

        account = std::make_shared<Torka::Account>();
        account->Id = "PLAYERA001";
        account->UserName = "Tester";
        auto us = Torka::AccountFaction::Create(Faction::US, 0);
        us->ArenaNum = Torka::ArenaType::arena_1;
        // Well below the score cap, so the cap's special case applies only where a test sets it.
        us->SkillScore = 777;
        us->FactionLevel = {3, 50};
        us->CreateCmdrData("US_Cmdr");
        account->Factions[Faction::US] = us;
        // The client shares this object with the test, so a later change through the member, such
        // as a new skill score, is seen by the screens.
        Torka::SetAccount(account);
        Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
        manager->SetUISoundHandler(std::make_shared<Torka::LobbySoundHandler>());
        // Comes last, after the game data, the account and the sound handler are in place.
        OpenLobby();
    }
    // The battle machine goes before the base teardown and the server after it, so the server is
    // still there while the base takes the client side down.
    void TearDown() override
    {
        machine.reset();
        Torka::ScreenHooks::Reset();
        // Clears the global lobby pointer first, so nothing in the base teardown can reach the
        // lobby through it.
        Torka::SetLobby(nullptr);
        LobbyShellFixture::TearDown();
        server.reset();
    }
    void OpenLobby()
    {
        OpenLobbyFunc();
        lobby = manager->AddLayer<BattleLobbyUI>("Lobby");
        ASSERT_TRUE(StartLobby(lobby, kFrame));
        // Overlay dereferences this tab without checking it again.
        ASSERT_NE(lobby->GetTab<Torka::BattleUI>(), nullptr);
    }
    // Made on first use and then reused, so repeated calls within a test, including those from
    // MiddleAnim, act on the same overlay.
    MatchUI& Overlay()
    {
        if (overlay == nullptr)
            overlay = MatchUI::Create(*lobby->GetTab<Torka::BattleUI>());
        EXPECT_NE(overlay, nullptr);
        return *overlay;
    }
    // The clip playing on this anchor shows which phase the overlay is in: starting, searching,
    // tutorial, matched or canceled.
    Host::ClipPlayer& MiddleAnim()
    {
        auto* anim =
            Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ClipPlayer>(Overlay().Owner(), "Middle_Anchor");
        EXPECT_NE(anim, nullptr);
        return *anim;
    }
    // The overlay hides the lobby by fading its panel, so 0 means fully covered and 1 fully
    // visible.
    float LobbyAlpha() const { return lobby->Panel()->Alpha; }

    // A battle of 2 or 4 players ("A", "B" blue; "C", "D" red), seen by A.
    const Torka::BattlePlayer* MakeBattle(int32_t players)
    {
        const auto& sheet = Torka::GetGameData()->BattleDatasheet;
        Torka::MatchInfoData match;
        const char* names[] = {"A", "B", "C", "D"};
        for (int32_t i = 0; i < players; ++i) {
            Torka::MatchInfoData::Player player;
            // With two players the index doubles, giving "A" and "C". The first opponent is
            // therefore called "C" in both sizes of battle.
            player.UserName = names[players == 2 ? i * 2 : i];
            // Only the viewing player has a corps, so the others exercise the text for a missing
            // one.
            player.CorpsName = i == 0 ? "Alpha Corps" : "";
            player.FactionLevel = 4 + i;
            player.DeckData = std::make_shared<Torka::RunningDeckData>();
            // The first half of the players is US and the rest GE: one and one, or two and two. A
            // category that was not registered makes the lookup throw.
            player.DeckData->CmdrData = sheet->CmdrCategoryData.at(i < players / 2 ? "US_Cmdr" : "GE_Cmdr");
            match.Players.push_back(player);
        }
        // Held in a member so that the returned player stays valid after this call. The next call
        // replaces the machine, and the earlier player must not be used after that.
        machine = std::make_unique<Torka::BattleMachine>(sheet);
        machine->SetMatchInfo(match);
        return machine->GetPlayer(0);
    }
    MatchResultUI& OpenResult(const BattleResult& result, std::shared_ptr<Torka::Account> given,
                              int32_t players = 2)
    {
        // The player count decides both the battle and the widget template. A null account is
        // allowed and makes the screen load one from the server.
        const Torka::BattlePlayer* player = MakeBattle(players);
        MatchResultUI* ui =
            manager->AddLayer<MatchResultUI>(players == 4 ? "TeamPlayResult" : "Opposition_Info");
        ui->Init(Torka::NimbraRoot(), player, result, std::move(given));
        return *ui;
    }
    // Returns the stored variant, so a comparison checks the type as well as the value: a text "0"
    // is not equal to the number 0.
    static NimbraValue::Storage Value(const MatchResultUI& ui, const char* key)
    {
        return ui.Datayard()->Get(key).Value();
    }
    // Skips the result clip and runs frames until it has ended.
    void EndClip(MatchResultUI& ui)
    {
        ui.OnSkip();
        // Allows 10 frames, 0.5 s, and stops in the very frame the clip ends. The counter test
        // depends on this, since a counter starts in that frame.
        for (int i = 0; i < 10 && ui.ClipRunning(); ++i)
            Frames(1, kFrame);
        ASSERT_FALSE(ui.ClipRunning());
    }
    // A game server of the test's own on 127.0.0.1 that the client is signed in at.
    void SignIn()
    {
        server = std::make_unique<TorkaServer::GameServer>(Torka::ClientSettings{}.InitialKeyBytes());
        // Port 0 leaves the choice of a free port to the system, so the address below is built
        // from the port the server reports.
        server->Start(0);
        Host::Network::SetReachable(true);
        // The same key opens the session on the server and goes to the client in the login record,
        // so both ends encrypt alike.
        const std::vector<uint8_t> key(16, 0x5A);
        Torka::S_Login login;
        login.SessionId = server->OpenSession(key);
        login.CipherKey = OstrelLib::LUtil::ToBase64(key);
        login.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", server->Port());
        Torka::GetServerComm()->SetLoginData(login);
    }
    // Frames with the network polled until nothing is in flight.
    void RunUntilIdle()
    {
        Torka::ServerComm* comm = Torka::GetServerComm();
        Frames(1, 0.02f);  // what waits in the main-thread queue (an ad's answer) runs first
        // Each turn moves the web requests on and then runs a frame to deliver what arrived. The
        // limit of 2000 turns keeps an unanswered request from hanging the test.
        for (int i = 0; i < 2000 && comm->InFlight() > 0; ++i) {
            Host::WebRequest::AdvanceAll(5);
            Frames(1, 0.02f);
        }
        // One more frame after the last answer, for work it may have queued for the main thread.
        Frames(1, 0.02f);
    }
    // Compares the whole line, not just its beginning.
    static bool Recorded(const std::string& line)
    {
        const auto& calls = Torka::LobbyShell::Calls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

    std::shared_ptr<Torka::Account> account;
    Torka::LobbyUI* lobby = nullptr;
    MatchUI* overlay = nullptr;
    std::unique_ptr<Torka::BattleMachine> machine;
    std::unique_ptr<TorkaServer::GameServer> server;
};

// ---- The matching overlay

TEST_F(MatchUITest, EnterMatchTwicePlaysBattleStartOnceThenSearchesAndTheAIButtonBringsItsTip)
{
    MatchUI& ui = Overlay();
    EXPECT_FALSE(ui.Owner().ActiveSelf()) << "created inactive";
    ui.EnterMatch(false);
    EXPECT_TRUE(ui.Owner().ActiveSelf());
    EXPECT_TRUE(MiddleAnim().IsPlaying("Battle_Start"));
    EXPECT_EQ(ui.Datayard()->Get("IsTeamPlay").Value(), NimbraValue(false).Value());
    // 0.5 s is longer than the start clip, so the overlay has moved on to searching by itself.
    Frames(10, kFrame);
    ASSERT_TRUE(MiddleAnim().IsPlaying("Searching"));
    // Asks for team play this time. The key staying false shows that the whole call was dropped,
    // not only its clip.
    ui.EnterMatch(true);
    EXPECT_FALSE(MiddleAnim().IsPlaying("Battle_Start")) << "ignored while entered";
    EXPECT_TRUE(MiddleAnim().IsPlaying("Searching"));
    EXPECT_EQ(ui.Datayard()->Get("IsTeamPlay").Value(), NimbraValue(false).Value());

    // The AI button appears with its hint in the tip line.
    ui.ShowAIModeButton(true);
    EXPECT_EQ(ui.Datayard()->Get("WaitAIMode").Value(), NimbraValue(true).Value());
    Host::SceneObject* tipPlace = Nimbra::NimbraTagFindExt::FindNimbraTag(ui.Owner(), "Tip");
    ASSERT_NE(tipPlace, nullptr);
    // The tip's text sits on a binding node under the tip place, not on the overlay's own node.
    const auto tips = tipPlace->GetComponentsInChildren<Nimbra::NimbraDatayard>(true);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.front()->Get("TipOfTheDay").Value(),
              NimbraValue("No opponent yet? Press PLAY VS AI to battle the AI now.").Value());
}

TEST_F(MatchUITest, EnterBattleAlonePlaysTutorialThenMatchedAndFadesTheLobbyOut)
{
    MatchUI& ui = Overlay();
    // No EnterMatch comes before it: this call alone has to activate the overlay and mark the
    // match as entered.
    ui.EnterBattle("", true);
    EXPECT_TRUE(ui.MatchEntered());
    EXPECT_TRUE(MiddleAnim().IsPlaying("Battle_Tutorial"));
    EXPECT_EQ(ui.Datayard()->Get("MatchingLabel").Value(), NimbraValue("Opponent found!").Value());
    EXPECT_EQ(ui.Datayard()->Get("HideName").Value(), NimbraValue(true).Value());
    EXPECT_EQ(ui.Datayard()->Get("LoadingPercent").Value(), NimbraValue(0.0f).Value());
    Frames(8, kFrame);  // 0.4 s: the tutorial clip (0.3 s) is over, the lobby faded out
    EXPECT_TRUE(MiddleAnim().IsPlaying("Battle_Matched"));
    EXPECT_FLOAT_EQ(LobbyAlpha(), 0.0f);
    // Only the lobby fades out; the overlay stays opaque above it.
    EXPECT_FLOAT_EQ(ui.Panel()->Alpha, 1.0f);
    // A value above the range is held at 1.
    ui.SetLoadingGauge(1.5f);
    EXPECT_EQ(ui.Datayard()->Get("LoadingPercent").Value(), NimbraValue(1.0f).Value());
}

TEST_F(MatchUITest, ACancelFadesTheLobbyInOverFourTenthsAndResetRestoresItAtOnce)
{
    MatchUI& ui = Overlay();
    ui.EnterMatch(false);
    // 0.5 s outlasts the fade-out, so the cancel below starts from a fully hidden lobby.
    Frames(10, kFrame);
    ASSERT_FLOAT_EQ(LobbyAlpha(), 0.0f);
    ui.LeaveMatch();
    EXPECT_TRUE(MiddleAnim().IsPlaying("Battle_Canceled"));
    // Each step of 0.1 s is a quarter of the 0.4 s fade. The overlay's alpha is the rest to 1, so
    // at 0.25 for the lobby it is 0.75.
    for (const float lobbyAlpha : {0.25f, 0.5f, 0.75f, 1.0f}) {
        Frames(1, 0.1f);
        EXPECT_NEAR(LobbyAlpha(), lobbyAlpha, 1e-4f);
        EXPECT_NEAR(ui.Panel()->Alpha, 1 - lobbyAlpha, 1e-4f);
    }
    EXPECT_FALSE(ui.Owner().ActiveSelf()) << "transparent and idle: inactive";

    ui.EnterMatch(false);
    // Two frames, 0.1 s, leave the fade-out part way, so Reset has to cut off a running fade.
    Frames(2, kFrame);
    ASSERT_LT(LobbyAlpha(), 1.0f);
    ui.Reset();
    // No frame runs between Reset and these checks: the values are set at once and not faded.
    EXPECT_FLOAT_EQ(LobbyAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui.Panel()->Alpha, 0.0f);
    EXPECT_FALSE(ui.Owner().ActiveSelf());
    // Without this the next EnterMatch would be ignored, as a second one is while a match is
    // entered.
    EXPECT_FALSE(ui.MatchEntered());
}

// ---- The versus screen

TEST_F(MatchUITest, SkipOfTheIntroJumpsFromBeforeTheMarkAndFromLateOnlyAndItsEndRunsOnFinishOnce)
{
    struct Case
    {
        int framesBefore;  // the 2 s clip at 0.025 a frame
        float low;
        float high;
    };
    // 12 frames reach 0.3, before the mark, and the skip jumps to just above 0.5. 24 frames reach
    // 0.6, where the skip does nothing and one ordinary frame leads to about 0.625. 28 frames
    // reach 0.7, late enough to jump to about 0.9.
    for (const Case c : {Case{12, 0.53f, 0.56f}, Case{24, 0.6f, 0.65f}, Case{28, 0.9f, 0.93f}}) {
        // The layer closes itself at the end of its clip, so each case needs a new battle and a
        // new layer.
        const Torka::BattlePlayer* player = MakeBattle(2);
        auto* intro = manager->AddLayer<Torka::MatchInfoUI>("Opposition_Info");
        intro->Init(Torka::NimbraRoot(), player, "Arena One");
        const auto* node = intro->Owner().GetComponent<Nimbra::NimbraDatayard>();
        EXPECT_EQ(node->Get("EnemyName").Value(), NimbraValue("C").Value());
        EXPECT_EQ(node->Get("UserCorpsName").Value(), NimbraValue("Alpha Corps").Value());
        // An empty corps name is replaced by a text rather than left blank.
        EXPECT_EQ(node->Get("EnemyCorpsName").Value(), NimbraValue("No corps").Value());
        int finished = 0;
        intro->ShowMatchAnimation(false, [&finished] { ++finished; });
        Frames(c.framesBefore, kFrame);
        // Fetched while the layer is open and read one frame after the skip. The clip's end closes
        // the layer, so it is not read after that.
        Host::ClipState* state = intro->Owner().GetComponent<Host::ClipPlayer>()->GetState("Intro");
        intro->OnSkip();
        Frames(1, kFrame);
        EXPECT_GE(state->NormalizedTime(), c.low) << c.framesBefore;
        EXPECT_LT(state->NormalizedTime(), c.high) << c.framesBefore;
        // 3 s is more than the whole clip lasts, so a callback that ran again in a later frame
        // would be counted.
        Frames(60, kFrame);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(manager->GetLayer<Torka::MatchInfoUI>(), nullptr) << "closed at the clip's end";
    }
}

// ---- The result screen

TEST_F(MatchUITest, TheRatingChangeShowsSignedAndADrawHidesItUnlessAtTheScoreCap)
{
    struct Case
    {
        int32_t myScore;
        int32_t yourScore;
        int32_t matchPoint;
        int32_t skillScore;
        bool shown;
        const char* text;
        const char* outcome;
    };
    // The outcome comes from the two scores: 0 to 2 is a defeat. In the third case the text "+5"
    // is still published and only the flag hides it. In the last one a change of 0 has no sign and
    // shows because the score is at the cap.
    for (const Case c :
         {Case{0, 2, -12, 777, true, "-12", "DEFEAT"}, Case{3, 1, 18, 777, true, "+18", "VICTORY"},
          Case{1, 1, 5, 777, false, "+5", "DRAW"}, Case{1, 1, 0, kScoreCap, true, "0", "DRAW"}}) {
        // Has to be set before the screen opens, since Init works from the account it is given.
        account->Factions[Faction::US]->SkillScore = c.skillScore;
        BattleResult result;
        result.MyScore = c.myScore;
        result.YourScore = c.yourScore;
        result.MatchPoint = c.matchPoint;
        MatchResultUI& ui = OpenResult(result, account);
        EXPECT_EQ(Value(ui, "IsShowUserSkillScore"), NimbraValue(c.shown).Value()) << c.text;
        EXPECT_EQ(Value(ui, "UserSkillScore"), NimbraValue(c.text).Value());
        EXPECT_EQ(Value(ui, "UserBattleResult"), NimbraValue(c.outcome).Value());
        // Closes the layer so the next case does not open on top of it.
        ui.Close(true);
    }
}

TEST_F(MatchUITest, EventCountersRunForTheirTargetsDuration)
{
    struct Case
    {
        int32_t target;
        float seconds;
    };
    // The duration does not grow in proportion to the target: 40 takes 0.3 s, 150 takes 0.75 s and
    // 1000 takes 1 s, which are 6, 15 and 20 frames.
    for (const Case c : {Case{40, 0.3f}, Case{150, 0.75f}, Case{1000, 1.0f}}) {
        BattleResult result;
        result.MyScore = 1;
        result.Gem = c.target;
        MatchResultUI& ui = OpenResult(result, account);
        ui.ShowResultAnimation({});
        EndClip(ui);
        // The counter began in the frame the clip ended, with that frame's time.
        EXPECT_EQ(Value(ui, "IsShowEventGemLabel"), NimbraValue(true).Value());
        // Adding a half rounds to the nearest frame. A quotient just under 6 would otherwise be
        // cut to 5.
        const auto frames = static_cast<int>(c.seconds / kFrame + 0.5f);
        // The clip's last frame already counted, so for 40 this makes 5 of its 6 frames: past half
        // but not finished.
        Frames(frames - 2, kFrame);
        // Kept in a local because the pointer taken from it points into this value.
        const NimbraValue value = ui.Datayard()->Get("EventValue");
        const auto* before = value.Get<int32_t>();
        ASSERT_NE(before, nullptr);
        EXPECT_LT(*before, c.target) << c.target;
        EXPECT_GT(*before, c.target / 2) << c.target;
        // Goes one frame past the full duration, which also checks that the counter stops at its
        // target.
        Frames(2, kFrame);
        EXPECT_EQ(Value(ui, "EventValue"), NimbraValue(c.target).Value()) << c.target;
        ui.Close(true);
    }
}

TEST_F(MatchUITest, OnlyATeamResultPublishesTheAllysAndTheSecondOpponentsKeys)
{
    for (const int32_t players : {2, 4}) {
        MatchResultUI& ui = OpenResult(BattleResult{}, account, players);
        EXPECT_EQ(Value(ui, "IsTeamPlay"), NimbraValue(players == 4).Value());
        EXPECT_EQ(Value(ui, "EnemyName"), NimbraValue("C").Value());
        if (players == 4) {
            EXPECT_EQ(Value(ui, "UserName2"), NimbraValue("B").Value());
            EXPECT_EQ(Value(ui, "EnemyName2"), NimbraValue("D").Value());
            EXPECT_EQ(Value(ui, "EnemyFaction2"), NimbraValue("GE").Value());
        } else {
            // Looks in the layer's own items, because these keys have to be missing and not merely
            // empty.
            const auto& own = ui.Datayard()->Data()->GetItems();
            for (const char* key : {"UserName2", "EnemyName2", "UserFaction2", "EnemyLevel2"})
                EXPECT_EQ(own.find(key), own.end()) << key;
        }
        ui.Close(true);
    }
}

TEST_F(MatchUITest, WithoutAnAccountLoadAccountIsSentAndItsErrorKeepsTheCurrentOneSoCloseWorksOnce)
{
    SignIn();
    auto stored = std::make_shared<Torka::Account>();
    // The same id as the client's account, so only the gold tells which of the two the screen
    // ended up with.
    stored->Id = "PLAYERA001";
    stored->TotalGold = 4321;
    int loads = 0;
    // Read by reference in the handler, so each round of the loop can switch the server's answer.
    bool fail = false;
    server->On<Torka::C_LoadAccount>("LoadAccount", TorkaServer::Access::Anyone,
                                     [&](const Torka::C_LoadAccount&, const TorkaServer::Caller&) {
                                         ++loads;
                                         if (fail)
                                             return TorkaServer::ErrorCodeReply(400, 5);
                                         return TorkaServer::RecordReply(Torka::S_LoadAccount{stored});
                                     });
    // The answer comes after the clip has been skipped.
    TorkaServer::Fault slow;
    slow.DelayMs = 400;
    server->InjectFault("LoadAccount", slow);
    for (const bool failing : {false, true}) {
        fail = failing;
        BattleResult result;
        result.MyScore = 1;
        // The null account is what makes the screen send its own load request.
        MatchResultUI& ui = OpenResult(result, nullptr);
        std::vector<std::shared_ptr<Torka::Account>> handed;
        ui.ShowResultAnimation(
            [&handed](std::shared_ptr<Torka::Account> a) { handed.push_back(std::move(a)); });
        EndClip(ui);
        // Clears earlier records, so the notice found below comes from this close.
        Torka::LobbyShell::Reset();
        // With the answer still on its way the close is refused: the player gets a notice, the
        // callback does not run and the layer stays.
        ui.OnClose();
        EXPECT_TRUE(handed.empty()) << "the account is not known yet";
        EXPECT_TRUE(Recorded("ShowNotify: Processing... Please wait. [fail]")) << failing;
        RunUntilIdle();
        const std::shared_ptr<Torka::Account> known = ui.ResultAccount();
        ASSERT_NE(known, nullptr);
        // The failing round falls back on the account the client already holds; the other takes
        // the server's 4321.
        EXPECT_EQ(known->TotalGold, failing ? account->TotalGold : 4321);
        // The first call closes and hands over the account. The second has to do nothing, although
        // the layer may not be gone until the next frame.
        ui.OnClose();
        ui.OnClose();
        ASSERT_EQ(handed.size(), 1u) << "onFinish runs once";
        EXPECT_EQ(handed[0], known);
        Frames(1, kFrame);
        EXPECT_EQ(manager->GetLayer<MatchResultUI>(), nullptr);
    }
    // One request per round: neither the refused close nor the error reply leads to another.
    EXPECT_EQ(loads, 2) << Torka::GetServerComm()->LastFailure();
}

TEST_F(MatchUITest, TheRewardedAdAddsTheServersMedalsAndLeavesOnlyWhenTheRequestSucceeds)
{
    auto& data = *Torka::GetGameData();
    data.MedalRewardData = std::make_shared<Torka::MedalRewardData>();
    data.MedalRewardData->needMedalCount = 10;
    data.BattleDatasheet->BattleCommonData = std::make_shared<Torka::BattleCommonData>();
    // Takes chance out, so whether the ad is offered depends only on the result and the medals.
    data.BattleDatasheet->BattleCommonData->battleWinAdsProb = 1;
    // A reference to the account's own pointer, so the new medal box is installed in the account
    // itself.
    auto& medals = account->Factions[Faction::US]->MedalBoxInfo;
    medals = std::make_shared<Torka::MedalBoxInfo>();
    medals->StackCount = 1;
    medals->CollectedMedal = 5;  // 5 still collectable
    struct Case
    {
        int32_t myScore;
        int32_t medal;
        bool shown;
    };
    // A win with 3 medals leaves room for more out of the 5 still collectable, so the ad is
    // offered. A win with 5 uses up the room, a lost battle gets no offer, and with 0 medals there
    // is nothing to add to.
    for (const Case c : {Case{2, 3, true}, Case{2, 5, false}, Case{0, 3, false}, Case{2, 0, false}}) {
        BattleResult result;
        result.MyScore = c.myScore;
        result.Medal = c.medal;
        MatchResultUI& ui = OpenResult(result, account);
        EXPECT_EQ(Value(ui, "ShowAds"), NimbraValue(c.shown).Value()) << c.medal << " " << c.myScore;
        ui.Close(true);
    }

    SignIn();
    auto rewarded = std::make_shared<Torka::Account>();
    rewarded->Id = "PLAYERA001";
    rewarded->TotalGold = 999;
    std::vector<std::pair<Faction, int32_t>> asked;
    // The first request is refused, which shows that the screen stays usable for a second try.
    bool fail = true;
    server->On<Torka::C_ViewAdsBattleWin>(
        "ViewAdsBattleWin", TorkaServer::Access::Anyone,
        [&](const Torka::C_ViewAdsBattleWin& request, const TorkaServer::Caller&) {
            asked.emplace_back(request.Faction, request.Medal);
            if (fail)
                return TorkaServer::ErrorCodeReply(400, 7);
            // Grants 2 medals on top of the battle's 3, together with an account recognizable by
            // its gold.
            return TorkaServer::RecordReply(Torka::S_ViewAdsBattleWin{rewarded, 2});
        });
    BattleResult result;
    result.MyScore = 2;
    result.Medal = 3;
    MatchResultUI& ui = OpenResult(result, account);
    std::vector<std::shared_ptr<Torka::Account>> handed;
    int32_t medalOnReturn = 0;
    // The match flow reads the upgraded result as the layer hands over.
    ui.ShowResultAnimation([&](std::shared_ptr<Torka::Account> a) {
        handed.push_back(std::move(a));
        medalOnReturn = ui.GetUpgradedResult().Medal;
    });
    ui.OnAdsButton();
    RunUntilIdle();
    EXPECT_TRUE(asked.empty()) << "ignored while the clip runs";
    EndClip(ui);

    // The outcome of the ad is scripted before the button is pressed, once for each press that is
    // to start one.
    TorkaTest::ScriptedAds::Next(Torka::AdvertiseZone::torkaads_win, true);
    ui.OnAdsButton();
    // The request goes out only after the ad has ended. Without these frames RunUntilIdle could
    // find nothing in flight and return too early.
    Frames(TorkaTest::ScriptedAds::AdFrames);
    RunUntilIdle();
    ASSERT_EQ(asked.size(), 1u);
    // The request names the faction and the medals won in the battle, not the bonus.
    EXPECT_EQ(asked[0], std::pair(Faction::US, 3));
    EXPECT_TRUE(handed.empty()) << "a failed request keeps the screen";
    // The ad does not count as viewed after a failed request, so the button works again below.
    EXPECT_FALSE(ui.AdsViewed());
    EXPECT_EQ(ui.GetUpgradedResult().Medal, 3);
    // The block on input has to be lifted after a failure too, or the player could neither retry
    // nor leave.
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());

    fail = false;
    TorkaTest::ScriptedAds::Next(Torka::AdvertiseZone::torkaads_win, true);
    ui.OnAdsButton();
    Frames(TorkaTest::ScriptedAds::AdFrames);
    RunUntilIdle();
    ASSERT_EQ(asked.size(), 2u);
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_NE(handed[0], nullptr);
    EXPECT_EQ(handed[0]->TotalGold, 999) << "the reply's account";
    EXPECT_EQ(medalOnReturn, 5) << "the server's 2 added";
    // The successful reply closes the screen by itself; OnClose is never called here.
    EXPECT_EQ(manager->GetLayer<MatchResultUI>(), nullptr);
    const auto& sdk = Host::PlatformSdk::Calls();
    // Three presses but two ads: the press during the clip did not start one.
    EXPECT_EQ(std::count(sdk.begin(), sdk.end(), "Advertisement.StartAds: torkaads_win"), 2);
}

}  // namespace
