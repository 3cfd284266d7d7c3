// The floating labels on their own templates: the damage number's colours, its pop for hits of 1000 and
// more, its rise and fade on scaled time and its return to the UI pool; the upgrade label's published
// text, its 1.5 s fade and rise and its delayed return.
#include "Battle/ProjectFiles.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/LComponent.h"
#include "Host/AssetStore.h"
#include "Host/Lighting.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/DamageText.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// Each test gets its own world, scene view and actor container, so no label or pooled object
// carries over to the next test. The view is declared after the world it is built on and is
// therefore destroyed before it.
class DamageTextTest : public ::testing::Test
{
public:
    Host::World world;
    std::unique_ptr<BattleSceneView> view;
    OstrelLib::LComponentContainer container{nullptr, true};

    DamageTextTest()
    {
        // Bundles, shader globals and the built-in asset root are set through static calls and
        // outlive a single test, so they are put into a known state before the view is created.
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::ShaderGlobals::Clear();
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        view = std::make_unique<BattleSceneView>(world);
    }
    // The upgrade test installs a lambda that holds a reference into its own world. Clearing it
    // here, while the members still exist, keeps a dangling reference out of later tests.
    ~DamageTextTest() override { RenderServices::SetBindingRoot({}); }

    ActorComp& Actor(BattleTeam team)
    {
        ActorComp& actor = *container.Attach<ActorComp>();
        ActorCompAccess::Team(actor) = team;
        return actor;
    }
    // Takes the label from the pool as the game does, then initialises it. The check is an EXPECT
    // because gtest's ASSERT macros need a function that returns void.
    DamageText& Damage(ActorComp& actor, int32_t damage, Host::Vector3 pos = {})
    {
        Host::SceneObject* obj = RenderServices::Pool()->AcquireUI("DamageText", nullptr);
        EXPECT_NE(obj, nullptr);
        DamageText* text = obj->GetComponent<DamageText>();
        text->Init(&actor, pos, damage);
        return *text;
    }
    static Host::Label& LabelOf(const Host::Component& text)
    {
        return *text.Owner().Find("Label")->GetComponent<Host::Label>();
    }
    void Frames(int32_t count, float dt)
    {
        for (int32_t i = 0; i < count; ++i)
            world.Frame(dt);
    }
};

TEST_F(DamageTextTest, ColoursFollowTheDamagedUnitsTeam)
{
    // The colour belongs to the unit that was hit: red for damage on blue, yellow for damage on
    // red.
    DamageText& onBlue = Damage(Actor(BattleTeam::blue), 42);
    EXPECT_EQ(LabelOf(onBlue).Text, "42");
    EXPECT_EQ(LabelOf(onBlue).GetColor(), (Host::Color{1, 0, 0, 1}));
    DamageText& onRed = Damage(Actor(BattleTeam::red), 7);
    EXPECT_EQ(LabelOf(onRed).GetColor(), (Host::Color{1, 235.0f / 255, 4.0f / 255, 1}));
}

TEST_F(DamageTextTest, OnlyAThousandAndMorePopsToOnePointEightAndBack)
{
    struct Case
    {
        int32_t damage;
        float peak;
    };
    // 999 and 1000 sit on either side of the threshold; 2500 shows that the peak does not grow
    // with the damage.
    for (const Case c : {Case{999, 1}, Case{1000, 1.8f}, Case{2500, 1.8f}}) {
        DamageText& text = Damage(Actor(BattleTeam::red), c.damage);
        const Host::Transform& tm = text.GetTransform();
        // Two frames of 0.05 s reach the peak at 0.1 s, and the next two end the pop at 0.2 s.
        Frames(2, 0.05f);
        EXPECT_NEAR(tm.LocalScale().x, c.peak, 1e-4) << c.damage;
        EXPECT_NEAR(tm.LocalScale().y, c.peak, 1e-4) << c.damage;
        EXPECT_FLOAT_EQ(tm.LocalScale().z, 1) << c.damage;
        Frames(2, 0.05f);
        EXPECT_NEAR(tm.LocalScale().x, 1, 1e-4) << c.damage << " is back within 0.2 s";
        // At 0.2 s the label is still in use, so it is handed back here and the next case can
        // reuse it.
        RenderServices::Pool()->ReleaseUI(&text.Owner());
    }
}

