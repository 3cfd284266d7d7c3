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
    const float step = duration > 0 ? GetWorld().DeltaTime() / duration : 1.0f;
    mFactor = std::clamp(mFactor + mDirection * step, 0.0f, 1.0f);
    OnSample(mFactor);
    const bool atEnd = mDirection > 0 ? mFactor >= 1.0f : mFactor <= 0.0f;
    if (!atEnd)
        return;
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
    if (auto* widget = Owner().GetComponent<Widget>(); widget != nullptr)
        widget->SetColor(mValue);
    else if (auto* sprite = Owner().GetComponent<SpriteDrawable>(); sprite != nullptr)
        sprite->SetColor(mValue);
}

void TweenPosition::OnSample(float factor)
{
    Owner().GetTransform().SetLocalPosition(Vector3::Lerp(from, to, factor));
}

}  // namespace Host
