#include "Scripts/Battle/Component/BattleComponent.h"

#include "Scripts/Battle/Component/ActorComp.h"

namespace Torka {

void BattleComponent::SetContainer(OstrelLib::LComponentContainer* container)
{
    LComponent::SetContainer(container);
    // The container registers a component before calling SetContainer, so the actor component finds itself.
    mActor = container->Get<ActorComp>();
}

}  // namespace Torka
