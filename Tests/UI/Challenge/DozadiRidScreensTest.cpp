// The tank-ace intro and result layers over the lobby: the intro's keys and its forward-only skip, the
// result's rounds and sound, its "LoadAccount" with the reward crate of a completed challenge, closing
// before the account is known, the crate rows by id, and the match flow opening both on the lobby's
// screens.
#include "Room/RoomTestFixture.h"
#include "UI/BattleTabFixture.h"

#include "Host/ClipPlayer.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/Share/ArcadePlayerData.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/Challenge/DozadiRidIntroUI.h"
#include "Scripts/UI/Challenge/DozadiRid_ResultUI.h"
#include "Scripts/UI/LobbyMatchScreens.h"

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::BattleResult;
using Torka::DozadiRid_ResultUI;
using Torka::DozadiRidIntroUI;

// Seconds per stepped frame. The intro's clip is 2.5 seconds long, so one frame is a fiftieth of
// it.
constexpr float kDozadiRidFrame = 0.05f;
constexpr const char* kDozadiRidId = "ch_dozadirid_test";
// The crate's id without its arena; with the arena in front it gives the row key, as in
// "none_rare".
constexpr const char* kBoxId = "rare";
// The full line the shell records for the notice, the closing "[fail]" included.
constexpr const char* kWait = "ShowNotify: Processing... Please wait. [fail]";

// MakeRun builds the tank-ace battle that both screens are opened on, and OpenResult puts the
// result screen over it, with or without an account. The tests then step the clip and the scripted
// server themselves, which decides whether Close comes before or after the clip's end and the
// reply. The fixture owns the battle, as the screens get a plain pointer to its player.
class DozadiRidScreensTest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        auto challenge = std::make_shared<Torka::ChallengeData>();
        challenge->id = kDozadiRidId;
        challenge->mode = Torka::ChallengeMode::dozadiRid;
        data.ChallengeData[challenge->id] = challenge;
        // The project's crates and their grades.
        const auto& project = *Torka::Test::ProjectGameData();
        data.RewardBoxList = project.RewardBoxList;
        data.BoxGradeData = project.BoxGradeData;
        // The id must match the unitId of the ace in MakeRun: the intro takes its icon from this
        // card's image.
        auto card = std::make_shared<Torka::CardData>();
        card->id = "US_Greyhound";
        card->image = "Card_US_Greyhound";
        data.BattleDatasheet->CardData[card->id] = card;
    }
    void TearDown() override
    {
        // The renderer points to the machine, so it is released first, and both go before the base
        // fixture's own teardown.
        renderer.reset();
        machine.reset();
        BattleTabFixture::TearDown();
    }

    // A tank-ace battle of the US ace on the Greyhound's card, seen by its player; with a renderer whose
    // room setting is the tank-ace challenge, else without a renderer.
    const Torka::BattlePlayer* MakeRun(bool withRenderer = true)
    {
        const auto& sheet = Torka::GetGameData()->BattleDatasheet;
        Torka::MatchInfoData match;
        // The US side comes first and becomes player 0, the one whose view the screens show; the
        // ace's opponent is player 1.
        for (const char* category : {"US_Cmdr", "GE_Cmdr"}) {
            Torka::MatchInfoData::Player player;
            player.UserName = category[0] == 'U' ? "Tester" : "DozadiRidAI";
            player.FactionLevel = 4;
            player.DeckData = std::make_shared<Torka::RunningDeckData>();
            player.DeckData->CmdrData = sheet->CmdrCategoryData.at(category);
            match.Players.push_back(player);
        }
        // A case loop calls this again while the old renderer still points to the old machine, so
        // the renderer has to go first.
        renderer.reset();
        machine = std::make_unique<Torka::BattleMachine>(sheet);
        machine->SetMatchInfo(match);
        auto ace = std::make_shared<Torka::ArcadePlayerData>();
        ace->id = "arcade_US_test";
        ace->unitId = "US_Greyhound";
        machine->SetDozadiRidMode(ace);
        // The room setting reaches the screens through the renderer. Leaving it out gives a battle
        // in which the result cannot tell that it is a challenge.
        if (withRenderer) {
            renderer = std::make_unique<Torka::ClientBattleRenderer>(machine.get());
            renderer->SetBattleRoomSetting(std::make_shared<Torka::BattleRoomSetting>(
                Torka::BattleRoomSetting::MakeChallengeDozadiRid(kDozadiRidId), Torka::GetGameData()));
            machine->SetRenderer(renderer.get());
        }
        return machine->GetPlayer(0);
    }
    // A null account makes the screen load one from the server, while a given one is used as it
    // is. The battle made here replaces the one before it, so an earlier screen should be closed
    // first.
    DozadiRid_ResultUI& OpenResult(const BattleResult& result, std::shared_ptr<Torka::Account> given,
                                   bool withRenderer = true)
    {
        const Torka::BattlePlayer* player = MakeRun(withRenderer);
        DozadiRid_ResultUI* ui = manager->AddLayer<DozadiRid_ResultUI>();
        ui->Init(Torka::NimbraRoot(), player, result, std::move(given));
        return *ui;
    }
    static NimbraValue::Storage Value(Nimbra::NimbraDatayard* node, const char* key)
    {
        return node->Get(key).Value();
    }
    // Asks the node's own items, so a key that was not written differs from one written as false.
    static bool Has(Nimbra::NimbraDatayard* node, const char* key)
    {
        const auto& own = node->Data()->GetItems();
        return own.find(key) != own.end();
    }
    // Searches everything played since the list was last cleared, so a test clears it before
    // opening the screen it asks about.
    bool Sounded(const std::string& sound) const
    {
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }
    // The account the server keeps, whose tank-ace challenge entry is in the given state.
    static std::shared_ptr<Torka::Account> WithChallenge(bool completed, const std::string& rewardValue)
    {
        // Copying the account copies its pointers to the factions, not the factions themselves.
        // The US faction is therefore copied as well before it is changed; otherwise the current
        // account would get the challenge entry too.
        auto account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        // An amount that tells the reply's account from the current one.
        account->TotalGold = 4321;
        auto us = std::make_shared<Torka::AccountFaction>(*account->Factions[Torka::Faction::US]);
        us->ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
        Torka::ChallengeInfo::ModeStatus& status = us->ChallengeInfo->ActiveMode[kDozadiRidId];
        status.BitValue = completed ? Torka::ChallengeInfo::ModeStatus::CompleteMark : 201;
        // Set whether or not the challenge is completed, so a test can offer a crate id on an
        // unfinished challenge and see that it is not shown.
        status.RewardValue = rewardValue;
        account->Factions[Torka::Faction::US] = us;
        return account;
    }

    // The renderer below holds a plain pointer to this machine, and the order of the two fields
    // destroys the renderer first.
    std::unique_ptr<Torka::BattleMachine> machine;
    std::unique_ptr<Torka::ClientBattleRenderer> renderer;
};

