// Base of every component of a battle actor: it finds the actor component of its container when it is
// attached, so that every component reaches its actor in one read.
#pragma once

#include "Externals/OstrelLib/LComponent.h"

namespace Torka {

class ActorComp;

class BattleComponent : public OstrelLib::LComponent
{
public:
    void SetContainer(OstrelLib::LComponentContainer* container) override;

    ActorComp* Actor() const { return mActor; }

protected:
    ActorComp* mActor = nullptr;
};

}  // namespace Torka
