// The music playlist: one clip at a time; starting the clip that plays already changes nothing.
#pragma once

#include <string>

namespace Torka::BGMSound {

void Start(const std::string& clip);
void Stop();
// The clip playing, empty when none.
const std::string& Current();
// How many times a clip was started (a start of the playing clip does not count).
int Starts();

}  // namespace Torka::BGMSound
