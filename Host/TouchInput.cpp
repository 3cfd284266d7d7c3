/*
 * Turns screen points into presses, drags and clicks on scene objects. Press picks an object with
 * Raycast and stores it in one static touch state, which Move and Release then work from; both do
 * nothing unless a touch is down. Each event goes first to the receivers on the object and then,
 * for presses, releases and drag starts, to the global listeners. Everything runs synchronously
 * inside the call, so a receiver can change the state that the following steps read.
 */
#include "Host/TouchInput.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "Host/Camera.h"
#include "Host/Input.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

namespace Host {

namespace {

// The drag target is held apart from touch.pressed, so ForgetPressed cancels the click while a
// drag goes on reaching its object.
struct TouchState
{
    Touch touch;
    Ref<SceneObject> dragTarget;
    Ref<SceneObject> lastClick;
    double lastClickTime = -1e9;
};

TouchState& TheTouchState()
{
    static TouchState state;
    return state;
}

// GetComponents returns a separate list, so a receiver may attach components during the calls
// without disturbing the loop.
template <class F> void Notify(SceneObject* object, F&& call)
{
    if (object == nullptr)
        return;
    for (TouchReceiver* r : object->GetComponents<TouchReceiver>())
        call(*r);
}

// Where the ray meets the box min..max in local space (a flat box: its plane), as a distance.
std::optional<float> HitBox(Vector3 origin, Vector3 dir, Vector3 lo, Vector3 hi)
{
    // Each axis narrows the range of distances at which the ray is inside the box, and an empty
    // range is a miss. With origin z -10, direction z 1 and a box from -1 to 1, z gives 9..11 and
    // the entry distance 9 is returned if the other axes allow it.
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses when it starts
        // outside them, otherwise the axis sets no limit. This also avoids dividing by zero.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < l[i] || o[i] > h[i])
                return std::nullopt;
            continue;
        }
        float t0 = (l[i] - o[i]) / d[i];
        float t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1)
            std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
    }
    if (tmin > tmax)
        return std::nullopt;
    return tmin;
}

// On equal depth the earlier camera in the list stays.
Camera* CameraFor(const std::vector<Camera*>& cameras, int32_t layer)
{
    Camera* best = nullptr;
    for (Camera* c : cameras)
        if (c->Enabled() && c->DrawsLayer(layer) && (best == nullptr || c->Depth > best->Depth))
            best = c;
    return best;
}

double Now()
{
    return World::Current().UnscaledTime();
}

}  // namespace

SceneObject* TouchInput::Raycast(float x, float y)
{
    Scene& scene = World::Current().GetScene();
    const std::vector<Camera*> cameras = scene.FindComponents<Camera>();
    struct Hit
    {
        SceneObject* object;
        int32_t panelDepth;
        int32_t widgetDepth;
        float distance;
    };
    std::optional<Hit> best;
    auto consider = [&](Component& collider, Vector3 lo, Vector3 hi) {
        if (!collider.Enabled())
            return;
        SceneObject& o = collider.Owner();
        Camera* camera = CameraFor(cameras, o.Layer());
        // An object on a layer that no enabled camera draws cannot be hit.
        if (camera == nullptr)
            return;
        const Ray ray = camera->ScreenPointToRay({x, y, 0});
        const Matrix4x4 toLocal = o.GetTransform().WorldToLocalMatrix();
        // The direction is not normalised here, so distances stay comparable between objects of
        // different scale.
        const auto t =
            HitBox(toLocal.MultiplyPoint3x4(ray.origin), toLocal.MultiplyVector(ray.direction), lo, hi);
        if (!t)
            return;
        const Panel* panel = Panel::Find(o);
        const Widget* widget = o.GetComponent<Widget>();
        // Without a panel the object ranks at the lowest possible depth.
        const Hit hit{&o, panel != nullptr ? panel->Depth : std::numeric_limits<int32_t>::min(),
                      widget != nullptr ? widget->Depth : 0, *t};
        // Widget depth counts only between equal panel depths: panel 1 with widget 0 beats panel 0
        // with widget 50. On a full tie the first hit stays, so a BoxCollider wins over a
        // BoxCollider2D.
        if (!best || hit.panelDepth > best->panelDepth ||
            (hit.panelDepth == best->panelDepth &&
             (hit.widgetDepth > best->widgetDepth ||
              (hit.widgetDepth == best->widgetDepth && hit.distance < best->distance))))
            best = hit;
    };
    for (BoxCollider* c : scene.FindComponents<BoxCollider>())
        consider(*c, c->Center - c->Size * 0.5f, c->Center + c->Size * 0.5f);
    for (BoxCollider2D* c : scene.FindComponents<BoxCollider2D>()) {
        // Zero half depth makes the box a plane, which HitBox handles as equal entry and exit
        // distances on z.
        const Vector3 half{c->Size.x * 0.5f, c->Size.y * 0.5f, 0};
        consider(*c, c->Offset - half, c->Offset + half);
    }
    return best ? best->object : nullptr;
}

