// A fill for progress sprites: the sprite on the same object takes fillAmount every frame, so that a
// clip or the code may move the fill while the widget follows.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Object.h"

namespace Host {
class Sprite;
}

namespace Torka {

class AnimatedFill : public Host::Cloneable<AnimatedFill>
{
public:
    float fillAmount = 1;
    OSTREL_RECORD(AnimatedFill, (fillAmount))

    AnimatedFill() = default;
    // A copy finds its own sprite when it is created.
    AnimatedFill(const AnimatedFill& other) : Cloneable(other), fillAmount(other.fillAmount) {}

    Host::Sprite* Widget() const { return mWidget.Get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Host::Ref<Host::Sprite> mWidget;
};

// Registers AnimatedFill for templates (once).
void RegisterAnimatedFill();

}  // namespace Torka
