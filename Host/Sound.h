// Sound without sound: a clip is a name and a length; a source "plays" a clip by writing a cue to the
// world's cue log and reads as playing until the clip's length has passed in scaled time.
#pragma once

#include <memory>
#include <string>

#include "Host/Component.h"

namespace Host {

struct SoundClip
{
    std::string name;
    float length = 0;  // seconds
};

class SoundSource : public Cloneable<SoundSource>
{
public:
    const std::shared_ptr<const SoundClip>& Clip() const { return mClip; }
    void SetClip(std::shared_ptr<const SoundClip> clip) { mClip = std::move(clip); }
    float Volume() const { return mVolume; }
    void SetVolume(float volume) { mVolume = volume; }
    bool Looping() const { return mLoop; }
    void SetLooping(bool loop) { mLoop = loop; }

    // Logs the clip's cue and starts its playing time; nothing without a clip.
    void Play();
    // Logs a cue for another clip without changing this source's clip or state.
    void PlayOneShot(const SoundClip& clip, float volumeScale = 1);
    void Stop() { mPlaying = false; }
    // True from Play until the clip's length has passed (always, when looping) or Stop.
    bool IsPlaying() const;

private:
    void Log(const SoundClip& clip, float volume, bool loop) const;

    std::shared_ptr<const SoundClip> mClip;
    float mVolume = 1;
    bool mLoop = false;
    bool mPlaying = false;
    double mStartTime = 0;
};

}  // namespace Host
