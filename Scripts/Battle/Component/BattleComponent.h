// Base of every component of a battle actor: it finds the actor component of its container when it is
// attached, so that every component reaches its actor, its battle machine and its data in one read.
#pragma once

#include "Externals/OstrelLib/LComponent.h"

namespace Torka {

class ActorComp;
class BattleMachine;
struct BattleDatasheet;

class BattleComponent : public OstrelLib::LComponent
{
public:
    // Stores the container and takes its actor component (for the actor component: itself).
    void SetContainer(OstrelLib::LComponentContainer* container) override;

    ActorComp* Actor() const { return mActor; }
    // The machine of the actor's player. NullReferenceError before the actor knows its player.
    BattleMachine& BM() const;
    const BattleDatasheet& Datasheet() const;

protected:
    ActorComp* mActor = nullptr;
};

}  // namespace Torka
