// Timed gauges over unit views: the fill and time text of each type, the steps of the spawn clock, the
// release at the end (after an end animation) and on request, and the heat pulse.
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/UIWidgets.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/BattleRender/RenderServices.h"

#include <optional>

namespace Torka::Test {
namespace {

using Type = ProgressBarGauge::Type;

// The gauges run against small widget templates written by the tests and a HUD created by the
// battle start. Some are shown on unit views and advanced by frames, others are built directly on
// the HUD's icon and moved by SetProgress. Results are read from the fill, the time text, the
// gauge object, which is null once released, and the number of active objects in the UI pool.
class ProgressGaugesTest : public UnitViewFixture
{
public:
    ProgressGaugesTest()
    {
        for (const char* name : {"ProgressBarGauge", "BombGauge"})
            WriteGauge(name, "");
        renderer.OnBattleStart();
    }
    // extraComponent is pasted into the component list right after the Panel, so it must be empty
    // or begin with a comma. Writing a name again replaces the template for gauges made later in
    // the test.
    void WriteGauge(const std::string& name, const std::string& extraComponent)
    {
        Write("Widgets/" + name + ".json", R"({"components": [{"type": "Panel"})" + extraComponent +
                                               R"(], "children": [{"name": "Background", "children": [
            {"name": "Gauge", "components": [{"type": "Sprite"}]},
            {"name": "Timer", "components": [{"type": "Label"}]}]}]})");
    }
    const HudIcon* Icon() const { return renderer.Hud()->Icon(); }
    int32_t ActiveUI() const { return RenderServices::Pool()->UIPool().ActiveCount(); }
};

TEST_F(ProgressGaugesTest, AReverseBarEmptiesInStepsOfTheSpawnClockAndABombSmoothly)
{
    UnitInstance& inst = Show(Actor("Rifle", UnitType::infantry));
    ProgressBarGauge* reverse = ProgressBarGauge::Show(&inst, Type::BarReverse, 2.0f, {});
    ProgressBarGauge* bomb = ProgressBarGauge::Show(&inst, Type::Bomb, 2.0f, {});
    ASSERT_NE(reverse->GaugeObj(), nullptr);
    ASSERT_NE(bomb->GaugeObj(), nullptr);
    // The short first frame puts the checks at 0.35 s, between the steps at 0.2 s and 0.4 s, so
    // small errors in the summed frame times can't move the bar to another step.
    Frames(1, 0.05f);  // the lerps' first step: 0
    Frames(3, 0.1f);   // 0.35 s: the bar holds its last 0.2 s step, the bomb follows the time
    // 0.2 s of the spawn clock is 0.19999695 s (13107 / 65536).
    EXPECT_NEAR(reverse->Fill(), 1 - 0.19999695f / 2, 1e-4);
    // 0.05 + 3 x 0.1 = 0.35 s of 2 s are gone, which leaves 0.825. The stepped bar still shows
    // about 0.9.
    EXPECT_NEAR(bomb->Fill(), 1 - 0.35f / 2, 1e-3);
    // The text gives the time left, here 2 - 0.2, with one decimal.
    EXPECT_EQ(reverse->TimeText(), "1.8");
    EXPECT_EQ(bomb->TimeText(), "1.6");  // 1.65 rounded as the float it is
}

TEST_F(ProgressGaugesTest, BothValuesNegativeReleaseAtOnceAndTheEndWaitsForItsAnimation)
{
    // Built without a unit, so SetProgress alone moves it.
    ProgressBarGauge plain({}, Type::Bar, Icon());
    ASSERT_NE(plain.GaugeObj(), nullptr);
    // The fill is 1 / 4 and the text the remainder, 4 - 1.
    plain.SetProgress(1, 4);
    EXPECT_FLOAT_EQ(plain.Fill(), 0.25f);
    EXPECT_EQ(plain.TimeText(), "3.0");
    // Two negative values mean release without an end animation, so the object is gone when the
    // call returns.
    plain.SetProgress(-1, -1);
    EXPECT_EQ(plain.GaugeObj(), nullptr);
    plain.SetProgress(1, 4);  // released: ignored

    // Replaces the constructor's plain BombGauge with one that has a 0.5 s "End" clip, which is
    // what delays the release below.
    WriteGauge("BombGauge", R"(, {"type": "ClipPlayer", "PlayOnCreate": "End",
        "Clips": [{"name": "End", "length": 0.5, "curves": [{"property": "ScaleX", "curve": [[0, 1], [0.5, 0]]}]}]})");
    ProgressBarGauge animated({}, Type::Bomb, Icon());
    ASSERT_NE(animated.GaugeObj(), nullptr);
    // Progress equal to the maximum is the end: the gauge is releasing from this call on, but
    // keeps its object while the clip plays.
    animated.SetProgress(3, 3);
    EXPECT_TRUE(animated.Releasing());
    EXPECT_NE(animated.GaugeObj(), nullptr);
    // 0.4 s is short of the 0.5 s clip, so the object must still be there. The two further frames
    // make 0.6 s and pass its end.
    Frames(4, 0.1f);
    EXPECT_NE(animated.GaugeObj(), nullptr);
    Frames(2, 0.1f);
    EXPECT_EQ(animated.GaugeObj(), nullptr);
}

