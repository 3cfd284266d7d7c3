// The tank-ace HUD in a started client: the HUD a tank-ace battle gets from the presentation, its round
// display through a whole run whose saves a game server of the test's own answers, and its life from
// creation to clear (touches, per-frame updates, "HudObj", the back key and the calls that show nothing).
#include "Tests/System/ServerSignIn.h"
#include "Tests/UI/Hud/ShellHudFixture.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/WebRequest.h"
#include "Host/World.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/UI/Hud/DozadiRidCard.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/DozadiRidSkill.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudGauge.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Hud/HudWidgets.h"
#include "Server/GameServer.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::DozadiRidHud;

// Counts the frames the HUD hands its components.
struct UpdateProbe : Torka::HudComponent
{
    int32_t updates = 0;
    void Update(float /*deltaTime*/) override { ++updates; }
};

// Each test runs a client signed in to a game server that lives in the fixture. The run waits for
// the answer to a round's save before it goes on, so the rounds cannot advance without that
// server. StartRun comes first in each test, or right after the hooks are replaced, because the
// HUD's maker is called while the run starts.
class DozadiRidHudTest : public ShellHudFixture
{
protected:
    void SetUp() override
    {
        ShellHudFixture::SetUp();
        Host::Network::SetReachable(true);
        server = std::make_unique<TorkaServer::GameServer>(Torka::ClientSettings{}.InitialKeyBytes());
        server->Start(0);
        // The handler counts a save before its answer goes back, so a test can see the new count
        // while the client still waits for the reply. It captures the fixture, which therefore has
        // to outlive the server.
        server->On<Torka::C_SaveDozadiRid>("SaveDozadiRid", TorkaServer::Access::Anyone,
                                           [this](const Torka::C_SaveDozadiRid&, const TorkaServer::Caller&) {
                                               const std::lock_guard lock(savesMutex);
                                               ++saves;
                                               return Torka::S_SaveDozadiRid{};
                                           });
        Torka::Test::SignInAt(*server);
        // Seeded last, so random draws made by the steps above cannot shift the sequence the run
        // starts from.
        OstrelLib::LRandom::Seed(5, 5);
    }
    void TearDown() override
    {
        // Asks for the current run instead of using the host field, which stays null if StartRun
        // threw before setting it.
        if (Torka::ClientDozadiRid* host = Torka::GetClientDozadiRid())
            host->Clear();
        Frames(1);
        // Undoes the data swap of the sound cue test; the game data is global and would otherwise
        // carry over into the next test.
        Torka::SetGameData(Torka::Test::ProjectGameData());
        ShellHudFixture::TearDown();
        // Destroyed after the client's own teardown, so the server is still there for anything the
        // client does on its way down.
        server.reset();
    }

    // A run of the US ace, its HUD started.
    DozadiRidHud& StartRun()
    {
        host = Torka::ClientDozadiRid::StartDozadiRid(
            Torka::Test::ProjectGameData()->ArcadePlayerData.at("arcade_US_1"), 3, Torka::Faction::US,
            "dozadiRid", false);
        EXPECT_NE(host, nullptr);
        DozadiRidHud* hud = StartedHud<DozadiRidHud>();
        // An ASSERT cannot be used in a function that returns a reference, since it expands to a
        // plain return. The failure is recorded here, and the throw below ends the test before a
        // null HUD is dereferenced.
        EXPECT_NE(hud, nullptr) << "the tank-ace battle starts on its tank-ace HUD";
        if (hud == nullptr)
            throw std::runtime_error("no tank-ace HUD");
        return *hud;
    }
    // One frame of 0.1 s, then frames without time until no request is in flight.
    void Step()
    {
        Frames(1, 0.1f);
        // Only the first frame moves battle time on; these pass 0, so waiting for the server does
        // not let the battle run further. After 2000 turns the loop gives up, and the caller's own
        // checks have to notice.
        for (int i = 0; i < 2000 && Torka::GetServerComm()->InFlight() > 0; ++i) {
            Host::WebRequest::AdvanceAll(5);
            Frames(1, 0);
        }
    }
    int32_t Saves()
    {
        const std::lock_guard lock(savesMutex);
        return saves;
    }
    // The round is read as the published text the display gets, not from the manager, so
    // comparisons are between strings such as "2".
    static std::string Round(DozadiRidHud& hud) { return Published(*hud.Datayard(), "CurrentRound"); }

    std::unique_ptr<TorkaServer::GameServer> server;
    // Not owned: set by StartRun, and cleared in TearDown through the global accessor.
    Torka::ClientDozadiRid* host = nullptr;
    std::mutex savesMutex;
    int32_t saves = 0;
};

