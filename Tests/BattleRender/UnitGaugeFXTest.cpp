// Gauge icons: at most three in a centred row (an infantry row from the centre), one per icon name, a
// removal revealing the next; the flash bar by type and symbol; the heal or repair icon counted in ticks;
// cloaked icons at alpha 0 without glow.
#include "Scripts/BattleRender/UnitGaugeFX.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

std::vector<std::string> Visible(const UnitGaugeFX& fx, std::vector<float>* xs = nullptr)
{
    std::vector<std::string> names;
    for (const auto& icon : fx.Icons())
        if (icon.visible) {
            names.push_back(icon.Icon);
            if (xs != nullptr)
                xs->push_back(icon.x);
        }
    return names;
}

TEST(UnitGaugeFXTest, ThreeOfFourIconsShowAndARemovalRevealsTheFourth)
{
    struct Case
    {
        bool infantry;
        std::vector<float> xs;
    };
    for (const Case& c : {Case{false, {-1.2f, 0, 1.2f}}, Case{true, {0, 1.2f, 2.4f}}}) {
        UnitGaugeFX fx;
        fx.Init();
        fx.SetIcons({"A", "B", "C", "D"}, c.infantry);
        std::vector<float> xs;
        EXPECT_EQ(Visible(fx, &xs), (std::vector<std::string>{"A", "B", "C"}));
        ASSERT_EQ(xs.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-5f) << "infantry " << c.infantry << " icon " << i;
        fx.SetIcons({"A", "C", "D"}, c.infantry);
        EXPECT_EQ(Visible(fx), (std::vector<std::string>{"A", "C", "D"}));
    }
    EXPECT_EQ(UnitGaugeFX::IconXs(1, false), (std::vector<float>{0}));
    EXPECT_EQ(UnitGaugeFX::IconXs(0, true), std::vector<float>{});
}

TEST(UnitGaugeFXTest, TwoEffectsWithOneIconShowOneUntilNeitherRemains)
{
    UnitGaugeFX fx;
    fx.Init();
    fx.SetIcons({"A", "A"}, false);
    EXPECT_EQ(Visible(fx), (std::vector<std::string>{"A"}));
    fx.SetIcons({"A"}, false);
    EXPECT_EQ(Visible(fx), (std::vector<std::string>{"A"}));
    fx.SetIcons({}, false);
    EXPECT_TRUE(fx.Icons().empty());
}

TEST(UnitGaugeFXTest, FlashBarByTypeAndSymbol)
{
    EXPECT_EQ(UnitGaugeFX::FlashBarName(GaugeFlashType::debuff, true), "Debuff_Symbol");
    EXPECT_EQ(UnitGaugeFX::FlashBarName(GaugeFlashType::debuff, false), "Debuff_Flat");
    EXPECT_EQ(UnitGaugeFX::FlashBarName(GaugeFlashType::buff, true), "Buff_Symbol");
    EXPECT_EQ(UnitGaugeFX::FlashBarName(GaugeFlashType::buff, false), "Buff_Flat");
    UnitGaugeFX fx;
    fx.Init();
    fx.ShowGaugeFlash(GaugeFlashType::debuff, true);
    EXPECT_EQ(fx.FlashBar(), "Debuff_Symbol");
    fx.ShowGaugeFlash(GaugeFlashType::none, true);
    EXPECT_EQ(fx.FlashBar(), "");
}

TEST(UnitGaugeFXTest, HealIconOnInfantryRepairIconOnTanksCountedInTicks)
{
    UnitGaugeFX heal;
    heal.Init();
    heal.ShowHPIcon(UnitType::infantry, "Icon_Heal", "Icon_Repair", 0.3f);
    EXPECT_EQ(heal.HPIcon(), "Icon_Heal");
    // A tick is 0.1 s in fixed point (6553 / 65536 s): three ticks leave a sliver of 0.3 s, the fourth ends it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(heal.HPIconShown()) << "tick " << i;
        heal.Tick();
    }
    EXPECT_TRUE(heal.HPIconShown());
    heal.Tick();
    EXPECT_FALSE(heal.HPIconShown());

    UnitGaugeFX repair;
    repair.Init();
    repair.ShowHPIcon(UnitType::heavy, "Icon_Heal", "Icon_Repair", 0);
    EXPECT_EQ(repair.HPIcon(), "Icon_Repair");
    EXPECT_FALSE(repair.HPIconShown());
}

TEST(UnitGaugeFXTest, CloakedIconsSitAtZeroAlphaWithoutGlow)
{
    UnitGaugeFX fx;
    fx.Init();
    fx.SetIcons({"A", "B"}, false);
    EXPECT_TRUE(fx.Icons()[0].glow);
    fx.UpdateCloak(true, false);
    EXPECT_EQ(fx.IconAlpha(), 0);
    for (const auto& icon : fx.Icons()) {
        EXPECT_TRUE(icon.visible);
        EXPECT_FALSE(icon.glow);
    }
}

}  // namespace
}  // namespace Torka::Test