TEST_F(ProgressGaugesTest, AHeatGaugeAtItsEndStaysAndPulsesUntilTheHeatEnds)
{
    ProgressBarGauge heat({}, Type::Heat, Icon());
    // The same full value that started the release of the bomb gauge leaves a heat gauge in place.
    heat.SetProgress(5, 5);
    heat.SetHeat(true);
    EXPECT_NE(heat.GaugeObj(), nullptr);
    Frames(1, 0.05f);
    const Host::Sprite* fill = heat.GaugeObj()->Find("Background/Gauge")->GetComponent<Host::Sprite>();
    // While hot, the fill has no green and its red stays at 0.6 or above. The lower bound is used
    // because the exact value depends on the moment within the pulse.
    EXPECT_EQ(fill->GetColor().g, 0);
    EXPECT_GE(fill->GetColor().r, 0.6f);
    // White comes back within the call itself, with no frame in between.
    heat.SetHeat(false);
    EXPECT_EQ(fill->GetColor(), Host::Color(1, 1, 1, 1));
}

TEST_F(ProgressGaugesTest, ATypeOfNoneMakesNothing)
{
    // Counted relative to the start, since the HUD may already hold pooled UI objects.
    const int32_t before = ActiveUI();
    ProgressBarGauge none({}, Type::None, Icon());
    EXPECT_EQ(none.GaugeObj(), nullptr);
    EXPECT_EQ(ActiveUI(), before);
}

TEST_F(ProgressGaugesTest, AStackOfThreeFillsItsSlotsAndKeepsItsDisplayWhenToldMore)
{
    // The stack needs two templates: the frame with its Anchor_Stack grid, and the single slot
    // whose Background/Gauge sprite is filled.
    Write("Widgets/ProgressStack.json", R"({"components": [{"type": "Panel"}],
        "children": [{"name": "Anchor_Stack", "components": [{"type": "GridLayout", "CellWidth": 10}]}]})");
    Write("Widgets/Stack.json", R"({"children": [{"name": "Background",
        "children": [{"name": "Gauge", "components": [{"type": "Sprite"}]}]}]})");
    ProgressStack stack({}, Icon(), 3);
    ASSERT_NE(stack.GaugeObj(), nullptr);
    stack.SetProgress(2);
    EXPECT_EQ(stack.Fills(), (std::vector<float>{1, 1, 0}));
    // Four is more than the three slots. The call is ignored as a whole and not cut down to three,
    // so the last slot stays empty.
    stack.SetProgress(4);
    EXPECT_EQ(stack.Fills(), (std::vector<float>{1, 1, 0}));
    stack.Release();
    EXPECT_EQ(stack.GaugeObj(), nullptr);
    stack.SetProgress(1);  // released: ignored
}

TEST_F(ProgressGaugesTest, TheDeployMarkerLiftsByItsSidesPartOfTheOffsetAndTurnsHalfARoundMoreForRed)
{
    struct Case
    {
        const char* offset;
        float own;
        float other;
    };
    // The text is "own|other", and the flag picks the part. Without the bar both parts are 0, as
    // for "12", and a part that isn't a number counts as 0 while the other is still read, as in
    // "x|3".
    for (const Case c : {Case{"12|-20", 12, -20}, Case{"12", 0, 0}, Case{"x|3", 0, 3}, Case{"", 0, 0}}) {
        EXPECT_EQ(ActivateTimer::UIOffset(c.offset, true), c.own) << c.offset;
        EXPECT_EQ(ActivateTimer::UIOffset(c.offset, false), c.other) << c.offset;
    }
    // 0x4000 is a quarter of the 0x10000 that make a full turn. It rolls the marker by -90
    // degrees, and red adds another -180.
    const auto quarter = OstrelLib::fixangle::FromValue(0x4000);
    EXPECT_FLOAT_EQ(ActivateTimer::MarkerRoll(quarter, false), -90);
    EXPECT_FLOAT_EQ(ActivateTimer::MarkerRoll(quarter, true), -270);
}