TEST_F(DozadiRidHudTest, ATankAceBattleGetsTheRealHudOnItsTemplateDeactivatedWithItsSevenComponents)
{
    // What the presentation's set-up gives: seen as the maker returns it.
    Torka::HudContext::Hooks hooks = Torka::HudContext::GetHooks();
    ASSERT_TRUE(hooks.MakeDozadiRidHud) << "the screens' start-up installs the tank-ace HUD's maker";
    std::vector<std::string> made;
    // The capture copies the current maker before the assignment replaces it; calling
    // hooks.MakeDozadiRidHud from inside would recurse. The object's state is noted right after
    // the maker returns, before the start of the battle can activate it.
    hooks.MakeDozadiRidHud = [&made, make = hooks.MakeDozadiRidHud](Host::SceneObject& object) {
        std::shared_ptr<Torka::IHud> hud = make(object);
        made.push_back(object.Name() + (object.ActiveSelf() ? " active" : " inactive"));
        return hud;
    };
    // The hooks were edited in a local copy, so they take effect only from here and must be set
    // before StartRun.
    Torka::HudContext::SetHooks(hooks);
    DozadiRidHud& hud = StartRun();
    // Comparing the whole list also proves that the maker ran exactly once.
    EXPECT_EQ(made, std::vector<std::string>{"Hud_DozadiRid inactive"});
    EXPECT_EQ(Torka::HudContext::HeldHudObject(), &hud.Owner());
    EXPECT_NE(hud.Owner().Find("UIContainer"), nullptr) << "made from its template";
    EXPECT_EQ(hud.DozadiRid(), host);
    std::vector<std::string> order;
    for (const auto& comp : hud.Components()->Components())
        order.push_back(typeid(*comp).name());
    // What name() returns differs between compilers, so the expected side is built from typeid
    // too. The vector comparison checks the order as well as the set.
    const std::vector<std::string> expected = {
        typeid(Torka::DozadiRidControl).name(), typeid(Torka::DozadiRidSkill).name(),
        typeid(Torka::DozadiRidCard).name(),    typeid(Torka::HudIcon).name(),
        typeid(Torka::HudUtil).name(),          typeid(Torka::HudEffect).name(),
        typeid(Torka::HudMessageWidget).name()};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(hud.ControlInterface(), hud.Control());
}

TEST_F(DozadiRidHudTest, CurrentRoundIsOneAtTheStartAndTheManagersRoundAfterEachRoundsSave)
{
    DozadiRidHud& hud = StartRun();
    EXPECT_EQ(Round(hud), "1");
    Torka::DozadiRidManager* run = host->Manager();
    ASSERT_NE(run, nullptr);
    // Here round is the number expected after the save: with 2, the loop skips round 1, waits for
    // its save and then expects the manager and the display to show 2.
    for (int32_t round = 2; round <= 3; ++round) {
        const int32_t before = Saves();
        // Gives up after 600 steps of 0.1 s, which is 60 s of battle time. The skip is repeated on
        // each step until a save arrives.
        for (int i = 0; i < 600 && Saves() == before; ++i) {
            run->SkipRound();
            Step();
        }
        // Exactly one more: a round saved twice fails here just as a round never saved does.
        ASSERT_EQ(Saves(), before + 1) << "round " << round - 1 << " saved";
        Step();  // the run goes on once the answer is in
        EXPECT_EQ(run->Round(), round);
        EXPECT_EQ(Round(hud), std::to_string(round));
    }
}

TEST_F(DozadiRidHudTest, FieldTouchesReachTheControlOnlyWhileTheBattleRuns)
{
    Torka::HudContext::Hooks hooks = Torka::HudContext::GetHooks();
    std::vector<bool> touchingBeforeStart;
    hooks.MakeDozadiRidHud = [&touchingBeforeStart,
                              make = hooks.MakeDozadiRidHud](Host::SceneObject& object) {
        std::shared_ptr<Torka::IHud> made = make(object);
        auto* hud = dynamic_cast<DozadiRidHud*>(made.get());
        if (hud != nullptr) {
            hud->OnPress(true);
            hud->OnDrag({4, 4, 0});
            // Read while the finger is still down; after the release below, false would prove
            // nothing.
            touchingBeforeStart.push_back(hud->Control()->Touching());
            hud->OnPress(false);
        }
        return made;
    };
    Torka::HudContext::SetHooks(hooks);
    DozadiRidHud& hud = StartRun();
    // Also fails if the cast in the maker gave null, because the list would then be empty.
    EXPECT_EQ(touchingBeforeStart, std::vector<bool>{false});
    Torka::DozadiRidControl& control = *hud.Control();
    hud.OnPress(true);
    EXPECT_TRUE(control.Touching());
    hud.OnPress(false);
    EXPECT_FALSE(control.Touching());
    hud.ClearBattle();
    hud.OnPress(true);
    EXPECT_FALSE(control.Touching()) << "after the clear";
}

