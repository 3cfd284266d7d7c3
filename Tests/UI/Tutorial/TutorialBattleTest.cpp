// The battle phase of the tutorial on a started client's HUD and local simulator: it starts the tutorial
// battle only from its first step, walks its rows (dialogs that pause, enemy deploys, guided uses behind
// the card gate, timed and death waits, texts, the free battle), reports the phase by the battle's
// outcome, orders the deck by its phase row, and its skip button ends the tutorial through "TutorialSkip".
#include "Tests/System/ServerSignIn.h"
#include "Tests/UI/Hud/ShellHudFixture.h"

#include "Host/Camera.h"
#include "Host/TouchInput.h"
#include "Host/WebRequest.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/Tutorial/TutorialBattle.h"
#include "Scripts/UI/Tutorial/TutorialBattleLastMission.h"
#include "Scripts/UI/Tutorial/TutorialBlockUI.h"
#include "Scripts/UI/Tutorial/TutorialShowDialog.h"
#include "Scripts/UI/Tutorial/TutorialSkipUI.h"
#include "Server/GameServer.h"
#include "Tests/System/FakeLobbyUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::Faction;
using Torka::TutorialBattle;
using Torka::TutorialType;

// The project's tables with the test's own US steps, a lobby on the US faction and a game server of the
// test's own that records "Tutorial" and answers "TutorialSkip" as the test says.
class TutorialBattleTest : public ShellHudFixture
{
protected:
    // The order matters: the base comes first, then the test's tables and lobby replace what is
    // installed, then the server starts and the client signs in. The handlers copy the signed-in
    // account when a request arrives, so sign-in has to precede the first tutorial request.
    void SetUp() override
    {
        ShellHudFixture::SetUp();
        // Tests clear and add rows freely, so they work on a copy and leave the shared tables as
        // they were.
        data = Torka::Test::GameDataCopy();
        data->TutorialBattleData.clear();
        Torka::SetGameData(data);
        lobbyFaction = std::make_shared<FakeLobbyUI>();
        lobbyFaction->SetCurrentFaction(Faction::US);
        Torka::SetLobby(lobbyFaction);
        Host::Network::SetReachable(true);
        server = std::make_unique<TorkaServer::GameServer>(Torka::ClientSettings{}.InitialKeyBytes());
        server->Start(0);
        Torka::Test::SignInAt(*server);
        server->On<Torka::C_Tutorial>("Tutorial", TorkaServer::Access::Anyone,
                                      [this](const Torka::C_Tutorial& request, const TorkaServer::Caller&) {
                                          // The reply carries the account as it stands, so this
                                          // list is what shows that a phase was reported, and how
                                          // often.
                                          reported.push_back(request.CompletedPhase);
                                          Torka::S_Tutorial reply;
                                          reply.Faction = request.Faction;
                                          reply.Account =
                                              std::make_shared<Torka::Account>(*Torka::GetAccount());
                                          return reply;
                                      });
        server->On<Torka::C_TutorialSkip>(
            "TutorialSkip", TorkaServer::Access::Anyone,
            [this](const Torka::C_TutorialSkip& request, const TorkaServer::Caller&) -> TorkaServer::Reply {
                // Recorded before the error is considered, so a refused request still counts as
                // one that arrived.
                skipFactions.push_back(request.Faction);
                // Read anew for each request, so a test can have one press refused and the next
                // accepted without another handler. Zero counts as an error code too.
                if (skipError >= 0)
                    return TorkaServer::ErrorCodeReply(400, skipError);
                Torka::S_TutorialSkip reply;
                reply.Faction = request.Faction;
                reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                reply.Account->Factions[Faction::US]->TutorialPhaseStep = 0;
                return TorkaServer::RecordReply(reply);
            });
    }
    // Input and cameras are let go first, then the tutorial is closed while the HUD and the
    // simulator of the base still exist. The server is destroyed last, because the client was
    // signed in to it.
    void TearDown() override
    {
        Host::TouchInput::Reset();
        Torka::HudCoord::SetupCamera(nullptr, nullptr);
        if (Torka::Tutorial* tutorial = Torka::GetTutorial())
            tutorial->Close();
        Torka::SetTutorial(nullptr);
        Torka::SetLobby(nullptr);
        ShellHudFixture::TearDown();
        server.reset();
    }

