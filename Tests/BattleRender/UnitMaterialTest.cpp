// The unit material: the three alpha factors and the blending they choose, disabled renderers, cloaking
// for enemies, own units and replays, the fade-in band at the field's edge, hit flicker, forced
// transparency and the team colours of other models.
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/AssetStore.h"
#include "Host/Drawable.h"
#include "Scripts/BattleRender/UnitMaterial.h"

namespace Torka::Test {
namespace {

// Unit views made by the fixture are driven through cloaking, fading and flicker, and the result
// is read from their drawables. A UnitMaterial multiplies the appear, cloak and plain alpha into
// one value, writes it to the property block of each renderer and picks opaque or transparent
// blending to match. The cases that set a factor by hand call UpdateVariables before they look at
// the drawables, while the timed ones let Frames advance the world. The static helpers are tried
// on plain scene objects that have no unit behind them.
class UnitMaterialTest : public UnitViewFixture
{
public:
    // Both blend factors and the render queue have to agree. A material that was switched only in
    // part is neither Transparent nor Opaque, so it fails whichever of the two a case expects.
    static bool Transparent(const Host::Drawable& d)
    {
        const auto m = d.SharedMaterial();
        return m->GetFloat("_SrcBlend") == 5 && m->GetFloat("_DstBlend") == 10 && m->RenderQueue() == 3000;
    }
    static bool Opaque(const Host::Drawable& d)
    {
        const auto m = d.SharedMaterial();
        return m->GetFloat("_SrcBlend") == 1 && m->GetFloat("_DstBlend") == 0 && m->RenderQueue() == 2000;
    }
};

TEST_F(UnitMaterialTest, TheFactorsMultiplyAndChooseTheBlending)
{
    renderer.SetReplayMode(true);  // an enemy seen in a replay cloaks like an own unit
    UnitInstance& inst = Show(Actor("Rifle", UnitType::infantry));
    UnitMaterial& m = *inst.Material();
    m.AppearFinish();
    m.UpdateVariables();
    // Asserted first because the checks below loop over the renderers and would pass without
    // testing anything if the list were empty.
    ASSERT_EQ(m.Renderers().size(), 2u);
    for (const Host::Drawable* d : m.Renderers())
        EXPECT_TRUE(Opaque(*d));

    m.SetAlpha(0.5f);
    m.UpdateCloak(true, true);  // to myUnitCloakAlpha 0.5 at once
    m.UpdateVariables();
    // The appear factor is 1 after AppearFinish, so the product is 1 x 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(m.Alpha(), 0.25f);
    for (const Host::Drawable* d : m.Renderers()) {
        EXPECT_TRUE(Transparent(*d));
        EXPECT_FLOAT_EQ(d->GetPropertyBlock().GetFloat("_Alpha"), 0.25f);
        EXPECT_EQ(d->GetPropertyBlock().GetColor("_OverlayColor"), (Host::Color{0, 0, 0, 2}));
        EXPECT_EQ(d->GetPropertyBlock().GetColor("_TeamColor"), (Host::Color{1, 0, 0, 1}));
    }

    // The plain alpha becomes 0.001 and the cloak factor is still 0.5, so the product is 0.0005.
    // At so small a value the renderers are switched off and not drawn nearly invisible.
    m.SetAlpha(0.0005f / 0.5f);
    m.UpdateVariables();
    for (const Host::Drawable* d : m.Renderers())
        EXPECT_FALSE(d->Enabled());
    // Both factors have to go back to 1: with the plain alpha alone the product would stay at 0.5
    // and the blending transparent. The renderers must also be switched on again.
    m.SetAlpha(1);
    m.UpdateCloak(false, true);
    m.UpdateVariables();
    EXPECT_FLOAT_EQ(m.Alpha(), 1);
    for (const Host::Drawable* d : m.Renderers()) {
        EXPECT_TRUE(d->Enabled());
        EXPECT_TRUE(Opaque(*d));
    }
}

TEST_F(UnitMaterialTest, CloakingFadesEnemiesOutOwnUnitsHalfAndCloakMaterialsAlmostNot)
{
    UnitInstance& enemy = Show(Actor("Rifle", UnitType::infantry));
    UnitMaterial& m = *enemy.Material();
    // Without the second flag the cloak alpha moves over time: about half is left after 5 frames
    // and nothing after 11.
    m.UpdateCloak(true, false);
    Frames(5);
    EXPECT_NEAR(m.CloakAlpha(), 0.5f, 0.02f);
    Frames(6);
    EXPECT_FLOAT_EQ(m.CloakAlpha(), 0);
    // Uncloaking is quicker than cloaking: 2 frames bring the alpha above 0.4, and 4 bring it to a
    // full 1.
    m.UpdateCloak(false, false);
    Frames(2);
    EXPECT_GT(m.CloakAlpha(), 0.4f);
    EXPECT_LT(m.CloakAlpha(), 1);
    Frames(2);
    EXPECT_FLOAT_EQ(m.CloakAlpha(), 1);

    renderer.SetReplayMode(true);
    // The same enemy that faded to 0 before now stops at 0.5, because a replay shows both sides.
    // The second flag sets the value without any frame.
    m.UpdateCloak(true, true);
    EXPECT_FLOAT_EQ(m.CloakAlpha(), 0.5f);

    // A renderer with a cloak material takes it while cloaked and gives it back after.
    Write("CH/Sniper.json",
          R"({"name": "Sniper", "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": "CH/Unit"},
        {"type": "CloakMaterial", "Material": "CH/Cloak"}]})");
    Row("Sniper", "Sniper");
    UnitInstance& sniper = Show(Actor("Sniper", UnitType::infantry));
    Host::Drawable& body = *sniper.Go()->GetComponent<Host::Drawable>();
    sniper.Material()->UpdateCloak(true, true);
    EXPECT_FLOAT_EQ(sniper.Material()->CloakAlpha(), 0.99f);
    // The shader name tells which material is in use, so it shows both the swap while cloaked and
    // the return of the original afterwards.
    EXPECT_EQ(body.SharedMaterial()->Shader(), "Unlit");
    sniper.Material()->UpdateCloak(false, true);
    EXPECT_EQ(body.SharedMaterial()->Shader(), "Unit");
    EXPECT_FLOAT_EQ(sniper.Material()->CloakAlpha(), 1);
}

