// Command visuals and splash alarms: nothing in skip mode, a skill that is not a weapon attack without its
// sign, a unit source's circle of scale 0, a volley alarm's duration, and an alarm ending early when its
// shooter dies.
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/CommandVFX.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/SplashAlarm.h"

#include <algorithm>

namespace Torka::Test {
namespace {

using OstrelLib::fixangle;

class CommandVFXTest : public UnitViewFixture
{
public:
    CommandVFXTest()
    {
        // Each effect runs for 3 s without looping, longer than the few frames run before a test
        // lists what is active. The sign needs two templates because the row names only "Sign" and
        // the side adds its colour.
        for (const std::string fx : {"FlyBy", "Sign_Red", "Sign_Blue", "Boom"})
            Write("FX/" + fx + ".json", R"({"name": ")" + fx + R"(", "components": [{"type": "FXComp"},
                {"type": "ParticleEmitter", "loop": false, "duration": 3, "emissionRate": 10,
                 "lifetimeMin": 3, "lifetimeMax": 3}]})");
        Write("UI/TargetArea.json", R"({"name": "TargetArea", "components": [
            {"type": "MeshDrawable", "Mesh": "Quad", "Material": "CH/Unit"}]})");
        // Only the red markers exist here, so the alarm tests rely on their shooter's alarms being
        // red.
        for (const char* marker : {"SplashAlarm_Red", "SplashAlarm_DashLine_Red"})
            Write(std::string("UI/") + marker + ".json", std::string(R"({"name": ")") + marker +
                                                             R"(", "components": [
                {"type": "MeshDrawable", "Mesh": "Quad", "Material": "CH/Unit"}]})");
    }
    // Registers a row that asks for everything: fly-by, sign, radius circle and effect. What is
    // missing from the scene was therefore left out by the code under test. The returned reference
    // points into gameData, so a caller can adjust the row before showing it.
    CommandVFXData& VFX(const std::string& type, const std::string& id)
    {
        auto row = std::make_shared<CommandVFXData>();
        row->type = type;
        row->sourceId = id;
        row->airplaneAsset = "FlyBy";
        row->weaponSign = "Sign";
        row->weaponSignDuration = 1;
        row->weaponRadius = true;
        row->effect = "Boom";
        gameData->CommandVFXData[CommandVFXData::Key(type, id)] = row;
        return *row;
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        // Pooled effects stay in the scene after they end, so only the active ones count. The
        // names are sorted because the order of the search should not matter to the comparisons.
        for (FXComp* fx : world.GetScene().FindComponents<FXComp>())
            if (fx->IsActive())
                out.push_back(TemplateName(fx->Owner()));
        std::sort(out.begin(), out.end());
        return out;
    }
    // A pooled instance is named after its template with "_N" added.
    static std::string TemplateName(const Host::SceneObject& go)
    {
        const std::string& name = go.Name();
        // Cuts at the last underscore only if nothing but digits follows: "Sign_Blue_1" becomes
        // "Sign_Blue", while "Sign_Blue" is kept whole because "Blue" is not a number.
        const auto cut = name.find_last_of('_');
        return cut != std::string::npos && name.find_first_not_of("0123456789", cut + 1) == std::string::npos
                   ? name.substr(0, cut)
                   : name;
    }
    // Gives the active target circle, or null when there is none. A used circle goes back to the
    // pool and stays a child, so a match by name alone would find ended ones too.
    Host::SceneObject* Area() const
    {
        Host::SceneObject* container =
            renderer.Container() != nullptr ? &renderer.Container()->Owner() : nullptr;
        // The null check is part of the loop condition, so a renderer without a container falls
        // through to the null result.
        for (int32_t i = 0; container != nullptr && i < container->ChildCount(); ++i)
            if (Host::SceneObject& child = container->GetChild(i);
                TemplateName(child) == "TargetArea" && child.ActiveInHierarchy())
                return &child;
        return nullptr;
    }
    // Returns the weapon by value and registers its alarm row under the same id. Callers keep the
    // result in a local variable because Show takes its address.
    WeaponData Weapon(const std::string& id, SplashAlarmType type)
    {
        WeaponData w;
        w.id = id;
        w.projectileCount = 4;
        w.projectileTime = 1.5f;
        w.projectileFireRate = 0.5f;
        w.projectileSpreadRadius = 1;
        // Two rings; the outermost, 2, is the one that counts for the size of a volley alarm.
        w.splashRange = {0.5f, 2};
        auto row = std::make_shared<SplashAlarmData>();
        row->weaponId = id;
        row->type = type;
        gameData->SplashAlarmData[id] = row;
        return w;
    }
};