    // A US row of the phase, after the phase's earlier ones.
    Torka::TutorialBattleData& Row(int32_t phase, TutorialType type, const std::string& value = {})
    {
        auto row = std::make_shared<Torka::TutorialBattleData>();
        row->faction = Faction::US;
        row->type = type;
        row->value = value;
        // Counts the rows the phase already has, so the new one gets the next step: with 501 and
        // 502 present it becomes 503. Rows of other phases do not count, and the numbering
        // restarts at 1 once a test clears the table.
        int32_t n = 1;
        for (const auto& other : data->TutorialBattleData)
            n += other->phaseStep / 100 == phase ? 1 : 0;
        // The hundreds hold the phase and the rest the step, which leaves room for at most 99 rows
        // in a phase.
        row->phaseStep = phase * 100 + n;
        data->TutorialBattleData.push_back(row);
        // The reference points at the row object, not at the vector's slot, so it stays valid when
        // later rows make the vector grow.
        return *row;
    }
    // The machine on the application's object, moved to the phase at the step.
    Torka::Tutorial& Enter(int32_t phase, int32_t step = 1)
    {
        // The account is given the same position as the machine, for example 503 for phase 5 at
        // step 3, before the machine moves there.
        Torka::GetAccount()->Factions[Faction::US]->TutorialPhaseStep = phase * 100 + step;
        Torka::Tutorial& tutorial = Torka::Tutorial::Create(Torka::Context()->Owner());
        tutorial.UpdatePhaseStep(phase, step);
        return tutorial;
    }
    // Looks the phase up on each call and gives null when there is no tutorial or no active battle
    // phase, so a waiting condition can run before the phase exists or after it has ended.
    static TutorialBattle* Battle()
    {
        Torka::Tutorial* tutorial = Torka::GetTutorial();
        return tutorial != nullptr ? tutorial->ActiveBattle() : nullptr;
    }
    // Frames of 0.05 s (requests served between them) until the condition holds; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds = 30)
    {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame. The default of 30 seconds is about 600 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f); ++i) {
            if (done())
                return true;
            Host::WebRequest::AdvanceAll(5);
            Frames(1, 0.05f);
        }
        return done();
    }
    // Adding a half rounds to the nearest frame, so a quotient that falls just short of a whole
    // number does not lose one: 1.4 seconds are 28 frames. Unlike RunUntil, it does not itself
    // advance web requests.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }
    // Runs until the phase's routine is on a row of that type.
    bool AtStep(TutorialType type)
    {
        // The current step is null until the routine has taken its first row, so that is checked
        // before the type. A false result means the row was not reached within the default limit.
        return RunUntil([type] {
            const TutorialBattle* battle = Battle();
            return battle != nullptr && battle->CurrentStep() != nullptr &&
                   battle->CurrentStep()->type == type;
        });
    }
    // Null while no battle runs; callers that need the machine wait for the simulator first.
    static Torka::BattleMachine* Machine()
    {
        Torka::Simulator* simulator = Torka::GetSimulator();
        return simulator != nullptr ? simulator->BM() : nullptr;
    }
    // Every actor on the field of that unit id and team.
    static std::vector<Torka::ActorComp*> Actors(const std::string& unitId, Torka::BattleTeam team)
    {
        // Without a battle the list stays empty. Actors without unit data are skipped, as they
        // have no id to compare.
        std::vector<Torka::ActorComp*> found;
        if (Torka::BattleMachine* bm = Machine()) {
            Torka::BattleField::ActorList all;
            bm->Field().QueryAllActors(all);
            for (Torka::ActorComp* actor : all)
                if (actor->UnitData() != nullptr && actor->UnitData()->id == unitId && actor->Team() == team)
                    found.push_back(actor);
        }
        return found;
    }
    // Null when the HUD in place is of another type or there is none, so callers assert on it
    // before use.
    static Torka::HudUI* MainHud() { return dynamic_cast<Torka::HudUI*>(Torka::Hud()); }

    // The same object is installed as the game data, so rows a test changes after SetUp are the
    // ones the client reads.
    std::shared_ptr<Torka::TorkaGameData> data;
    std::shared_ptr<FakeLobbyUI> lobbyFaction;
    std::unique_ptr<TorkaServer::GameServer> server;
    std::vector<int32_t> reported;
    std::vector<Faction> skipFactions;
    int32_t skipError = -1;  // the code "TutorialSkip" refuses with; below 0: it succeeds
};