TEST_F(DozadiRidHudTest, AfterClearNoFrameUpdateNoHudObjAndTheBackKeyDoesNothing)
{
    DozadiRidHud& hud = StartRun();
    UpdateProbe& probe = hud.Components()->Add<UpdateProbe>();
    // A checked reference rather than a raw pointer: it turns false when the object is destroyed,
    // which the test reads after the clear.
    Host::Ref<Host::SceneObject> hudObj = &hud.HudObjContainer()->Owner();
    EXPECT_EQ(hudObj->Name(), "HudObj");
    Frames(1, 0.1f);
    EXPECT_EQ(probe.updates, 1);
    int32_t backPresses = 0;
    // Installed before the clear, so a count of 0 at the end means the press did not reach a
    // handler that had been set.
    manager->SetBackButtonHandler([&backPresses] { ++backPresses; });
    hud.ClearBattle();
    Frames(3, 0.1f);
    EXPECT_EQ(probe.updates, 1);
    EXPECT_FALSE(hud.Enabled());
    EXPECT_FALSE(hudObj);
    EXPECT_EQ(hud.HudObjContainer(), nullptr);
    EXPECT_EQ(hud.Player(), nullptr);
    EXPECT_EQ(hud.BM(), nullptr);
    EXPECT_NE(hud.Renderer(), nullptr) << "the renderer is kept";
    manager->OnBackButton();
    EXPECT_EQ(backPresses, 0);
}

TEST_F(DozadiRidHudTest, TheCallsWithNothingToShowInThisMode)
{
    DozadiRidHud& hud = StartRun();
    Torka::BattlePlayer* player = hud.Player();
    ASSERT_NE(player, nullptr);
    const Torka::BattleTeam opponent =
        player->Team() == Torka::BattleTeam::blue ? Torka::BattleTeam::red : Torka::BattleTeam::blue;
    bool finished = false;
    const struct
    {
        const char* call;
        std::function<std::string()> run;
        const char* expected;
    } cases[] = {
        {"ShowSystemMessage",
         [&] {
             // The 30 frames that follow give the callback 3 s of battle time in which to fire.
             hud.ShowSystemMessage(
                 "Battle.Start", [&finished] { finished = true; }, true, 0.1f);
             Frames(30, 0.1f);
             return std::string(finished ? "finished" : "never finished");
         },
         "never finished"},
        {"SetRoundClear",
         [&] {
             hud.SetRoundClear();
             return Round(hud);
         },
         "1"},
        {"GetPointTickScaler MP of the opponent",
         [&] {
             return std::string(hud.GetPointTickScaler(Torka::CostType::MP, opponent) ? "a pulse" : "none");
         },
         "none"},
        {"GetPointTickScaler CP of the opponent",
         [&] {
             return std::string(hud.GetPointTickScaler(Torka::CostType::CP, opponent) ? "a pulse" : "none");
         },
         "none"},
        {"GetPointTickScaler MP of the own team",
         [&] {
             Torka::HudGauge* gauge = hud.Card()->MPGauge();
             OstrelLib::Engine::LTickScaler* pulse =
                 hud.GetPointTickScaler(Torka::CostType::MP, player->Team());
             // Both null checks matter: without them a missing gauge or pulse could be
             // dereferenced or pass as a match.
             return std::string(pulse != nullptr && gauge != nullptr && pulse == gauge->TickScaler()
                                    ? "the shop's MP pulse"
                                    : "another");
         },
         "the shop's MP pulse"},
        {"GetChallengeStep",
         [&] {
             try {
                 // Only a logic_error counts as the expected outcome; an exception of another type
                 // escapes the case and fails the test.
                 hud.GetChallengeStep();
                 return std::string("a step");
             } catch (const std::logic_error&) {
                 return std::string("not implemented");
             }
         },
         "not implemented"},
    };
    // The cases share one HUD and run in table order, so the 3 s spent in the first have already
    // passed when SetRoundClear is checked to leave the round at "1".
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.call;
}

TEST_F(DozadiRidHudTest, ASkillResultPlaysItsSoundCueOnceForTheOwnPlayerAndForAnother)
{
    DozadiRidHud& hud = StartRun();
    Torka::BattlePlayer* player = hud.Player();
    ASSERT_NE(player, nullptr);
    Torka::BattlePlayer* ai = nullptr;
    // Takes the first player among indices 0 to 3 that exists and is not the own one.
    for (int32_t i = 0; i < 4 && ai == nullptr; ++i)
        if (Torka::BattlePlayer* p = hud.BM()->GetPlayer(i); p != nullptr && p != player)
            ai = p;
    ASSERT_NE(ai, nullptr);
    // A skill of the ace's with a sound cue.
    auto data = Torka::Test::GameDataCopy();
    auto cue = std::make_shared<Torka::CmdrSkillSoundData>();
    cue->id = "US_Hartley_A_Barrage";
    cue->sound = "snd_test_barrage";
    data->CmdrSkillSoundData[cue->id] = cue;
    // The cue was added to a copy, which must be installed before the results below are reported.
    Torka::SetGameData(data);
    // Counts over the whole cue log, so the number accumulates: 1 after the own player's result,
    // and 2 after the other's means that one added exactly one more.
    const auto Played = [this] {
        int32_t n = 0;
        for (const Host::SoundCue& c : world->CueLog())
            n += c.clip == "snd_test_barrage" ? 1 : 0;
        return n;
    };
    // The own player's through its skill button.
    hud.OnSkillUseResult(player, "US_Hartley_A_Barrage", true);
    EXPECT_EQ(Played(), 1);
    hud.OnSkillUseResult(ai, "US_Hartley_A_Barrage", true);
    EXPECT_EQ(Played(), 2);
}

}  // namespace
}  // namespace TorkaTest
