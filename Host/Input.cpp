/*
 * Keeps one process-wide list of presses, each stamped with the current world and its next frame.
 * Queries compare those stamps with the current world's frame count and remove nothing, so
 * repeated reads within the due frame agree.
 */
#include "Host/Input.h"

#include "Host/World.h"

#include <vector>

namespace Host {

namespace {

// A key (code) or a mouse button (-1 - button) due in one frame of one world.
struct Press
{
    int32_t code;
    const World* world;
    int64_t frame;
};

std::vector<Press>& Presses()
{
    static std::vector<Press> presses;
    return presses;
}

Vector3& Pointer()
{
    static Vector3 pointer;
    return pointer;
}

void Queue(int32_t code)
{
    World& world = World::Current();
    // Drops this world's past presses to keep the list short; entries of other worlds stay until
    // Reset.
    std::erase_if(Presses(),
                  [&](const Press& p) { return p.world == &world && p.frame < world.FrameCount(); });
    // Queued in frame 7, a press reads true in frame 8 only.
    Presses().push_back({code, &world, world.FrameCount() + 1});
}

bool DueNow(int32_t code)
{
    const World& world = World::Current();
    for (const Press& p : Presses())
        if (p.code == code && p.world == &world && p.frame == world.FrameCount())
            return true;
    return false;
}

// Button 0 becomes -1 and button 1 becomes -2, apart from the key codes, which are not negative.
constexpr int32_t ButtonCode(int32_t button)
{
    return -1 - button;
}

}  // namespace

void Input::PressKey(KeyCode key)
{
    Queue(static_cast<int32_t>(key));
}

bool Input::GetKeyDown(KeyCode key)
{
    return DueNow(static_cast<int32_t>(key));
}

void Input::ClickMouseButton(int32_t button, float x, float y)
{
    // The pointer moves at once, not when the release falls due.
    SetMousePosition(x, y);
    Queue(ButtonCode(button));
}

bool Input::GetMouseButtonUp(int32_t button)
{
    return DueNow(ButtonCode(button));
}

Vector3 Input::MousePosition()
{
    return Pointer();
}

void Input::SetMousePosition(float x, float y)
{
    Pointer() = Vector3{x, y, 0};
}

void Input::Reset()
{
    Presses().clear();
    Pointer() = Vector3{};
}

}  // namespace Host
