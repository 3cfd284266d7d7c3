// The background-music front over the audio manager's playlist. It reads no device flag: its callers
// (battle renderer, lobby) decide whether music plays.
#pragma once

#include <string>

namespace Torka::BGMSound {

// Nothing when the music is already started; else remembers it and starts it on the playlist.
void Start(const std::string& music);
// Stops the playlist; the next Start always starts.
void Stop();
void Mute();
void UnMute();
void Fade(float targetVolume, float duration);
// The music started, empty after a stop.
const std::string& Current();

}  // namespace Torka::BGMSound