TEST_F(TutorialBattleTest, OnlyTheFirstStepStartsTheBattleAndTheStepsRunFromTheFirstRow)
{
    Row(5, TutorialType::freeBattleStart);
    // The late step runs first, because its checks need that no simulator exists yet; the round
    // from step 1 then leaves a battle running.
    for (const int32_t step : {3, 1}) {
        SCOPED_TRACE(step);
        Torka::Tutorial& tutorial = Enter(5, step);
        TutorialBattle* battle = tutorial.ActiveBattle();
        ASSERT_NE(battle, nullptr);
        if (step != 1) {
            Seconds(5);
            EXPECT_EQ(Torka::GetSimulator(), nullptr) << "idle";
            EXPECT_EQ(battle->CurrentStep(), nullptr);
            // Even an explicit return to step 1 starts nothing, since the choice was made when the
            // phase was entered.
            battle->SetStep(1);
            Seconds(1);
            EXPECT_EQ(Torka::GetSimulator(), nullptr) << "a later step changes nothing";
            tutorial.Close();
            continue;
        }
        // The preparation: blocked input, then the tutorial battle, the intro, the skip button.
        ASSERT_NE(battle->BlockUI()->BlockObj(), nullptr);
        // No frame has run since the phase was entered, so the block must be up at once and not
        // only when the battle starts.
        EXPECT_TRUE(battle->BlockUI()->BlockObj()->ActiveSelf());
        ASSERT_TRUE(RunUntil([] { return Torka::GetSimulator() != nullptr; }));
        EXPECT_TRUE(Torka::GetSimulator()->IsTutorialMode());
        EXPECT_EQ(Torka::GetSimulator()->MatchInfo().BattlePlayStyle,
                  data->TutorialPhaseData.at(5)->playStyle);
        // The deck in the order of the phase's row ("5_US": rifleman, bazooka, gunner, ...; the recruit
        // deck holds the gunner before the bazooka), and the red bases with the phase's spawn effect.
        const auto& cards = Torka::GetSimulator()->MatchInfo().Players[0].DeckData->Cards;
        // Guards the two index reads below; a shorter deck ends the test here instead of reading
        // past the end.
        ASSERT_GE(cards.size(), 3u);
        EXPECT_EQ(cards[1]->id, "US_Bazooka");
        EXPECT_EQ(cards[2]->id, "US_Gunner");
        ASSERT_TRUE(RunUntil([] { return Torka::GetSimulator()->GameStarted(); }));
        const std::string& effect = data->TutorialPhaseData.at(5)->baseBuildingEffect;
        for (const Torka::BattleTeam team : {Torka::BattleTeam::red, Torka::BattleTeam::blue}) {
            const Torka::ActorComp* base = Machine()->GetPlayTeam(team)->MainBase();
            ASSERT_NE(base, nullptr);
            // Comparing with the team checks both sides at once: the red base must have the effect
            // and the blue base must not.
            EXPECT_EQ(base->EffectComp()->HaveEffect(effect), team == Torka::BattleTeam::red);
        }
        ASSERT_TRUE(RunUntil([battle] { return battle->Started(); })) << "the intro's end reached the phase";
        ASSERT_TRUE(AtStep(TutorialType::freeBattleStart));
        EXPECT_EQ(battle->BlockUI()->BlockObj(), nullptr) << "closed before the steps";
        ASSERT_NE(battle->SkipUI(), nullptr);
        EXPECT_EQ(battle->SkipUI()->Owner().Name(), "TutorialSkip");
        // The step number moves on when a row is done, and this row is done as soon as it is
        // taken, so it reads 2 while the phase has only row 501.
        EXPECT_EQ(battle->Step(), 2) << "past the only row";
        EXPECT_TRUE(battle->IsFreeBattle());
    }
}