TEST_F(DozadiRidScreensTest, GetBoxDataFindsTheCrateOfTheArenaByIdAndNoneForAnEmptyOrUnknownId)
{
    // The project's rows "none_rare" and "arena_1_rare".
    for (const Torka::ArenaType arena : {Torka::ArenaType::none, Torka::ArenaType::arena_1}) {
        // The id is the same in both rounds and the arena picks the row, so the row's arena is
        // checked as well as its grade.
        const auto row = Torka::ChallengeUtil::GetBoxData(arena, kBoxId);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->arena, arena);
        EXPECT_EQ(row->grade, "rare");
    }
    // An id without a row gives null and not an error, and so does an empty one, which callers
    // have to expect.
    EXPECT_EQ(Torka::ChallengeUtil::GetBoxData(Torka::ArenaType::none, "unknown"), nullptr)
        << "no none_unknown";
    EXPECT_EQ(Torka::ChallengeUtil::GetBoxData(Torka::ArenaType::none, ""), nullptr);
}

// ---- The intro

TEST_F(DozadiRidScreensTest, TheIntroShowsThePlayerAndTheAceAndItsSkipOnlyMovesForward)
{
    struct Case
    {
        float at;
        float to;
    };
    // Skipping at 0.3 jumps to about 0.53 and at 0.7 to about 0.9. At 0.6 the first of these
    // points has already passed, so the clip must stay where it is and not go back: one frame
    // later it stands near 0.62, inside the allowed 0.60 to 0.63.
    for (const Case c : {Case{0.3f, 0.53f}, Case{0.6f, 0.6f}, Case{0.7f, 0.9f}}) {
        sounds.clear();
        DozadiRidIntroUI* intro = manager->AddLayer<DozadiRidIntroUI>();
        // Each round makes a new battle. That is possible because the intro of the round before
        // has closed itself at its clip's end.
        intro->Init(Torka::NimbraRoot(), MakeRun(), "Arena One");
        Nimbra::NimbraDatayard* node = intro->Datayard();
        EXPECT_EQ(Value(node, "DozadiRidName"), NimbraValue("Armored Car").Value());
        EXPECT_EQ(Value(node, "DozadiRidIcon"), NimbraValue("Card_US_Greyhound").Value());
        EXPECT_EQ(Value(node, "UserName"), NimbraValue("Tester").Value());
        EXPECT_EQ(Value(node, "UserCorpsName"), NimbraValue("No corps").Value());
        EXPECT_EQ(Value(node, "IsChallengeMode"), NimbraValue(true).Value());
        EXPECT_EQ(Value(node, "IsShowUserSkillScore"), NimbraValue(false).Value()) << "a challenge";
        EXPECT_EQ(Value(node, "HideName"), NimbraValue(true).Value());
        EXPECT_EQ(Value(node, "ArenaName"), NimbraValue("Arena One").Value());
        EXPECT_TRUE(Sounded("versus"));
        // Counts the calls, since the end of the clip must report exactly once, even after a skip.
        int finished = 0;
        intro->ShowMatchAnimation(false, [&finished] { ++finished; });
        // One frame gets the clip going before its state is looked up and moved.
        Frames(1, kDozadiRidFrame);
        Host::ClipState* state = intro->Owner().GetComponent<Host::ClipPlayer>()->GetState("DozadiRidIntro");
        ASSERT_NE(state, nullptr);
        // Places the clip directly at the wanted point, so the case does not depend on how many
        // frames lead there.
        state->SetNormalizedTime(c.at);
        intro->OnSkipButton();
        Frames(1, kDozadiRidFrame);
        // One frame of the 2.5 s clip moves it on by 0.02.
        EXPECT_GE(state->NormalizedTime(), c.to) << c.at;
        EXPECT_LT(state->NormalizedTime(), c.to + 0.03f) << c.at;
        // Sixty frames are 3 seconds, longer than the whole clip, so it ends from any of the
        // starting points.
        Frames(60, kDozadiRidFrame);
        EXPECT_EQ(finished, 1) << c.at;
        EXPECT_EQ(manager->GetLayer<DozadiRidIntroUI>(), nullptr) << "closed at the clip's end";
    }
}

