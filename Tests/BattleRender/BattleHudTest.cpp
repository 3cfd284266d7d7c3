// What the client renderer shows through the HUD: the notice table (the viewer's notices only, at the
// touch position or where the table puts them, none in replay mode), the HUD kind of each mode, and the
// floating damage and upgrade texts from the UI pool.
#include "Battle/ProjectFiles.h"
#include "Tests/Battle/BattleTestFixture.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/Lighting.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/DamageText.h"
#include "Scripts/BattleRender/IHud.h"
#include "Tests/Battle/ActorCompAccess.h"

#include "Externals/OstrelLib/LComponent.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using Notify = BattleRenderer::Notify;

// Fixture with a real machine, a scene view and a client renderer whose viewer is player 0. Member
// order matters: the view is destroyed before its world, the machine is built from the sheet above
// it, and the renderer goes before the machine it points to.
class BattleHudTest : public ::testing::Test
{
public:
    Host::World world;
    std::unique_ptr<BattleSceneView> view;
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    BattleMachine bm{sheet};
    std::unique_ptr<ClientBattleRenderer> renderer;

    BattleHudTest()
    {
        // Bundles, shader globals and the asset root are static, so leftovers of earlier tests are
        // cleared and the root is set before the view is made. The view is created here because a
        // member initialiser would run ahead of these lines.
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::ShaderGlobals::Clear();
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        view = std::make_unique<BattleSceneView>(world);
        bm.SetMatchInfo(MakeMatch(*sheet));
        renderer = std::make_unique<ClientBattleRenderer>(&bm);
        // Makes player 0 the viewer, which decides whose notices are shown.
        renderer->SetPlayer(bm.GetPlayer(0));
    }
    // The battle start picks the HUD for the modes set so far. Take the reference again after
    // another call, as the HUD may then be of another kind; the cast throws if it is not the
    // recording one.
    RecordingBattleHud& StartHud()
    {
        renderer->OnBattleStart();
        return dynamic_cast<RecordingBattleHud&>(*renderer->Hud());
    }
};

TEST_F(BattleHudTest, TheNoticeTable)
{
    RecordingBattleHud& hud = StartHud();
    // Differs from both (0, 0) and (0, 2.5), so the recorded text tells which position was used.
    const OstrelLib::DVector2 touch(OstrelLib::fixfloat::FromFloat(1.5f), OstrelLib::fixfloat(-2));
    struct Case
    {
        Notify evt;
        const char* shown;  // empty: nothing
    };
    // Only the two shortage notices follow the touch. RoundReady and GameOver sit at (0, 2.5), the
    // other shown ones at (0, 0), and RoundReady alone passes 3 as its last value.
    const Case cases[] = {
        {Notify::None, ""},
        {Notify::NotEnoughMP, "ShowNotify System.Message.NotEnoughMp (1.5, -2) 0"},
        {Notify::NotEnoughCP, "ShowNotify System.Message.NotEnoughCp (1.5, -2) 0"},
        {Notify::AlreadyOccupied, "ShowNotify System.Message.AlreadyOccupied (0, 0) 0"},
        {Notify::SkillBlocked, "ShowNotify System.Message.CantUseCmdrSkill (0, 0) 0"},
        {Notify::SkillCooltime, "ShowNotify System.Message.CantUseSkill (0, 0) 0"},
        {Notify::NoCopySkill, "ShowNotify System.Message.CantUseCopySkill (0, 0) 0"},
        {Notify::NoCopyCard, "ShowNotify System.Message.MirrorUseGuide (0, 0) 0"},
        {Notify::NoDeployableUnit, "ShowNotify System.Message.NoDeployableUnit (0, 0) 0"},
        {Notify::NetworkProblem, ""},
        {Notify::OneShotSkill, "ShowNotify System.Message.OneShotSkill (0, 0) 0"},
        {Notify::NoDisableRoad, "ShowNotify System.Message.NoDisableRoad (0, 0) 0"},
        {Notify::RoundReady, "ShowNotify Battle.ArcadeMode.Start (0, 2.5) 3"},
        {Notify::GameOver, "ShowNotify Challenge.CompleteMode.Info (0, 2.5) 0"},
        {Notify::SpawnLimit, "ShowNotify System.Message.SpawnLimit (0, 0) 0"},
    };
    for (const Case& c : cases) {
        // Without this a call from an earlier row would still be in the list and break the exact
        // comparison.
        hud.Calls.Clear();
        renderer->OnNotify(c.evt, touch);
        // Looks at the first character of the text: a row without text expects an empty list, not
        // a list with one empty string.
        EXPECT_EQ(hud.Calls, c.shown[0] ? std::vector<std::string>{c.shown} : std::vector<std::string>{})
            << static_cast<int32_t>(c.evt);
    }
    // Raised by the simulation: the viewer's own at (0, 0), another player's not at all.
    hud.Calls.Clear();
    // This overload gets no touch position, so the shortage notice that followed the touch above
    // lands at (0, 0).
    renderer->OnNotify(bm.GetPlayer(0), Notify::NotEnoughMP);
    renderer->OnNotify(bm.GetPlayer(1), Notify::NotEnoughMP);
    EXPECT_EQ(hud.Calls, std::vector<std::string>{"ShowNotify System.Message.NotEnoughMp (0, 0) 0"});
    hud.Calls.Clear();
    renderer->SetReplayMode(true);
    // The table above shows this notice outside replay, so the silence comes from the mode.
    renderer->OnNotify(Notify::AlreadyOccupied, touch);
    EXPECT_TRUE(hud.Calls.empty());
}