TEST_F(UnitMaterialTest, AUnitWalkingInFromBeyondTheSideEdgeFadesInAtTheBand)
{
    ActorComp& actor = Actor("Rifle", UnitType::infantry);
    // Set before Show, so that the view is created for a unit that is already beyond the edge.
    ActorCompAccess::Pos(actor) = OstrelLib::DVector2(OstrelLib::fixfloat(15), OstrelLib::fixfloat(0));
    UnitInstance& inst = Show(actor);
    UnitMaterial& m = *inst.Material();
    Host::Transform& tm = *inst.Tm();
    // Field x = world x x 1.5: from 15 (2 beyond the edge at 13) in steps of 0.25 field units a frame.
    struct Step
    {
        float fieldX;
        float alpha;
    };
    std::vector<Step> seen;
    // Steps of 0.25 are exact in a float, so x meets 14 and 13 precisely and both ends of the band
    // are sampled.
    for (float x = 15; x >= 12.5f; x -= 0.25f) {
        tm.SetLocalPosition(Host::Vector3(x / 1.5f, 0, 0));
        Frames(1);
        seen.push_back({x, m.AppearAlpha()});
    }
    // Alpha rises in a line across one field unit: 13.25 gives 14 - 13.25 = 0.75. From 14 outwards
    // it rests at 0.01 and not at 0, and from 13 inwards it is full.
    for (const Step& s : seen) {
        if (s.fieldX >= 14)
            EXPECT_FLOAT_EQ(s.alpha, 0.01f) << s.fieldX;
        else if (s.fieldX <= 13)
            EXPECT_NEAR(s.alpha, 1, 1e-3f) << s.fieldX;
        else
            EXPECT_NEAR(s.alpha, 14 - s.fieldX, 1e-3f) << s.fieldX;
    }
}

TEST_F(UnitMaterialTest, TwoFlickersKeepTheColourUntilAfterTheSecondEnds)
{
    UnitInstance& inst = Show(Actor("Rifle", UnitType::infantry));
    UnitMaterial& m = *inst.Material();
    const Host::Color red{1, 0, 0, 1};
    m.FlickerOverlayColor(red, 0.1f);
    Frames(1, 0.05f);
    // The second flicker starts at 0.05 s and so ends at 0.15 s. The end of the first, at 0.1 s,
    // must not reset the colour: it is still red at 0.11 s and black only at 0.16 s.
    m.FlickerOverlayColor(red, 0.1f);
    Frames(1, 0.06f);  // 0.11 s after the first
    EXPECT_EQ(m.OverlayColor(), red);
    Frames(1, 0.05f);  // 0.11 s after the second
    EXPECT_EQ(m.OverlayColor(), (Host::Color{0, 0, 0, 1}));
}

