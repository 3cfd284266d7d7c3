// Key and mouse input injected by tests and the headless program: a key pressed is "down" during the
// next frame of the current world (GetKeyDown), as the engine reports a key in the frame in which it went
// down; a mouse button clicked is "up" during the next frame (GetMouseButtonUp) at the pointer's position.
#pragma once

#include "Host/HostMath.h"

#include <cstdint>

namespace Host {

enum class KeyCode : int32_t
{
    None = 0,
    Escape = 27,  // also the Android back key
    Q = 113,
};

class Input
{
public:
    Input() = delete;

    static constexpr int32_t PrimaryButton = 0;
    static constexpr int32_t SecondaryButton = 1;

    // The key goes down in the next frame of the current world.
    static void PressKey(KeyCode key);
    // The key went down in the current frame of the current world.
    static bool GetKeyDown(KeyCode key);
    // The pointer moves to the screen point, and the button is released there in the next frame.
    static void ClickMouseButton(int32_t button, float x, float y);
    // The button was released in the current frame of the current world.
    static bool GetMouseButtonUp(int32_t button);
    // The pointer's screen point (z 0): where the last click or touch was.
    static Vector3 MousePosition();
    static void SetMousePosition(float x, float y);
    static void Reset();
};

}  // namespace Host
