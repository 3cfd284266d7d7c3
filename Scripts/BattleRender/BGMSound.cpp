/*
 * Remembers the name of the started music and forwards each command to the mixer that SoundGroup
 * currently provides. Without a mixer the commands make no sound change, but Start and Stop still
 * update the name.
 */
#include "Scripts/BattleRender/BGMSound.h"

#include "Scripts/BattleRender/SoundGroup.h"

namespace Torka::BGMSound {

namespace {
std::string& PlayingMusic()
{
    static std::string music;
    return music;
}
}  // namespace

void Start(const std::string& music)
{
    if (PlayingMusic() == music)
        return;
    PlayingMusic() = music;
    if (Host::Mixer* mixer = SoundGroup::CurrentMixer())
        mixer->StartMusic(music);
}

void Stop()
{
    if (Host::Mixer* mixer = SoundGroup::CurrentMixer())
        mixer->StopMusic();
    // Mute and Fade keep the name, so only after this can the same music pass Start's comparison
    // again.
    PlayingMusic().clear();
}

void Mute()
{
    if (Host::Mixer* mixer = SoundGroup::CurrentMixer())
        mixer->MuteMusic();
}

void UnMute()
{
    if (Host::Mixer* mixer = SoundGroup::CurrentMixer())
        mixer->UnmuteMusic();
}

void Fade(float targetVolume, float duration)
{
    if (Host::Mixer* mixer = SoundGroup::CurrentMixer())
        mixer->FadeMusic(targetVolume, duration);
}

const std::string& Current()
{
    return PlayingMusic();
}

}  // namespace Torka::BGMSound