TEST_F(UnitMaterialTest, AForcedTransparentMaterialStaysTransparentAtFullAlpha)
{
    Host::SceneObject& go = world.GetScene().CreateObject("glass");
    auto& d = go.AddComponent<Host::MeshDrawable>();
    d.Mesh = "Box";
    d.Material = "CH/Glass";
    // The call asks for opaque blending, but the glass material insists on transparency and wins.
    UnitMaterial::SetTransparentMode(d, false);
    EXPECT_TRUE(Transparent(d));
    UnitMaterial::MakeTransparent(go, 0.3f);
    EXPECT_FLOAT_EQ(d.GetPropertyBlock().GetFloat("_Alpha"), 0.3f);
}

TEST_F(UnitMaterialTest, TeamColoursOfOtherModelsAreOwnOrEnemyNeverAlly)
{
    Host::SceneObject& go = world.GetScene().CreateObject("flag");
    auto& d = go.AddComponent<Host::MeshDrawable>();
    d.Mesh = "Box";
    d.Material = "CH/Unit";
    UnitMaterial::ApplyTeamColor(go, false, OstrelLib::LVector2(0, 0));
    EXPECT_EQ(d.GetPropertyBlock().GetColor("_TeamColor"), (Host::Color{1, 0, 0, 1}));
    UnitMaterial::ApplyTeamColor(go, true, OstrelLib::LVector2(0, 0));
    EXPECT_EQ(d.GetPropertyBlock().GetColor("_TeamColor"), (Host::Color{0, 0, 1, 1}));
    // The ally colour does exist in GetTeamColor; ApplyTeamColor, given true above, chose the own
    // colour.
    EXPECT_EQ(UnitMaterial::GetTeamColor(true, false), (Host::Color{0, 1, 0, 1}));
    // Text that is no colour gives all zeros and no failure. The change is made in the live table,
    // so the next call has to read it afresh.
    gameData->RenderCommonData->enemyColor = "zz";
    EXPECT_EQ(UnitMaterial::GetTeamColor(false, false), (Host::Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace Torka::Test

namespace Torka::Test {
namespace {

TEST_F(UnitMaterialTest, ABrokenShieldStandsUnderTheContainerFadesAndGoes)
{
    // Written before the unit is shown, because the shield mesh is looked up by the asset name
    // with _Shield when the view is built.
    Write(
        "CH/Tank_Shield.json",
        R"({"name": "Shield", "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": "CH/Unit"}]})");
    ActorComp& tank = Actor("Tank", UnitType::heavy);
    ActorCompAccess::Shield(tank) = ActorCompAccess::MaxShield(tank) = 10;
    UnitInstance& inst = Show(tank);
    ASSERT_NE(inst.ShieldObj(), nullptr);
    // The reference turns null once the object is destroyed, so the end of the shield can be
    // tested; a raw pointer would be left dangling.
    Host::Ref<Host::SceneObject> shield(inst.ShieldObj());
    EXPECT_EQ(inst.Material()->Renderers().size(), 2u);
    renderer.OnActorShieldChanged(&tank, 10, 0, nullptr, nullptr, true);
    ASSERT_NE(shield.Get(), nullptr);
    EXPECT_EQ(shield->GetTransform().Parent(), renderer.Container());
    // The shield has left the unit's renderer list, so later changes of the unit's alpha no longer
    // reach it and its own fade is not overwritten.
    EXPECT_EQ(inst.Material()->Renderers().size(), 1u);
    EXPECT_TRUE(Transparent(*shield->GetComponent<Host::Drawable>()));
    // 25 frames have to end inside the fade, between 2 s and 3 s, where the shield still exists
    // with an alpha below 1. The 7 frames that follow carry it past 3 s.
    Frames(25);  // 2 s of remain time, then 1 s of fading
    ASSERT_NE(shield.Get(), nullptr);
    EXPECT_LT(shield->GetComponent<Host::Drawable>()->GetPropertyBlock().GetFloat("_Alpha"), 1);
    Frames(7);
    EXPECT_EQ(shield.Get(), nullptr);
}

}  // namespace
}  // namespace Torka::Test
