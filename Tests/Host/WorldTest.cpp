// The frame loop's order, deferred destruction, deep copies, activation and the routine waits.
#include "Host/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Host {
namespace {

using Log = std::vector<std::string>;

// Writes every lifecycle notification as "<tag>:<what>".
class WorldRecorder : public Cloneable<WorldRecorder>
{
public:
    // While this is null, Write drops the notification. A cloned component keeps the pointer and
    // the tag, so the copy reports into the same log.
    Log* log = nullptr;
    std::string tag;

protected:
    void OnCreate() override { Write("create"); }
    void OnEnable() override { Write("enable"); }
    void OnDisable() override { Write("disable"); }
    void OnUpdate() override { Write("update"); }
    void OnLateUpdate() override { Write("late"); }
    void OnDestroy() override { Write("destroy"); }

private:
    void Write(const char* what) const
    {
        if (log != nullptr)
            log->push_back(tag + ":" + what);
    }
};

// Log and tag are set only after AddComponent returns, so a create or enable raised inside that
// call is not recorded. On an inactive object those two come later and do reach the log.
WorldRecorder& AddWorldRecorder(SceneObject& object, Log& log, std::string tag)
{
    WorldRecorder& r = object.AddComponent<WorldRecorder>();
    r.log = &log;
    r.tag = std::move(tag);
    return r;
}

// The text is taken by value because the coroutine frame keeps its own copy across the wait. The
// log is held by reference and must outlive the routine.
Routine Record(Log& log, std::string text, Wait wait)
{
    co_yield wait;
    log.push_back(text);
}

TEST(WorldFrame, RunsItsStepsInTheWrittenOrder)
{
    World world;
    Log log;
    SceneObject& a = world.GetScene().CreateObject("a");
    SceneObject& b = world.GetScene().CreateObject("b");
    WorldRecorder& ra = AddWorldRecorder(a, log, "a");
    AddWorldRecorder(b, log, "b");
    world.PreRender().Add([&] { log.push_back("pre-render"); });
    world.Draw().Add([&] { log.push_back("draw"); });
    world.PostRender().Add([&] { log.push_back("post-render"); });
    // StartRoutine runs the body up to its first co_yield at once, so both routines are already
    // waiting when the frame begins.
    ra.StartRoutine(Record(log, "routine", Wait::NextFrame()));
    ra.StartRoutine(Record(log, "end-of-frame", Wait::EndOfFrame()));
    // The object is only marked here. It still takes part in the whole next frame, and its disable
    // and destroy come after the end-of-frame routines.
    world.GetScene().Destroy(b);
    log.clear();

    world.Frame(0.125f);

    // Each phase runs over both objects before the next phase starts. Resumed routines sit between
    // update and late update, so they see this frame's updates and late updates see their effects.
    EXPECT_EQ(log, (Log{"a:update", "b:update", "routine", "a:late", "b:late", "pre-render", "draw",
                        "post-render", "end-of-frame", "b:disable", "b:destroy"}));
}

// Destroys its own object during update.
class SelfDestroyer : public Cloneable<SelfDestroyer>
{
protected:
    // Asks for the destruction of the object whose update is running, which works only because
    // Destroy defers the removal to the end of the frame.
    void OnUpdate() override { Owner().GetScene().Destroy(Owner()); }
};

TEST(WorldFrame, AnObjectDestroyedInUpdateIsThereForLateUpdateAndGoneAfterTheFrame)
{
    World world;
    Log log;
    SceneObject& doomed = world.GetScene().CreateObject("doomed");
    doomed.AddComponent<SelfDestroyer>();
    AddWorldRecorder(doomed, log, "d");
    // The Ref does not keep the object alive. It turns false once the object is destroyed, so it
    // can be tested afterwards where a plain pointer would dangle.
    const Ref<SceneObject> ref = &doomed;
    log.clear();

    world.Frame(0.125f);
    EXPECT_EQ(log, (Log{"d:update", "d:late", "d:disable", "d:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(world.GetScene().Roots().empty());

    // A second frame shows that no notification reaches the destroyed component.
    log.clear();
    world.Frame(0.125f);
    EXPECT_TRUE(log.empty());
}

TEST(WorldFrame, DelayedDestructionWaitsForScaledTime)
{
    World world;
    SceneObject& object = world.GetScene().CreateObject("x");
    const Ref<SceneObject> ref = &object;
    // The delay counts in scaled seconds. All the times used are exact binary fractions, so the
    // sum hits 0.5 exactly, and reaching the delay is enough: the object goes in that same frame.
    world.GetScene().Destroy(object, 0.5f);
    world.SetTimeScale(0.5f);
    world.Frame(0.5f);  // 0.25 s scaled
    EXPECT_TRUE(ref);
    world.Frame(0.25f);  // 0.375 s
    EXPECT_TRUE(ref);
    world.Frame(0.25f);  // 0.5 s
    EXPECT_FALSE(ref);
}

TEST(SceneCopy, ACopyHasItsOwnComponentsAndLeavesTheOriginalAlone)
{
    World world;
    Log log;
    SceneObject& original = world.GetScene().CreateObject("unit");
    original.GetTransform().SetLocalPosition({1, 2, 3});
    original.SetLayer(5);
    WorldRecorder& r = AddWorldRecorder(original, log, "orig");
    SceneObject& child = world.GetScene().CreateObject("turret", &original);
    AddWorldRecorder(child, log, "child");
    child.SetActive(false);
    log.clear();

    // Log and tag are copied before the copy's create and enable are raised, which is why both
    // lines already carry the "orig" tag when Instantiate returns.
    SceneObject& copy = world.GetScene().Instantiate(original);
    WorldRecorder* copied = copy.GetComponent<WorldRecorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &r);
    EXPECT_EQ(copied->tag, "orig");
    EXPECT_EQ(log, (Log{"orig:create", "orig:enable"}));  // the inactive child's copy waits
    EXPECT_EQ(copy.Name(), "unit");
    EXPECT_EQ(copy.Layer(), 5);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    ASSERT_EQ(copy.ChildCount(), 1);
    EXPECT_FALSE(copy.GetChild(0).ActiveSelf());
    EXPECT_NE(copy.GetChild(0).GetComponent<WorldRecorder>(), child.GetComponent<WorldRecorder>());

    // Changing the copy after the checks above proves that the component, the transform and the
    // name are separate values, not shared with the original.
    copied->tag = "copy";
    copy.GetTransform().SetLocalPosition({9, 9, 9});
    copy.SetName("copy");
    EXPECT_EQ(r.tag, "orig");
    EXPECT_EQ(original.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(original.Name(), "unit");
    EXPECT_EQ(original.ChildCount(), 1);
    // The copy becomes a root of its own and not a child of the original. The two turrets are
    // children, so they do not count here.
    EXPECT_EQ(world.GetScene().Roots().size(), 2u);
}

// Never finishes by itself. It counts before it yields, so the total is one for the start plus one
// for each frame in which it resumes. The counter is a reference and must outlive the routine.
Routine Count(int& steps)
{
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

TEST(SceneActivation, DeactivatingAParentEndsItsChildrensRoutines)
{
    World world;
    Log log;
    SceneObject& parent = world.GetScene().CreateObject("parent");
    SceneObject& child = world.GetScene().CreateObject("child", &parent);
    WorldRecorder& host = AddWorldRecorder(child, log, "child");
    int steps = 0;
    const RoutineId id = host.StartRoutine(Count(steps));
    world.Frame(0.125f);
    // One step from StartRoutine itself and one from the frame.
    EXPECT_EQ(steps, 2);
    log.clear();

    // The child keeps its own active flag and is inactive only through its parent. That still
    // disables its components and ends their routines at once, without destroying anything.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(world.Routines().IsRunning(id));
    EXPECT_EQ(log, (Log{"child:disable"}));
    // Ended routines do not come back with the object: after another active frame the count is
    // still 2.
    parent.SetActive(true);
    world.Frame(0.125f);
    EXPECT_EQ(steps, 2);
    EXPECT_NE(host.StartRoutine(Count(steps)), 0u);  // active again: a new routine runs
    EXPECT_EQ(steps, 3);
}

TEST(SceneActivation, ComponentsOfAnInactiveObjectAreCreatedWhenItFirstBecomesActive)
{
    World world;
    Log log;
    SceneObject& object = world.GetScene().CreateObject("x");
    object.SetActive(false);
    WorldRecorder& r = AddWorldRecorder(object, log, "x");
    EXPECT_TRUE(log.empty());
    int steps = 0;
    // Id 0 means that no routine was started. The body does not run even to its first co_yield, so
    // steps stays 0.
    EXPECT_EQ(r.StartRoutine(Count(steps)), 0u);  // refused on an inactive object
    EXPECT_EQ(steps, 0);
    object.SetActive(true);
    // Create is raised once, on the first activation. Toggling the component afterwards repeats
    // only disable and enable.
    r.SetEnabled(false);
    r.SetEnabled(true);
    world.Frame(0.125f);
    EXPECT_EQ(log, (Log{"x:create", "x:enable", "x:disable", "x:enable", "x:update", "x:late"}));
}

// One row of the wait table: a routine yields the wait once, the world runs the listed frames, and
// the row names the frame in which the routine goes on.
struct WaitCase
{
    const char* name;
    Wait wait;
    float timeScale;
    std::vector<float> frames;  // dt of each frame
    int resumedInFrame;         // 1-based; 0: never
};

class RoutineWait : public ::testing::TestWithParam<WaitCase>
{
};

TEST_P(RoutineWait, ResumesInTheExpectedFrame)
{
    const WaitCase& c = GetParam();
    World world;
    world.SetTimeScale(c.timeScale);
    Log log;
    WorldRecorder& host = AddWorldRecorder(world.GetScene().CreateObject("host"), log, "h");
    int resumedIn = 0;
    // The state is passed as parameters because these are stored in the coroutine frame, while
    // captures would stay in the lambda object.
    auto body = [](Wait wait, World& w, int& out) -> Routine {
        co_yield wait;
        // FrameCount already includes the running frame, so a resume in the first frame gives 1,
        // and 0 is left to mean that the routine never resumed.
        out = static_cast<int>(w.FrameCount());
    };
    host.StartRoutine(body(c.wait, world, resumedIn));
    for (float dt : c.frames)
        world.Frame(dt);
    EXPECT_EQ(resumedIn, c.resumedInFrame);
}

// Seconds(0.5) sums 0.25, 0.375, 0.5 and resumes in frame 3. At half scale each 0.25 counts as
// 0.125, so it takes four frames. A fixed step is 0.02 s (25 steps in 0.5 s in the clock test
// below): one frame of 0.015625 is too short, two make 0.03125 and give a step. At scale 0 neither
// scaled time nor fixed steps advance, but unscaled time does.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWait,
    ::testing::Values(
        WaitCase{"NextFrame", Wait::NextFrame(), 1, {0.125f, 0.125f}, 1},
        WaitCase{"Seconds", Wait::Seconds(0.5f), 1, {0.25f, 0.125f, 0.125f, 0.125f}, 3},
        WaitCase{"SecondsAtHalfScale", Wait::Seconds(0.5f), 0.5f, {0.25f, 0.25f, 0.25f, 0.25f}, 4},
        WaitCase{"SecondsAtScaleZero", Wait::Seconds(0.5f), 0, {1, 1, 1}, 0},
        WaitCase{"UnscaledAtScaleZero", Wait::UnscaledSeconds(0.5f), 0, {0.25f, 0.25f, 0.25f}, 2},
        WaitCase{"EndOfFrame", Wait::EndOfFrame(), 1, {0.125f}, 1},
        WaitCase{"FixedStepNeedsAStep", Wait::FixedStep(), 1, {0.015625f, 0.015625f}, 2},
        WaitCase{"FixedStepAtScaleZero", Wait::FixedStep(), 0, {0.125f, 0.125f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineWait, UntilAndNestedRoutines)
{
    World world;
    Log log;
    WorldRecorder& host = world.GetScene().CreateObject("host").AddComponent<WorldRecorder>();
    bool open = false;
    auto inner = [](Log& out) -> Routine {
        out.push_back("inner 1");
        co_yield nullptr;
        out.push_back("inner 2");
    };
    // The captured reference to inner lives in this lambda object, not in the coroutine frame, so
    // both lambdas must exist until the routine has ended.
    auto outer = [&inner](Log& out, bool& gate) -> Routine {
        co_yield Wait::Until([&gate] { return gate; });
        out.push_back("open");
        co_yield inner(out);
        out.push_back("after inner");
    };
    log.clear();
    host.StartRoutine(outer(log, open));
    world.Frame(0.125f);
    EXPECT_TRUE(log.empty());
    open = true;
    world.Frame(0.125f);
    // Once the gate is open, a single frame resumes the outer routine, starts the nested one and
    // runs it to its first co_yield.
    EXPECT_EQ(log, (Log{"open", "inner 1"}));
    world.Frame(0.125f);
    // The outer routine goes on in the same frame in which the nested one ends, with no extra
    // frame between them.
    EXPECT_EQ(log, (Log{"open", "inner 1", "inner 2", "after inner"}));
}

TEST(WorldClock, FramesWithoutATimeTakeItFromTheManualClock)
{
    ManualClock clock;
    World world(clock);
    // The first frame has no earlier reading to measure from, so its delta is 0.
    world.Frame();
    EXPECT_EQ(world.DeltaTime(), 0.0f);
    clock.Advance(0.25);
    world.SetTimeScale(2);
    world.Frame();
    EXPECT_EQ(world.UnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(world.DeltaTime(), 0.5f);
    EXPECT_EQ(world.Time(), 0.5);
    EXPECT_EQ(world.UnscaledTime(), 0.25);
    EXPECT_EQ(world.FrameCount(), 2);
    // 0.25 s at scale 2 is 0.5 s of scaled time, which holds 25 fixed steps of 0.02 s.
    EXPECT_EQ(world.FixedStepCount(), 25);
    EXPECT_EQ(world.RealtimeSinceStartup(), 0.25);
}

TEST(WorldClock, ARoutineReadsTheTimeOfItsOwnWorld)
{
    World first;
    WorldRecorder& host = first.GetScene().CreateObject("host").AddComponent<WorldRecorder>();
    // Creating a world makes it the current one. While the first world runs its frame it must take
    // that place, and afterwards the second must be current again.
    World second;  // now the newest
    // A value that no delta can have, so a routine that never resumed cannot pass for one that
    // read 0.
    float seen = -1;
    auto body = [](float& out) -> Routine {
        co_yield nullptr;
        out = World::Current().DeltaTime();
    };
    host.StartRoutine(body(seen));
    first.Frame(0.25f);
    EXPECT_EQ(seen, 0.25f);
    EXPECT_EQ(&World::Current(), &second);
}

}  // namespace
}  // namespace Host
