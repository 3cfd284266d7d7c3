// Key input injected by tests and the headless program: a key pressed is "down" during the next frame
// of the current world (GetKeyDown), as the engine reports a key in the frame in which it went down.
#pragma once

#include <cstdint>

namespace Host {

enum class KeyCode : int32_t
{
    None = 0,
    Escape = 27,  // also the Android back key
};

class Input
{
public:
    Input() = delete;

    // The key goes down in the next frame of the current world.
    static void PressKey(KeyCode key);
    // The key went down in the current frame of the current world.
    static bool GetKeyDown(KeyCode key);
    static void Reset();
};

}  // namespace Host