TEST_F(TutorialBattleTest, TheStepKindsPauseShowDeployWaitAndFreeTheBattle)
{
    // The rows get the numbers 501 to 509 in the order written here, which is the order the
    // routine walks them.
    Row(5, TutorialType::showDialog, "US_Hartley").string = "Tutorial.Dialog.1_1";
    Row(5, TutorialType::showDialog, "US_Hartley").string = "Tutorial.Dialog.1_2";
    Row(5, TutorialType::unitDeployAI, "GE_Grenadier").position = "0,12";
    Row(5, TutorialType::unitDeployAI, "GE_NoSuchUnit").position = "0,12";  // logged, nothing deployed
    Row(5, TutorialType::wait).duration = 1.2f;
    Row(5, TutorialType::highlightText, "LobbyTag");  // a lobby kind: nothing
    Row(5, TutorialType::battleFieldText).string = "Tutorial.Mission.DestroyBase";
    // The text stays up for its 3 seconds without holding the routine: the last row is reached
    // well before that.
    data->TutorialBattleData.back()->duration = 3;
    Row(5, TutorialType::waitDeath, "GE_NoSuchUnit");  // not on the field: ends at once
    Row(5, TutorialType::battleLastMission);
    Enter(5);
    TutorialBattle* battle = Battle();
    Torka::HudUI* hud = MainHud();
    ASSERT_NE(hud, nullptr);

    // Two dialogs: the battle paused and the HUD hidden through both.
    ASSERT_TRUE(AtStep(TutorialType::showDialog));
    EXPECT_TRUE(Torka::GetSimulator()->Paused());
    ASSERT_FALSE(battle->ShowDialog()->IsFinished());
    EXPECT_FALSE(battle->IsFreeBattle());
    EXPECT_FALSE(battle->CheckEnableCardOrSkill("US_Rifleman")) << "no free use before the last mission";
    Press(*battle->ShowDialog()->Datayard(), "Hide");
    Frames(1);
    EXPECT_EQ(battle->Step(), 2);
    // The battle does not resume between adjoining dialogs; the pause ends only when a row of
    // another kind follows.
    EXPECT_TRUE(Torka::GetSimulator()->Paused());
    EXPECT_FALSE(battle->ShowDialog()->IsFinished()) << "the follow-on dialog";
    Press(*battle->ShowDialog()->Datayard(), "Hide");

    // The deploy and the wait of 1.2 s, which lasts 1.5 s.
    ASSERT_TRUE(AtStep(TutorialType::wait));
    EXPECT_FALSE(Torka::GetSimulator()->Paused()) << "resumed after the dialog";
    // The wait is checked at each half second: 0.5 and 1.0 are below 1.2, so it ends at 1.5. At
    // 1.4 seconds it must still run.
    Seconds(1.4f);
    EXPECT_EQ(battle->CurrentStep()->type, TutorialType::wait);
    // The remaining 0.1 seconds of the wait and the rows after it must fit into 0.2 seconds. That
    // holds only if the lobby text, the battlefield text and the death wait for an absent unit
    // take next to no time.
    ASSERT_TRUE(
        RunUntil([battle] { return battle->CurrentStep()->type == TutorialType::battleLastMission; }, 0.2f));
    // Red is the side the scripted deploys go to. The unknown unit in the row after it did not
    // stop the routine, or the wait would never have been reached.
    EXPECT_FALSE(Actors("GE_Grenadier", Torka::BattleTeam::red).empty()) << "the AI's deployed unit";
    EXPECT_TRUE(battle->BattleLastMission()->MissionLabelObj()->ActiveSelf()) << "the mission text";
    EXPECT_TRUE(battle->BattleLastMission()->TargetImageObj()->ActiveSelf()) << "the target image";
    EXPECT_TRUE(battle->IsFreeBattle());
    EXPECT_TRUE(battle->CheckEnableCardOrSkill("US_Rifleman")) << "every use is free now";
    EXPECT_FALSE(battle->CheckEnableCardOrSkill("")) << "not when the points do not cover it";
}

