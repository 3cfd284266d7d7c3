// The UI toolkit's tween: a component that moves a factor from 0 to 1 over its duration (playing
// forward) or from 1 to 0 (in reverse), samples its value at each frame, and at either end disables
// itself and calls its finish callbacks. The colour tween derives from it.
#pragma once

#include <functional>
#include <vector>

#include "Host/Component.h"
#include "Host/HostMath.h"

namespace Host {

class Tween : public Component
{
public:
    using Callback = std::function<void()>;

    float Duration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds; }
    // 0 at the start, 1 at the far end.
    float TweenFactor() const { return mFactor; }
    void SetTweenFactor(float factor);
    // True while playing towards 0.
    bool Reversed() const { return mDirection < 0; }

    // Enables the tween and plays it towards 1 / towards 0 from where it is.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);

    // Replaces every finish callback by this one (none when empty).
    void SetOnFinished(Callback callback);
    void AddOnFinished(Callback callback);
    std::size_t FinishedCount() const { return mOnFinished.size(); }

protected:
    Tween() = default;
    Tween(const Tween& other)
        : Component(other), mDuration(other.mDuration), mFactor(other.mFactor), mDirection(other.mDirection)
    {
    }
    // Applies the value at factor 0..1.
    virtual void OnSample(float factor) = 0;
    void OnUpdate() override;

private:
    float mDuration = 1;
    float mFactor = 0;
    float mDirection = 1;
    std::vector<Callback> mOnFinished;
};

// Tints the widget (label, sprite, image) or the scene sprite on its object from `from` to `to`.
class TweenColor : public Cloneable<TweenColor, Tween>
{
public:
    Color from;
    Color to;
    Color Value() const { return mValue; }

protected:
    void OnSample(float factor) override;

private:
    Color mValue;
};

}  // namespace Host