TEST_F(BattleHudTest, EachModeGetsItsHudAndAReportBeforeTheStartIsLogged)
{
    // No battle start has made a HUD yet. The renderer catches the failure and sets its flag, so
    // the call returns normally to the caller.
    renderer->OnPlayerScoreChanged(BattleTeam::blue, 1);
    EXPECT_TRUE(renderer->ExceptionOccurred());
    using Kind = RecordingBattleHud::Kind;
    EXPECT_EQ(StartHud().GetKind(), Kind::main);
    // The modes are switched on one after another and none is switched off here, so the checks
    // also settle which HUD wins: watching over dozadiRid, and replay over both.
    renderer->SetDozadiRidMode(true);
    EXPECT_EQ(StartHud().GetKind(), Kind::dozadiRid);
    renderer->SetWatchingMode(true);
    EXPECT_EQ(StartHud().GetKind(), Kind::watching);
    renderer->SetReplayMode(true);
    EXPECT_EQ(StartHud().GetKind(), Kind::replay);
}

TEST_F(BattleHudTest, DamageAndUpgradeTextsFloatAndGoBackToThePool)
{
    StartHud();
    // Owns the actor attached below, so it has to outlive the calls that use it.
    OstrelLib::LComponentContainer container{nullptr, true};
    ActorComp& blue = *container.Attach<ActorComp>();
    // The actor is attached without going through a deployment, so its team is written directly;
    // the colour of the damage text depends on it.
    ActorCompAccess::Team(blue) = BattleTeam::blue;
    renderer->ShowDamageText(&blue, 42);
    renderer->ShowUpgradeText(&blue, "LV UP");
    auto texts = world.GetScene().FindComponents<DamageText>();
    ASSERT_EQ(texts.size(), 1u);
    const Host::Label* label = texts[0]->Owner().GetComponentsInChildren<Host::Label>(true).front();
    EXPECT_EQ(label->Text, "42");
    EXPECT_EQ(label->GetColor(), (Host::Color{1, 0, 0, 1}));  // a blue unit's damage is red
    auto upgrades = world.GetScene().FindComponents<UpgradeText>();
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0]->Owner().GetComponentsInChildren<Host::Label>(true).front()->Text, "LV UP");
    // Eleven frames make 1.1 s, past the damage text's 1 s and short of the upgrade text's 1.5 s.
    // Five more make 1.6 s. Neither check falls on the exact edge, where rounding of 0.1 could
    // decide.
    for (int i = 0; i < 11; ++i)
        world.Frame(0.1f);
    // Reading the owner after the text has ended works because the object is switched off and
    // kept, not destroyed.
    EXPECT_FALSE(texts[0]->Owner().ActiveSelf());    // 1 s
    EXPECT_TRUE(upgrades[0]->Owner().ActiveSelf());  // 1.5 s
    for (int i = 0; i < 5; ++i)
        world.Frame(0.1f);
    EXPECT_FALSE(upgrades[0]->Owner().ActiveSelf());
    EXPECT_FALSE(renderer->ExceptionOccurred());
}

}  // namespace
}  // namespace Torka::Test
