// The tutorial's phase machine in the lobby: the account's tutorial value drives it through the lobby's
// account update, the "Tutorial" command reports a phase, and the end of the tutorial plays the
// completion show and opens the arena ladder.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/ClipPlayer.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMatchScreens.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Tests/Room/RoomTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::Faction;
using Torka::Tutorial;
using Torka::TutorialPhaseType;

// The lobby's match screens whose result layer is closed at once, handing over what it was given.
class ResultClosedAtOnce : public Torka::LobbyMatchScreens
{
public:
    using LobbyMatchScreens::LobbyMatchScreens;
    // Calls onEnd before it returns, so the return to the lobby starts without a player closing
    // the result.
    void OpenResultLayer(
        const std::string&, const std::string&, const Torka::BattlePlayer*, const Torka::BattleResult& result,
        std::shared_ptr<Torka::Account> newAccount,
        std::function<void(const Torka::BattleResult&, std::shared_ptr<Torka::Account>)> onEnd) override
    {
        // Kept before the pointer is moved into the callback; after the move the parameter would
        // be empty.
        handed = newAccount;
        onEnd(result, std::move(newAccount));
    }
    // Null until a result layer has been asked for, which lets a test tell that the reply's
    // account came through the simulator.
    std::shared_ptr<Torka::Account> handed;
};

// Sets up phases 1, 2 and 4 and leaves 3 without a row. Tests send tutorial values through the
// account update, as the server would, and look at the machine that results.
class TutorialMachineTest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        auto& data = *Torka::GetGameData();
        AddPhase(1, TutorialPhaseType::lobby, 1, "Tutorial.Phase.First");
        AddPhase(2, TutorialPhaseType::battle, 2, "Tutorial.Phase.Second");
        AddPhase(4, TutorialPhaseType::none, 3, "");
        // Two US steps of phase 1, another faction's step of phase 1, one US step of phase 2.
        for (const auto& [faction, phaseStep] : {std::pair{Faction::US, 101}, std::pair{Faction::GE, 101},
                                                 std::pair{Faction::US, 102}, std::pair{Faction::US, 201}}) {
            auto row = std::make_shared<Torka::TutorialBattleData>();
            row->faction = faction;
            row->phaseStep = phaseStep;
            data.TutorialBattleData.push_back(row);
        }
        OpenLobby();
        // Without this, applying an account would not reach the lobby and Apply could not move the
        // machine.
        Torka::LogoUI::RelayAccountUpdates();
        server->On<Torka::C_Tutorial>("Tutorial", TorkaServer::Access::Anyone,
                                      [this](const Torka::C_Tutorial& request, const TorkaServer::Caller&) {
                                          sent.push_back(request);
                                          Torka::S_Tutorial reply;
                                          reply.Faction = request.Faction;
                                          reply.RewardGold = 70;
                                          reply.RewardBoxGrade = "Silver";
                                          // Null unless a test has set it, in which case the reply
                                          // brings no account and leaves the current one in place.
                                          reply.Account = replied;
                                          return reply;
                                      });
    }
    // The row is stored under its phase number, so a second call with the same number replaces the
    // first row.
    static void AddPhase(int32_t phase, TutorialPhaseType type, int32_t count, const std::string& name)
    {
        auto row = std::make_shared<Torka::TutorialPhaseData>();
        row->type = type;
        row->phase = phase;
        row->phaseCount = count;
        row->phaseName = name;
        Torka::GetGameData()->TutorialPhaseData[phase] = row;
    }
    // A copy of the current account whose US tutorial value is `value`.
    static std::shared_ptr<Torka::Account> WithValue(int32_t value)
    {
        auto account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        // The account copy still shares its faction records with the current account, so the US
        // record is copied too before its value changes. The current account stays as it was until
        // the copy is applied.
        auto us = std::make_shared<Torka::AccountFaction>(*account->Factions[Faction::US]);
        us->TutorialPhaseStep = value;
        account->Factions[Faction::US] = us;
        return account;
    }
    // What the server sends after an account change: the lobby's update moves the machine.
    static void Apply(int32_t value) { Torka::AccountExt::ApplyToTorkaAccount(WithValue(value)); }
    // Reads one value of the progress bar by key. It needs a running tutorial that has a bar.
    static Nimbra::NimbraValue::Storage Bar(const char* key)
    {
        return GetTutorial()->ProgressUI()->Get(key).Value();
    }
    static Tutorial* GetTutorial() { return Torka::GetTutorial(); }
    bool LadderOpen() const { return manager->GetLayer<Torka::ArenaInfoUI>() != nullptr; }
    // Seconds of frames of 0.05 s.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }

    std::vector<Torka::C_Tutorial> sent;
    // What the server's "Tutorial" answers with, made on the test's thread before the request.
    std::shared_ptr<Torka::Account> replied;
};

