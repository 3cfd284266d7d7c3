// The widgets that bind a property of their own object (position, scale, rotation, value changes),
// the radio switch, finding objects by tag, and widgets authored in an object template.
#include "Host/AssetStore.h"
#include "Host/UIWidgets.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"
#include "Scripts/UI/Nimbra/NimbraRadio.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "UI/Nimbra/NimbraFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using namespace NimbraTest;

// Checks Nimbra widgets from the outside: a value is written to the "Screen" node with Set, a
// frame runs, and the effect is read from the widget's own object. The constructor installs that
// node under the root, and Add hangs one configured widget below it, so expressions such as "{X}"
// resolve against the values a test has set. Objects are switched on and off by the radio and the
// visible widget, while the position, scale and rotation widgets write the transform. The last two
// tests look up objects by tag and build a screen from a JSON template.
class NimbraWidgetsTest : public NimbraFixture
{
protected:
    NimbraWidgetsTest()
    {
        screenObject = &scene.CreateObject("Screen", &root->Owner());
        screen = &NimbraDatayard::Install(*screenObject, root);
    }
    // A child of the screen carrying a widget of type T, linked.
    template <class T> T& Add(const std::string& name, std::function<void(T&)> setUp)
    {
        T& widget = scene.CreateObject(name, screenObject).AddComponent<T>();
        // The expressions are filled in before Link, so the widget is already complete when it is
        // tied to the screen node.
        setUp(widget);
        NimbraDatayard::Link(widget.Owner(), screen);
        return widget;
    }

    Host::SceneObject* screenObject = nullptr;
    NimbraDatayard* screen = nullptr;
};

TEST_F(NimbraWidgetsTest, PositionAndScaleTakeTheAxesThatHaveNumbers)
{
    struct Case
    {
        NimbraValue x, y;
        Host::Vector3 position, scale;
    };
    // Position is rounded to whole units with halves going to the even number: 10.5 gives 10, 11.5
    // gives 12 and -0.5 gives -0. Scale keeps the fraction. A value that is no number (empty, "",
    // "abc" or true) leaves its axis alone, so the first row keeps y at 2, while the text "10.5"
    // counts as a number.
    const std::vector<Case> cases = {
        {"10.5", NimbraValue(), {10, 2, 3}, {10.5f, 2, 3}},
        {11.5f, "abc", {12, 2, 3}, {11.5f, 2, 3}},
        {NimbraValue(), -0.5f, {1, -0, 3}, {1, -0.5f, 3}},
        {"", NimbraValue(), {1, 2, 3}, {1, 2, 3}},
        {true, 2.5f, {1, 2, 3}, {1, 2.5f, 3}},
    };
    auto& position = Add<NimbraPosition>("Position", [](NimbraPosition& w) {
        w.XExpr = "{X}";
        w.YExpr = "{Y}";
    });
    auto& scale = Add<NimbraScale>("Scale", [](NimbraScale& w) {
        w.Owner().AddComponent<Host::Label>();
        w.XScaleExpr = "{X}";
        w.YScaleExpr = "{Y}";
    });
    for (const auto& c : cases) {
        // Both transforms return to 1, 2, 3 before each row. An axis the widget skips then shows
        // its starting number and not a leftover of the row before.
        position.GetTransform().SetLocalPosition({1, 2, 3});
        scale.GetTransform().SetLocalScale({1, 2, 3});
        screen->Set("X", c.x);
        screen->Set("Y", c.y);
        Frame();
        EXPECT_EQ(position.GetTransform().LocalPosition(), c.position) << NimbraExpr::ToDisplayString(c.x);
        EXPECT_EQ(scale.GetTransform().LocalScale(), c.scale) << NimbraExpr::ToDisplayString(c.x);
    }
}

