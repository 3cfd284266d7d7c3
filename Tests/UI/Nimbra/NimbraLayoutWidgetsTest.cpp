// The structure widgets: the flow layout's placement, the swipe judged on moves or on release through
// the touch input, and the grid's items and templates.
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "UI/Nimbra/NimbraScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace NimbraTest;

// Each test builds a widget on an object under the fixture's screen node and ties it in with
// NimbraDatayard::Link. The widget is then driven by a refresh and a frame, by a direct call or by
// touch events. Results are read from the children's positions, from counters raised by published
// callables, or from the objects the grid creates.
class NimbraLayoutTest : public NimbraScreenFixture
{
protected:
    // A child of `parent` with a label of that size at x, y.
    Host::SceneObject& Box(Host::SceneObject& parent, const std::string& name, float w, float h, float x = 7,
                           float y = 9)
    {
        Host::SceneObject& o = scene.CreateObject(name, &parent);
        auto& label = o.AddComponent<Host::Label>();
        label.Width = w;
        label.Height = h;
        // The non-zero defaults show which axes a layout leaves alone: a row keeps y at 9, a
        // column keeps x at 7, and both keep z at 1.
        o.GetTransform().SetLocalPosition({x, y, 1});
        return o;
    }
};

TEST_F(NimbraLayoutTest, FlowLayoutCentresAHorizontalRowAndSkipsHiddenChildren)
{
    // Both passes expect the same positions, which proves that the hidden child takes up neither
    // width nor margin.
    for (bool hiddenFirst : {false, true}) {
        Host::SceneObject& row = scene.CreateObject(hiddenFirst ? "RowWithHidden" : "Row", screenObject);
        auto& flow = row.AddComponent<NimbraFlowLayout>();
        flow.FlowDir = FlowDirT::Horizontal;
        flow.CenterAlign = true;
        flow.Margin = 10;
        if (hiddenFirst)
            Box(row, "Hidden", 300, 20).SetActive(false);
        // The visible row is 100 + 10 + 50 = 160 wide, so centring starts it at -80. Counting the
        // hidden 300 would move both boxes.
        Host::SceneObject& a = Box(row, "A", 100, 20);
        Host::SceneObject& b = Box(row, "B", 50, 20);
        NimbraDatayard::Link(row, screen);
        // The positions are read after a refresh and a frame, because the layout does its work in
        // the frame and not while linking.
        screen->PropagateChanges(true);
        Frame();
        // Left edges at -80 and 30; the centres are half a width to the right; y and z stay.
        EXPECT_EQ(a.GetTransform().LocalPosition(), (Host::Vector3{-30, 9, 1})) << hiddenFirst;
        EXPECT_EQ(b.GetTransform().LocalPosition(), (Host::Vector3{55, 9, 1})) << hiddenFirst;
        EXPECT_FALSE(flow.Enabled()) << "laid out once, then off until the next refresh";
    }
}

TEST_F(NimbraLayoutTest, VerticalFlowLayoutStacksDownwards)
{
    Host::SceneObject& column = scene.CreateObject("Column", screenObject);
    auto& flow = column.AddComponent<NimbraFlowLayout>();
    flow.StartOffset = 20;
    flow.Margin = 5;
    Host::SceneObject& a = Box(column, "A", 10, 40);
    Host::SceneObject& b = Box(column, "B", 10, 30);
    Host::SceneObject& c = Box(column, "C", 10, 10);
    NimbraDatayard::Link(column, screen);
    // Places the children at once, without a refresh or a frame.
    flow.Reposition();
    // Top edges at 20, 20 - 45 = -25 and -25 - 35 = -60.
    EXPECT_EQ(a.GetTransform().LocalPosition(), (Host::Vector3{7, 0, 1}));
    // Positions are centres, half a height below the top edge: 20 - 20 = 0 for A, -25 - 15 = -40
    // for B and -60 - 5 = -65 for C.
    EXPECT_EQ(b.GetTransform().LocalPosition(), (Host::Vector3{7, -40, 1}));
    EXPECT_EQ(c.GetTransform().LocalPosition(), (Host::Vector3{7, -65, 1}));
}