TEST_F(TutorialMachineTest, TheValueCreatesAdvancesReplacesAndClosesThePhase)
{
    // 105: phase 1 at step 5, under the lobby's anchor; 106: the same object; 201: phase 2; 0: closed.
    Apply(105);
    // Kept to show later that a new value moves this machine on and does not build another.
    Tutorial* tutorial = GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->ActiveLobby(), nullptr);
    EXPECT_EQ(tutorial->ActivePhase(), 1);
    // Of the four rows only 101 and 102 for US qualify: the GE row has the wrong faction and 201
    // belongs to phase 2.
    EXPECT_EQ(tutorial->ActiveLobby()->StepList.size(), 2u) << "only the US rows of phase 1";
    for (const auto& row : tutorial->ActiveLobby()->StepList)
        EXPECT_EQ(row->faction, Faction::US);
    ASSERT_NE(tutorial->ProgressUI(), nullptr);
    EXPECT_EQ(tutorial->ProgressUI()->Owner().GetTransform().Parent()->Owner().Name(), "TutorialAnchor");
    EXPECT_EQ(tutorial->ProgressUI()->Parent(), lobby->Datayard());
    EXPECT_EQ(Bar("TutorialTotal"), Of(4));
    EXPECT_EQ(Bar("TutorialProgress"), Of(1));
    EXPECT_EQ(Bar("TutorialPhaseName"), Of(std::string("Tutorial.Phase.First")));
    const Torka::TutorialLobby* first = tutorial->ActiveLobby();

    Apply(106);
    ASSERT_EQ(GetTutorial(), tutorial);
    ASSERT_NE(tutorial->ActiveLobby(), nullptr);
    EXPECT_EQ(tutorial->ActiveLobby(), first) << "the same phase object";
    // 106 splits into phase 1 and step 6, so the phase stays and only its step moves.
    EXPECT_EQ(tutorial->ActiveLobby()->Step(), 6);

    Apply(201);
    // A change of phase drops the old phase object, so a lobby phase and a battle phase are not
    // active together.
    EXPECT_EQ(tutorial->ActiveLobby(), nullptr);
    ASSERT_NE(tutorial->ActiveBattle(), nullptr);
    EXPECT_EQ(tutorial->ActivePhase(), 2);
    EXPECT_EQ(tutorial->ActiveBattle()->StepList.size(), 1u);
    EXPECT_EQ(Bar("TutorialProgress"), Of(2));

    // A Ref reads as null once its object is destroyed, which a plain pointer could not show after
    // the frame below.
    Host::Ref<Host::SceneObject> bar = &tutorial->ProgressUI()->Owner();
    Apply(0);
    EXPECT_EQ(GetTutorial(), nullptr);
    EXPECT_EQ(tutorial->ActivePhase(), 0);
    Frames(1);
    EXPECT_EQ(bar.Get(), nullptr) << "the bar is destroyed";
}

TEST_F(TutorialMachineTest, NoValueWithoutATutorialChangesNothing)
{
    for (const int32_t value : {0, -5}) {
        Apply(value);
        // The value is also given directly, past the account update, so both ways in are shown to
        // leave 0 and negative values without a machine.
        Tutorial::SetPhaseStep(value);
        EXPECT_EQ(GetTutorial(), nullptr);
    }
    // The bar of a closed tutorial is only destroyed in the next frame, so one frame runs before
    // the anchor's children are counted.
    Frames(1);
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(lobby->Owner(), "TutorialAnchor");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetTransform().ChildCount(), 0) << "no progress bar";
}

TEST_F(TutorialMachineTest, APhaseWithoutAUsableRowLeavesNoPhaseAndIsLoggedOnce)
{
    std::vector<std::string> warnings;
    // The callback writes into a local vector, so it has to be removed through this token before
    // the test ends.
    const auto token = OstrelLib::LDebug::AddLogCallback(
        [&warnings](OstrelLib::LDebug::LogLevel level, const std::string& message) {
            // Other parts may log warnings as well; only those that begin with the tutorial's
            // prefix are counted.
            if (level == OstrelLib::LDebug::LogLevel::Warning && message.starts_with("Tutorial:"))
                warnings.push_back(message);
        });
    struct Case
    {
        int32_t value;
        int32_t warningsAfter;
    };
    // Phase 3 has no row, phase 4 is of type none: each missing phase is told once.
    for (const Case& c : {Case{301, 1}, Case{302, 1}, Case{401, 2}, Case{402, 2}}) {
        SCOPED_TRACE(c.value);
        // 301 gives the first warning and 302, the same phase, adds none; 401 gives the second and
        // 402 again adds none. The warning goes by phase and not by value.
        Apply(c.value);
        // The machine itself exists even when it finds no phase to run, and it then reports phase
        // 0.
        ASSERT_NE(GetTutorial(), nullptr);
        EXPECT_EQ(GetTutorial()->ActivePhase(), 0);
        EXPECT_EQ(static_cast<int32_t>(warnings.size()), c.warningsAfter);
    }
    OstrelLib::LDebug::RemoveLogCallback(token);
}