TEST_F(NimbraWidgetsTest, RotationAtOnceOrAnimated)
{
    auto& now = Add<NimbraRotation>("Now", [](NimbraRotation& w) { w.RotationExpr = "{Angle}"; });
    auto& slow = Add<NimbraRotation>("Slow", [](NimbraRotation& w) {
        w.RotationExpr = "{Angle}";
        w.Duration = 1;
    });
    screen->Set("Angle", 90);
    Frame();
    EXPECT_NEAR(now.GetTransform().LocalEulerAngles().z, 90, 1e-3);
    const float start = slow.GetTransform().LocalEulerAngles().z;
    EXPECT_LT(start, 10);
    // The bounds are loose on purpose of the check: about halfway through the one-second turn the
    // angle only has to lie between 30 and 60. After 40 more frames it must have reached 90.
    for (int i = 0; i < 30; ++i)
        Frame();
    const float half = slow.GetTransform().LocalEulerAngles().z;
    EXPECT_GT(half, 30);
    EXPECT_LT(half, 60);
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_NEAR(slow.GetTransform().LocalEulerAngles().z, 90, 1e-3);
    // Inactive: the animated form does nothing at all; a bad value is ignored.
    slow.Owner().SetActive(false);
    screen->Set("Angle", 45);
    screen->PropagateChanges(true);
    // 70 frames are about as many as the whole turn was given before, so an animation running on
    // the inactive object would have left 90 by now.
    for (int i = 0; i < 70; ++i)
        Frame();
    EXPECT_NEAR(slow.GetTransform().LocalEulerAngles().z, 90, 1e-3);
    screen->Set("Angle", "left");
    Frame();
    // "left" is no number, so the immediate widget still holds the 45 from the previous value.
    EXPECT_NEAR(now.GetTransform().LocalEulerAngles().z, 45, 1e-3);
}

TEST_F(NimbraWidgetsTest, ValueChangedFiresOnTheFirstRefreshThenOnChange)
{
    std::vector<std::string> fired;
    // The screen's own "Old" stands in while the widget has no last value. That is why the first
    // firing reads "absent>1".
    screen->Set("Old", "absent");
    screen->Set("Record",
                NimbraValue::Function([&](std::string o, std::string n) { fired.push_back(o + ">" + n); }));
    auto& widget = Add<NimbraValueChanged>("Watch", [](NimbraValueChanged& w) {
        w.ValueExpr = "{Count}";
        w.ActionExpr = "{Record:{Old},{New}}";
    });
    // Values are compared as shown text: 1 fires, "1" is the same text, and 2 fires with 1 as the
    // old value. The empty value neither fires nor replaces the last one, so 2.0f still meets "2"
    // and stays silent. Five settings give two firings.
    for (const NimbraValue& count :
         {NimbraValue(1), NimbraValue("1"), NimbraValue(2), NimbraValue(), NimbraValue(2.0f)}) {
        screen->Set("Count", count);
        Frame();
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"absent>1", "1>2"}));
    // The reset is called on the parent object and reaches the widget on its child. With the last
    // value gone, the same count of 2 fires again as if it were the first.
    NimbraValueChanged::ResetLastValue(*screenObject);
    EXPECT_FALSE(widget.LastValue().has_value());
    screen->Set("Count", 2);
    Frame();
    EXPECT_EQ(fired.back(), "absent>2");
}

TEST_F(NimbraWidgetsTest, RadioSelectsOneItem)
{
    auto& radio = Add<NimbraRadio>("Radio", [](NimbraRadio& w) { w.SelectExpr = "{Pick}"; });
    // The items are children of the radio, so they can only be created once Add has returned it.
    // Items and OffItems are filled in the same order because one index addresses both lists.
    for (const char* name : {"A", "B", "C"}) {
        radio.Items.emplace_back(&scene.CreateObject(name, &radio.Owner()));
        radio.OffItems.emplace_back(&scene.CreateObject(std::string("Off") + name, &radio.Owner()));
    }
    // Text is matched to item names without regard to case, and a number is an index: 1.5f picks 2
    // and true picks 1. The text "7" is not read as an index, an enum goes by its name "a" and not
    // its 5, and a 64-bit integer selects nothing. An expected -1 equals no i, so the loop then
    // wants every item off and every off-item on.
    const std::vector<std::pair<NimbraValue, int32_t>> cases = {
        {"B", 1},         {2, 2},
        {"b", 1},         {"7", -1},
        {true, 1},        {NimbraValue(), -1},
        {1.5f, 2},        {NimbraEnum{"a", 5}, 0},
        {int64_t{1}, -1},
    };
    for (const auto& [value, index] : cases) {
        screen->Set("Pick", value);
        Frame();
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(radio.Items[static_cast<std::size_t>(i)]->ActiveSelf(), i == index)
                << NimbraExpr::ToDisplayString(value) << " item " << i;
            EXPECT_EQ(radio.OffItems[static_cast<std::size_t>(i)]->ActiveSelf(), i != index)
                << NimbraExpr::ToDisplayString(value) << " off-item " << i;
        }
    }
}

