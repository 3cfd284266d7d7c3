#include "Host/Sound.h"

#include "Host/SceneObject.h"
#include "Host/World.h"

namespace Host {

void SoundSource::Log(const SoundClip& clip, float volume, bool loop) const
{
    World& world = GetWorld();
    world.AddCue({world.FrameCount(), world.Time(), clip.name, Owner().Name(), volume, loop});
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
    return mLoop || GetWorld().Time() - mStartTime < static_cast<double>(mClip->length);
}

}  // namespace Host
