// The party HP gauge: tick marks by hit points or shield, the pieces shown always, from the first change
// or never, the hit flicker and its colours, the cloak fade, the held x and the followed box edge, the
// lift over the party and the sprites of bar and badge.
#include "Scripts/BattleRender/UnitGaugeUI.h"
#include "Externals/OstrelLib/Engine/IntColor.h"
#include "Scripts/Share/GameDataRender.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using Kind = UnitGaugeUI::Kind;

// Tests the gauge over a unit partly through static functions that turn numbers, kinds and flags
// into positions, names and colours, and partly through a gauge object made with a null argument.
// An object is first given its kind, team, visible parts and maximum by Setup. Changes in hit
// points, shield mode and cloak are then reported to it, and FrameStep moves the timed parts on.
// Several states depend on what came before, so the order of calls within a test is part of what
// it checks.
TEST(UnitGaugeUITest, TicksMarkEveryUnitValueOfTheTotal)
{
    struct Case
    {
        int32_t total, unitValue;
        float length;
        std::vector<float> xs;
    };
    const Case cases[] = {
        // A squad of 3 x 100 HP at 50 per tick: six ticks, the last on the right end.
        {300, 50, 120, {-40, -20, 0, 20, 40, 60}},
        // 120 HP at 50: ticks at 5/12 and 10/12 of the bar.
        {120, 50, 120, {-10, 40}},
        {120, 0, 120, {}},
        {0, 50, 120, {}},
    };
    for (const Case& c : cases) {
        const std::vector<float> xs = UnitGaugeUI::TickXs(c.total, c.unitValue, c.length);
        ASSERT_EQ(xs.size(), c.xs.size()) << c.total << "/" << c.unitValue;
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-4f) << c.total << " tick " << i + 1;
    }
}

TEST(UnitGaugeUITest, ShieldBarRetickByMaximumShieldAndBack)
{
    UnitGaugeUI gauge(nullptr);
    gauge.Setup(Kind::Unit, false, {}, 120);
    gauge.SetShieldMode(true, 200);
    EXPECT_TRUE(gauge.ShieldMode());
    // In shield mode the total is 200 instead of the 120 from Setup: 200/50 gives four ticks, the
    // last at the right end of a bar 100 long.
    EXPECT_EQ(gauge.TickMarks(50, 100).size(), 4u);
    EXPECT_NEAR(gauge.TickMarks(50, 100).back(), 50, 1e-4f);
    // The shield maximum is passed again but doesn't count once the mode is off: two ticks, not
    // four, show that the hit points from Setup are back in use.
    gauge.SetShieldMode(false, 200);
    const std::vector<float> hpTicks = gauge.TickMarks(50, 120);
    ASSERT_EQ(hpTicks.size(), 2u);
    EXPECT_NEAR(hpTicks[0], -10, 1e-4f);
    EXPECT_NEAR(hpTicks[1], 40, 1e-4f);
}

TEST(UnitGaugeUITest, KindAndTeamChooseTheTableRowAndTemplate)
{
    EXPECT_EQ(UnitGaugeUI::ShowType(Kind::MainBase, true), UnitGaugeShowType::ally_base);
    EXPECT_EQ(UnitGaugeUI::ShowType(Kind::MainBase, false), UnitGaugeShowType::enemy_base);
    EXPECT_EQ(UnitGaugeUI::ShowType(Kind::Bunker, false), UnitGaugeShowType::enemy_side);
    // Buildings and units differ in their table row but share one template, as the names below
    // show. The row and the template must therefore be chosen separately.
    EXPECT_EQ(UnitGaugeUI::ShowType(Kind::Building, true), UnitGaugeShowType::ally_building);
    EXPECT_EQ(UnitGaugeUI::ShowType(Kind::Unit, false), UnitGaugeShowType::enemy_unit);
    EXPECT_STREQ(UnitGaugeUI::TemplateName(Kind::MainBase), "HP_Gauge_MainBase");
    EXPECT_STREQ(UnitGaugeUI::TemplateName(Kind::Bunker), "HP_Gauge_Bunker");
    EXPECT_STREQ(UnitGaugeUI::TemplateName(Kind::Building), "HP_Gauge_Unit");
    EXPECT_STREQ(UnitGaugeUI::TemplateName(Kind::Unit), "HP_Gauge_Unit");
    EXPECT_EQ(UnitGaugeUI::BackgroundWidth(100, Kind::MainBase), 115);
    EXPECT_EQ(UnitGaugeUI::BackgroundWidth(100, Kind::Bunker), 106);
}

