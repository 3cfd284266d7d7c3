// Touches on colliders: which object a touch hits, click, press and release, double click, the drag
// threshold, forgetting the pressed object; the spring step and the widget helpers.
#include "Host/TouchInput.h"
#include "Host/Camera.h"
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Host {
namespace {

// Recorder turns the notices an object receives into lines of text, and the touch tests compare
// the whole log, so order and absence are checked as well as presence. Button creates an object
// with a panel, a collider and a Recorder that writes to the fixture's log. Touches are then
// injected through TouchInput in screen pixels, and world.Frame advances the time between taps.
// The last two tests need no touches: they check the spring step, and widget layout, bounds and
// panel lookup.
class Recorder : public Cloneable<Recorder>, public TouchReceiver
{
public:
    // Not owned. It has to be set before the first notice, because the handlers use it without a
    // check.
    std::vector<std::string>* log = nullptr;
    void OnClick() override { log->push_back(Owner().Name() + " click"); }
    void OnPress(bool down) override { log->push_back(Owner().Name() + (down ? " down" : " up")); }
    void OnDoubleClick() override { log->push_back(Owner().Name() + " double"); }
    void OnDragStart() override { log->push_back(Owner().Name() + " dragstart"); }
    void OnDrag(Vector3 d) override
    {
        // The casts cut off fractions, so the logged text is whole pixels such as "6,0".
        log->push_back(Owner().Name() + " drag " + std::to_string(static_cast<int>(d.x)) + "," +
                       std::to_string(static_cast<int>(d.y)));
    }
    void OnDragEnd() override { log->push_back(Owner().Name() + " dragend"); }
};

// An orthographic camera of 640 x 360 units: screen pixel (320, 180) is the origin.
class TouchTest : public ::testing::Test
{
public:
    World world;
    Scene& scene = world.GetScene();
    std::vector<std::string> log;

    TouchTest()
    {
        // The touch state is reached through static calls and is not part of the World, so it is
        // reset before and after each test to keep a press from carrying over.
        TouchInput::Reset();
        SceneObject& cam = scene.CreateObject("Camera");
        cam.GetTransform().SetPosition({0, 0, -100});
        auto& camera = cam.AddComponent<Camera>();
        camera.Orthographic = true;
        // This is half the view's height: 360 units over 360 pixels, so one pixel is one unit and
        // collider sizes can be read as pixels.
        camera.OrthographicSize = 180;
        camera.NearClipPlane = 1;
    }
    ~TouchTest() override { TouchInput::Reset(); }
    // The panel depth decides which of several overlapping buttons receives a touch.
    SceneObject& Button(const char* name, int32_t panelDepth, Vector3 size = {100, 100, 0})
    {
        SceneObject& o = scene.CreateObject(name);
        o.AddComponent<Panel>().Depth = panelDepth;
        o.AddComponent<BoxCollider>().Size = size;
        o.AddComponent<Recorder>().log = &log;
        return o;
    }
};

TEST_F(TouchTest, ATouchHitsTheColliderOfTheHighestPanel)
{
    Button("Low", 1);
    // High covers pixels 300 to 340 across and Low 270 to 370, so x = 280 meets only Low.
    Button("High", 5, {40, 40, 0});
    EXPECT_EQ(TouchInput::Raycast(320, 180)->Name(), "High");
    EXPECT_EQ(TouchInput::Raycast(280, 180)->Name(), "Low") << "outside the small one";
    EXPECT_EQ(TouchInput::Raycast(10, 10), nullptr);
    TouchInput::Press(320, 180);
    TouchInput::Release(320, 180);
    // Low lies under the same pixel but hears nothing: a touch goes to one object.
    EXPECT_EQ(log, (std::vector<std::string>{"High down", "High up", "High click"}));
}

TEST_F(TouchTest, ClicksDoubleClicksAndDragsFollowTheThresholds)
{
    Button("B", 1);
    struct Case
    {
        const char* name;
        float moveBy;  // pixels right before the release
        double pause;  // seconds between two taps (negative: one tap)
        std::vector<std::string> expected;
    };
    // The pairs bracket the limits: a drag begins somewhere above 4 and by 6 pixels, and a second
    // tap counts as double after 0.2 s but not after 0.3 s. A drag replaces the click, and its end
    // is reported after the release.
    const Case cases[] = {
        {"a tap", 0, -1, {"B down", "B up", "B click"}},
        {"4 px is no drag", 4, -1, {"B down", "B up", "B click"}},
        {"6 px is a drag", 6, -1, {"B down", "B dragstart", "B drag 6,0", "B up", "B dragend"}},
        {"two taps in 0.2 s", 0, 0.2, {"B down", "B up", "B click", "B down", "B up", "B click", "B double"}},
        {"two taps 0.3 s apart", 0, 0.3, {"B down", "B up", "B click", "B down", "B up", "B click"}},
    };
    for (const Case& c : cases) {
        log.clear();
        // Without this pause, the first tap of a case could pair with the last tap of the case
        // before and log an extra double click.
        world.Frame(1.0f);  // apart from the case before
        TouchInput::Press(320, 180);
        if (c.moveBy > 0)
            TouchInput::Move(320 + c.moveBy, 180);
        TouchInput::Release(320 + c.moveBy, 180);
        // A pause of -1 skips the second tap.
        if (c.pause >= 0) {
            world.Frame(static_cast<float>(c.pause));
            TouchInput::Press(320, 180);
            TouchInput::Release(320, 180);
        }
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(TouchTest, TheCurrentTouchKeepsPositionDeltaAndThePressedObjectUntilForgotten)
{
    Button("B", 1);
    TouchInput::Press(320, 180);
    // The move is 5 pixels in a straight line (3 across, 4 up), and the log below shows that it
    // starts no drag.
    TouchInput::Move(323, 184);
    EXPECT_EQ(TouchInput::CurrentTouch().pos, (Vector3{323, 184, 0}));
    EXPECT_EQ(TouchInput::CurrentTouch().delta, (Vector3{3, 4, 0}));
    EXPECT_EQ(TouchInput::CurrentTouch().pressed.Get()->Name(), "B");
    TouchInput::ForgetPressed();
    TouchInput::Release(323, 184);
    EXPECT_EQ(log, (std::vector<std::string>{"B down"})) << "no release notice and no click once forgotten";
}

TEST(SpringLerpTest, EachWholeMillisecondMovesByTheStrengthInThousandths)
{
    struct Case
    {
        float dt;
        float expected;
    };
    // A strength of 3 leaves 0.997 of the distance after each millisecond. Two milliseconds leave
    // 0.997 x 0.997 = 0.994, so the value moves by about 0.006.
    const Case cases[] = {
        {0.0005f, 0.0f},                        // half a millisecond rounds to 0 (even)
        {0.0015f, 1 - std::pow(0.997f, 2.0f)},  // 1.5 ms rounds to 2
        {1.0f, 1 - std::pow(0.997f, 1000.0f)},  // about 95 %
        {3.0f, 1 - std::pow(0.997f, 1000.0f)},  // capped at 1 s
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SpringLerp(0.0f, 1.0f, 3, c.dt), c.expected, 1e-4f) << c.dt;
}

TEST(WidgetTest, BoundsPanelsAndLayouts)
{
    World world;
    Scene& scene = world.GetScene();
    SceneObject& root = scene.CreateObject("Root");
    root.AddComponent<Panel>().Depth = 3;
    SceneObject& inner = scene.CreateObject("Inner", &root);
    inner.AddComponent<Panel>().Depth = 4;
    // An inactive panel makes the two GetPanels calls below differ: two with inactive ones, one
    // without.
    inner.SetActive(false);
    SceneObject& grid = scene.CreateObject("Grid", &root);
    auto& layout = grid.AddComponent<GridLayout>();
    layout.CellWidth = 50;
    layout.CellHeight = 20;
    // Two cells fill a line, so the third item wraps to x = 0, one cell height lower at y = -20.
    layout.MaxPerLine = 2;
    for (int i = 0; i < 3; ++i) {
        auto& label = scene.CreateObject("Item" + std::to_string(i), &grid).AddComponent<Label>();
        label.Width = 40;
        label.Height = 10;
    }
    layout.Reposition();
    EXPECT_EQ(grid.GetTransform().GetChild(1).LocalPosition(), (Vector3{50, 0, 0}));
    EXPECT_EQ(grid.GetTransform().GetChild(2).LocalPosition(), (Vector3{0, -20, 0}));
    const Bounds b = Widget::CalculateRelativeWidgetBounds(root.GetTransform(), grid.GetTransform());
    // Each item spans 20 to either side and 5 up and down around its position. The left edge is 0
    // - 20, the right 50 + 20, the bottom -20 - 5 and the top 0 + 5.
    EXPECT_EQ(b.Min(), (Vector3{-20, -25, 0}));
    EXPECT_EQ(b.Max(), (Vector3{70, 5, 0}));
    EXPECT_EQ(Panel::GetPanels(root).size(), 2u) << "inactive panels included";
    EXPECT_EQ(Panel::GetPanels(root, false).size(), 1u);
    // Grid has no panel of its own, so the search goes on up to Root.
    EXPECT_EQ(grid.GetTransform().GetChild(0).Owner().GetComponent<Label>()->GetPanel(),
              root.GetComponent<Panel>());
    // Moved under the inner panel: found again after the notice.
    Widget* w = grid.GetTransform().GetChild(0).Owner().GetComponent<Label>();
    w->Owner().SetParent(&inner);
    UIToolkit::ParentChanged(w->Owner());
    EXPECT_EQ(w->GetPanel(), inner.GetComponent<Panel>());
}

}  // namespace
}  // namespace Host
