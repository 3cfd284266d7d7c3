// The recording audio manager: its sound definitions, variations in turn with their own fade times,
// fades and stops of every instance of a name, the playlist, and the cue lines it writes.
#include "Host/Mixer.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Formats the whole cue log, so a test can compare order, times and missing cues in one go.
std::vector<std::string> Lines(const Host::World& world)
{
    std::vector<std::string> out;
    for (const Host::SoundCue& cue : world.CueLog())
        out.push_back(Host::Mixer::FormatCue(cue));
    return out;
}

TEST(Mixer, StartedSoundsPlayTheirVariationsInTurnWithTheirOwnFadeTimes)
{
    Host::World world;
    Host::Mixer& mixer = world.GetMixer();
    mixer.SetDefinitions(Host::SoundDefinitions::Parse(
        R"({"sounds": [{"name": "engine", "variations": [{"name": "engine_1", "fadeIn": 0.5, "fadeOut": 1.5},
                                                            {"name": "engine_2"}]}]})",
        "Sounds.json"));
    // Variations are taken in turn for each sound name: "engine" gives engine_1, engine_2, then
    // engine_1 again. Volume and looping have no influence on the choice.
    const auto first = mixer.Play("engine", 1, true).ActingVariation;
    const auto second = mixer.Play("engine", 0.5f, false).ActingVariation;
    const auto third = mixer.Play("engine", 1, true).ActingVariation;
    const auto other = mixer.Play("horn", 1, false).ActingVariation;
    ASSERT_TRUE(first && second && third && other);
    EXPECT_EQ(first->Variation().name, "engine_1");
    EXPECT_EQ(first->Variation().fadeIn, 0.5f);
    EXPECT_EQ(first->Variation().fadeOut, 1.5f);
    EXPECT_EQ(second->Variation().name, "engine_2");
    EXPECT_EQ(third->Variation().name, "engine_1");
    // A sound without a definition is one variation of its own name, without fades.
    EXPECT_EQ(other->Variation().name, "horn");
    EXPECT_EQ(other->Variation().fadeOut, 0.0f);
    // An empty name starts nothing and gives no variation, so callers must check the result before
    // using it.
    EXPECT_FALSE(mixer.Play("", 1, false).ActingVariation);

    // Moves the clock, so the cues from here on carry frame=1 and t=0.250 while the four starts
    // stay at frame 0.
    world.Frame(0.25f);
    // Fading one instance is logged as "fade" with the time passed here. The variation's own
    // fadeOut is only data that the caller can read.
    first->FadeTo(0, 1.5f);
    // Stops every "engine" instance but writes a single stop-all cue, not one for each instance.
    mixer.StopAll("engine");
    EXPECT_FALSE(third->IsPlaying());
    third->FadeTo(1, 1);  // stopped: nothing
    mixer.FadeOutAll("horn", 2);
    // Volume reports the fade's target at once, without a frame in between, and the instance still
    // counts as playing during the fade.
    EXPECT_EQ(other->Volume(), 0.0f);
    EXPECT_TRUE(other->IsPlaying());
    mixer.PlayOnce("click", 0.8f);
    mixer.StartMusic("BGM/Battle01");
    // Sets the music volume that muting must preserve: the mute cue shows 0, and the unmute cue
    // returns to 0.3 rather than to the starting volume of 1.
    mixer.FadeMusic(0.3f, 2);
    mixer.MuteMusic();
    mixer.UnmuteMusic();
    mixer.StopMusic();
    mixer.LoadGroup("Tank", true);
    mixer.ReleaseGroup("Tank");
    mixer.ReleaseGroup("Tank");  // not loaded any more: nothing
    // The exact comparison also proves the silent cases: the empty name, the fade of a stopped
    // instance and the second release leave no line.
    EXPECT_EQ(Lines(world), (std::vector<std::string>{
                                "frame=0 t=0.000 cue=start name=engine vol=1 loop",
                                "frame=0 t=0.000 cue=start name=engine vol=0.5",
                                "frame=0 t=0.000 cue=start name=engine vol=1 loop",
                                "frame=0 t=0.000 cue=start name=horn vol=1",
                                "frame=1 t=0.250 cue=fade name=engine vol=0 loop fade=1.5",
                                "frame=1 t=0.250 cue=stop-all name=engine vol=0",
                                "frame=1 t=0.250 cue=fade-all name=horn vol=0 fade=2",
                                "frame=1 t=0.250 cue=play name=click vol=0.8",
                                "frame=1 t=0.250 cue=music name=BGM/Battle01 vol=1 loop",
                                "frame=1 t=0.250 cue=music-fade name=BGM/Battle01 vol=0.3 fade=2",
                                "frame=1 t=0.250 cue=music-mute name=BGM/Battle01 vol=0",
                                "frame=1 t=0.250 cue=music-unmute name=BGM/Battle01 vol=0.3",
                                "frame=1 t=0.250 cue=music-stop name=BGM/Battle01 vol=0",
                                "frame=1 t=0.250 cue=load name=Tank vol=1",
                                "frame=1 t=0.250 cue=release name=Tank vol=1",
                            }));
    // Stopping the music also forgets its clip name, although the stop cue still carries it.
    EXPECT_EQ(mixer.MusicClip(), "");
}

