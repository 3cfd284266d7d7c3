// The scene-object extensions' edge behaviour.
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LEventComponent.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace OstrelLib::Engine {
namespace {

namespace X = LExtenstionScene;

// Carries no data: the tests compare its address, and use its absence to tell an object that was
// found without the component from one that was not found, since both come back as null.
class Marker : public Host::Cloneable<Marker>
{
};

// Builds two trees that the tests share: Root holds Panel, which holds OkButton, while Other is a
// root of its own and shows that a call stays inside the tree it was given.
class SceneExtensions : public ::testing::Test
{
protected:
    Host::World world;
    // Members are initialised in the order they are declared, so the world has to come before the
    // scene reference, and each parent before the child that passes its address.
    Host::Scene& scene = world.GetScene();
    Host::SceneObject& root = scene.CreateObject("Root");
    Host::SceneObject& panel = scene.CreateObject("Panel", &root);
    Host::SceneObject& button = scene.CreateObject("OkButton", &panel);
    Host::SceneObject& other = scene.CreateObject("Other");
};

TEST_F(SceneExtensions, FindChild)
{
    EXPECT_EQ(X::FindChild(root), &root);
    // An empty path names the starting object itself, just like leaving the path out.
    EXPECT_EQ(X::FindChild(root, ""), &root);
    // The path is relative: it starts at a child of the given object, so Root does not appear in
    // it, and a slash goes down one level.
    EXPECT_EQ(X::FindChild(root, "Panel/OkButton"), &button);
    EXPECT_EQ(X::FindChild(root, "Panel/Missing"), nullptr);
    EXPECT_EQ(X::FindChild<Marker>(root, "Panel"), nullptr);  // found, without the component
    EXPECT_EQ(X::FindChild<Marker>(root, "Missing"), nullptr);
    Marker& marker = button.AddComponent<Marker>();
    EXPECT_EQ(X::FindChild<Marker>(root, "Panel/OkButton"), &marker);
    // A component can stand in for its object as the starting point. The marker sits on the
    // button, so the empty path leads to the button, and the typed form leads back to the marker.
    EXPECT_EQ(X::FindChild(marker, ""), &button);
    EXPECT_EQ(X::FindChild<Marker>(marker), &marker);
}

TEST_F(SceneExtensions, SearchForNameSeesInactiveObjectsAndMatchesPartlyIgnoringCase)
{
    // This makes the button inactive in the hierarchy too, so the searches below have to look
    // through an inactive branch.
    panel.SetActive(false);
    EXPECT_EQ(X::SearchForName(root, "OkButton"), &button);
    EXPECT_EQ(X::SearchForName(root, "Root"), &root);
    // By default the whole name has to match, case included. With the last argument true, "okbut"
    // is enough to find "OkButton".
    EXPECT_EQ(X::SearchForName(root, "okbut"), nullptr);
    EXPECT_EQ(X::SearchForName(root, "okbut", true), &button);
    // Other exists in the scene but not below Root, so the search has to miss it.
    EXPECT_EQ(X::SearchForName(root, "Other"), nullptr);
    Marker& marker = button.AddComponent<Marker>();
    EXPECT_EQ(X::SearchForName<Marker>(root, "OkButton"), &marker);
    EXPECT_EQ(X::SearchForName<Marker>(root, "Panel"), nullptr);
}

TEST_F(SceneExtensions, Contains)
{
    // An object counts as part of its own tree; the relation runs downwards only, so the button
    // does not contain Root.
    EXPECT_TRUE(X::Contains(root, &root));
    EXPECT_TRUE(X::Contains(root, &button));
    EXPECT_FALSE(X::Contains(button, &root));
    EXPECT_FALSE(X::Contains(root, &other));
    EXPECT_FALSE(X::Contains(root, nullptr));
}

TEST_F(SceneExtensions, HierarchyHelpers)
{
    Host::SceneObject& created = X::CreateChild(root, "Created");
    // Root moves after the child was made; the child's local position is relative to its parent
    // and so stays at zero.
    root.GetTransform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(created.Parent(), &root);
    EXPECT_EQ(created.GetTransform().LocalPosition(), (Host::Vector3{0, 0, 0}));
    // Children gives the direct children in the order they were made. The button is a grandchild
    // and is left out.
    EXPECT_EQ(X::Children(root), (std::vector<Host::SceneObject*>{&panel, &created}));
    EXPECT_EQ(X::Children(root.GetTransform()).size(), 2u);

    // With Panel inactive, the layer has to reach the button through an inactive object.
    panel.SetActive(false);
    X::SetLayerRecusively(root, 5);
    EXPECT_EQ(button.Layer(), 5);
    EXPECT_EQ(other.Layer(), 0);
    // Panel goes back to active, and the button follows because its own flag was never cleared.
    X::ToggleActive(panel);
    EXPECT_TRUE(button.ActiveInHierarchy());

    X::SetLocalY(created.GetTransform(), 2);
    EXPECT_EQ(created.GetTransform().LocalPosition(), (Host::Vector3{0, 2, 0}));
    EXPECT_EQ(X::SetZ({1, 2, 3}, 9), (Host::Vector3{1, 2, 9}));

    // The reference tests true while the object lives. Destroy only marks the object, so the
    // reference still holds right after the call and is empty once a frame has run.
    const Host::Ref<Host::SceneObject> ref = &created;
    X::Destroy(created.GetTransform());
    EXPECT_TRUE(ref);
    world.Frame(0.125f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneExtensions, GetOrAddComponentCallsOnAddedOnlyWhenItAdds)
{
    // Counts the callback's runs: the first call adds the component and raises it to 1, the second
    // finds that component and must leave the count alone.
    int added = 0;
    Marker& first = X::GetOrAddComponent<Marker>(root, [&](Marker&) { ++added; });
    Marker& second = X::GetOrAddComponent<Marker>(root, [&](Marker&) { ++added; });
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(&X::GetOrAddComponent<Marker>(root), &first);

    // Adds a Marker directly, next to the one from GetOrAddComponent, so a single RemoveComponent
    // call has to leave none behind rather than take off just the first.
    root.AddComponent<Marker>();
    X::RemoveComponent<Marker>(root);
    world.Frame(0.125f);
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(X::GetCustomAttribute<Marker>(root), nullptr);
}

// Ten seconds and looping, so no clip can run out during the half second of the fade and a weight
// changes through the fade alone.
std::shared_ptr<Host::Clip> LongClip(const char* name)
{
    auto clip = std::make_shared<Host::Clip>();
    clip->name = name;
    clip->length = 10;
    clip->wrapMode = Host::WrapMode::Loop;
    return clip;
}

struct FadeoutCase
{
    // -1 picks the states of every layer; other values pick the layer with that number.
    int32_t layer;
    std::vector<float> weights;  // of states a (layer 0), b (layer 1), c (layer 1, disabled) after the fade
};

class Fadeout : public SceneExtensions, public ::testing::WithParamInterface<FadeoutCase>
{
};

TEST_P(Fadeout, BlendsEnabledStatesOfTheLayerToZero)
{
    Host::ClipPlayer& player = root.AddComponent<Host::ClipPlayer>();
    player.AddClip(LongClip("a"));
    player.AddClip(LongClip("b")).layer = 1;
    player.AddClip(LongClip("c")).layer = 1;
    // Playing enables a and b at full weight. The third state is given a weight without being
    // played, which is what keeps it out of the fade.
    player.Play("a");
    player.Play("b");
    player.GetState("c")->weight = 0.5f;  // set but not enabled: left alone
    X::Fadeout(player, GetParam().layer, 0.5f);
    world.Frame(0.25f);
    // Half of the fade has passed: 1 - 0.25 / 0.5 = 0.5 if layer 0 takes part, otherwise a is
    // still at 1. These fractions are exact in binary, so an exact comparison works.
    EXPECT_EQ(player.GetState("a")->weight, GetParam().layer == -1 ? 0.5f : 1.0f);
    world.Frame(0.25f);
    std::vector<float> weights;
    for (const char* name : {"a", "b", "c"})
        weights.push_back(player.GetState(name)->weight);
    EXPECT_EQ(weights, GetParam().weights);
}

INSTANTIATE_TEST_SUITE_P(Layers, Fadeout,
                         ::testing::Values(FadeoutCase{-1, {0, 0, 0.5f}}, FadeoutCase{1, {1, 0, 0.5f}}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so -1 has to be spelled as a word.
                             return info.param.layer < 0 ? std::string("AllLayers") : "Layer1";
                         });

TEST_F(SceneExtensions, PlayAudioKeepsTheSourceForTheClipsLengthAndATenth)
{
    auto clip = std::make_shared<Host::SoundClip>(Host::SoundClip{"Sound/Click", 2});
    // Moves the clock off zero before the play, so the source's lifetime has to be counted from
    // the play and not from the start of the world.
    world.Frame(0.25f);
    X::PlayAudio(root, clip);
    ASSERT_EQ(world.CueLog().size(), 1u);
    EXPECT_EQ(world.CueLog()[0].clip, "Sound/Click");
    EXPECT_EQ(world.CueLog()[0].object, "Root");
    // The clip of 2 s is over, so the source is silent but still there. It goes at 2 + 0.1 = 2.1
    // s, between the two checks below; a tenth of the clip's length would make it 2.2 s, and the
    // source would still exist at 2.11 s.
    world.Frame(2.0f);
    EXPECT_TRUE(root.GetComponent<Host::SoundSource>() != nullptr);
    EXPECT_FALSE(root.GetComponent<Host::SoundSource>()->IsPlaying());
    world.Frame(0.09f);  // 2.09 s after the play
    EXPECT_TRUE(root.GetComponent<Host::SoundSource>() != nullptr);
    world.Frame(0.02f);  // 2.11 s after it
    EXPECT_EQ(root.GetComponent<Host::SoundSource>(), nullptr);
}

// Records the size of every write it is given.
class WriteRecorder : public std::streambuf
{
public:
    std::vector<std::streamsize> writes;

protected:
    // No put area is set up, so the stream has nowhere to gather characters and a block written in
    // one call arrives here whole. Returning n reports that all of it was taken; less would put
    // the stream into a failed state.
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        writes.push_back(n);
        return n;
    }
    // Single characters arrive here for want of a put area, and count as writes of one byte. A
    // copy made byte by byte would therefore show up as a long row of ones.
    int_type overflow(int_type c) override
    {
        writes.push_back(1);
        return c;
    }
};

TEST(LExtenstionSceneStreams, CopyToWritesBlocksOf8192Bytes)
{
    std::istringstream source(std::string(20000, 'x'));
    WriteRecorder recorder;
    std::ostream destination(&recorder);
    X::CopyTo(source, destination);
    // 20000 = 2 * 8192 + 3616, so the last block has to be cut to what was really read.
    EXPECT_EQ(recorder.writes, (std::vector<std::streamsize>{8192, 8192, 3616}));

    std::istringstream empty;
    WriteRecorder none;
    std::ostream nowhere(&none);
    // An empty source must cause no write at all, not even one of length zero.
    X::CopyTo(empty, nowhere);
    EXPECT_TRUE(none.writes.empty());
}

TEST_F(SceneExtensions, RenderAndEffectHelpers)
{
    Host::SpriteDrawable& sprite = root.AddComponent<Host::SpriteDrawable>();
    sprite.SetColor({0.25f, 0.5f, 0.75f, 1});
    X::SetAlpha(sprite, 0.5f);
    EXPECT_EQ(sprite.GetColor(), (Host::Color{0.25f, 0.5f, 0.75f, 0.5f}));
    Host::UIImage& image = root.AddComponent<Host::UIImage>();
    X::SetAlpha(image, 0);
    // Nothing set a colour before, so the three ones are the white a new image starts with; only
    // the alpha changed.
    EXPECT_EQ(image.GetColor(), (Host::Color{1, 1, 1, 0}));

    Host::Material material;
    X::SetKeywordEnable(material, "GLOW", true);
    EXPECT_TRUE(material.IsKeywordEnabled("GLOW"));
    X::SetKeywordEnable(material, "GLOW", false);
    EXPECT_FALSE(material.IsKeywordEnabled("GLOW"));

    // The four emitters cover the cases: on the object itself, on an active child, outside the
    // tree, and on an inactive object below.
    Host::ParticleEmitter& smoke = root.AddComponent<Host::ParticleEmitter>();
    Host::ParticleEmitter& sparks = panel.AddComponent<Host::ParticleEmitter>();
    Host::ParticleEmitter& idle = other.AddComponent<Host::ParticleEmitter>();
    Host::ParticleEmitter& hidden = button.AddComponent<Host::ParticleEmitter>();
    button.SetActive(false);
    X::SetPlaybackSpeed(smoke, 2);
    EXPECT_EQ(smoke.SimulationSpeed(), 2);
    EXPECT_EQ(sparks.SimulationSpeed(), 2);
    EXPECT_EQ(hidden.SimulationSpeed(), 1);  // on an inactive object
    EXPECT_EQ(idle.SimulationSpeed(), 1);

    smoke.Play();
    world.Frame(0.5f);
    EXPECT_EQ(smoke.Time(), 1.0f);  // at speed 2
    // A restart from the beginning: the time of 1.0 and the particles are gone, yet the emitter is
    // playing, and so is the one on the child.
    X::ForceStart(smoke);
    EXPECT_EQ(smoke.Time(), 0);
    EXPECT_EQ(smoke.ParticleCount(), 0);
    EXPECT_TRUE(smoke.IsPlaying());
    EXPECT_TRUE(sparks.IsPlaying());
}

TEST_F(SceneExtensions, RoutineShortcutsReturnTheirHandle)
{
    LEmptyComponent& host = root.AddComponent<LEmptyComponent>();
    int calls = 0;
    // A delay of zero makes the call before returning and starts no routine, hence the count of 1
    // and the stopped handle.
    LRoutine now = X::DelayedCall(&host, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(now.IsStopped());

    // Unlike a zero delay, a post count of zero still waits for the next frame, so the returned
    // handle can cancel the call.
    LRoutine later = X::PostCall(&host, 0, [&] { ++calls; });
    EXPECT_FALSE(later.IsStopped());
    later.Stop();
    world.Frame(0.125f);
    EXPECT_EQ(calls, 1);

    // FloatLerp refuses a disabled host and hands back a stopped handle, while Iterate still runs
    // on the same host: 4 comes at the call and 5 in the next frame.
    host.SetEnabled(false);
    EXPECT_TRUE(X::FloatLerp(&host, 0, 1, 1, [&](float) { ++calls; }).IsStopped());
    std::vector<int> seen;
    LRoutine walk = X::Iterate(&host, std::vector<int>{4, 5}, [&](int v) { seen.push_back(v); });
    world.Frame(0.125f);
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
}

TEST(LEventComponent, RepublishesItsNotifications)
{
    Host::World world;
    Host::SceneObject& object = world.GetScene().CreateObject("x");
    LEventComponent& events = object.AddComponent<LEventComponent>();
    std::vector<std::string> log;
    // The handlers are added after the component exists, so the log holds nothing from its
    // creation and starts with the first frame.
    events.EnabledEvent.Add([&] { log.push_back("enabled"); });
    events.DisabledEvent.Add([&] { log.push_back("disabled"); });
    events.FrameEvent.Add([&] { log.push_back("frame"); });
    events.LateFrameEvent.Add([&] { log.push_back("late"); });
    world.Frame(0.125f);
    events.SetEnabled(false);
    events.SetEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "late", "disabled", "enabled"}));

    // A copy starts without subscribers; if it took them over, its frames would write into this
    // log as well.
    Host::SceneObject& copy = world.GetScene().Instantiate(object);
    EXPECT_TRUE(copy.GetComponent<LEventComponent>()->FrameEvent.Empty());
}

}  // namespace
}  // namespace OstrelLib::Engine