TEST_F(TutorialMachineTest, CompletingALobbyPhaseSendsItAndAppliesTheReplyAtOnce)
{
    Apply(101);
    Tutorial* tutorial = GetTutorial();
    // Phase 0 stands for no phase, so the call must neither send a request nor leave the lobby
    // blocked.
    tutorial->CompletePhase(0);
    RunUntilIdle();
    EXPECT_TRUE(sent.empty()) << "phase 0 is no phase";
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());

    // The answer has to be ready before CompletePhase, because the handler only passes on what is
    // stored here.
    replied = WithValue(201);
    tutorial->CompletePhase(1);
    // The block is set within the call itself, before any of the request has run, and is lifted
    // once the reply is in.
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked()) << "while the request runs";
    RunUntilIdle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Faction, Faction::US);
    EXPECT_EQ(sent[0].CompletedPhase, 1);
    EXPECT_FALSE(sent[0].IsfailedPhase);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_EQ(Torka::GetAccount()->Factions[Faction::US]->TutorialPhaseStep, 201) << "the reply's account";
    // The test does not call Apply again: the reply's account alone takes the machine from phase 1
    // to phase 2.
    EXPECT_EQ(tutorial->ActivePhase(), 2) << "the lobby's update moved to the server's next phase";
}

TEST_F(TutorialMachineTest, AReplyDuringABattlePhaseGoesToTheSimulatorAndIsAppliedOnTheReturn)
{
    Apply(201);
    Tutorial* tutorial = GetTutorial();
    ASSERT_NE(tutorial->ActiveBattle(), nullptr);
    // A local battle on the project's tables (the tutorial's phase keeps its row).
    Torka::SetGameData(Torka::Test::GameDataCopy());
    auto account = Torka::Test::MakeAccount();
    // The new account has to carry the value of the running phase, 2 at step 1, so that account
    // and machine still agree.
    account->Factions[Faction::US]->TutorialPhaseStep = 201;
    Torka::Test::SetCurrentAccount(account);
    // These screens end the result layer at once, so the test gets from the reply to the return
    // without any input.
    auto screens = std::make_shared<ResultClosedAtOnce>(*lobby);
    Torka::MatchUIHandler::SetScreens(screens);
    Torka::Simulator* simulator = Torka::Simulator::StartTraining(Torka::Test::Deck("GE_Recruit"));
    ASSERT_NE(simulator, nullptr);
    // Made from the account that is current now, so apart from the tutorial value it matches the
    // one the battle began with.
    replied = WithValue(301);
    tutorial->CompletePhase(2);
    Torka::ServerComm* comm = Torka::GetServerComm();
    // Requests and frames are moved on by turns, since the battle runs while the reply is on its
    // way. The limit of 2000 rounds keeps a lost reply from hanging the test.
    for (int i = 0; i < 2000 && comm->InFlight() > 0; ++i) {
        Host::WebRequest::AdvanceAll(5);
        Frames(1, 0.02f);
    }
    ASSERT_EQ(sent.size(), 1u);
    // The simulator shows the result with the reply's account; until the return it is not current.
    ASSERT_NE(screens->handed, nullptr) << "handed to the simulator's result";
    EXPECT_EQ(screens->handed->Factions[Faction::US]->TutorialPhaseStep, 301);
    // The same object is still current, so the reply has not been applied during the battle.
    EXPECT_EQ(Torka::GetAccount(), account);
    // The return's fade: then the tutorial applies it and goes on.
    Seconds(2);
    EXPECT_EQ(Torka::GetAccount()->Factions[Faction::US]->TutorialPhaseStep, 301) << "applied on the return";
    // 301 names a phase without a row, but only a value of 0 ends the tutorial, so the machine
    // stays.
    EXPECT_EQ(GetTutorial(), tutorial);
}

