// A touch receiver on one collider's object that forwards the toolkit's touch notices to callbacks set
// by path: click (optionally already on press-down), press and release, double click, drag start, drag
// move and drag end, and a hold after a given time (scaled) that suppresses the click of its release.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Component.h"
#include "Host/UIWidgets.h"

#include <functional>
#include <string_view>

namespace OstrelLib::Engine {

class LClickable : public Host::Cloneable<LClickable>, public Host::TouchReceiver
{
public:
    using Action = std::function<void()>;

    // Each finds the receiver (the 3D collider at the path, else the 2D one; nothing without either) and
    // replaces only its own actions.
    static void SetAction(Host::SceneObject& parent, std::string_view path, Action action,
                          bool actionOnPress = false);
    static void SetPressAction(Host::SceneObject& parent, std::string_view path,
                               std::function<void(bool)> action);
    static void SetDoubleClickAction(Host::SceneObject& parent, std::string_view path, Action action);
    static void SetDragAction(Host::SceneObject& parent, std::string_view path, Action onStart,
                              std::function<void(LVector2)> onDrag, Action onEnd);
    static void SetHoldAction(Host::SceneObject& parent, std::string_view path, float holdDuration,
                              Action action);
    // The receiver on the collider at the path, added when missing; none without a collider.
    static LClickable* AddClickable(Host::SceneObject& parent, std::string_view path);

    void OnClick() override;
    void OnPress(bool down) override;
    void OnDoubleClick() override;
    void OnDragStart() override;
    void OnDrag(Host::Vector3 delta) override;
    void OnDragEnd() override;

private:
    Action mClickEvent;
    bool mActionOnPress = false;
    Action mDoubleClickEvent;
    Action mDragStart;
    std::function<void(LVector2)> mDragMove;
    Action mDragEnd;
    std::function<void(bool)> mPressEvent;
    Action mHoldEvent;
    float mHoldDuration = 0;
    LRoutine mHoldTimer;
    bool mIgnorePressUp = false;
};

}  // namespace OstrelLib::Engine
