// The UI toolkit's tween: a component that moves a factor from 0 to 1 over its duration (playing
// forward) or from 1 to 0 (in reverse), samples its value at each frame, and at either end disables
// itself and calls its finish callbacks. The colour and position tweens derive from it; templates give
// them as `TweenColor` and `TweenPosition` with `duration`, `from` and `to`.
#pragma once

#include <functional>
#include <vector>

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"

namespace Host {

class SceneObject;

class Tween : public Component
{
public:
    using Callback = std::function<void()>;

    // Seconds from one end to the other; 0 jumps to the end at the next frame.
    float duration = 1;
    OSTREL_RECORD(Tween, (duration))

    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }
    // 0 at the start, 1 at the far end.
    float TweenFactor() const { return mFactor; }
    void SetTweenFactor(float factor);
    // True while playing towards 0.
    bool Reversed() const { return mDirection < 0; }

    // Enables the tween and plays it towards 1 / towards 0 from where it is.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);

    // A template's tween with a negative duration is refused at that member.
    void CheckRead(OstrelLib::LJsonReader& reader) const;

    // Replaces every finish callback by this one (none when empty).
    void SetOnFinished(Callback callback);
    void AddOnFinished(Callback callback);
    std::size_t FinishedCount() const { return mOnFinished.size(); }

protected:
    Tween() = default;
    Tween(const Tween& other)
        : Component(other), duration(other.duration), mFactor(other.mFactor), mDirection(other.mDirection)
    {
    }
    // Applies the value at factor 0..1.
    virtual void OnSample(float factor) = 0;
    void OnUpdate() override;

private:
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
    OSTREL_RECORD_DERIVED(TweenColor, Tween, (from)(to))
    Color Value() const { return mValue; }

protected:
    void OnSample(float factor) override;

private:
    Color mValue;
};

// Moves its object's local position from `from` to `to`.
class TweenPosition : public Cloneable<TweenPosition, Tween>
{
public:
    Vector3 from;
    Vector3 to;
    OSTREL_RECORD_DERIVED(TweenPosition, Tween, (from)(to))

    // The object's tween (added when missing) from its local position to `pos` over `seconds`, played
    // forward from the start.
    static TweenPosition& Begin(SceneObject& object, float seconds, Vector3 pos);

protected:
    void OnSample(float factor) override;
};

// Scales its object from `from` to `to`.
class TweenScale : public Cloneable<TweenScale, Tween>
{
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};
    OSTREL_RECORD_DERIVED(TweenScale, Tween, (from)(to))

    // As TweenPosition::Begin, from the object's local scale.
    static TweenScale& Begin(SceneObject& object, float seconds, Vector3 scale);

protected:
    void OnSample(float factor) override;
};

// Fades the widget on its object from alpha `from` to `to`.
class TweenAlpha : public Cloneable<TweenAlpha, Tween>
{
public:
    float from = 1;
    float to = 1;
    OSTREL_RECORD_DERIVED(TweenAlpha, Tween, (from)(to))

    // As TweenPosition::Begin, from the widget's alpha (1 without a widget).
    static TweenAlpha& Begin(SceneObject& object, float seconds, float alpha);

protected:
    void OnSample(float factor) override;
};

}  // namespace Host
