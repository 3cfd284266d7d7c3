#include "Scripts/BattleRender/BGMSound.h"

namespace Torka::BGMSound {

namespace {
struct Playlist
{
    std::string current;
    int starts = 0;
};
Playlist& P()
{
    static Playlist playlist;
    return playlist;
}
}  // namespace

void Start(const std::string& clip)
{
    if (P().current == clip)
        return;
    P().current = clip;
    ++P().starts;
}

void Stop()
{
    P().current.clear();
}

const std::string& Current()
{
    return P().current;
}

int Starts()
{
    return P().starts;
}

}  // namespace Torka::BGMSound
