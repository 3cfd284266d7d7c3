/*
 * Writes cues stamped with the world's frame and time, and works out whether a source is playing
 * from its start time, without a per-frame update.
 */
#include "Host/Sound.h"

#include "Host/SceneObject.h"
#include "Host/World.h"

namespace Host {

void SoundSource::Log(const SoundClip& clip, float volume, bool loop) const
{
    World& world = GetWorld();
    SoundCue cue;
    cue.frame = world.FrameCount();
    cue.time = world.Time();
    cue.clip = clip.name;
    cue.object = Owner().Name();
    cue.volume = volume;
    cue.loop = loop;
    world.AddCue(std::move(cue));
}

void SoundSource::Play()
{
    if (!mClip)
        return;
    Log(*mClip, mVolume, mLoop);
    mPlaying = true;
    mStartTime = GetWorld().Time();
}

void SoundSource::PlayOneShot(const SoundClip& clip, float volumeScale)
{
    Log(clip, mVolume * volumeScale, false);
}

bool SoundSource::IsPlaying() const
{
    if (!mPlaying || !mClip)
        return false;
    // A 2 s clip started at 10 reads as playing until 12, though mPlaying stays set afterwards.
    return mLoop || GetWorld().Time() - mStartTime < static_cast<double>(mClip->length);
}

}  // namespace Host
