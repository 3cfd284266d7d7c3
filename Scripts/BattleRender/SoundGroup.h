// The program's layer over the host's audio manager. SoundGroup is the component of unit models and other
// templates that names a loadable group of sounds, and the static play and stop operations every screen
// uses; nothing plays while the device's NoSound flag is on. LoopingSoundGroup is one looping sound that
// fades in and out.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Mixer.h"

#include <string>

namespace Host {
class World;
}

namespace Torka {

class SoundGroup : public Host::Cloneable<SoundGroup>
{
public:
    std::string Sound;  // the group's name; empty: none
    OSTREL_RECORD(SoundGroup, (Sound))

    // Nothing for an empty clip or with NoSound on; "a, b,,c" plays a, b and c once each, in that order.
    static void PlaySound(const std::string& clip);
    // Starts the clip looping at full volume; an empty result for an empty clip or with NoSound on.
    static Host::PlaySoundResult PlayLoopSound(const std::string& clip);
    // Fades every playing instance out over fadeTime (> 0), else stops them at once.
    static void StopSound(const std::string& clip, float fadeTime);
    // Loads a group into the audio manager, kept over scene changes; nothing for an empty name.
    static void LoadSoundGroup(const std::string& group);
    static void ReleaseSoundGroup(const std::string& group);

    // Loads Sound when set; gives Sound.
    const std::string& Load();
    void Release();

    // The current world's audio manager; none without a world.
    static Host::Mixer* CurrentMixer();
};

class LoopingSoundGroup
{
public:
    // Starts the clip at once.
    explicit LoopingSoundGroup(const std::string& clip);
    // The play result exists and has a playing variation.
    bool IsValid() const;
    // To volume 1 (in) or 0 (out) over the variation's own fade time, at least 0.2 s; nothing when invalid.
    void Fade(bool fadeIn);
    // Stops the variation when valid and forgets the play result.
    void Close();

    const Host::PlaySoundResult& PSR() const { return mPSR; }

private:
    Host::PlaySoundResult mPSR;
};

}  // namespace Torka
