/*
 * Turns the toolkit's touch notices on one object into calls of stored callbacks. The static
 * setters go through AddClickable, which reuses an existing receiver, so several calls for one
 * path fill different slots of the same object. The overrides then run the slots that are filled.
 * Press, drag and release share the hold timer: a press starts it, and a release or a drag move
 * stops it.
 */
#include "Externals/OstrelLib/Engine/LClickable.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"

namespace OstrelLib::Engine {

LClickable* LClickable::AddClickable(Host::SceneObject& parent, std::string_view path)
{
    Host::SceneObject* object = LExtenstionScene::FindChild(parent, path);
    if (object == nullptr)
        return nullptr;
    if (object->GetComponent<Host::BoxCollider>() == nullptr &&
        object->GetComponent<Host::BoxCollider2D>() == nullptr)
        return nullptr;
    return &LExtenstionScene::GetOrAddComponent<LClickable>(*object);
}

void LClickable::SetAction(Host::SceneObject& parent, std::string_view path, Action action,
                           bool actionOnPress)
{
    if (LClickable* c = AddClickable(parent, path)) {
        c->mClickEvent = std::move(action);
        c->mActionOnPress = actionOnPress;
    }
}

void LClickable::SetPressAction(Host::SceneObject& parent, std::string_view path,
                                std::function<void(bool)> action)
{
    if (LClickable* c = AddClickable(parent, path))
        c->mPressEvent = std::move(action);
}

void LClickable::SetDoubleClickAction(Host::SceneObject& parent, std::string_view path, Action action)
{
    if (LClickable* c = AddClickable(parent, path))
        c->mDoubleClickEvent = std::move(action);
}

void LClickable::SetDragAction(Host::SceneObject& parent, std::string_view path, Action onStart,
                               std::function<void(LVector2)> onDrag, Action onEnd)
{
    if (LClickable* c = AddClickable(parent, path)) {
        c->mDragStart = std::move(onStart);
        c->mDragMove = std::move(onDrag);
        c->mDragEnd = std::move(onEnd);
    }
}

void LClickable::SetHoldAction(Host::SceneObject& parent, std::string_view path, float holdDuration,
                               Action action)
{
    if (LClickable* c = AddClickable(parent, path)) {
        c->mHoldDuration = holdDuration;
        c->mHoldEvent = std::move(action);
    }
}

void LClickable::OnClick()
{
    // With mActionOnPress the action has already run in OnPress and must not run a second time.
    if (mClickEvent && !mActionOnPress)
        mClickEvent();
}

void LClickable::OnPress(bool down)
{
    if (down) {
        if (mActionOnPress && mClickEvent)
            mClickEvent();
        if (mPressEvent)
            mPressEvent(true);
        if (mHoldEvent) {
            // A timer left from an earlier press must not fire during this one.
            mHoldTimer.Stop();
            mHoldTimer.DelayedCall(this, mHoldDuration, [this] {
                // Set before the callback, so the release knows that a hold came first. The slot
                // is tested again because it may have been emptied while the timer ran.
                mIgnorePressUp = true;
                if (mHoldEvent)
                    mHoldEvent();
            });
        }
        return;
    }
    if (mPressEvent)
        mPressEvent(false);
    if (mHoldEvent) {
        mHoldTimer.Stop();
        // With a duration of 0.5, a release at 0.3 only stops the timer and the click goes on. A
        // release at 0.8 finds the flag set and makes the toolkit forget the press, so no click
        // follows.
        if (mIgnorePressUp) {
            mIgnorePressUp = false;
            Host::TouchInput::ForgetPressed();
        }
    }
}

void LClickable::OnDoubleClick()
{
    if (mDoubleClickEvent)
        mDoubleClickEvent();
}

void LClickable::OnDragStart()
{
    if (mDragStart)
        mDragStart();
}

void LClickable::OnDrag(Host::Vector3 delta)
{
    if (mDragMove)
        mDragMove({delta.x, delta.y});
    // A press that moves is a drag and no longer counts towards a hold.
    mHoldTimer.Stop();
}

void LClickable::OnDragEnd()
{
    if (mDragEnd)
        mDragEnd();
}

}  // namespace OstrelLib::Engine