namespace {

// Both maps draw ids from one counter, so RemoveListener can erase an id from both without
// removing another listener.
struct Listeners
{
    int32_t next = 1;
    std::map<int32_t, TouchInput::PressListener> press;
    std::map<int32_t, TouchInput::DragStartListener> dragStart;
};

Listeners& L()
{
    static Listeners listeners;
    return listeners;
}

void NotifyPress(SceneObject* pressed, bool down)
{
    // A copy of the ids: a listener may unsubscribe while being called.
    std::vector<int32_t> ids;
    for (const auto& [id, listener] : L().press)
        ids.push_back(id);
    for (int32_t id : ids)
        if (const auto it = L().press.find(id); it != L().press.end()) {
            // Called through a copy, because a listener that removes itself would otherwise
            // destroy the function while it runs. Looking the id up again skips listeners removed
            // by an earlier one.
            const TouchInput::PressListener listener = it->second;
            listener(pressed, down);
        }
}

void NotifyDragStart(SceneObject* dragged)
{
    std::vector<int32_t> ids;
    for (const auto& [id, listener] : L().dragStart)
        ids.push_back(id);
    for (int32_t id : ids)
        if (const auto it = L().dragStart.find(id); it != L().dragStart.end()) {
            const TouchInput::DragStartListener listener = it->second;
            listener(dragged);
        }
}

}  // namespace

int32_t TouchInput::AddPressListener(PressListener listener)
{
    const int32_t id = L().next++;
    L().press.emplace(id, std::move(listener));
    return id;
}

int32_t TouchInput::AddDragStartListener(DragStartListener listener)
{
    const int32_t id = L().next++;
    L().dragStart.emplace(id, std::move(listener));
    return id;
}

void TouchInput::RemoveListener(int32_t id)
{
    L().press.erase(id);
    L().dragStart.erase(id);
}

void TouchInput::Press(float x, float y)
{
    TouchState& s = TheTouchState();
    // Only the touch is reset; the last click survives, so that a second press can complete a
    // double click.
    s.touch = Touch{};
    s.touch.pos = s.touch.pressPos = {x, y, 0};
    s.touch.down = true;
    Input::SetMousePosition(x, y);
    s.touch.pressed = Raycast(x, y);
    s.dragTarget = s.touch.pressed;
    Notify(s.touch.pressed.Get(), [](TouchReceiver& r) { r.OnPress(true); });
    NotifyPress(s.touch.pressed.Get(), true);
}

void TouchInput::Move(float x, float y)
{
    TouchState& s = TheTouchState();
    if (!s.touch.down)
        return;
    const Vector3 pos{x, y, 0};
    s.touch.delta = pos - s.touch.pos;
    s.touch.pos = pos;
    Input::SetMousePosition(x, y);
    SceneObject* target = s.dragTarget.Get();
    // Measured from the press point, not the last position. After a press at 0, a move to 3 starts
    // nothing; a move to 6 starts the drag and sends OnDrag with delta 3, the last move alone.
    if (!s.touch.dragging && Vector3::Distance(pos, s.touch.pressPos) > DragThreshold) {
        s.touch.dragging = true;
        Notify(target, [](TouchReceiver& r) { r.OnDragStart(); });
        NotifyDragStart(target);
    }
    if (s.touch.dragging)
        Notify(target, [&](TouchReceiver& r) { r.OnDrag(s.touch.delta); });
}

void TouchInput::Release(float x, float y)
{
    TouchState& s = TheTouchState();
    if (!s.touch.down)
        return;
    // Must come before down is cleared, since Move ignores a touch that is up. This last move may
    // itself start the drag and so rule out a click.
    if (Vector3{x, y, 0} != s.touch.pos)
        Move(x, y);
    s.touch.down = false;
    Notify(s.touch.pressed.Get(), [](TouchReceiver& r) { r.OnPress(false); });
    NotifyPress(s.touch.pressed.Get(), false);
    if (s.touch.dragging) {
        Notify(s.dragTarget.Get(), [](TouchReceiver& r) { r.OnDragEnd(); });
        return;
    }
    // Read after OnPress(false), so a receiver that calls ForgetPressed there still prevents the
    // click.
    SceneObject* pressed = s.touch.pressed.Get();
    if (pressed == nullptr || Raycast(x, y) != pressed)
        return;
    Notify(pressed, [](TouchReceiver& r) { r.OnClick(); });
    const double now = Now();
    if (s.lastClick.Get() == pressed && now - s.lastClickTime < DoubleClickTime) {
        Notify(pressed, [](TouchReceiver& r) { r.OnDoubleClick(); });
        // Clearing the last click keeps a third quick click from pairing with the second: clicks
        // at 0, 0.1 and 0.2 s give one double click, at 0.1.
        s.lastClick = nullptr;
        return;
    }
    s.lastClick = pressed;
    s.lastClickTime = now;
}

void TouchInput::Drag(float x0, float y0, float x1, float y1, int steps)
{
    Press(x0, y0);
    // From 0 to 8 in 4 steps the touch visits 2, 4, 6 and 8, and dragging starts at 6. With no
    // steps, Release makes the whole move.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
    Release(x1, y1);
}

void TouchInput::PressBack()
{
    Input::PressKey(KeyCode::Escape);
}

const Touch& TouchInput::CurrentTouch()
{
    return TheTouchState().touch;
}

void TouchInput::ForgetPressed()
{
    TheTouchState().touch.pressed = nullptr;
}

void TouchInput::Reset()
{
    // Listeners are kept elsewhere and stay registered.
    TheTouchState() = TouchState{};
}

}  // namespace Host