// ---- The result

TEST_F(DozadiRidScreensTest, TheResultShowsTheRoundsWonAndPlaysVictoryOnlyForAnAceAlive)
{
    struct Case
    {
        const char* name;
        int32_t myScore;
        int32_t yourScore;
        const char* sound;
    };
    // The own score counts the rounds won, and any point of the other side means that the ace was
    // destroyed. So 2-1 shows round 2 and is a defeat although the own score is higher, and 7-0 is
    // a victory.
    for (const Case c : {Case{"destroyed in round 3", 2, 1, "defeat"}, Case{"cleared", 7, 0, "victory"}}) {
        sounds.clear();
        BattleResult result;
        result.MyScore = c.myScore;
        result.YourScore = c.yourScore;
        DozadiRid_ResultUI& ui = OpenResult(result, Torka::GetAccount());
        EXPECT_EQ(Value(ui.Datayard(), "Round"), NimbraValue(c.myScore).Value()) << c.name;
        EXPECT_EQ(Value(ui.Datayard(), "ChallengeMode"), NimbraValue(4).Value()) << c.name;
        EXPECT_EQ(Value(ui.Datayard(), "DozadiRidName"), NimbraValue("Armored Car").Value());
        EXPECT_TRUE(Sounded(c.sound)) << c.name;
        // The opposite sound is looked for too, because finding the right one does not rule out
        // that both were played.
        EXPECT_FALSE(Sounded(c.sound == std::string("defeat") ? "victory" : "defeat")) << c.name;
        EXPECT_EQ(ui.GetUpgradedResult(), result);
        ui.Close(true);
    }
    // Without the renderer's room setting: neither the mode nor the round, and no sound.
    sounds.clear();
    // The same screen over a battle without a renderer still has to open; it leaves out what it
    // would have taken from the room setting.
    DozadiRid_ResultUI& bare = OpenResult({}, Torka::GetAccount(), false);
    EXPECT_FALSE(Has(bare.Datayard(), "Round"));
    EXPECT_FALSE(Has(bare.Datayard(), "ChallengeMode"));
    EXPECT_FALSE(Sounded("victory") || Sounded("defeat"));
}