TEST_F(TutorialMachineTest, AReturnWhileTheTutorialGoesOnOnlyAppliesTheAccount)
{
    Apply(201);
    Tutorial* tutorial = GetTutorial();
    const auto account = WithValue(301);
    // The account's value is 301 and not 0, so the tutorial goes on and no completion show may
    // start.
    tutorial->OnReturnToLobby(Torka::BattleResult{}, account);
    EXPECT_EQ(Torka::GetAccount(), account);
    EXPECT_EQ(GetTutorial(), tutorial);
    // The full show takes 3.7 s from return to ladder, so after 5 s one started by mistake would
    // have opened it.
    Seconds(5);
    EXPECT_FALSE(LadderOpen());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_EQ(GetTutorial(), tutorial);
}

TEST_F(TutorialMachineTest, TheSkippedShowAppliesTheAccountAndOpensTheLadderAfterOneAndAHalfSeconds)
{
    Apply(201);
    Tutorial* tutorial = GetTutorial();
    // Has to come before the return, which then takes the short way without the gold and gauge.
    tutorial->OmissionOfSteps();
    const auto account = WithValue(0);
    Torka::BattleResult result;
    result.Gold = 50;
    tutorial->OnReturnToLobby(result, account);
    EXPECT_EQ(Torka::GetAccount(), account) << "at once";
    EXPECT_EQ(GetTutorial(), nullptr) << "the account's value 0 closed the machine";
    // The machine is already closed here, yet the ladder is still to come, so the lobby stays
    // blocked in between.
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    // 28 frames of 0.05 s make 1.4 s, just short of the 1.5 s delay; the four frames after it
    // reach 1.6 s.
    Seconds(1.4f);
    EXPECT_FALSE(LadderOpen());
    Seconds(0.2f);
    EXPECT_TRUE(LadderOpen());
}

TEST_F(TutorialMachineTest, TheFullShowFliesTheGoldPlaysTheGaugeFillsTheBarThenAppliesAndOpensTheLadder)
{
    Apply(201);
    Tutorial* tutorial = GetTutorial();
    // Fetched before the return, while the bar is there, because the checks below follow the clip
    // through the show.
    Host::ClipPlayer* gauge = tutorial->ProgressUI()->Owner().GetComponent<Host::ClipPlayer>();
    ASSERT_NE(gauge, nullptr);
    const auto account = WithValue(0);
    // An unusual total that can only come from this account, so finding it on the current account
    // proves where it was taken from.
    account->TotalGold = 4321;
    Torka::BattleResult result;
    result.Gold = 50;
    // From here the gauge starts at 1.2 s, the bar fills at 1.7 s, the account is applied at 2.2 s
    // and the ladder opens at 3.7 s. The checks fall 0.05 s after each of the first three, then at
    // 3.65 s and 3.85 s.
    tutorial->OnReturnToLobby(result, account);
    // 0 s: the received gold on the current account, which is not yet the received one.
    EXPECT_NE(Torka::GetAccount(), account);
    // Only the gold total runs ahead, so the flying gold has its new sum to show while the rest of
    // the account waits for the end of the show.
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 4321);
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_FALSE(gauge->IsPlaying(Tutorial::GaugeAnimation));
    Seconds(1.25f);
    EXPECT_TRUE(gauge->IsPlaying(Tutorial::GaugeAnimation)) << "1.2 s";
    EXPECT_EQ(Bar("TutorialProgress"), Of(2));
    Seconds(0.5f);
    // 4 is the bar's total, so it is now full, although phase 2 had left it at 2.
    EXPECT_EQ(Bar("TutorialProgress"), Of(4)) << "0.5 s later";
    EXPECT_NE(Torka::GetAccount(), account);
    Seconds(0.5f);
    EXPECT_EQ(Torka::GetAccount(), account) << "0.5 s later";
    // The value 0 takes effect only when the account is applied, so the machine and its bar last
    // through the whole show.
    EXPECT_EQ(GetTutorial(), nullptr);
    Seconds(1.4f);
    EXPECT_FALSE(LadderOpen());
    Seconds(0.2f);
    EXPECT_TRUE(LadderOpen()) << "1.5 s after the account";
}

TEST_F(TutorialMachineTest, TheLogOutCleanUpClosesTheMachine)
{
    Apply(101);
    ASSERT_NE(GetTutorial(), nullptr);
    // The account's value is still 101 here, so it is the hook and not an account update that
    // closes the machine.
    Torka::ScreenHooks::Run(Torka::ScreenHooks::Hook::CloseTutorial);
    EXPECT_EQ(GetTutorial(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