TEST_F(ProgressGaugesTest, TheDeployMarkerCountsDownOnItsGaugeAndGoesBackToThePoolOnce)
{
    Write("Widgets/ActivateTimer.json", R"({"components": [{"type": "Panel"}], "children": [{"name": "Offset",
        "children": [{"name": "Background", "components": [{"type": "Sprite"}],
                      "children": [{"name": "Gauge", "components": [{"type": "Sprite"}]}]},
                     {"name": "Icon", "components": [{"type": "Sprite"}]}]}]})");
    ActorComp& actor = Actor("Rifle", UnitType::infantry);
    const int32_t before = ActiveUI();
    const auto timer = ActivateTimer::Show(&renderer, &actor, BattleTeam::blue, {}, {}, 1.0f);
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->Marker(), nullptr);
    const Host::SceneObject* marker = timer->Marker();
    // The icon name ends in the unit's type, here infantry.
    EXPECT_EQ(marker->Find("Offset/Icon")->GetComponent<Host::Sprite>()->SpriteName, "Icon_Target_infantry");
    EXPECT_EQ(marker->Find("Offset/Background")->GetComponent<Host::Sprite>()->SpriteName,
              "Background_Deploy_Character");
    Frames(5, 0.1f);
    // After 0.5 s of 1 s the wide tolerance accepts 0.25 to 0.55, so the check doesn't hang on the
    // exact step of the clock.
    EXPECT_NEAR(marker->Find("Offset/Background/Gauge")->GetComponent<Host::Sprite>()->FillAmount, 0.4f,
                0.15f);
    // Twelve frames make 1.2 s, past the 1 s countdown. The marker is back in the pool now, so the
    // pointer taken above must not be used any more.
    Frames(7, 0.1f);
    EXPECT_TRUE(timer->Released());
    EXPECT_EQ(ActiveUI(), before);
    // A second release must do nothing. Returning the marker twice would take the count below its
    // starting value.
    timer->Release();
    EXPECT_EQ(ActiveUI(), before);
    // With no time to count down, no timer is made and the caller gets null.
    EXPECT_EQ(ActivateTimer::Show(&renderer, &actor, BattleTeam::blue, {}, {}, 0), nullptr);
}

TEST_F(ProgressGaugesTest, TheRendererKeepsEveryActivationTimerUntilItsCountdownGivesItBack)
{
    Write("Widgets/ActivateTimer.json", R"({"components": [{"type": "Panel"}], "children": [{"name": "Offset",
        "children": [{"name": "Background", "components": [{"type": "Sprite"}],
                      "children": [{"name": "Gauge", "components": [{"type": "Sprite"}]}]},
                     {"name": "Icon", "components": [{"type": "Sprite"}]}]}]})");
    const int32_t before = ActiveUI();
    // A building's timer comes with its appearance (1 s), a soldier's with its production (2 s), and a
    // cancelled production gives its timer back at once.
    Show(Actor("Tank", UnitType::building));
    ActorComp& soldier = Actor("Rifle", UnitType::infantry);
    ActorComp& cancelled = Actor("Rifle", UnitType::infantry);
    for (ActorComp* a : {&soldier, &cancelled}) {
        renderer.OnActorCreated(a);
        renderer.OnActorProduceStart(a, OstrelLib::fixfloat(2));
    }
    // One timer for the building and one for each of the two soldiers.
    EXPECT_EQ(ActiveUI(), before + 3);
    renderer.OnActorProduceCancelled(&cancelled);
    EXPECT_EQ(ActiveUI(), before + 2);
    // These 15 frames must pass the building's 1 s but not the soldier's 2 s, and the 10 after
    // them must pass the 2 s. A change of the default frame length needs new counts here.
    Frames(15);
    EXPECT_EQ(ActiveUI(), before + 1);
    Frames(10);
    EXPECT_EQ(ActiveUI(), before);
    // The renderer's own list must drop finished timers too, not only the pool.
    EXPECT_TRUE(renderer.ActivateTimers().empty());
}

TEST_F(ProgressGaugesTest, MountingAndUnmountingShowTheirBarsOnUnitsThatShowGauges)
{
    WeaponData data;
    data.id = "Gun";
    data.mountSec = 2;
    data.infantry = data.light = data.heavy = data.building = data.object = {1};
    // The weapon is given the address of data, so data is declared first and outlives it.
    WeaponInst weapon(WeaponType::main, &data, 1);
    struct Case
    {
        bool showGauge;
        bool mount;
        bool immediate;
        std::optional<Type> shown;
    };
    // Mounting shows a filling bar and unmounting a reverse one. An immediate change takes no time
    // and shows none, nor does a unit whose showGauge is off.
    for (const Case& c : {Case{true, true, false, Type::Bar}, Case{true, false, false, Type::BarReverse},
                          Case{true, true, true, std::nullopt}, Case{false, true, false, std::nullopt}}) {
        ActorComp& actor = Actor("Tank", UnitType::heavy);
        // Set on the newest unit row before Show builds the view.
        units.back()->showGauge = c.showGauge;
        UnitInstance& inst = Show(actor);
        renderer.OnActorWeaponMountChanged(&actor, &weapon, c.mount, c.immediate);
        if (!c.shown) {
            EXPECT_TRUE(inst.AttachedGauges().empty());
            continue;
        }
        ASSERT_EQ(inst.AttachedGauges().size(), 1u);
        EXPECT_EQ(inst.AttachedGauges()[0]->GetType(), *c.shown);
        // The bar runs for the weapon's mountSec.
        EXPECT_EQ(inst.AttachedGauges()[0]->Duration(), 2.0f);
    }
    // Two of the cases expect no gauge, which an error inside the renderer could also produce.
    // This check tells the two apart.
    EXPECT_FALSE(renderer.ExceptionOccurred());
}

}  // namespace
}  // namespace Torka::Test