// "Close" before the "LoadAccount" reply shows the waiting notice; the reply's account is the one handed
// over, and only a completed challenge with a reward value shows its crate; a failed load hands over the
// current account and shows no crate.
TEST_F(DozadiRidScreensTest, TheLoadedAccountShowsTheCrateOfACompletedChallengeOnlyAndCloseWaitsForIt)
{
    struct Case
    {
        const char* name;
        bool completed;
        const char* reward;
        bool fail;
        bool crate;
    };
    // The handler below captures this and the flag by reference, so a single registration answers
    // every case with the values set at the top of the loop.
    std::shared_ptr<Torka::Account> stored;
    bool fail = false;
    server->On<Torka::C_LoadAccount>("LoadAccount", TorkaServer::Access::Anyone,
                                     [&](const Torka::C_LoadAccount&, const TorkaServer::Caller&) {
                                         if (fail)
                                             return TorkaServer::ErrorCodeReply(400, 5);
                                         return TorkaServer::RecordReply(Torka::S_LoadAccount{stored});
                                     });
    // The late reply leaves time to skip the clip and press Close while the account is still
    // unknown.
    TorkaServer::Fault slow;
    slow.DelayMs = 400;
    server->InjectFault("LoadAccount", slow);
    // Taken once, before the loop. The last case still expects this very pointer, so the loads
    // before it must not have replaced the current account: the screen hands its account over and
    // leaves applying it to the flow.
    const std::shared_ptr<Torka::Account> current = Torka::GetAccount();
    for (const Case c : {Case{"completed with a crate", true, kBoxId, false, true},
                         Case{"completed without a reward value", true, "", false, false},
                         Case{"entered, not completed", false, kBoxId, false, false},
                         Case{"the load fails", true, kBoxId, true, false}}) {
        SCOPED_TRACE(c.name);
        // The failing case also stores a completed challenge with a crate, so the missing crate
        // there can only come from the failed load.
        stored = WithChallenge(c.completed, c.reward);
        fail = c.fail;
        BattleResult result;
        result.MyScore = 3;
        result.YourScore = 1;
        // Without a given account the screen has to ask the server.
        DozadiRid_ResultUI& ui = OpenResult(result, nullptr);
        std::vector<std::shared_ptr<Torka::Account>> handed;
        ui.ShowResultAnimation(
            [&handed](std::shared_ptr<Torka::Account> a) { handed.push_back(std::move(a)); });
        // The clip is brought to its end first, so that the missing account is the one thing left
        // to hold Close back.
        ui.OnSkip();
        for (int i = 0; i < 10 && ui.ClipRunning(); ++i)
            Frames(1, kDozadiRidFrame);
        ASSERT_FALSE(ui.ClipRunning());
        // Reset right before the press, so the notice found below belongs to this Close and not to
        // an earlier case.
        Torka::LobbyShell::Reset();
        ui.OnCloseButton();
        EXPECT_TRUE(handed.empty()) << "the account is not known yet";
        EXPECT_TRUE(Recorded(kWait));
        EXPECT_EQ(manager->GetLayer<DozadiRid_ResultUI>(), &ui) << "the screen stays";
        // Lets the delayed reply arrive, or the failure that leads to the current account.
        RunUntilIdle();
        ASSERT_NE(ui.ResultAccount(), nullptr);
        if (c.fail)
            EXPECT_EQ(ui.ResultAccount(), current) << "the current account, not applied anew";
        else
            EXPECT_EQ(ui.ResultAccount()->TotalGold, 4321) << "the reply's account";
        Nimbra::NimbraDatayard* node = ui.Datayard();
        if (c.crate) {
            EXPECT_EQ(Value(node, "IsShowGold"), NimbraValue(false).Value());
            EXPECT_EQ(Value(node, "IsShowRewardBox"), NimbraValue(true).Value());
            // The asset name is "RewardBox_" followed by the crate's id, while the name shown is a
            // text from the project's strings.
            EXPECT_EQ(Value(node, "RewardBoxAsset"), NimbraValue("RewardBox_rare").Value());
            EXPECT_EQ(Value(node, "RewardBoxName"), NimbraValue("Rare Crate").Value());
        } else {
            // Without a crate the keys are not written at all, which is more than being false.
            for (const char* key : {"IsShowGold", "IsShowRewardBox", "RewardBoxAsset", "RewardBoxName"})
                EXPECT_FALSE(Has(node, key)) << key;
        }
        // Pressed twice on purpose: the second press comes while the screen is on its way out and
        // must not hand the account over again.
        ui.OnCloseButton();
        ui.OnCloseButton();
        ASSERT_EQ(handed.size(), 1u) << "onFinish runs once";
        EXPECT_EQ(handed[0], ui.ResultAccount());
        // Half a second for the layer to go, before the next case replaces the battle it was
        // opened on.
        Frames(10, kDozadiRidFrame);
        EXPECT_EQ(manager->GetLayer<DozadiRid_ResultUI>(), nullptr);
    }
}

