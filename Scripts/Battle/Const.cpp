/*
 * Requests a type id for twelve battle component types and discards the results, because what
 * matters is the order of the requests.
 */
#include "Scripts/Battle/Const.h"

#include "Externals/OstrelLib/LComponent.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackOnDeathComp.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/Battle/Component/DogComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/LifeDurationComp.h"
#include "Scripts/Battle/Component/MainBaseComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/SpawnOnDeathComp.h"
#include "Scripts/Battle/Component/TrainingCampComp.h"

namespace Torka {

// Has to run before other code requests one of these ids, or that earlier request would disturb
// the numbering.
void Const::TouchComponents()
{
    using OstrelLib::LComponentContainer;
    // The sequence must be identical on all clients. Inserting or moving a line shifts the ids of
    // the types after it, while a new type appended at the end leaves the earlier ones as they
    // are.
    LComponentContainer::GetTypeId<ActorComp>();
    LComponentContainer::GetTypeId<EffectComp>();
    LComponentContainer::GetTypeId<MoveComp>();
    LComponentContainer::GetTypeId<AttackComp>();
    LComponentContainer::GetTypeId<SecondAttackComp>();
    LComponentContainer::GetTypeId<TrainingCampComp>();
    LComponentContainer::GetTypeId<MainBaseComp>();
    LComponentContainer::GetTypeId<LifeDurationComp>();
    LComponentContainer::GetTypeId<SpawnOnDeathComp>();
    LComponentContainer::GetTypeId<CloakComp>();
    LComponentContainer::GetTypeId<DogComp>();
    LComponentContainer::GetTypeId<AttackOnDeathComp>();
}

}  // namespace Torka