TEST_F(TutorialBattleTest, TheGuideStepLetsOnlyItsCardOrRarityThroughAtTheScriptedSpot)
{
    struct Case
    {
        const char* value;     // the step's card id or rarity name
        const char* refused;   // a use the gate refuses
        const char* accepted;  // the use it lets through
    } cases[] = {
        {"rare", "US_Rifleman", "US_Bazooka"},  // any rare card (the bazooka is rare)
        {"US_Rifleman", "US_Bazooka", "US_Rifleman"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Clearing the table makes the guide row 501 again in the second round, so entering at
        // step 1 finds it.
        data->TutorialBattleData.clear();
        Row(5, TutorialType::unitDeployGuide, c.value).position = "3,-6";
        Row(5, TutorialType::freeBattleStart);
        Enter(5);
        TutorialBattle* battle = Battle();
        ASSERT_TRUE(AtStep(TutorialType::unitDeployGuide));
        EXPECT_TRUE(Torka::GetSimulator()->Paused());
        // The position text "3,-6" is compared in the simulation's fixed-point numbers, so the
        // match is exact.
        EXPECT_EQ(battle->GetTargetpos(),
                  OstrelLib::DVector2(OstrelLib::fixfloat(3), OstrelLib::fixfloat(-6)));
        // The refusals are tried first and must leave the step open; the check at the end of the
        // half second would show if one of them had counted as the use.
        EXPECT_FALSE(battle->CheckEnableCardOrSkill(""));
        EXPECT_FALSE(battle->CheckEnableCardOrSkill(c.refused));
        Seconds(0.5f);
        EXPECT_FALSE(battle->DeployFinished()) << "the step waits for its use";
        // This call is more than a query: when it lets the card through, it also marks the step's
        // deploy as done, and the routine moves on.
        EXPECT_TRUE(battle->CheckEnableCardOrSkill(c.accepted));
        EXPECT_TRUE(battle->DeployFinished());
        ASSERT_TRUE(AtStep(TutorialType::freeBattleStart));
        EXPECT_FALSE(Torka::GetSimulator()->Paused());
        // The tutorial is closed before its battle is cleared, and two frames pass, so the next
        // round starts with neither of them active.
        Torka::GetTutorial()->Close();
        Torka::GetSimulator()->Clear();
        Frames(2);
    }
}

TEST_F(TutorialBattleTest, TheGuidedCardIsUsedAtTheScriptedSpotWhereverItIsReleasedOnceItsCostIsCovered)
{
    // The deck as built (no phase row orders it): the guided card is the first of the hand.
    data->TutorialBattleDeck.clear();
    // Taking the id from the deck itself keeps the test independent of which card comes first.
    const std::string guided = Torka::Test::Deck("US_Recruit")->card.front();
    Row(5, TutorialType::unitDeployGuide, guided).position = "3,-6";
    Row(5, TutorialType::freeBattleStart);
    Enter(5);
    TutorialBattle* battle = Battle();
    ASSERT_TRUE(AtStep(TutorialType::unitDeployGuide));
    Torka::HudUI* hud = MainHud();
    Torka::HudCardItem* item = nullptr;
    for (const auto& candidate : hud->Card()->Items())
        if (candidate->ItemId() == guided)
            item = candidate.get();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Masked()) << "the guided card alone stays usable";
    // Picked and released on the own half, far from the scripted spot.
    Torka::HudCoord::SetupCamera(view->Scene().MainCamera(), view->Scene().UICamera());
    view->Scene().MainCamera()->SetPixelSize(640, 360);
    view->Scene().UICamera()->SetPixelSize(640, 360);
    Torka::Test::RecordingHost recorder;
    // The recorder receives the card commands, so the test can read what the HUD asked for,
    // including the position.
    Torka::SetBattleInput(&recorder);
    // The release point (-8, -14) differs from the scripted (3, -6) on both axes, so the position
    // in the command tells which of them was used.
    const OstrelLib::LVector3 w = Torka::MapConvert::ToWorld(OstrelLib::LVector2(-8, -14));
    const Host::Vector3 screen = Torka::HudCoord::WorldCamera()->WorldToScreenPoint({w.X, w.Y, w.Z});
    // Selects the card, then presses and releases on the field with a frame after each, so the HUD
    // sees them as separate events. A failed assertion inside leaves only this lambda, not the
    // test.
    const auto playGuided = [&] {
        hud->Control()->Select(*item);
        ASSERT_EQ(hud->Control()->SelectedItem(), item);
        Host::TouchInput::Press(screen.x, screen.y);
        Frames(1);
        Host::TouchInput::Release(screen.x, screen.y);
        Frames(1);
    };
    // Without the points for it (nine ticks ahead) the guided card is refused too.
    Torka::PointCooltime& mp = Torka::GetSimulator()->Player()->CardDeck().MP();
    // Restarting the points leaves too few for the card. The refused attempt must leave no command
    // and keep the step open, so that the same card can be played again below.
    mp.Restart();
    playGuided();
    EXPECT_TRUE(recorder.Uses.empty());
    EXPECT_FALSE(battle->DeployFinished());
    // With the points added, the identical gesture goes through, so the cost alone made the
    // difference.
    mp.AddPoint(10);
    playGuided();
    EXPECT_TRUE(battle->DeployFinished());
    ASSERT_TRUE(AtStep(TutorialType::freeBattleStart));
    EXPECT_FALSE(Torka::GetSimulator()->Paused());
    // The card command carries the scripted spot, not the release point.
    ASSERT_EQ(recorder.Uses.size(), 1u);
    EXPECT_FALSE(recorder.Uses[0].Skill);
    EXPECT_EQ(recorder.Uses[0].Pos, OstrelLib::DVector2(OstrelLib::fixfloat(3), OstrelLib::fixfloat(-6)));
    // The recorder is a local object, so the input stops pointing at it before it goes out of
    // scope.
    Torka::SetBattleInput(nullptr);
}

