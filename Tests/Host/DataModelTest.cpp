// Curves, the clip player, particle emitters, sound sources and materials.
#include "Host/ClipPlayer.h"
#include "Host/Curve.h"
#include "Host/Material.h"
#include "Host/ParticleEmitter.h"
#include "Host/Sound.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Host {
namespace {

// Checks evaluation between keys, past both ends and on an empty curve, then the sorted insertion
// of keys.
TEST(HostCurve, HermiteSegmentsBetweenHeldEnds)
{
    // With both tangents zero the segment eases in and out: at 0.25 it gives 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, below the 0.25 of a straight line.
    const Curve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);  // 3 s^2 - 2 s^3 with zero tangents
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    // Outside its keys the curve holds the nearest end value and does not extrapolate.
    EXPECT_EQ(flat.Evaluate(-1), 0);
    EXPECT_EQ(flat.Evaluate(5), 1);
    // From (0, 0) to (2, 4) the slope is 2, so 0.5 gives 1 and 1.5 gives 3.
    const Curve line = Curve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3);
    EXPECT_EQ(Curve().Evaluate(1), 0);
    Curve added;
    added.AddKey({2, 20, 0, 0});
    // AddKey returns the index the key ends up at. Time 1 sorts before the existing key at 2,
    // hence 0.
    EXPECT_EQ(added.AddKey({1, 10, 0, 0}), 0);
    EXPECT_EQ(added.Length(), 2);
}

// Shared setup: a clip player on "unit" that animates its child "Arm". The world must stay the
// first member, because the references below are initialised from it in declaration order.
class ClipPlayback : public ::testing::Test
{
protected:
    World world;
    SceneObject& unit = world.GetScene().CreateObject("unit");
    SceneObject& arm = world.GetScene().CreateObject("Arm", &unit);
    ClipPlayer& player = unit.AddComponent<ClipPlayer>();

    // Moves Arm along x from `from` to `to` in one second.
    std::shared_ptr<Clip> Slide(std::string name, float from, float to, WrapMode wrap = WrapMode::Once)
    {
        auto clip = std::make_shared<Clip>();
        clip->name = std::move(name);
        clip->length = 1;
        clip->wrapMode = wrap;
        // The curve finds its target by the child's name, so "Arm" must match the object created
        // above.
        clip->curves.push_back({"Arm", ClipProperty::PositionX, Curve::Linear(0, from, 1, to)});
        player.AddClip(clip);
        return clip;
    }
    float ArmX() const { return arm.GetTransform().LocalPosition().x; }
};

TEST_F(ClipPlayback, PlayMovesTheChildAndAOnceClipStopsAtItsEnd)
{
    Slide("raise", 0, 10);
    EXPECT_TRUE(player.Play("raise"));
    // A name without a clip makes Play return false and leaves "raise" running, as the next frames
    // show.
    EXPECT_FALSE(player.Play("missing"));
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmX(), 2.5f);
    EXPECT_FLOAT_EQ(player.GetState("raise")->NormalizedTime(), 0.25f);
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(ArmX(), 7.5f);
    // The three frames add up to the clip's length of 1 s. A Once clip then stops and its time
    // goes back to 0 instead of resting at 1.
    world.Frame(0.25f);
    EXPECT_FALSE(player.IsPlaying("raise"));
    EXPECT_EQ(player.GetState("raise")->time, 0);
}

TEST_F(ClipPlayback, QueuedClipStartsWhenTheLayerIsFree)
{
    Slide("raise", 0, 10);
    Slide("lower", 10, 0);
    player.Play("raise");
    player.PlayQueued("lower");
    world.Frame(0.5f);
    EXPECT_FALSE(player.IsPlaying("lower"));
    // The frame that finishes "raise" also starts "lower". It starts from time 0, so a further
    // 0.25 s puts Arm at 10 - 10 * 0.25 = 7.5.
    world.Frame(0.5f);
    EXPECT_TRUE(player.IsPlaying("lower"));
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(ArmX(), 7.5f);
}

TEST_F(ClipPlayback, CrossFadeMixesByWeightAndStopsTheOldState)
{
    // Both clips hold a constant position, so Arm's x depends on the weights alone. Looping keeps
    // them from ending during the fade.
    Slide("left", -4, -4, WrapMode::Loop);
    Slide("right", 4, 4, WrapMode::Loop);
    player.Play("left");
    player.CrossFade("right", 0.5f);
    // Halfway through the 0.5 s fade both weights are 0.5, and the mix is 0.5 * -4 + 0.5 * 4 = 0.
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(player.GetState("left")->weight, 0.5f);
    EXPECT_FLOAT_EQ(player.GetState("right")->weight, 0.5f);
    EXPECT_FLOAT_EQ(ArmX(), 0);
    // The fade is complete here: the old state is stopped, not just weighted to zero, and Arm
    // takes the new clip's value in full.
    world.Frame(0.25f);
    EXPECT_FALSE(player.IsPlaying("left"));
    EXPECT_FLOAT_EQ(ArmX(), 4);
}

TEST_F(ClipPlayback, WrapModesMapTheTime)
{
    // No frame runs in this test. It sets the state's time by hand and reads back the time at
    // which the curves would be sampled.
    ClipState& state = *player.GetState(Slide("s", 0, 1, WrapMode::Loop)->name);
    state.time = 2.25f;
    EXPECT_FLOAT_EQ(state.SampleTime(), 0.25f);
    // PingPong runs every second pass backwards: 2.25 lies in the third pass, forwards, and gives
    // 0.25, while 1.25 lies in the second and gives 2 - 1.25 = 0.75.
    state.wrapMode = WrapMode::PingPong;
    EXPECT_FLOAT_EQ(state.SampleTime(), 0.25f);
    state.time = 1.25f;
    EXPECT_FLOAT_EQ(state.SampleTime(), 0.75f);
    state.wrapMode = WrapMode::ClampForever;
    EXPECT_FLOAT_EQ(state.SampleTime(), 1);
    state.SetNormalizedTime(0.5f);
    EXPECT_FLOAT_EQ(state.time, 0.5f);
}

