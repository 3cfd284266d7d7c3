// The tick pulse (its default curve, restarts, being switched off, the x aspect, the colour flash) and
// the list utilities: radio lists, item lists and the scroll view's grid filled from its template.
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUIListWidgets.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <gtest/gtest.h>

namespace OstrelLib::Engine {
namespace {

// The world is declared before obj because obj is created in the world's scene while the members
// are being initialised.
class LTickScalerTest : public ::testing::Test
{
public:
    Host::World world;
    Host::SceneObject& obj = world.GetScene().CreateObject("Count");

    // Sets the scale before the component is added, so that it is the resting scale the pulse
    // multiplies and comes back to. The default of 2 tells a factor from an absolute scale, which
    // a resting scale of 1 would not.
    LTickScaler& Scaler(Host::Vector3 scale = {2, 2, 2})
    {
        obj.GetTransform().SetLocalScale(scale);
        return obj.AddComponent<LTickScaler>();
    }
    Host::Vector3 Scale() const { return obj.GetTransform().LocalScale(); }
};

TEST_F(LTickScalerTest, TheDefaultPulseGrowsToAlmostHalfAgainAndRestsExactlyAfterItsTime)
{
    LTickScaler& s = Scaler();
    EXPECT_EQ(s.ElapsedTime(), LTickScaler::Idle);
    s.Tick();
    // A very short first frame, because the default curve is near its peak at the start: the
    // factor must lie between 1.4 and 1.5, so y is between 2.8 and 3.
    world.Frame(0.01f);
    EXPECT_GT(Scale().y, 2 * 1.4f);
    EXPECT_LT(Scale().y, 2 * 1.5f);
    EXPECT_FLOAT_EQ(Scale().z, 2);  // z only with SetZScale
    // The pulse lasts 0.3 s. After 0.21 s it is still running and above rest; the frame that takes
    // it to 0.31 s must set the exact resting scale and switch the component off.
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_TRUE(s.Enabled());
    EXPECT_GT(Scale().y, 2);
    world.Frame(0.1f);
    EXPECT_EQ(Scale(), (Host::Vector3{2, 2, 2}));
    EXPECT_FALSE(s.Enabled());
}

TEST_F(LTickScalerTest, ATickRestartsThePulseAndSwitchingOffRestoresTheRestingScale)
{
    LTickScaler& s = Scaler();
    s.Tick();
    world.Frame(0.15f);
    // Halfway through the pulse, a new Tick puts the time back to 0, which differs from Idle, and
    // the next short frame is near the peak again. The scale must not build on the enlarged one.
    s.Tick();
    EXPECT_EQ(s.ElapsedTime(), 0);
    world.Frame(0.01f);
    EXPECT_GT(Scale().x, 2 * 1.4f);
    // Switched off in mid-pulse, the component restores the scale at once, with no further frame
    // to do it.
    s.SetEnabled(false);
    EXPECT_EQ(Scale(), (Host::Vector3{2, 2, 2}));
    EXPECT_EQ(s.ElapsedTime(), LTickScaler::Idle);
    s.SetEnabled(true);  // nothing plays until the next Tick
    world.Frame(0.01f);
    EXPECT_EQ(Scale(), (Host::Vector3{2, 2, 2}));
}

TEST_F(LTickScalerTest, TheAspectStartsXAtItsFactorAndTheColourFlashesBackToRest)
{
    LTickScaler& s = Scaler({1, 1, 1});
    s.ScaleAspect = 0.5f;
    // A constant curve holds y at 2 for the whole pulse, so whatever x differs by comes from the
    // aspect alone.
    s.ScaleCurve = Host::Curve::Constant(2);
    s.TickColor = Host::Color{1, 0, 0, 1};
    Host::Widget& label = world.GetScene().CreateObject("Label").AddComponent<Host::Label>();
    label.SetColor(Host::Color{0, 0, 1, 1});
    s.SetColorWidget(&label);
    s.Tick();
    world.Frame(0.03f);  // s = 0.1
    // x starts at the aspect factor and closes in on y as s goes from 0 to 1: at s = 0.1 it is 2 *
    // 0.55 = 1.1, at s = 0.5 it is 1.5.
    EXPECT_FLOAT_EQ(Scale().x, 2 * (0.5f + 0.5f * 0.1f));
    EXPECT_FLOAT_EQ(Scale().y, 2);
    EXPECT_NEAR(label.GetColor().r, 1 - 0.01f, 1e-5f);  // the flash fades with s squared
    EXPECT_NEAR(label.GetColor().b, 0.01f, 1e-5f);
    // The total is now 0.15 s of 0.3 s. Red has lost s squared, 0.25, and stands at 0.75.
    world.Frame(0.12f);  // s = 0.5
    EXPECT_NEAR(Scale().x, 2 * 0.75f, 1e-5f);
    EXPECT_NEAR(label.GetColor().r, 0.75f, 1e-5f);
    // Runs past the end, where the colour and the scale must equal their resting values exactly,
    // not nearly.
    world.Frame(0.2f);
    EXPECT_EQ(label.GetColor(), (Host::Color{0, 0, 1, 1}));
    EXPECT_EQ(Scale(), (Host::Vector3{1, 1, 1}));
}

TEST_F(LTickScalerTest, RadioListsShowOneEntryOrNone)
{
    Host::SceneObject& a = world.GetScene().CreateObject("A");
    Host::SceneObject& b = world.GetScene().CreateObject("B");
    Host::SceneObject& c = world.GetScene().CreateObject("C");
    TorkaRadioUI radio({&a, &b, &c});
    EXPECT_EQ(radio.Change(1), &b);
    EXPECT_EQ(radio.ActiveIndex(), 1);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(a.ActiveSelf());
    // An index past the end is ignored, unlike -1 below, which is a valid request to hide every
    // entry.
    EXPECT_EQ(radio.Change(5), nullptr);  // outside the list: nothing changes
    EXPECT_EQ(radio.Active(), &b);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(radio.Change(-1), nullptr);
    EXPECT_FALSE(a.ActiveSelf() || b.ActiveSelf() || c.ActiveSelf());
    EXPECT_EQ(radio.ActiveIndex(), -1);

    // A null entry keeps its place in the list, so b, added last, has index 3 and not 2.
    LUIItemList items({&a, nullptr, &c});
    items.Add(&b);
    EXPECT_EQ(items.Count(), 4);
    EXPECT_EQ(items.Radio(3), &b);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(a.ActiveSelf() || c.ActiveSelf());
    // Choosing the null entry still hides the one shown before, so the list ends up with nothing
    // visible.
    EXPECT_EQ(items.Radio(1), nullptr);  // a none entry
    EXPECT_FALSE(b.ActiveSelf());
    items.SetActive(true);
    EXPECT_TRUE(a.ActiveSelf() && b.ActiveSelf() && c.ActiveSelf());

    Host::SceneObject& parent = world.GetScene().CreateObject("Tabs");
    world.GetScene().CreateObject("One", &parent);
    // Entries are looked up by name among the parent's children. A name that is not found leaves
    // null at its index, so the other indices still match the list of names.
    TorkaRadioUI tabs(parent, {"One", "Missing"});
    EXPECT_EQ(tabs[1], nullptr);
    EXPECT_EQ(tabs.Change(0)->Name(), "One");
}

TEST_F(LTickScalerTest, TheScrollViewFillsItsGridFromTheTemplateAndClearsDownToIt)
{
    // The view finds the scroll area under the root by name, and takes the grid's existing child
    // as the template. It hides that child, since it is there to be copied and not to be seen.
    Host::SceneObject& root = world.GetScene().CreateObject("Screen");
    Host::SceneObject& scroll = world.GetScene().CreateObject("List", &root);
    scroll.AddComponent<Host::ScrollArea>();
    Host::SceneObject& grid = world.GetScene().CreateObject("Grid", &scroll);
    grid.AddComponent<Host::GridLayout>();
    world.GetScene().CreateObject("Item", &grid);
    TorkaScrollView view(root, "List");
    ASSERT_NE(view.ItemTemplate(), nullptr);
    EXPECT_FALSE(view.ItemTemplate()->ActiveSelf());
    std::vector<int32_t> seen;
    // The callback gets index, value and the new item, which is already active although the
    // template is not. Index times 10 plus value records both in order: 0 and 7 give 7, 1 and 8
    // give 18, 2 and 9 give 29.
    view.Add(std::vector<int32_t>{7, 8, 9}, std::function<void(int32_t, const int32_t&, Host::SceneObject&)>(
                                                [&](int32_t i, const int32_t& v, Host::SceneObject& item) {
                                                    EXPECT_TRUE(item.ActiveSelf());
                                                    seen.push_back(i * 10 + v);
                                                }));
    EXPECT_EQ(seen, (std::vector<int32_t>{7, 18, 29}));
    ASSERT_NE(view.AddItem(), nullptr);
    // The template, three items from Add and one from AddItem. The template remains a child of the
    // grid, so it counts.
    EXPECT_EQ(grid.GetTransform().ChildCount(), 5);
    view.Clear(true);
    // Checked without running a frame: Clear must take the items out of the grid within the call
    // and spare the template, or later adds would have nothing to copy.
    ASSERT_EQ(grid.GetTransform().ChildCount(), 1);
    EXPECT_EQ(&grid.GetTransform().GetChild(0).Owner(), view.ItemTemplate());
}

}  // namespace
}  // namespace OstrelLib::Engine