TEST(UnitGaugeUITest, HitPartsShowFromTheFirstChangeAndStay)
{
    UnitGaugeShowData row;
    row.level = UnitGaugeShowValue::always;
    row.gauge = UnitGaugeShowValue::always;
    row.hp = UnitGaugeShowValue::hit;
    row.symbol = UnitGaugeShowValue::none;
    UnitGaugeUI gauge(nullptr);
    gauge.Setup(Kind::Unit, true, UnitGaugeUI::BitsOf(row), 100);
    // Compared without a mask: right after Setup nothing but the two permanent parts may be set,
    // and a part marked hit is still hidden.
    EXPECT_EQ(gauge.Shown(), UnitGaugeUI::Level | UnitGaugeUI::Gauge);
    // Limits the later checks to the four parts the row controls, because a change in hit points
    // may set other bits as well.
    constexpr uint32_t parts =
        UnitGaugeUI::Level | UnitGaugeUI::Gauge | UnitGaugeUI::HP | UnitGaugeUI::Symbol;
    gauge.OnHpChanged(100, 90, false);
    EXPECT_EQ(gauge.Shown() & parts, UnitGaugeUI::Level | UnitGaugeUI::Gauge | UnitGaugeUI::HP);
    gauge.OnHpChanged(90, 95, false);
    EXPECT_EQ(gauge.Shown() & parts, UnitGaugeUI::Level | UnitGaugeUI::Gauge | UnitGaugeUI::HP);
    // Of the two changes only the rise from 90 to 95 counts as a heal.
    EXPECT_EQ(gauge.HealIconCount(), 1);
}

TEST(UnitGaugeUITest, HitFlickersOnlyWithWeaponOrShield)
{
    UnitGaugeUI enemy(nullptr);
    enemy.Setup(Kind::Unit, false, {}, 100);
    EXPECT_EQ(enemy.HpLabelColor(), 14789804);
    // The flag tells what caused the loss. A loss of 20 without it changes the number but doesn't
    // start the flicker.
    enemy.OnHpChanged(100, 80, false);
    EXPECT_FALSE(enemy.Flickering());
    enemy.OnHpChanged(80, 60, true);
    EXPECT_TRUE(enemy.Flickering());
    EXPECT_EQ(enemy.HpLabelColor(), 13421772);
    enemy.FrameStep(0.05f);
    enemy.OnHpChanged(60, 50, true);  // a restart keeps it 0.1 s from now
    // This is 0.12 s after the first hit but only 0.07 s after the second, so the flicker colour
    // must still be there. The next step makes it 0.11 s and the normal colour returns.
    enemy.FrameStep(0.07f);
    EXPECT_EQ(enemy.HpLabelColor(), 13421772);
    enemy.FrameStep(0.04f);
    EXPECT_EQ(enemy.HpLabelColor(), 14789804);

    UnitGaugeUI mine(nullptr);
    mine.Setup(Kind::Unit, true, {}, 100);
    EXPECT_EQ(mine.HpLabelColor(), 11327713);
}

TEST(UnitGaugeUITest, PackedColoursAreTheirRgb)
{
    struct Case
    {
        int32_t packed;
        float r, g, b;
    };
    // Red is in the high byte, then green, then blue: 172 x 65536 + 216 x 256 + 225 = 11327713,
    // the label colour of the viewer's own team. Alpha isn't packed and comes out as 1.
    for (const Case& c : {Case{UnitGaugeUI::kMyTeamLabelColor, 172, 216, 225},
                          Case{UnitGaugeUI::kOtherLabelColor, 225, 172, 172},
                          Case{UnitGaugeUI::kFlickerColor, 204, 204, 204}}) {
        const Host::Color color = OstrelLib::Engine::IntColor(c.packed);
        EXPECT_NEAR(color.r * 255, c.r, 1e-3f) << c.packed;
        EXPECT_NEAR(color.g * 255, c.g, 1e-3f) << c.packed;
        EXPECT_NEAR(color.b * 255, c.b, 1e-3f) << c.packed;
        EXPECT_EQ(color.a, 1) << c.packed;
    }
}

