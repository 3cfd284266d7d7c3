// Touches injected by tests and tools at screen points (pixels from the bottom left of the UI camera's
// pixel size), handled at once: a press hits the collider of the highest panel depth under the point
// (then the highest widget depth, then the nearest), and the components of that object that are touch
// receivers hear of it:
//   press        OnPress(true) on the pressed object;
//   move         after the touch has moved more than 5 pixels from the press, OnDragStart, then
//                OnDrag(delta) for that move and every later one;
//   release      OnPress(false); OnDragEnd after a drag; otherwise, when the pressed object is still
//                kept and is under the point, OnClick, and OnDoubleClick too when the same object had a
//                click less than 0.25 s of unscaled time before.
// The back key goes down in the next frame (Input). Global listeners (the UI camera's press and
// drag-start events) hear of every press, release and drag start, whatever object was hit.
#pragma once

#include "Host/HostMath.h"
#include "Host/Object.h"

#include <cstdint>
#include <functional>

namespace Host {

class SceneObject;

struct Touch
{
    Vector3 pos;               // where the touch is now
    Vector3 delta;             // the last move
    Vector3 pressPos;          // where it went down
    Ref<SceneObject> pressed;  // the object it went down on, until forgotten
    bool down = false;
    bool dragging = false;
};

class TouchInput
{
public:
    TouchInput() = delete;
    static constexpr float DragThreshold = 5;
    static constexpr double DoubleClickTime = 0.25;

    static void Press(float x, float y);
    static void Move(float x, float y);
    static void Release(float x, float y);
    // A press, moves in `steps` even steps to the end point, and a release there.
    static void Drag(float x0, float y0, float x1, float y1, int steps = 4);
    static void PressBack();

    static const Touch& CurrentTouch();
    // No click follows the release of the current touch.
    static void ForgetPressed();
    // The object whose collider a touch at the point hits, or none.
    static SceneObject* Raycast(float x, float y);
    // Forgets the touch and the last click (a fresh process, for tests).
    static void Reset();

    // Every press (down true) and release (false), with the object hit or none; returns the listener's
    // id for RemoveListener. A listener may remove itself or others while being called.
    using PressListener = std::function<void(SceneObject* pressed, bool down)>;
    using DragStartListener = std::function<void(SceneObject* dragged)>;
    static int32_t AddPressListener(PressListener listener);
    static int32_t AddDragStartListener(DragStartListener listener);
    static void RemoveListener(int32_t id);
};

}  // namespace Host
