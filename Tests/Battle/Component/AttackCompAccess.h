// Direct access to an attack component's state for tests that put it in a state without the effects
// that lead there.
#pragma once

#include "Scripts/Battle/Component/AttackComp.h"

namespace Torka {

struct AttackCompAccess
{
    static bool& AtkDisabled(AttackComp& a) { return a.mAtkDisabled; }
};

}  // namespace Torka
