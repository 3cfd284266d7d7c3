// The toolkit's sound layer: fades (at once, replaced), one-shot sources that go after their clip, and
// the background track that does not restart and destroys its source when stopped.
#include "Externals/OstrelLib/Engine/LSoundAsset.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace OstrelLib::Engine {
namespace {

// Members are built in order before the constructor body runs, so the world exists when
// LSoundAsset::Init and CreateNewAudioSource are called. The source pointer does not own its
// object; the source lives among the components of SoundObj, which is why later counts of sources
// include it.
class LSoundAssetTest : public ::testing::Test
{
public:
    Host::World world;
    std::shared_ptr<const Host::SoundClip> clip =
        std::make_shared<Host::SoundClip>(Host::SoundClip{"Boom", 0.5f});
    Host::SoundSource* source = nullptr;

    LSoundAssetTest()
    {
        LSoundAsset::Init();
        source = LSoundAsset::CreateNewAudioSource();
    }
    LSoundAssetFader& Fader() { return *LSoundAsset::Fader(); }
};

TEST_F(LSoundAssetTest, AFadeOfNoTimeSetsTheVolumeAndFinishesInTheSameCall)
{
    int finished = 0;
    // With a duration of 0 no frame is needed: the volume, the callback and the removal of the
    // fader are checked before the world has advanced.
    Fader().Fade(source, 0.25f, 0, [&] { ++finished; });
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Fader().FaderCount(), 0u);
}

TEST_F(LSoundAssetTest, AFadeOfOneSecondAtSixtyFramesASecondReachesItsTargetOnTheLastFrame)
{
    source->SetVolume(0);
    int finished = 0;
    Fader().Fade(source, 1, 1, [&] { ++finished; });
    // Frames 1 to 59 must stay below the target. Sixty float steps of 1/60 need not add up to
    // exactly 1, so the exact checks after the loop demand that the last frame lands on the target
    // and finishes there.
    for (int frame = 1; frame < 60; ++frame) {
        world.Frame(1.0f / 60);
        ASSERT_LT(source->Volume(), 1) << "frame " << frame;
    }
    EXPECT_EQ(finished, 0);
    world.Frame(1.0f / 60);
    EXPECT_EQ(source->Volume(), 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(LSoundAssetTest, ASecondFadeReplacesTheFirstWhoseFinishNeverRuns)
{
    source->SetVolume(1);
    int first = 0, second = 0;
    Fader().Fade(source, 0, 1, [&] { ++first; });
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    // The second fade must start from the 0.5 reached by the first, not from this 0.9. Halfway to
    // 1 it is then at 0.75; a start at 0.9 would give 0.95.
    source->SetVolume(0.9f);  // the fader keeps its own current volume
    Fader().Fade(source, 1, 0.5f, [&] { ++second; });
    EXPECT_EQ(Fader().FaderCount(), 1u);
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.75f);
    world.Frame(0.25f);
    // One frame past the end of the 0.5 s fade, so a fader that stayed registered would run its
    // callback a second time.
    world.Frame(0.25f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(source->Volume(), 1);
}

TEST_F(LSoundAssetTest, AOneShotSourceIsDestroyedAfterItsClip)
{
    LSoundAsset(clip).Play(0.5f);
    LSoundAsset(std::shared_ptr<const Host::SoundClip>()).Play(1);  // no clip: nothing
    ASSERT_EQ(world.CueLog().size(), 1u);
    EXPECT_EQ(world.CueLog()[0].clip, "Boom");
    EXPECT_FLOAT_EQ(world.CueLog()[0].volume, 0.5f);
    const auto sources = [&] { return LSoundAsset::SoundObj()->GetComponents<Host::SoundSource>().size(); };
    // The fixture's own source plus the one-shot; the Play without a clip added none.
    EXPECT_EQ(sources(), 2u);
    world.Frame(0.3f);
    EXPECT_EQ(sources(), 2u);
    // The clip lasts 0.5 s. After 0.3 s its source must remain; 0.6 s is past the end, and the
    // extra frame of 0.1 s leaves time for the source to be removed.
    world.Frame(0.3f);
    world.Frame(0.1f);
    EXPECT_EQ(sources(), 1u);
}

TEST_F(LSoundAssetTest, ATrackPlaysOnceAndAStopWithDestroyFadesOutForASecondThenDestroysItsSource)
{
    LBgmSound track(std::make_shared<Host::SoundClip>(Host::SoundClip{"Theme", 60}));
    EXPECT_EQ(track.ClipName(), "Theme");
    track.Play(1, 0);
    // A second Play of the running track must leave the cue log at one entry.
    track.Play(1, 0);
    EXPECT_EQ(world.CueLog().size(), 1u);
    EXPECT_TRUE(track.AudioComp()->Looping());
    EXPECT_FLOAT_EQ(track.AudioComp()->Volume(), 1);
    // The fade takes 1 s, so half a second later the source still exists at volume 0.5. Its
    // destruction comes with the end of the fade, after which AudioComp returns null.
    track.Stop(1, true);
    world.Frame(0.5f);
    ASSERT_NE(track.AudioComp(), nullptr);
    EXPECT_FLOAT_EQ(track.AudioComp()->Volume(), 0.5f);
    world.Frame(0.5f);
    EXPECT_EQ(track.AudioComp(), nullptr);
    track.Destroy();  // again: nothing

    // A loop that fades to silence is only stopped.
    LLoopSound loop(clip);
    loop.Play(0.8f, 0);
    // With a fade of 0 the stop takes effect in the call itself, so no frame is run before the
    // checks. Without the destroy argument the source is kept.
    loop.Stop(0);
    ASSERT_NE(loop.AudioComp(), nullptr);
    EXPECT_FALSE(loop.AudioComp()->IsPlaying());
}

}  // namespace
}  // namespace OstrelLib::Engine
