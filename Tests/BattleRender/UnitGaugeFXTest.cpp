// Gauge icons: at most three in a centred row (an infantry row from the centre), one per icon name, a
// removal revealing the next; the flash bar by type and symbol; the heal or repair icon counted in ticks;
// cloaked icons at alpha 0 without glow; what the gathered effects show, and their texts shown once.
#include "Scripts/BattleRender/UnitGaugeFX.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// Exercises the gauge effects without a scene: the tests feed icon names, effect data and events
// straight into the object and read back what it would show. Init marks the moment the gauge
// appears, and what arrives earlier is either dropped or kept, depending on its kind. The later
// tests pass whole lists of effects, from which icons, flash bar and texts are derived together.
// The helper here collects the names of visible icons in order and, on request, their x positions.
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
    // Icons are 1.2 apart. Three in a centred row start at -1.2, while the infantry row starts at
    // 0 and grows to the right up to 2.4.
    for (const Case& c : {Case{false, {-1.2f, 0, 1.2f}}, Case{true, {0, 1.2f, 2.4f}}}) {
        UnitGaugeFX fx;
        fx.Init();
        // Four names go in and three are visible. When B leaves the list, C and D move up and the
        // limit no longer hides D.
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
    // With no icons the list of positions is empty, while a single icon in a centred row sits at
    // 0.
    EXPECT_EQ(UnitGaugeFX::IconXs(0, true), std::vector<float>{});
}

TEST(UnitGaugeFXTest, TwoEffectsWithOneIconShowOneUntilNeitherRemains)
{
    UnitGaugeFX fx;
    fx.Init();
    // Names are merged, not counted by the gauge. The caller passes the full list each time, so
    // the icon stays as long as the name occurs at least once.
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
    // The type none clears the bar, even with the symbol flag set.
    fx.ShowGaugeFlash(GaugeFlashType::none, true);
    EXPECT_EQ(fx.FlashBar(), "");
}

TEST(UnitGaugeFXTest, HealIconOnInfantryRepairIconOnTanksCountedInTicks)
{
    UnitGaugeFX heal;
    heal.Init();
    // The unit type picks between the two names: infantry takes the first, a heavy unit the
    // second.
    heal.ShowHPIcon(UnitType::infantry, "Icon_Heal", "Icon_Repair", 0.3f);
    EXPECT_EQ(heal.HPIcon(), "Icon_Heal");
    // A tick is 0.1 s in fixed point (6553 / 65536 s): three ticks leave a sliver of 0.3 s, the fourth ends
    // it.
    for (int i = 0; i < 3; ++i) {
        // Checked before each tick. In fixed point three ticks take off 3 x 6553 = 19659 units,
        // while 0.3 s is about 19660.8, so a remainder keeps the icon up until the fourth tick.
        EXPECT_TRUE(heal.HPIconShown()) << "tick " << i;
        heal.Tick();
    }
    EXPECT_TRUE(heal.HPIconShown());
    heal.Tick();
    EXPECT_FALSE(heal.HPIconShown());

    UnitGaugeFX repair;
    repair.Init();
    // A duration of zero still chooses the icon's name but doesn't show it, so the name alone
    // doesn't tell whether an icon is on screen.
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
    // Cloaking leaves the visible flag alone: the icons are hidden by the common alpha, and the
    // glow is switched off for each icon separately. Code that reads only the visible flag would
    // take them for shown.
    fx.UpdateCloak(true, false);
    EXPECT_EQ(fx.IconAlpha(), 0);
    for (const auto& icon : fx.Icons()) {
        EXPECT_TRUE(icon.visible);
        EXPECT_FALSE(icon.glow);
    }
}

// Sets just the three fields that the gauge tests vary and leaves the rest at their defaults.
// Tests that need a type, a condition or an apply text set it afterwards.
EffectData Effect(std::string icon, std::string textId, GaugeFlashType flash = GaugeFlashType::none)
{
    EffectData data;
    data.icon = std::move(icon);
    data.textId = std::move(textId);
    data.flashType = flash;
    return data;
}