TEST_F(DamageTextTest, RisesAndFadesOnScaledTimeThenGoesBackToThePool)
{
    DamageText& text = Damage(Actor(BattleTeam::blue), 5, {0, 10, 0});
    Host::SceneObject& obj = text.Owner();
    // The start values are read, not assumed, because Init already runs one step of the rise and
    // fade.
    const float startY = text.GetTransform().Position().y;
    const float startAlpha = LabelOf(text).GetAlpha();
    world.SetTimeScale(0);
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(text.GetTransform().Position().y, startY) << "time scale 0 stops the rise";
    EXPECT_FLOAT_EQ(LabelOf(text).GetAlpha(), startAlpha) << "and the fade";
    world.SetTimeScale(1);
    // 0.4 s takes 0.4 off the alpha and moves the label 0.04 along its own up vector, so it fades
    // by 1 and rises by 0.1 each second.
    Frames(4, 0.1f);
    EXPECT_NEAR(LabelOf(text).GetAlpha(), startAlpha - 0.4f, 1e-4);
    EXPECT_NEAR(text.GetTransform().Position().y - startY, 0.04f * text.GetTransform().Up().y, 1e-4);
    // 0.4 s + 0.7 s = 1.1 s on scaled time, just past the label's life.
    Frames(7, 0.1f);
    EXPECT_FALSE(obj.ActiveSelf()) << "back in the pool after about one second";

    // The pool hands the same label out again with its full alpha.
    DamageText& again = Damage(Actor(BattleTeam::blue), 6);
    // The same address proves reuse, so the alpha check below shows that Init restores what the
    // first life faded away.
    EXPECT_EQ(&again, &text);
    EXPECT_TRUE(obj.ActiveSelf());
    // Full alpha, less the first step of the rise, which runs at once with this frame's time.
    EXPECT_FLOAT_EQ(LabelOf(again).GetAlpha(), 1 - world.DeltaTime());
    EXPECT_EQ(LabelOf(again).Text, "6");
}

TEST_F(DamageTextTest, UpgradeLabelPublishesItsTextFadesRisesAndGoesBack)
{
    Host::SceneObject& rootObj = world.GetScene().CreateObject("UIRoot");
    auto& root = rootObj.AddComponent<Nimbra::NimbraDatayard>();
    root.InitRoot(std::make_shared<Nimbra::NimbraContext>(), nullptr);
    // The root is in place before the label is acquired, so that the label has something to bind
    // under.
    RenderServices::SetBindingRoot([&root] { return &root; });

    Host::SceneObject* obj = RenderServices::Pool()->AcquireUI("UpgradeText", nullptr);
    ASSERT_NE(obj, nullptr);
    UpgradeText& text = *obj->GetComponent<UpgradeText>();
    text.Init({5, 6, 0}, "Armor +1");
    ASSERT_NE(text.Datayard(), nullptr);
    // The value is checked in the datayard before a frame runs and on the label after one, which
    // separates publishing from binding.
    ASSERT_NE(text.Datayard()->Get("UpgradeText").Text(), nullptr);
    EXPECT_EQ(*text.Datayard()->Get("UpgradeText").Text(), "Armor +1");
    Host::Label& label = LabelOf(text);
    EXPECT_EQ(text.GetTransform().LocalPosition(), (Host::Vector3{5, 6, 0}));
    EXPECT_EQ(label.GetColor(), (Host::Color{1, 1, 1, 1}));
    Frames(1, 0.01f);
    EXPECT_EQ(label.Text, "Armor +1") << "the label binds the published text";
    // 75 frames of 0.01 s make 0.75 s, half of the 1.5 s: alpha 0.5 and 30 of the 60 units of
    // rise.
    Frames(74, 0.01f);
    EXPECT_NEAR(label.GetAlpha(), 0.5f, 1e-3);
    // The rise is on the child label's local position, not on the object that Init placed at (5,
    // 6, 0).
    EXPECT_NEAR(label.Owner().GetTransform().LocalPosition().y, 30, 0.1f);
    // 145 frames are 1.45 s, still before the return; ten more reach 1.55 s.
    Frames(70, 0.01f);
    EXPECT_TRUE(obj->ActiveSelf()) << "up until 1.5 s";
    Frames(10, 0.01f);
    EXPECT_NEAR(label.GetAlpha(), 0, 1e-4);
    EXPECT_NEAR(label.Owner().GetTransform().LocalPosition().y, 60, 1e-3);
    EXPECT_FALSE(obj->ActiveSelf());
}

}  // namespace
}  // namespace Torka::Test