TEST_F(CommandVFXTest, NothingIsShownInSkipMode)
{
    VFX("unit", "Tank");
    // The row is already registered, so the empty scene below is due to the mode and not to
    // missing data.
    renderer.SetSkipMode(true);
    UnitData unit;
    unit.id = "Tank";
    CommandVFX::Show(&renderer, nullptr, &unit, {3, 6}, fixangle());
    // Half a second of frames, so that parts that start with a delay would have had time to
    // appear.
    Frames(5);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Area(), nullptr);
}

TEST_F(CommandVFXTest, ASkillThatIsNotAWeaponAttackGetsItsFlyByAndEffectButNoSign)
{
    // Changes the row through the returned reference. With 0.2 s the fly-by is absent right after
    // Show and present three frames later.
    VFX("skill", "Smoke").airplaneDelay = 0.2f;
    CmdrSkillData skill;
    skill.id = "Smoke";
    // The row asks for a sign and a circle, but this skill type gets neither.
    skill.skillType = CmdrSkillType::deployUnit;
    CommandVFX::Show(&renderer, nullptr, &skill, {3, 6}, fixangle());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Boom"}));
    Frames(3);  // the fly-by follows its delay
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Boom", "FlyBy"}));
    EXPECT_EQ(Area(), nullptr);
    // A weapon attack shows the sign (blue: the command is the viewer's, here both none) and the circle of
    // its radius.
    VFX("skill", "Strike");
    skill.id = "Strike";
    skill.skillType = CmdrSkillType::weaponAttack;
    // For a weapon attack this value becomes the scale of the circle.
    skill.value2 = 2.5f;
    CommandVFX::Show(&renderer, nullptr, &skill, {3, 6}, fixangle());
    // Parts of the first skill may still be running, so the test looks for the sign instead of
    // comparing the whole list.
    const std::vector<std::string> shown = Shown();
    EXPECT_NE(std::ranges::find(shown, "Sign_Blue"), shown.end());
    ASSERT_NE(Area(), nullptr);
    EXPECT_EQ(Area()->GetTransform().LocalScale().x, 2.5f);
}

TEST_F(CommandVFXTest, AUnitSourceShowsACircleOfScaleZero)
{
    VFX("unit", "Tank");
    UnitData unit;
    unit.id = "Tank";
    CommandVFX::Show(&renderer, nullptr, &unit, {3, 6}, fixangle());
    Host::SceneObject* area = Area();
    ASSERT_NE(area, nullptr);
    // A unit brings no radius, yet the circle object is still taken from the pool and placed, only
    // with no size.
    EXPECT_EQ(area->GetTransform().LocalScale().x, 0.0f);
    // The position given to Show is in field coordinates; x = 3 there lies at 2 in the scene.
    EXPECT_NEAR(area->GetTransform().Position().x, 2.0f, 1e-5f);
    // Sixteen frames are 1.6 s, just past the 1.5 s. The circle is looked up again afterwards
    // because the old pointer would still lead to the pooled object.
    Frames(16);  // 1 s at full strength, 0.5 s of fading, then back to the pool
    EXPECT_EQ(Area(), nullptr);
}