// Shared setup: a one-shot emitter that gives 10 particles over 1 s, each living 0.5 to 1.5 s. The
// fixed seed makes the random lifetimes repeatable.
class Emitters : public ::testing::Test
{
protected:
    World world;
    SceneObject& root = world.GetScene().CreateObject("fx");
    ParticleEmitter& emitter = root.AddComponent<ParticleEmitter>();

    void SetUp() override
    {
        emitter.SetDuration(1);
        emitter.SetLoop(false);
        emitter.SetEmissionRate(10);
        emitter.SetLifetime(0.5f, 1.5f);
        emitter.SetRandomSeed(7);
    }
};

TEST_F(Emitters, AOneShotEmitterDiesOutAfterItsDuration)
{
    emitter.Play();
    // One frame spans the whole duration, so all 10 * 1 particles are emitted and playing ends,
    // but the emitter stays alive as long as particles remain.
    world.Frame(1.0f);
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_EQ(emitter.ParticleCount(), 10);
    EXPECT_TRUE(emitter.IsAlive());
    // 1.5 s is the longest lifetime, so even the last particle has expired.
    world.Frame(1.5f);
    EXPECT_FALSE(emitter.IsAlive());
}

TEST_F(Emitters, StopWithOrWithoutClearing)
{
    // SetUp configures only the parent, so the child runs with its defaults. It is never played
    // directly: Play and Stop on the parent reach it.
    ParticleEmitter& child = world.GetScene().CreateObject("sparks", &root).AddComponent<ParticleEmitter>();
    emitter.Play();
    world.Frame(0.5f);
    EXPECT_TRUE(child.IsPlaying());
    // The second argument decides whether living particles are removed. Without clearing, emission
    // ends but the particles already out keep the emitter alive.
    emitter.Stop(true, false);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_TRUE(emitter.IsAlive(false));
    emitter.Stop(true, true);
    EXPECT_FALSE(emitter.IsAlive());
}

TEST_F(Emitters, ASimulationFromZeroRepeatsWithTheSeed)
{
    emitter.SetLoop(true);
    // Simulate moves the emitter to the given time and leaves it paused, so the following world
    // frame must not advance it.
    emitter.Simulate(0.75f);
    EXPECT_TRUE(emitter.IsPaused());
    EXPECT_EQ(emitter.Time(), 0.75f);
    world.Frame(0.5f);
    EXPECT_EQ(emitter.Time(), 0.75f);  // paused
    emitter.Simulate(0.5f, false, false);
    EXPECT_EQ(emitter.Time(), 0.25f);  // looped: 1.25 s into a 1 s cycle

    // The same frames from 0 give the same particles.
    auto run = [this] {
        // Simulating to 0 restarts the emitter but leaves it paused, so Play must follow before
        // the frames count.
        emitter.Simulate(0);
        emitter.Play();
        for (int i = 0; i < 12; ++i)
            world.Frame(0.125f);
        return emitter.ParticleCount();
    };
    const int32_t first = run();
    // Without this check, two runs that emitted nothing would also compare equal.
    EXPECT_GT(first, 0);
    EXPECT_EQ(run(), first);
}

TEST(HostSound, PlaysGoToTheCueLog)
{
    World world;
    SceneObject& object = world.GetScene().CreateObject("speaker");
    SoundSource& source = object.AddComponent<SoundSource>();
    source.Play();  // no clip: nothing
    EXPECT_TRUE(world.CueLog().empty());
    source.SetClip(std::make_shared<SoundClip>(SoundClip{"engine", 1}));
    source.SetLooping(true);
    source.SetVolume(0.5f);
    source.Play();
    // The one-shot's volume is scaled by the source's: 0.5 * 0.5 = 0.25 in the log.
    source.PlayOneShot(SoundClip{"shot", 0.2f}, 0.5f);
    world.Frame(5);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Only the two plays are logged. The play without a clip and the Stop add no cue.
    ASSERT_EQ(world.CueLog().size(), 2u);
    EXPECT_EQ(world.CueLog()[0].clip, "engine");
    EXPECT_TRUE(world.CueLog()[0].loop);
    EXPECT_EQ(world.CueLog()[1].clip, "shot");
    EXPECT_EQ(world.CueLog()[1].volume, 0.25f);
}

TEST(HostMaterial, KeywordsAndProperties)
{
    Material material("Unit/Lit");
    material.EnableKeyword("B");
    material.EnableKeyword("A");
    material.EnableKeyword("B");
    // Keywords keep the order in which they were first enabled, unsorted, and enabling "B" again
    // adds no second entry.
    EXPECT_EQ(std::vector<std::string>(material.Keywords().begin(), material.Keywords().end()),
              (std::vector<std::string>{"B", "A"}));
    material.SetFloat("_Cutoff", 0.5f);
    material.SetColor("_Tint", {1, 0, 0, 1});
    EXPECT_EQ(material.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(material.GetColor("_Tint"), (Color{1, 0, 0, 1}));
    // An unset colour reads as the default Color, so only HasProperty can tell it from one that
    // was set to that value.
    EXPECT_EQ(material.GetColor("_Other"), Color{});
    EXPECT_TRUE(material.HasProperty("_Tint"));
    EXPECT_FALSE(material.HasProperty("_Other"));
}

}  // namespace
}  // namespace Host