TEST_F(NimbraWidgetsTest, TagsAreFoundBeforeDatayards)
{
    Host::SceneObject& first = scene.CreateObject("First", screenObject);
    // A datayard with the same name is created first and lies nearer to the screen. The tag must
    // still win, although its object is deeper and inactive.
    first.AddComponent<NimbraDatayard>().Name = "Buy";
    Host::SceneObject& deep = scene.CreateObject("Deep", &scene.CreateObject("Panel", screenObject));
    deep.AddComponent<NimbraTag>().Name = "Buy";
    deep.SetActive(false);
    EXPECT_EQ(NimbraTagFindExt::FindNimbraTag(*screenObject, "Buy"), &deep);
    EXPECT_EQ(NimbraTagFindExt::FindNimbraTag<NimbraTag>(*screen, "Buy"), deep.GetComponent<NimbraTag>());
    EXPECT_EQ(NimbraTagFindExt::FindNimbraTag(*screenObject, "buy", true), nullptr);
    EXPECT_EQ(NimbraTagFindExt::FindDatayard(*screen, "Buy"), first.GetComponent<NimbraDatayard>());
    // No Name is set on the screen's node here, and it is found by the name of its object.
    EXPECT_EQ(NimbraTagFindExt::FindDatayard(*root, "Screen"), screen);
    EXPECT_EQ(NimbraTagFindExt::FindDatayard(*screen, "Nothing"), nullptr);
}

TEST_F(NimbraWidgetsTest, ScreensAreAuthoredAsTemplates)
{
    OstrelTest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Widgets");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store reads it. The folder has to exist by then, since a file stream creates no
    // directories.
    std::ofstream(folder.Path() / "Widgets/Shop.json") << R"({
      "name": "Shop",
      "components": [{"type": "NimbraRadio", "SelectExpr": "{Tab}", "ItemPaths": ["Buy", "Sell"]}],
      "children": [
        {"name": "Buy"}, {"name": "Sell"},
        {"name": "Banner", "components": [{"type": "NimbraVisible", "VisibleExpr": "={Tab}==Sell"}]},
        {"name": "Title", "components": [{"type": "Label"}, {"type": "NimbraLabel", "TextExpr": "Tab: {Tab}"}]}
      ]
    })";
    // The component types named in the JSON are registered before Load has to create them.
    RegisterTemplateComponents();
    Host::AssetStore store(folder.Path());
    Host::SceneObject* shopTemplate = store.Load<Host::SceneObject>("Widgets/Shop");
    ASSERT_NE(shopTemplate, nullptr);
    Host::SceneObject& shop = scene.Instantiate(*shopTemplate, &root->Owner());
    shop.SetActive(true);
    NimbraDatayard& node = NimbraDatayard::Install(shop, root);
    // "sell" in lower case separates the two rules: the radio ignores case and picks Sell, while
    // the banner's == compares exact text and stays hidden until "Sell" is set.
    node.Set("Tab", "sell");
    Frame();
    EXPECT_FALSE(shop.Find("Buy")->ActiveSelf());
    EXPECT_TRUE(shop.Find("Sell")->ActiveSelf());
    EXPECT_FALSE(shop.Find("Banner")->ActiveSelf()) << "the comparison is by exact text";
    EXPECT_EQ(shop.Find("Title")->GetComponent<Host::Label>()->Text, "Tab: sell");
    node.Set("Tab", "Sell");
    Frame();
    EXPECT_TRUE(shop.Find("Banner")->ActiveSelf());
    EXPECT_TRUE(shopTemplate->Find("Sell")->ActiveSelf()) << "the template's own objects are not touched";
    EXPECT_TRUE(shopTemplate->Find("Buy")->ActiveSelf());
}

}  // namespace
