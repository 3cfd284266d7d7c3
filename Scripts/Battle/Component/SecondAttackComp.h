// The attack component of an actor's second weapon (weapon slot 1).
#pragma once

#include "Scripts/Battle/Component/AttackComp.h"

namespace Torka {

class SecondAttackComp : public AttackComp
{
public:
    int32_t AtkCompIndex() const override { return 1; }
};

}  // namespace Torka
