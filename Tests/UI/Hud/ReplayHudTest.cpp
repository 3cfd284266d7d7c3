// The replay HUD on a replay played by the local simulator in a started client: the speed steps and the
// pause through the simulator's time scale, the stop confirmation from its button and from the back key,
// the hands shown (none of the opponents in a defence challenge) and what the recorded uses leave on them.
#include "Tests/UI/Hud/ShellHudFixture.h"

#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/ReplayHud.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

namespace TorkaTest {
namespace {

using Torka::ReplayHud;
using Torka::YesNoPopupUI;

// Each test starts its own replay through StartReplay, which alone sets the simulator pointer. The
// base fixture installs the factory that draws the simulator's battles, and its TearDown clears a
// simulator that a test leaves running.
class ReplayHudTest : public ShellHudFixture
{
protected:
    // The replay from the blue side, its HUD started.
    ReplayHud& StartReplay()
    {
        // Replay() keeps its recording in a function-local static, so all tests play the same
        // bytes and the AI battle is fought once per process.
        simulator = Torka::Simulator::StartReplay(Replay(), 0, Torka::ReplayViewType::ReplayNormal, {});
        EXPECT_NE(simulator, nullptr);
        ReplayHud* hud = StartedHud<ReplayHud>();
        EXPECT_NE(hud, nullptr) << "the replay's battle starts on its replay HUD";
        // A fatal gtest assertion cannot be used in a function that returns a reference, so an
        // exception ends the test before the null HUD is dereferenced.
        if (hud == nullptr)
            throw std::runtime_error("no replay HUD");
        return *hud;
    }

    // The published "Paused" flag; false when it is not a truth value.
    static bool PausedFlag(Nimbra::NimbraDatayard& node)
    {
        const Nimbra::NimbraValue paused = node.Get("Paused");
        EXPECT_TRUE(paused.Is<bool>());
        // EXPECT_TRUE does not stop the function, so the type is tested again before the pointer
        // from Get is dereferenced.
        return paused.Is<bool>() && *paused.Get<bool>();
    }

