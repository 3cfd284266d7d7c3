#include "Host/Input.h"

#include "Host/World.h"

#include <vector>

namespace Host {

namespace {

struct Press
{
    KeyCode key;
    const World* world;
    int64_t frame;
};

std::vector<Press>& Presses()
{
    static std::vector<Press> presses;
    return presses;
}

}  // namespace

void Input::PressKey(KeyCode key)
{
    World& world = World::Current();
    std::erase_if(Presses(),
                  [&](const Press& p) { return p.world == &world && p.frame < world.FrameCount(); });
    Presses().push_back({key, &world, world.FrameCount() + 1});
}

bool Input::GetKeyDown(KeyCode key)
{
    const World& world = World::Current();
    for (const Press& p : Presses())
        if (p.key == key && p.world == &world && p.frame == world.FrameCount())
            return true;
    return false;
}

void Input::Reset()
{
    Presses().clear();
}

}  // namespace Host