TEST_F(TutorialBattleTest, ATimedWaitEndsAtTheNextHalfSecondOrWithTheBattle)
{
    Torka::Tutorial& tutorial = Torka::Tutorial::Create(Torka::Context()->Owner());
    // The phase object is driven directly here, without rows or a routine, so the waits can be
    // timed one by one.
    TutorialBattle battle;
    battle.Init();
    // A battle has to be running, because a wait also ends when the battle does.
    ASSERT_NE(Torka::Simulator::StartTraining(Torka::Test::Deck("GE_Recruit")), nullptr);
    struct Case
    {
        float duration;
        // Lengths round up to the next half second: 0.4 lasts 0.5 and 1.2 lasts 1.5, while 1.0 is
        // already on a half second and is not extended. Zero is over at once.
        float lasts;  // seconds until it has ended
    } cases[] = {{0, 0}, {0.4f, 0.5f}, {1.2f, 1.5f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        battle.Wait(c.duration);
        if (c.lasts > 0) {
            EXPECT_FALSE(battle.WaitFinished());
            // Stops one frame before the expected end, where the wait must still run; the two
            // frames that follow cross it. This pins the end to within a frame on either side.
            Seconds(c.lasts - 0.05f);
            EXPECT_FALSE(battle.WaitFinished());
            Frames(2);
        }
        EXPECT_TRUE(battle.WaitFinished());
    }
    // A death wait for a unit that is not on the field ends at once.
    battle.CheckDeath("GE_NoSuchUnit");
    EXPECT_TRUE(battle.UnitDeath());
    // The battle's end cuts a wait short.
    battle.Wait(30);
    Seconds(1);
    EXPECT_FALSE(battle.WaitFinished());
    Torka::GetSimulator()->Stop(false);
    // The end of the battle is noticed at the next half-second check, so 0.5 seconds and one more
    // frame are enough, far less than the 30 seconds asked for.
    Seconds(0.55f);
    EXPECT_TRUE(battle.WaitFinished());
    battle.Close();
    tutorial.Close();
}

TEST_F(TutorialBattleTest, AWonOrEarlierBattleIsReportedAndALostLastOneGoesBackLocally)
{
    // The project's last phase is 7; phase 6 has three US rows.
    ASSERT_EQ(data->TutorialPhaseData.size(), 7u);
    struct Case
    {
        int32_t phase;
        int32_t outcome;  // 1 won, -1 lost, 0 drawn
        bool reported;
        // A battle of the last phase that is not won sends the player back to phase 6 at its row
        // count: 6 * 100 + 3 = 603. A draw counts like a loss.
        int32_t localValue;  // the US value afterwards, when not reported
    } cases[] = {
        {5, 1, true, 0}, {5, -1, true, 0}, {7, 1, true, 0}, {7, -1, false, 603}, {7, 0, false, 603},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phase) + " " + std::to_string(c.outcome));
        data->TutorialBattleData.clear();
        // These rows only give phase 6 its count of three; no case enters that phase.
        for (int i = 0; i < 3; ++i)
            Row(6, TutorialType::highlightText);
        Row(c.phase, TutorialType::freeBattleStart);
        reported.clear();
        Enter(c.phase);
        ASSERT_TRUE(AtStep(TutorialType::freeBattleStart));
        Torka::BattlePlayer* me = Torka::GetSimulator()->Player();
        // Stopping the simulator while both bases stand gives the draw. For the other outcomes the
        // main base of the losing side is destroyed: the opponent's for a win, the player's own
        // for a loss.
        if (c.outcome == 0)
            Torka::GetSimulator()->Stop(false);
        else
            (c.outcome > 0 ? me->OpponentPlayTeam() : &me->PlayTeam())->MainBase()->MakeDeath(false);
        ASSERT_TRUE(
            RunUntil([] { return Torka::GetSimulator() == nullptr || Torka::GetSimulator()->Finished(); }));
        Seconds(2);
        // Waits until no request is open, so that an empty list means that nothing was sent and
        // not that it is still under way.
        RunUntil([] { return Torka::GetServerComm()->InFlight() == 0; });
        if (c.reported) {
            // Compares the whole list, so a phase reported twice fails as well.
            EXPECT_EQ(reported, std::vector<int32_t>{c.phase});
        } else {
            EXPECT_TRUE(reported.empty()) << "no request";
            EXPECT_EQ(Torka::GetAccount()->Factions[Faction::US]->TutorialPhaseStep, c.localValue);
        }
        // Depending on the outcome the tutorial or the simulator may already be gone, so each is
        // checked before it is taken down for the next case.
        if (Torka::Tutorial* tutorial = Torka::GetTutorial())
            tutorial->Close();
        if (Torka::Simulator* simulator = Torka::GetSimulator())
            simulator->Clear();
        Frames(2);
    }
}