TEST_F(NimbraLayoutTest, ASwipePastTheThresholdFiresOnce)
{
    for (bool onRelease : {false, true}) {
        int left = 0;
        int right = 0;
        // Set anew in each pass, because the callables refer to counters that end with the pass.
        screen->Set("Left", NimbraValue::Function([&left] { ++left; }));
        screen->Set("Right", NimbraValue::Function([&right] { ++right; }));
        Host::SceneObject& area = scene.CreateObject(onRelease ? "OnRelease" : "OnMove", screenObject);
        area.AddComponent<Host::BoxCollider>().Size = {640, 360, 1};
        auto& swiper = area.AddComponent<NimbraSwiper>();
        swiper.OnLeftSwipe = "{Left}";
        swiper.OnRightSwipe = "{Right}";
        swiper.ActionOnRelease = onRelease;
        NimbraDatayard::Link(area, screen);
        // The drag starts at 394; 30 % of the 640 pixels to the left is 202, then on to 100.
        Host::TouchInput::Press(400, 180);
        // This first small move begins the drag, so distances count from 394 and not from the
        // press at 400.
        Host::TouchInput::Move(394, 180);
        Host::TouchInput::Move(300, 180);
        EXPECT_EQ(left, 0) << "15 % is below the threshold";
        // 394 - 202 = 192 is exactly 30 % of 640, so reaching the threshold is enough. In release
        // mode nothing may fire yet.
        Host::TouchInput::Move(202, 180);
        EXPECT_EQ(left, onRelease ? 0 : 1) << onRelease;
        // Going further and letting go must not fire a second time in move mode, and must fire
        // once in release mode.
        Host::TouchInput::Move(100, 180);
        Host::TouchInput::Release(100, 180);
        EXPECT_EQ(left, 1) << onRelease;
        EXPECT_EQ(right, 0);
        // Takes this area out of play, so that the next pass's touches at the same place do not
        // reach it.
        area.SetActive(false);
    }
}

TEST_F(NimbraLayoutTest, GridItemsComeFromTheirTemplates)
{
    Host::SceneObject& list = scene.CreateObject("List", screenObject);
    auto& grid = list.AddComponent<NimbraGrid>();
    grid.Name = "Units";
    std::vector<Host::SceneObject*> templates;
    for (const char* name : {"Plain", "First", "Second", "Third"}) {
        // Templates are created outside the list, so they do not count among its children at the
        // end. Their odd position and scale and their inactive state show that an item is reset
        // and switched on.
        Host::SceneObject& t = scene.CreateObject(name);
        t.GetTransform().SetLocalPosition({5, 5, 5});
        t.GetTransform().SetLocalScale({2, 2, 2});
        t.SetActive(false);
        templates.push_back(&t);
    }
    // The list counts from 0, so index 1 picks "Second". Indexes outside it, such as 5 and -1,
    // fall back to ItemTemplate.
    grid.ItemTemplateList = {templates[1], templates[2], templates[3]};
    NimbraDatayard::Link(list, screen);
    EXPECT_EQ(grid.AddItem(0), nullptr) << "no item template, whatever the list holds";
    grid.ItemTemplate = templates[0];
    screen->Set("Title", "Army");
    for (const auto& [index, name] :
         std::vector<std::pair<int32_t, std::string>>{{5, "Plain"}, {1, "Second"}, {-1, "Plain"}}) {
        NimbraDatayard* item = grid.AddItem(index);
        ASSERT_NE(item, nullptr);
        Host::SceneObject& object = item->Owner();
        EXPECT_EQ(object.Name(), name) << index;
        EXPECT_EQ(object.Parent(), &list);
        EXPECT_TRUE(object.ActiveInHierarchy());
        EXPECT_EQ(object.GetTransform().LocalPosition(), (Host::Vector3{0, 0, 0}));
        EXPECT_EQ(object.GetTransform().LocalScale(), (Host::Vector3{1, 1, 1}));
        EXPECT_EQ(NimbraExpr::ToString(item->Get("Title")), "Army") << "an item sees the grid's node";
    }
    // The first AddItem returned null and added nothing, so three of the four calls count.
    EXPECT_EQ(grid.AddedItems().size(), 3u);
    EXPECT_EQ(NimbraDatayardExt::FindGrid(*screen, "Units"), &grid);
    // Grid names are matched with their case.
    EXPECT_EQ(NimbraDatayardExt::FindGrid(*screen, "units"), nullptr);
    grid.ClearItems();
    // The children are counted after a frame, so nothing here promises that they are gone as soon
    // as ClearItems returns.
    Frame();
    EXPECT_TRUE(grid.AddedItems().empty());
    EXPECT_EQ(list.ChildCount(), 0);
}

}  // namespace
