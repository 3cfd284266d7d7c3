// The audio manager: named sound groups loaded and released, sounds with variations (each with its own
// fade-in and fade-out times), one-shot plays, tracked plays whose result names the playing variation,
// fades and stops of every instance of a name, and a music playlist. It makes nothing heard: every
// request becomes a cue of the world's cue log, beside the sound sources' own cues, with its kind, name
// and volume (the target volume for a fade) and, where they apply, the loop flag and the fade time.
//
// The sounds and groups come from the asset "Sound/Sounds.json" of the built-in store, read at the first
// play:
//   {"sounds": [{"name": "snd_x", "variations": [{"name": "snd_x_1", "fadeIn": 0.1, "fadeOut": 0.5}]}],
//    "groups": [{"name": "Tank", "sounds": ["snd_x"]}]}
// A sound that the file does not list plays as one variation of its own name without fades; a started
// sound plays its variations in turn. A malformed file is logged once, naming the file and the member,
// and counts as empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class World;
struct SoundCue;

struct SoundVariation
{
    std::string name;
    float fadeIn = 0;   // seconds
    float fadeOut = 0;  // seconds
};

struct SoundDefinitions
{
    std::map<std::string, std::vector<SoundVariation>, std::less<>> sounds;
    std::map<std::string, std::vector<std::string>, std::less<>> groups;

    // The definitions of a Sounds.json text; a std::runtime_error naming `fileName` and the member that
    // is wrong (missing, of the wrong type, a negative time, a name given twice).
    static SoundDefinitions Parse(std::string_view text, const std::string& fileName);
};

class Mixer;

// One started sound: the variation that plays, its volume and whether it still plays.
class PlayingVariation
{
public:
    const std::string& SoundName() const { return mSound; }
    const SoundVariation& Variation() const { return mVariation; }
    float Volume() const { return mVolume; }
    bool Looping() const { return mLoop; }
    bool IsPlaying() const { return mPlaying; }
    // Fades to `volume` over `seconds` (the volume is the target's from then on); nothing once stopped.
    void FadeTo(float volume, float seconds);
    void Stop();

private:
    friend class Mixer;
    PlayingVariation(Mixer& mixer, std::string sound, SoundVariation variation, float volume, bool loop)
        : mMixer(&mixer), mSound(std::move(sound)), mVariation(std::move(variation)), mVolume(volume),
          mLoop(loop)
    {
    }

    Mixer* mMixer;
    std::string mSound;
    SoundVariation mVariation;
    float mVolume;
    bool mLoop;
    bool mPlaying = true;
};

// The result of a tracked play: the playing variation, or none when nothing plays.
struct PlaySoundResult
{
    std::shared_ptr<PlayingVariation> ActingVariation;
};

class Mixer
{
public:
    explicit Mixer(World& world) : mWorld(world) {}
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Definitions set by hand (tests); otherwise read from the built-in store at the first use.
    void SetDefinitions(SoundDefinitions definitions) { mDefinitions = std::move(definitions); }
    const SoundDefinitions& Definitions();

    // Groups: loading marks the group's sounds (persistent: they survive scene changes); releasing
    // forgets them. A group name the definitions do not list loads with no sounds.
    void LoadGroup(const std::string& group, bool persistent);
    void ReleaseGroup(const std::string& group);
    bool IsGroupLoaded(std::string_view group) const;

    // A one-shot play nobody tracks.
    void PlayOnce(const std::string& sound, float volume = 1);
    // A tracked play; an empty name plays nothing and gives an empty result.
    PlaySoundResult Play(const std::string& sound, float volume, bool loop);
    // Every playing instance of a sound: faded out over `seconds`, or stopped at once.
    void FadeOutAll(const std::string& sound, float seconds);
    void StopAll(const std::string& sound);
    // The instances started and still playing.
    std::vector<std::shared_ptr<PlayingVariation>> Playing() const;

    // The music playlist: one clip at a time.
    void StartMusic(const std::string& clip);
    void StopMusic();
    void MuteMusic();
    void UnmuteMusic();
    void FadeMusic(float volume, float seconds);
    const std::string& MusicClip() const { return mMusic; }
    bool MusicMuted() const { return mMusicMuted; }
    float MusicVolume() const { return mMusicVolume; }

    // "frame=F t=T cue=KIND name=NAME vol=V" with " loop" and " fade=S" where they apply.
    static std::string FormatCue(const SoundCue& cue);
    // Every cue of the world's log, one line each.
    std::string FormatLog() const;

private:
    friend class PlayingVariation;
    void Cue(std::string_view kind, const std::string& name, float volume, bool loop = false,
             std::optional<float> fade = std::nullopt);
    SoundVariation NextVariation(const std::string& sound);

    World& mWorld;
    std::optional<SoundDefinitions> mDefinitions;
    std::map<std::string, bool, std::less<>> mLoadedGroups;  // name -> persistent
    std::map<std::string, std::size_t, std::less<>> mNextVariation;
    std::vector<std::shared_ptr<PlayingVariation>> mInstances;
    std::string mMusic;
    bool mMusicMuted = false;
    float mMusicVolume = 1;
};

}  // namespace Host
