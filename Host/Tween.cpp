/*
 * Advances a factor between 0 and 1 by frame time and hands it to the OnSample override of a
 * derived tween, which turns it into a position, scale, alpha or colour. Starting a tween sets a
 * direction and enables the component; the per-frame update then moves the factor until it reaches
 * the end it plays towards. The Begin functions reuse a tween already on the object, so calling
 * one again restarts that tween from the object's present value.
 */
#include "Host/Tween.h"

#include "Host/Drawables.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

#include <algorithm>

namespace Host {

void Tween::SetTweenFactor(float factor)
{
    mFactor = std::clamp(factor, 0.0f, 1.0f);
    OnSample(mFactor);
}

void Tween::Play(bool forward)
{
    mDirection = forward ? 1.0f : -1.0f;
    SetEnabled(true);
}

void Tween::CheckRead(OstrelLib::LJsonReader& reader) const
{
    if (duration < 0) {
        auto scope = reader.Enter("duration");
        reader.Fail("negative");
    }
}

void Tween::SetOnFinished(Callback callback)
{
    mOnFinished.clear();
    if (callback)
        mOnFinished.push_back(std::move(callback));
}

void Tween::AddOnFinished(Callback callback)
{
    if (callback)
        mOnFinished.push_back(std::move(callback));
}

void Tween::OnUpdate()
{
    // A duration of 0 takes a whole step, which avoids the division and finishes in one update. At
    // 0.5 s, a frame of 0.1 s moves the factor by 0.2.
    const float step = duration > 0 ? GetWorld().DeltaTime() / duration : 1.0f;
    mFactor = std::clamp(mFactor + mDirection * step, 0.0f, 1.0f);
    OnSample(mFactor);
    // Only the end being played towards counts, so a forward tween standing at 0 is not finished.
    const bool atEnd = mDirection > 0 ? mFactor >= 1.0f : mFactor <= 0.0f;
    if (!atEnd)
        return;
    // Disabled before the callbacks run, so that a callback which calls Play leaves the tween
    // enabled.
    SetEnabled(false);
    // A copy: a callback may replace the callbacks.
    const std::vector<Callback> callbacks = mOnFinished;
    for (const auto& callback : callbacks)
        callback();
}

void TweenColor::OnSample(float factor)
{
    mValue = Color{from.r + (to.r - from.r) * factor, from.g + (to.g - from.g) * factor,
                   from.b + (to.b - from.b) * factor, from.a + (to.a - from.a) * factor};
    // The widget takes precedence; the sprite is tinted only on an object without one.
    if (auto* widget = Owner().GetComponent<Widget>(); widget != nullptr)
        widget->SetColor(mValue);
    else if (auto* sprite = Owner().GetComponent<SpriteDrawable>(); sprite != nullptr)
        sprite->SetColor(mValue);
}

namespace {

// The object's tween of type T (added when missing) set between from and to and played from the start.
template <class T, class V> T& BeginTween(SceneObject& object, float seconds, V from, V to)
{
    T* tween = object.GetComponent<T>();
    if (tween == nullptr)
        tween = &object.AddComponent<T>();
    tween->from = from;
    tween->to = to;
    tween->SetDuration(seconds);
    // Samples at once, so the object stands at `from` before the next update; both ends must be
    // set by then.
    tween->SetTweenFactor(0);
    tween->PlayForward();
    return *tween;
}

}  // namespace

void TweenPosition::OnSample(float factor)
{
    Owner().GetTransform().SetLocalPosition(Vector3::Lerp(from, to, factor));
}

TweenPosition& TweenPosition::Begin(SceneObject& object, float seconds, Vector3 pos)
{
    return BeginTween<TweenPosition>(object, seconds, object.GetTransform().LocalPosition(), pos);
}

void TweenScale::OnSample(float factor)
{
    Owner().GetTransform().SetLocalScale(Vector3::Lerp(from, to, factor));
}

TweenScale& TweenScale::Begin(SceneObject& object, float seconds, Vector3 scale)
{
    return BeginTween<TweenScale>(object, seconds, object.GetTransform().LocalScale(), scale);
}

void TweenAlpha::OnSample(float factor)
{
    if (auto* widget = Owner().GetComponent<Widget>(); widget != nullptr)
        widget->SetAlpha(from + (to - from) * factor);
}

TweenAlpha& TweenAlpha::Begin(SceneObject& object, float seconds, float alpha)
{
    const Widget* widget = object.GetComponent<Widget>();
    return BeginTween<TweenAlpha>(object, seconds, widget != nullptr ? widget->GetAlpha() : 1.0f, alpha);
}

}  // namespace Host