TEST_F(TutorialBattleTest, TheDeckFollowsThePhaseRowByIdThenRarity)
{
    const auto card = [](const char* id, Torka::CardRarity rarity) {
        auto made = std::make_shared<Torka::CardData>();
        made->id = id;
        made->rarity = rarity;
        return made;
    };
    using R = Torka::CardRarity;
    struct Case
    {
        std::vector<std::string> entries;  // none: no row for the phase and faction
        Faction lobby;
        std::string order;  // card ids after the shuffle, each followed by its level
    } cases[] = {
        {{"D", "rare"}, Faction::US, "D4 C3 B2 A1"},
        {{"Missing", "none", "epic"}, Faction::US, "A1 B2 C3 D4"},  // nothing found: kept
        {{"D"}, Faction::GE, "A1 B2 C3 D4"},                        // another faction's row
        {{"C", "A", "D", "B", "X"}, Faction::US, "C3 A1 D4 B2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        data->TutorialBattleDeck.clear();
        auto row = std::make_shared<Torka::TutorialBattleDeck>();
        row->phaseFaction = "5_US";
        row->card = c.entries;
        data->TutorialBattleDeck[row->phaseFaction] = row;
        lobbyFaction->SetCurrentFaction(c.lobby);
        TutorialBattle battle;
        // The phase is set by hand, as the object is used without being entered; its number and
        // the lobby's faction select the deck row, here "5_US".
        battle.PhaseData = data->TutorialPhaseData.at(5);
        std::vector<std::shared_ptr<Torka::CardData>> cards = {card("A", R::common), card("B", R::common),
                                                               card("C", R::rare), card("D", R::common)};
        std::vector<int32_t> levels = {1, 2, 3, 4};
        battle.ShuffleDeck(cards, levels);
        std::string order;
        // Writes card and level together, such as "D4 C3", so a level that did not move with its
        // card shows up as a wrong string.
        for (std::size_t i = 0; i < cards.size(); ++i)
            order += (i > 0 ? " " : "") + cards[i]->id + std::to_string(levels[i]);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(TutorialBattleTest, TheSkipEndsTheTutorialOnSuccessAndKeepsItOnAnError)
{
    ASSERT_TRUE(UseProjectStrings());
    Row(5, TutorialType::freeBattleStart);
    struct Case
    {
        int32_t error;  // below 0: success
        bool genericError;
        bool ended;
    } cases[] = {{5, true, false}, {-1, false, true}};
    Enter(5);
    TutorialBattle* battle = Battle();
    ASSERT_TRUE(AtStep(TutorialType::freeBattleStart));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        skipError = c.error;
        skipFactions.clear();
        // Drops the calls recorded in the round before, so an error shown there is not counted
        // again.
        Torka::LobbyShell::Reset();
        ASSERT_NE(battle->SkipUI(), nullptr);
        battle->SkipUI()->OnBackButton();
        EXPECT_NE(battle->SkipUI(), nullptr) << "the back key leaves it";
        // The button only asks; the request goes out after Yes is pressed in the popup.
        Press(*battle->SkipUI()->Datayard(), "TutorialSkip");
        Torka::YesNoPopupUI* popup = Torka::YesNoPopupUI::Top();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Title(), "Skip Tutorial");
        ASSERT_TRUE(Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes));
        // Both conditions are needed: before the request leaves nothing is in flight either, so
        // the count alone could end the wait too early.
        ASSERT_TRUE(
            RunUntil([this] { return !skipFactions.empty() && Torka::GetServerComm()->InFlight() == 0; }));
        EXPECT_EQ(skipFactions, std::vector<Faction>{Faction::US});
        const auto& calls = Torka::LobbyShell::Calls();
        // Only the start of the call is compared, so whatever text follows the name does not
        // matter.
        EXPECT_EQ(std::any_of(calls.begin(), calls.end(),
                              [](const std::string& call) { return call.starts_with("ShowGenericError"); }),
                  c.genericError);
        EXPECT_EQ(Torka::GetTutorial()->IsOmissionOfSteps(), c.ended);
        EXPECT_EQ(battle->SkipUI() == nullptr, c.ended) << "the battle phase closed";
        // Leaving the battle takes some frames, so the simulator is checked after 1.5 seconds.
        // After the refusal it must still be there.
        Seconds(1.5f);
        EXPECT_EQ(Torka::GetSimulator() == nullptr, c.ended) << "back to the lobby";
    }
}

}  // namespace
}  // namespace TorkaTest
