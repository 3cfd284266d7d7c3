// Lets an animation clip drive a sprite's fill amount: clips write fillAmount, and after the animations
// of each frame it is copied to the sprite on the same object (nothing without one). UIMesh is an empty
// marker component.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"

namespace Host {
class Sprite;
}

namespace Torka {

class AnimatedFillAmount : public Host::Cloneable<AnimatedFillAmount>
{
public:
    float fillAmount = 1;
    OSTREL_RECORD(AnimatedFillAmount, (fillAmount))

    AnimatedFillAmount() = default;
    // A copy finds the sprite of its own object.
    AnimatedFillAmount(const AnimatedFillAmount& other) : Cloneable(other), fillAmount(other.fillAmount) {}

    // The sprite it fills, once enabled; none without one.
    Host::Sprite* Widget() const { return mSprite; }

    void OnEnable() override;
    void OnLateUpdate() override { Apply(); }

private:
    void Apply();

    Host::Sprite* mSprite = nullptr;
};

class UIMesh : public Host::Cloneable<UIMesh>
{
};

}  // namespace Torka
