// The touch receiver's hold and press-down click, and the swipe frame's paging and scrolling, driven
// through injected touches on a 640 x 360 UI.
#include "OstrelLib/Engine/UIFixture.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Host/UIWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace OstrelLib::Engine {
namespace {

using Host::TouchInput;

// The target's 200 x 200 collider lies around the middle of the UI, so a press at (320, 180) hits
// it. The counters are shared by the callbacks that the tests register.
class ClickableTest : public OstrelTest::UIFixture
{
public:
    Host::SceneObject& target = scene.CreateObject("Target", scene.Find("Widgets"));
    int clicks = 0;
    int holds = 0;

    ClickableTest()
    {
        target.SetLayer(5);
        target.AddComponent<Host::BoxCollider>().Size = {200, 200, 0};
    }
};

TEST_F(ClickableTest, AHoldFiresOnceAndSwallowsTheClickAndADragCancelsIt)
{
    LClickable::SetAction(target, "", [&] { ++clicks; });
    LClickable::SetHoldAction(target, "", 1.0f, [&] { ++holds; });
    struct Case
    {
        const char* name;
        int frames;  // of 0.05 s while pressed
        bool drag;
        int holds, clicks;
    };
    // The hold time is 1 s and a frame is 0.05 s: 24 frames make 1.2 s and pass it, 10 frames make
    // 0.5 s and leave an ordinary click.
    const Case cases[] = {
        {"held 1.2 s", 24, false, 1, 0},
        {"held 0.5 s", 10, false, 0, 1},
        {"dragged while held", 24, true, 0, 0},
    };
    for (const Case& c : cases) {
        // The actions are registered once for the whole table, so the counters have to start again
        // at 0 for every case.
        holds = clicks = 0;
        TouchInput::Press(320, 180);
        // The 20 pixels of this move stay well inside the collider, which reaches 100 to either
        // side. It is the movement that cancels both hold and click, not leaving the target.
        if (c.drag)
            TouchInput::Move(340, 180);
        Frames(c.frames);
        TouchInput::Release(c.drag ? 340 : 320, 180);
        EXPECT_EQ(holds, c.holds) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(ClickableTest, AnActionOnPressFiresOnPressOnlyAndNoColliderSetsNothing)
{
    std::vector<bool> presses;
    LClickable::SetAction(
        target, "", [&] { ++clicks; }, true);
    // The press action is told both edges, true for down and false for up, and works beside the
    // click action on the same target.
    LClickable::SetPressAction(target, "", [&](bool down) { presses.push_back(down); });
    TouchInput::Press(320, 180);
    EXPECT_EQ(clicks, 1);
    TouchInput::Release(320, 180);
    EXPECT_EQ(clicks, 1) << "not again on the click";
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    Host::SceneObject& bare = scene.CreateObject("Bare");
    // An object without a collider cannot be touched, so the call must not leave an LClickable
    // behind on it either.
    LClickable::SetDragAction(
        bare, "", [] {}, [](LVector2) {}, [] {});
    EXPECT_EQ(bare.GetComponent<LClickable>(), nullptr);
}

// Sets up three pages in a frame as wide as the UI, 640 units, so page n rests at container x =
// -640 * n. Touches land on a separate full-screen object attached as the drag source, not on the
// frame itself.
class SwipeTest : public OstrelTest::UIFixture
{
public:
    LSwipeFrame* frame = nullptr;
    int swipes = 0;

    SwipeTest()
    {
        Init();
        Host::SceneObject& widgets = *scene.Find("Widgets");
        Host::SceneObject& f = scene.CreateObject("Frame", &widgets);
        scene.CreateObject("Pages", &f);
        Host::SceneObject& source = scene.CreateObject("Source", &widgets);
        source.AddComponent<Host::BoxCollider>().Size = {640, 360, 0};
        for (Host::SceneObject* o : {&f, &source, f.Find("Pages")})
            o->SetLayer(5);
        frame = &f.AddComponent<LSwipeFrame>();
        frame->Container = "Pages";
        // The frame reports the page it has chosen through this callback, and the callback starts
        // the slide. The lambda reads the frame member when it runs, so the member has to be set
        // before any swipe.
        frame->Init(uiCamera, [this](int32_t page) {
            ++swipes;
            frame->SlideToPage(page, 0.3f);
        });
        for (int i = 0; i < 3; ++i)
            frame->AddPage(scene.CreateObject("Page" + std::to_string(i)));
        frame->AttachDragSource(source);
    }
    float ContainerX() const { return frame->ContainerTm()->LocalPosition().x; }
    // A horizontal drag by dx pixels whose release comes `seconds` after the last move.
    void DragX(float dx, float seconds)
    {
        TouchInput::Press(320, 180);
        // The first 10 pixels go in the direction of the drag and get it started before the large
        // move. The vertical test shows the same step: a move from 190 to 290 scrolls by 100, and
        // the 10 before it are not counted.
        TouchInput::Move(320 + (dx < 0 ? -10.0f : 10.0f), 180);
        TouchInput::Move(320 + dx, 180);
        // The wait between the last move and the release decides the speed: 1 s makes a slow
        // release that is judged by distance, 0.02 s a flick.
        Frames(1, seconds);
        TouchInput::Release(320 + dx, 180);
        // Eight frames are 0.4 s, enough for the 0.3 s slide to end before positions are compared.
        Frames(8);  // the slide
    }
};

TEST_F(SwipeTest, AThirdOfAPageWidthChangesThePageAndAQuarterSlidesBack)
{
    EXPECT_EQ(frame->ScreenToLocalScale().X, 1.0f);
    struct Case
    {
        const char* name;
        float dx;
        float seconds;
        int32_t page;
    };
    // The cases run in sequence and each begins on the page where the one before ended: 0, 1, 1,
    // 2, 2, 1. The limit is a third of 640, about 213 pixels, so 224 turns the page and 160 does
    // not. The flick turns it with just 64 pixels, and 300 pixels on the last page change nothing.
    const Case cases[] = {
        {"0.25 page widths right after start-up", -160, 1, 0},
        {"0.35 page widths", -224, 1, 1},
        {"0.25 page widths", -160, 1, 1},
        {"a fast flick of 0.1 page widths", -64, 0.02f, 2},
        {"past the last page", -300, 1, 2},
        {"0.35 back", 224, 1, 1},
    };
    for (const Case& c : cases) {
        DragX(c.dx, c.seconds);
        EXPECT_EQ(frame->ActivePage()->Index(), c.page) << c.name;
        EXPECT_NEAR(ContainerX(), -640.0f * static_cast<float>(c.page), 1e-3f) << c.name;
    }
}

TEST_F(SwipeTest, TheFrameDoesNotDragPastItsEnds)
{
    TouchInput::Press(320, 180);
    TouchInput::Move(330, 180);
    TouchInput::Move(400, 180);
    // The finger is still down here, so this checks the limit during the drag and not a slide back
    // after the release.
    EXPECT_EQ(ContainerX(), 0.0f) << "right on the first page";
    TouchInput::Release(400, 180);
    Frames(8);
    // A slide of no time puts the container at -2 * 640 = -1280, the far end, from which a drag to
    // the left must not move it.
    frame->SlideToPage(2, 0);
    Frames(1);
    TouchInput::Press(320, 180);
    TouchInput::Move(310, 180);
    TouchInput::Move(200, 180);
    EXPECT_EQ(ContainerX(), -1280.0f) << "left on the last page";
    TouchInput::Release(200, 180);
}

TEST_F(SwipeTest, AVerticalReleaseFlingsOnlyAbove300PixelsASecond)
{
    Host::SceneObject& content = scene.CreateObject("Content");
    auto& tall = content.AddComponent<Host::Label>();
    tall.Height = 2000;
    LSwipeFramePage& page = *frame->GetPage(0);
    content.SetParent(page.Object(), false);
    page.SetScrollRange(content.GetTransform(), 0);
    // The range is what the content reaches below the 360 high view: its bottom is at 2000 / 2 =
    // 1000 below the centre, the view's at 180, which leaves 820.
    ASSERT_EQ(page.ScrollRange(), 820.0f);
    struct Case
    {
        float seconds;  // for the last 100 px
        float expected;
    };
    // 100 px in 0.4 s is 250 px/s: no fling. In 0.25 s, 400 px/s: towards 60 units further, by the
    // spring over the 0.3 s of the scroll (1000 ms of spring steps).
    const Case cases[] = {{0.4f, 100}, {0.25f, 100 + 60 * (1 - std::pow(0.997f, 1000.0f))}};
    for (const Case& c : cases) {
        // Brings the page back to the top at once, so that the scroll of the previous case does
        // not add to this one.
        page.SetScrollY(0, true, 0);
        TouchInput::Press(320, 180);
        TouchInput::Move(320, 190);
        Frames(1, c.seconds);
        TouchInput::Move(320, 290);
        EXPECT_EQ(page.ScrollY(), 100.0f) << "the drag itself";
        TouchInput::Release(320, 290);
        // Six frames are the 0.3 s of the fling's scroll. The spring leaves about 5% of the 60
        // units uncovered in that time, so the expected end is near 157 and not 160.
        Frames(6);
        EXPECT_NEAR(page.ScrollY(), c.expected, 0.05f) << c.seconds;
    }
}

TEST_F(SwipeTest, ClampedScrollsStayWithinTheRange)
{
    LSwipeFramePage& page = *frame->GetPage(1);
    Host::SceneObject& content = scene.CreateObject("Content", page.Object());
    auto& label = content.AddComponent<Host::Label>();
    struct Case
    {
        float height;  // of the content: its bottom is -height / 2
        float dest;
        float expected;
    };
    // The upper limit is height / 2 - 180. For 960 it is 300, so 500 is cut to 300 and -20 is
    // raised to 0. For 260 it is -50: content shorter than the view has a limit below 0, and that
    // limit wins, so a scroll to 0 ends at -50.
    const Case cases[] = {{960, 500, 300}, {960, -20, 0}, {260, 0, -50}};
    for (const Case& c : cases) {
        label.Height = c.height;
        page.SetScrollRange(content.GetTransform(), 0);
        page.SetScrollY(c.dest, true, 0);
        EXPECT_EQ(page.ScrollY(), c.expected) << c.height << " " << c.dest;
        // The scroll value is also the local y of the page's object, so the content moves as its
        // child.
        EXPECT_EQ(page.Object()->GetTransform().LocalPosition().y, c.expected);
    }
}

}  // namespace
}  // namespace OstrelLib::Engine
