// An actor that is not on the field, carrying player-wide effects: a component container with an
// actor component and an effect component.
#pragma once

#include "Externals/OstrelLib/LComponent.h"

#include <memory>

namespace Torka {

class ActorComp;
class EffectComp;

class BareboneActor
{
public:
    ActorComp* Actor() const { return mActor; }
    Torka::EffectComp* EffectComp() const { return mEffectComp; }

    // Ticks the actor, then its effects, with the tick length.
    void Tick();

private:
    std::unique_ptr<OstrelLib::LComponentContainer> mContainer;
    ActorComp* mActor = nullptr;
    Torka::EffectComp* mEffectComp = nullptr;
};

}  // namespace Torka