TEST_F(CommandVFXTest, AVolleyAlarmWithoutProjectileSpeedLastsItsTimeAndFireRate)
{
    ActorComp& shooter = Actor("Tank", UnitType::heavy);
    const WeaponData w = Weapon("Rocket", SplashAlarmType::aggregate);
    SplashAlarm* alarm = SplashAlarm::Show(&shooter, &w, {3, 6}, true);
    ASSERT_NE(alarm, nullptr);
    // Four projectiles have three gaps between them: 1.5 + 0.5 x 3 = 3 s.
    EXPECT_EQ(alarm->Duration(), 1.5f + 0.5f * 3);
    EXPECT_EQ(TemplateName(alarm->Owner()), "SplashAlarm_DashLine_Red");
    EXPECT_EQ(alarm->Owner().GetTransform().LocalScale().x, 3.0f);  // spread 1 + outermost splash 2
    // An individual row gives no volley alarm; the requested form consults no row.
    const WeaponData single = Weapon("Shell", SplashAlarmType::individual);
    EXPECT_EQ(SplashAlarm::Show(&shooter, &single, {3, 6}, true), nullptr);
    // The type of the last argument chooses the form: a bool asks for the volley alarm that
    // follows the weapon's row, a float gives the duration outright. Writing 2.0f keeps the call
    // on the second form.
    SplashAlarm* asked = SplashAlarm::Show(&shooter, &single, {3, 6}, 2.0f);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Duration(), 2.0f);
    EXPECT_EQ(TemplateName(asked->Owner()), "SplashAlarm_Red");
}

TEST_F(CommandVFXTest, AShootersDeathEndsItsAlarmOneSecondLaterAtTheSamePointOfTheCurve)
{
    struct Case
    {
        float duration;
        float elapsed;
        float endsAfter;  // seconds after the death; 0: unchanged
    };
    // With 4 s and 1 s elapsed, 3 s are left and a quarter is done. Fading over 1 s leaves 1 s and
    // keeps the quarter, so the duration becomes 4/3 s and the elapsed time 1/3 s. The other two
    // have only 0.5 s left, which is already under 1 s, and stay as they are.
    const Case cases[] = {{4, 1, 1}, {1, 0.5f, 0}, {0.6f, 0.1f, 0}};
    for (const Case& c : cases) {
        ActorComp& shooter = Actor("Tank", UnitType::heavy);
        const WeaponData w = Weapon("Rocket", SplashAlarmType::aggregate);
        SplashAlarm* alarm = SplashAlarm::Show(&shooter, &w, {3, 6}, c.duration);
        ASSERT_NE(alarm, nullptr);
        // Turns seconds into frames of 0.1 s; adding a half rounds to the nearest, as plain
        // truncation could lose a frame to float error.
        Frames(static_cast<int>(c.elapsed * 10 + 0.5f));
        // Both values are taken before Fadeout, which rewrites the duration and the elapsed time
        // together.
        const float u = alarm->Elapsed() / alarm->Duration();
        const float left = alarm->Duration() - alarm->Elapsed();
        alarm->Fadeout(1);
        if (c.endsAfter > 0) {
            EXPECT_NEAR(alarm->Duration() - alarm->Elapsed(), c.endsAfter, 1e-5f) << c.duration;
            EXPECT_NEAR(alarm->Elapsed() / alarm->Duration(), u, 1e-5f) << c.duration;
        } else {
            EXPECT_NEAR(alarm->Duration() - alarm->Elapsed(), left, 1e-6f) << c.duration;
        }
        // Ends this alarm at once so that it does not run on into the next case.
        alarm->Release();
    }
    // The dead check: a shooter dying with 3 s left; and the duration never under 0.1 s.
    ActorComp& shooter = Actor("Tank", UnitType::heavy);
    const WeaponData w = Weapon("Rocket", SplashAlarmType::aggregate);
    SplashAlarm* alarm = SplashAlarm::Show(&shooter, &w, {3, 6}, 3.1f);
    // The death is only noticed when a frame runs. That frame cuts the rest to 1 s and uses up its
    // own 0.1 s, leaving 0.9 s.
    ActorCompAccess::HP(shooter) = 0;
    Frames(1);
    // The alarm lets go of the shooter once it has reacted, so the fade is not started again on
    // later frames.
    EXPECT_EQ(alarm->DeadCheck(), nullptr);
    EXPECT_NEAR(alarm->Duration() - alarm->Elapsed(), 1.0f - 0.1f, 1e-4f);
    SplashAlarm* shortOne = SplashAlarm::Show(&shooter, &w, {3, 6}, 2.0f);
    // Nothing has elapsed yet, so fading over 0.01 s would make that the whole duration; the lower
    // limit holds it at 0.1 s.
    shortOne->Fadeout(0.01f);
    EXPECT_EQ(shortOne->Duration(), 0.1f);
}

}  // namespace
}  // namespace Torka::Test