TEST_F(DozadiRidScreensTest, CloseAndTheBackKeyOnlySkipWhileTheClipRuns)
{
    // The account is given, so nothing but the clip can keep the screen from closing.
    DozadiRid_ResultUI& ui = OpenResult({}, Torka::GetAccount());
    int handed = 0;
    ui.ShowResultAnimation([&handed](std::shared_ptr<Torka::Account>) { ++handed; });
    Frames(1, kDozadiRidFrame);
    // Close leaves a running clip alone, whereas the back key below moves it to its end. Neither
    // may hand the account over yet.
    ui.OnCloseButton();
    EXPECT_TRUE(ui.ClipRunning());
    ui.OnBackButton();
    // The skip shows once frames are stepped; two of them are enough for the clip to stop.
    Frames(2, kDozadiRidFrame);
    EXPECT_FALSE(ui.ClipRunning()) << "the back key skipped to the end";
    EXPECT_EQ(handed, 0);
    ui.OnBackButton();
    EXPECT_EQ(handed, 1) << "then the back key closes";
}

// ---- Joined to the match flow

TEST_F(DozadiRidScreensTest, TheMatchFlowOpensBothOnTheLobbysScreensAndTheResultsCloseReturnsToTheLobby)
{
    OpenLobby();
    // The cast reaches the call record of the lobby's own screens, which the interface returned by
    // Screens() is not asked for here.
    auto* screens = dynamic_cast<Torka::LobbyMatchScreens*>(Torka::MatchUIHandler::Screens());
    ASSERT_NE(screens, nullptr);
    const Torka::BattlePlayer* player = MakeRun();
    Torka::BattleView view;
    view.DozadiRid = true;
    view.RoomSetting = Torka::BattleRoomSetting::MakeChallengeDozadiRid(kDozadiRidId);
    // The flow enters the battle before it starts it, and the intro belongs to the start.
    Torka::MatchUIHandler::EnterBattle("", true);
    Torka::MatchUIHandler::StartBattle(view, player, false);
    // One second of frames, enough to reach the middle of the fade but not the end of the intro's
    // clip.
    Frames(20, kDozadiRidFrame);
    DozadiRidIntroUI* intro = manager->GetLayer<DozadiRidIntroUI>();
    ASSERT_NE(intro, nullptr) << "the intro opens in the fade's middle";
    EXPECT_EQ(intro->Owner().Name(), "DozadiRidIntro");
    // Four more seconds outlast the 2.5 second clip, so the intro has closed by itself.
    Frames(80, kDozadiRidFrame);
    EXPECT_EQ(manager->GetLayer<DozadiRidIntroUI>(), nullptr);
    // Kept as a reference: the last check of this test looks in the same list for an entry added
    // by the result.
    const auto& calls = screens->Calls.Calls();
    // Whole entries are compared, so the space at the end is needed for a match.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IntroLayer DozadiRidIntroUI "), calls.end());

    // Registered before the result opens, because ResultBattle is given no account and the screen
    // then loads one.
    server->On<Torka::C_LoadAccount>("LoadAccount", TorkaServer::Access::Anyone,
                                     [](const Torka::C_LoadAccount&, const TorkaServer::Caller&) {
                                         auto loaded = std::make_shared<Torka::Account>(*Torka::GetAccount());
                                         // An amount to recognise the loaded account by once the
                                         // flow has returned to the lobby.
                                         loaded->TotalGold = 555;
                                         return TorkaServer::RecordReply(Torka::S_LoadAccount{loaded});
                                     });
    BattleResult result;
    result.MyScore = 2;
    result.YourScore = 1;
    Torka::MatchUIHandler::ResultBattle(view, player, result, nullptr);
    DozadiRid_ResultUI* shown = manager->GetLayer<DozadiRid_ResultUI>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Owner().Name(), "DozadiRid_Result");
    // The clip has to run out and the reply has to arrive first; only then does a single Close
    // leave the screen.
    Frames(40, kDozadiRidFrame);
    RunUntilIdle();
    EXPECT_TRUE(Sent("loadaccount"));
    shown->OnCloseButton();
    Frames(60, kDozadiRidFrame);
    RunUntilIdle();
    EXPECT_EQ(manager->GetLayer<DozadiRid_ResultUI>(), nullptr);
    EXPECT_FALSE(lobby->IsBattleMode()) << "back in the lobby";
    // Here the match flow takes the account handed over and makes it the current one, which the
    // screen on its own does not do.
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 555) << "with the loaded account";
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ResultMotion challenge"), calls.end());
}

}  // namespace
}  // namespace TorkaTest
