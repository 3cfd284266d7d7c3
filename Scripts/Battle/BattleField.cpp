#include "Scripts/Battle/BattleField.h"

namespace Torka {

void BattleField::Tick()
{
    mHPSum = 0;  // no actor is registered on the field yet
}

ActorComp* BattleField::FindFromFieldKey(int32_t /*key*/) const
{
    return nullptr;
}

}  // namespace Torka