TEST(UnitGaugeFXTest, GatheredEffectsGiveDistinctIconsTheirTextsAndTheLastFlash)
{
    const EffectData slow = Effect("Icon_Slow", "Slow", GaugeFlashType::debuff);
    const EffectData atk = Effect("Icon_AtkUp", "", GaugeFlashType::buff);
    const EffectData slow2 = Effect("Icon_Slow", "Slow2");
    const EffectData plain = Effect("", "");
    // The order matters, since it decides the icon order and which flash wins. The list holds
    // plain pointers, so the effects must live as long as it is used.
    const std::vector<const EffectData*> effects = {&slow, &atk, &slow2, &plain};
    const UnitGaugeFX::Summary summary = UnitGaugeFX::Summarize(effects);
    // Two effects share Icon_Slow and give one icon, but their text ids differ and both are kept.
    // Empty icon and text names add nothing.
    EXPECT_EQ(summary.icons, (std::vector<std::string>{"Icon_Slow", "Icon_AtkUp"}));
    EXPECT_EQ(summary.texts, (std::set<std::string>{"Slow", "Slow2"}));
    // The last two effects have no flash type and don't overwrite the earlier one, so the buff
    // that follows the debuff is what remains.
    EXPECT_EQ(summary.flash, GaugeFlashType::buff);

    UnitGaugeFX fx;
    fx.Init();
    fx.Rebuild(effects, false);
    EXPECT_EQ(Visible(fx), (std::vector<std::string>{"Icon_Slow", "Icon_AtkUp"}));
    EXPECT_EQ(fx.FlashBar(), "Buff_Flat");
    // An empty list is how the gauge learns that its effects are gone: it clears both the icons
    // and the bar.
    fx.Rebuild({}, false);
    EXPECT_TRUE(fx.Icons().empty());
    EXPECT_EQ(fx.FlashBar(), "");
}

TEST(UnitGaugeFXTest, AnEffectTextShowsOnceWhileItsEffectStays)
{
    UnitGaugeFX fx;
    const EffectData slow = Effect("Icon_Slow", "Slow");
    // This text is dropped, not put off until Init; otherwise the list below would hold it twice.
    fx.OnEffectAttach(slow);  // before the gauge shows: nothing
    fx.Init();
    fx.OnEffectAttach(slow);
    const std::vector<const EffectData*> attached = {&slow};
    // The rebuild tells the gauge which effects are still attached. As long as "Slow" is among
    // them, neither another attach nor an apply shows it again.
    fx.Rebuild(attached, false);
    fx.OnEffectAttach(slow);  // a second effect with the text already shown
    EffectData apply = Effect("", "");
    // The apply text is a field of its own, but it is held against the same record of shown texts
    // as the attach text.
    apply.applyTextId = "Slow";
    fx.OnEffectApply(apply);
    EXPECT_EQ(fx.ShownTexts(), (std::vector<std::string>{"Slow"}));
    // Once the effect is gone its text may show again.
    fx.Rebuild({}, false);
    fx.OnEffectApply(apply);
    EXPECT_EQ(fx.ShownTexts(), (std::vector<std::string>{"Slow", "Slow"}));
}

TEST(UnitGaugeFXTest, BounceAndCriticalTextsAreKeptFromTheirEffects)
{
    struct Case
    {
        EffectType type;
        EffectConditionType condition;
        // A pointer to the method to call, so one loop can fire the matching event and then the
        // two others.
        void (UnitGaugeFX::*event)();
    };
    // Neither field is enough alone. A reduceDamage effect is a bounce by dice or by angle
    // depending on its condition, and a dice condition means a bounce or a critical hit depending
    // on its type.
    const Case cases[] = {
        {EffectType::reduceDamage, EffectConditionType::dice, &UnitGaugeFX::OnBounceAttack},
        {EffectType::reduceDamage, EffectConditionType::attackedAngle,
         &UnitGaugeFX::OnBounceAttackByAngledArmor},
        {EffectType::atk, EffectConditionType::dice, &UnitGaugeFX::OnCriticalAttack},
    };
    for (const Case& c : cases) {
        EffectData data = Effect("", "Proc");
        data.type = c.type;
        data.condition = c.condition;
        UnitGaugeFX fx;
        // Unlike an ordinary attach text, which is lost before Init, this one is stored for its
        // event and must outlast the Init call.
        fx.OnEffectAttach(data);  // kept before the gauge shows
        fx.Init();
        (fx.*c.event)();
        EXPECT_EQ(fx.ShownTexts(), (std::vector<std::string>{"Proc"})) << static_cast<int>(c.type);
        // The other two events have no text.
        for (const Case& other : cases)
            if (other.event != c.event)
                (fx.*other.event)();
        EXPECT_EQ(fx.ShownTexts().size(), 1u);
    }
}

}  // namespace
}  // namespace Torka::Test