TEST(UnitGaugeUITest, CloakedEnemyFadesInAThirdOfASecond)
{
    UnitGaugeUI enemy(nullptr);
    enemy.Setup(Kind::Unit, false, {}, 100);
    enemy.ApplyCloak(true, false);
    // The fade is linear over 0.3 s, so half that time leaves an alpha of 0.5.
    enemy.FrameStep(0.15f);
    EXPECT_NEAR(enemy.Alpha(), 0.5f, 1e-4f);
    enemy.FrameStep(0.15f);
    EXPECT_NEAR(enemy.Alpha(), 0, 1e-6f);
    // The return isn't a fade: alpha is 1 with no frame step in between.
    enemy.ApplyCloak(false, true);
    EXPECT_EQ(enemy.Alpha(), 1);

    UnitGaugeUI mine(nullptr);
    mine.Setup(Kind::Unit, true, {}, 100);
    // A gauge of the viewer's own team stays fully opaque while its unit is cloaked.
    mine.ApplyCloak(true, true);
    EXPECT_EQ(mine.Alpha(), 1);
}

TEST(UnitGaugeUITest, XHeldAtTheEdgesAndTheViewerChoosesTheBoxEdge)
{
    // Values beyond 300 to either side are held at the limit, and those between pass unchanged,
    // fractions included.
    EXPECT_EQ(UnitGaugeUI::ClampX(-412), -300);
    EXPECT_EQ(UnitGaugeUI::ClampX(301), 300);
    EXPECT_EQ(UnitGaugeUI::ClampX(-120.5f), -120.5f);
    // The last argument picks one of the two edges as it is; nothing is averaged or offset here.
    EXPECT_EQ(UnitGaugeUI::GaugeFieldY(-8, 14, false), -8);
    EXPECT_EQ(UnitGaugeUI::GaugeFieldY(-8, 14, true), 14);
}

TEST(UnitGaugeUITest, LiftByKindTeamAndMode)
{
    struct Case
    {
        Kind kind;
        bool myTeam, teamPlay, replay, identify;
        float lift;
    };
    // hpGaugeOffsetY 7 throughout.
    const Case cases[] = {
        {Kind::MainBase, true, false, false, false, 86}, {Kind::Bunker, true, true, false, false, 3},
        {Kind::Bunker, true, false, false, false, -7},   {Kind::Unit, true, true, false, false, -7},
        {Kind::Unit, false, false, false, false, 17},    {Kind::MainBase, false, false, true, false, -33},
        {Kind::MainBase, false, true, false, true, -43}, {Kind::MainBase, false, true, false, false, 17},
        {Kind::Bunker, false, true, true, true, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitGaugeUI::UIOffsetY(c.kind, c.myTeam, 7, c.teamPlay, c.replay, c.identify), c.lift)
            << static_cast<int>(c.kind) << " mine " << c.myTeam << " team play " << c.teamPlay;
}

TEST(UnitGaugeUITest, BarAndBadgeSpritesByShieldAndOwner)
{
    EXPECT_EQ(UnitGaugeUI::BarSpriteName(false, true, true), "HP_Gauge_Character");
    EXPECT_EQ(UnitGaugeUI::BarSpriteName(false, false, true), "HP_Gauge_Ally");
    EXPECT_EQ(UnitGaugeUI::BarSpriteName(false, false, false), "HP_Gauge_Enemy");
    // The shield takes precedence over the owner for the bar, so the viewer's own unit loses its
    // character sprite. The badge below still tells the sides apart under a shield.
    EXPECT_EQ(UnitGaugeUI::BarSpriteName(true, true, true), "Shield_HP_Gauge");
    EXPECT_EQ(UnitGaugeUI::LevelBackgroundName(false, true), "Background_Level_Character_HP");
    EXPECT_EQ(UnitGaugeUI::LevelBackgroundName(false, false), "Background_Level_Enemy_HP");
    EXPECT_EQ(UnitGaugeUI::LevelBackgroundName(true, true), "Background_Shield_Character");
    EXPECT_EQ(UnitGaugeUI::LevelBackgroundName(true, false), "Background_Shield_Enemy");
    EXPECT_TRUE(UnitGaugeUI::IsAce("GO_As_Ace"));
    // An id with "As" but without the "_Ace" ending isn't an ace.
    EXPECT_FALSE(UnitGaugeUI::IsAce("GO_As"));
}

}  // namespace
}  // namespace Torka::Test
