#include "Scripts/Battle/Component/BattleComponent.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"

namespace Torka {

void BattleComponent::SetContainer(OstrelLib::LComponentContainer* container)
{
    LComponent::SetContainer(container);
    // The container registers a component before calling SetContainer, so the actor component finds itself.
    mActor = container->Get<ActorComp>();
}

BattleMachine& BattleComponent::BM() const
{
    if (!mActor || !mActor->Player())
        throw OstrelLib::NullReferenceError("BattleComponent.BM: the actor has no player");
    return mActor->Player()->BM();
}

const BattleDatasheet& BattleComponent::Datasheet() const
{
    return BM().Datasheet();
}

}  // namespace Torka