// Runs Parse on texts that each break one rule and checks that the error leads the reader to the
// file and the JSON path of the member.
TEST(Mixer, ABadDefinitionFileNamesTheFileAndTheMember)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // The cases go from the whole document inwards: syntax, root type, then missing, empty,
    // out-of-range, wrongly typed, duplicate and misspelt members. Paths count from 0, so the
    // second sound is $.sounds[1].
    const Case cases[] = {
        {"[1", "Sounds.json: malformed JSON"},
        {"[]", "Sounds.json: $: expected an object, found an array"},
        {R"({"sounds": {}})", "Sounds.json: $.sounds: expected an array, found an object"},
        {R"({"sounds": [{"variations": [{"name": "a"}]}]})", "Sounds.json: $.sounds[0].name: missing"},
        {R"({"sounds": [{"name": "", "variations": [{"name": "a"}]}]})",
         "Sounds.json: $.sounds[0].name: empty"},
        {R"({"sounds": [{"name": "a"}]})", "Sounds.json: $.sounds[0].variations: missing"},
        {R"({"sounds": [{"name": "a", "variations": []}]})", "Sounds.json: $.sounds[0].variations: empty"},
        {R"({"sounds": [{"name": "a", "variations": [{"name": "a1", "fadeOut": -1}]}]})",
         "Sounds.json: $.sounds[0].variations[0].fadeOut: -1 is not a time from 0 to 3600 s"},
        {R"({"sounds": [{"name": "a", "variations": [{"name": "a1", "fadeIn": "1"}]}]})",
         "Sounds.json: $.sounds[0].variations[0].fadeIn: expected a number, found a string"},
        {R"({"sounds": [{"name": "a", "variations": [{"name": "a1"}]}, {"name": "a", "variations": [{"name": "a2"}]}]})",
         "Sounds.json: $.sounds[1].name: \"a\" given twice"},
        {R"({"sounds": [{"name": "a", "variations": [{"name": "a1", "fadeout": 1}]}]})",
         "Sounds.json: $.sounds[0].variations[0].fadeout: unknown member (did you mean \"fadeOut\"?)"},
        {R"({"groups": [{"name": "g"}]})", "Sounds.json: $.groups[0].sounds: missing"},
        {R"({"groups": [{"name": "g", "sounds": [1]}]})",
         "Sounds.json: $.groups[0].sounds[0]: expected a string, found an integer"},
    };
    for (const Case& c : cases) {
        try {
            Host::SoundDefinitions::Parse(c.text, "Sounds.json");
            // Reached only when Parse accepts the text. Without it a case that throws nothing
            // would pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 finds the message only at the very start, so this is a prefix
            // check. The parser may add detail after it, for example behind "malformed JSON".
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