    // Not owned here. After a confirmed stop GetSimulator() is null, so tests read this pointer
    // only before that point.
    Torka::Simulator* simulator = nullptr;
};

TEST_F(ReplayHudTest, FourSpeedPressesStepThroughTwoFourAndAHalfBackToOne)
{
    ReplayHud& hud = StartReplay();
    Nimbra::NimbraDatayard& node = *hud.Datayard();
    EXPECT_EQ(Published(node, "Speed"), "x1");
    EXPECT_EQ(world->TimeScale(), 1.0f);
    // Each row is the state after one more press from x1. The four speeds are exact as floats,
    // which is why EXPECT_EQ can compare the scale.
    const struct
    {
        float speed;
        const char* label;
    } steps[] = {{2, "x2"}, {4, "x4"}, {0.5f, "x\u00bd"}, {1, "x1"}};
    for (const auto& step : steps) {
        Press(node, "OnSpeedButton");
        EXPECT_EQ(world->TimeScale(), step.speed) << step.label;
        EXPECT_EQ(Published(node, "Speed"), step.label);
    }
}

TEST_F(ReplayHudTest, SpeedPressedWhilePausedChangesTheStepButTheBattleStaysStill)
{
    ReplayHud& hud = StartReplay();
    Nimbra::NimbraDatayard& node = *hud.Datayard();
    Press(node, "OnPauseButton");
    EXPECT_TRUE(PausedFlag(node));
    Press(node, "OnSpeedButton");
    EXPECT_EQ(Published(node, "Speed"), "x2");
    EXPECT_EQ(world->TimeScale(), 0.0f);
    // Ten frames of 0.1 s would be a second of battle at x1; at scale 0 the tick must not move at
    // all.
    const int32_t pausedAt = simulator->CurrentTick();
    Frames(10, 0.1f);
    EXPECT_EQ(simulator->CurrentTick(), pausedAt);
    Press(node, "OnPauseButton");
    EXPECT_FALSE(PausedFlag(node));
    // Resuming applies the step chosen during the pause, 2, and not the 1 that was in force when
    // the pause began.
    EXPECT_EQ(world->TimeScale(), 2.0f);
}

TEST_F(ReplayHudTest, ConfirmingTheStopEndsTheReplayAndReturnsToTheLobby)
{
    ReplayHud& hud = StartReplay();
    Press(*hud.Datayard(), "OnStopButton");
    ASSERT_NE(YesNoPopupUI::Top(), nullptr);
    EXPECT_TRUE(simulator->GameStarted()) << "nothing stops before the answer";
    ASSERT_TRUE(YesNoPopupUI::PressTop(YesNoPopupUI::Button::Yes));
    // The stop is carried out over later frames. Four seconds are given, and the checks look at
    // the end state, not at the moment it is reached.
    Frames(40, 0.1f);
    EXPECT_EQ(Torka::GetSimulator(), nullptr);
    EXPECT_TRUE(Called("HideHud"));
    EXPECT_TRUE(Called("LobbyOnBattleFinish"));
    EXPECT_FALSE(Called("ResultMotion battle")) << "a replay shows no result";
}

TEST_F(ReplayHudTest, TheBackKeyOpensTheStopConfirmationAndNoLongerOnceTheReplayIsCleared)
{
    StartReplay();
    manager->OnBackButton();
    YesNoPopupUI* dialog = YesNoPopupUI::Top();
    ASSERT_NE(dialog, nullptr);
    // The first dialog has to be gone, or Top() at the end could still be returning this one.
    dialog->Cancel();
    EXPECT_TRUE(simulator->GameStarted());
    simulator->Clear();
    Frames(1);
    manager->OnBackButton();
    EXPECT_EQ(YesNoPopupUI::Top(), nullptr);
}

TEST_F(ReplayHudTest, RecordedUsesLeaveNoPendingCardAndNoCostMarkerOnEitherHand)
{
    ReplayHud& hud = StartReplay();
    // An empty list would let the loop below pass without checking a hand.
    ASSERT_EQ(hud.PlayerDecks().size(), 2u);
    // At x4 the 100 frames cover what would take 400 at x1.
    Press(*hud.Datayard(), "OnSpeedButton");
    Press(*hud.Datayard(), "OnSpeedButton");  // x4
    Frames(100, 0.1f);                        // 40 s of battle
    for (const auto& hand : hud.PlayerDecks()) {
        const Torka::BattleCardDeck& deck = hand->Player()->CardDeck();
        int32_t pending = 0;
        // A deck card without an item on the hand widget gives null and is skipped, so only items
        // on the hand are counted.
        for (const auto& card : deck.Cards())
            if (const Torka::HudCardItem* item = hand->CardWidget().GetCardItem(card->Id()))
                pending += item->Pending() ? 1 : 0;
        EXPECT_EQ(pending, 0);
        const Host::Sprite* cost = hand->CardWidget().DeckCostSprite();
        ASSERT_NE(cost, nullptr);
        EXPECT_FALSE(cost->Owner().ActiveSelf());
        // Without a card used, the absence of pending cards and cost markers would prove nothing.
        EXPECT_NE(deck.LastUsedCard(), nullptr) << "the recorded player used cards";
        // The gauge follows the recorded pool, nothing reserved from it.
        EXPECT_EQ(hand->CardWidget().MPGauge().Point(), static_cast<int32_t>(deck.MP().PointF()));
    }
}

TEST_F(ReplayHudTest, ADefenceChallengeShowsOnlyTheViewersHand)
{
    const auto gameData = Torka::Test::ProjectGameData();
    const struct
    {
        const char* setting;
        bool enemyShown;
    } cases[] = {{"", true}, {"type|challenge|id|ch_defense_week", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The simulator is bypassed here, so that the room setting can be given to the renderer
        // before the battle starts. The renderer holds a raw pointer to the machine and is
        // declared after it, so it is destroyed first.
        auto bm = std::make_unique<Torka::BattleMachine>(gameData->BattleDatasheet);
        bm->SetMatchInfo(Torka::Simulator::AIDeckMatchInfo(
            *gameData, {Torka::Test::Deck("US_Recruit"), Torka::Test::Deck("GE_Recruit")}, 3));
        Torka::ClientBattleRenderer renderer(bm.get());
        renderer.SetReplayMode(true);
        renderer.SetBattleRoomSetting(std::make_shared<const Torka::BattleRoomSetting>(c.setting, gameData));
        renderer.SetPlayer(bm->GetPlayer(0));
        bm->StartBattle();
        renderer.OnBattleStart();
        renderer.OnPlayerInitialized();
        auto* hud = dynamic_cast<ReplayHud*>(Torka::HudContext::Current());
        ASSERT_NE(hud, nullptr);
        Host::SceneObject* enemy = Nimbra::NimbraTagFindExt::FindNimbraTag(hud->Owner(), "Enemy");
        ASSERT_NE(enemy, nullptr);
        // The tagged object exists in both cases; the challenge only leaves it inactive.
        EXPECT_EQ(enemy->ActiveSelf(), c.enemyShown);
        ASSERT_EQ(hud->PlayerDecks().size(), c.enemyShown ? 2u : 1u);
        EXPECT_EQ(hud->PlayerDecks().front()->Player(), bm->GetPlayer(0));
        // The opponents' points fly to the default point: their team has no gauge to pulse.
        EXPECT_EQ(hud->GetPointTickScaler(Torka::CostType::MP, bm->GetPlayer(1)->Team()) != nullptr,
                  c.enemyShown);
        // Cleared and hidden while this case's renderer and machine still exist, with a frame run
        // before the next case reads HudContext::Current().
        hud->ClearBattle();
        Torka::HudContext::HideHud();
        Frames(1);
    }
}

}  // namespace
}  // namespace TorkaTest
