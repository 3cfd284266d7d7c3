// The attack components of an actor's second weapon: slot 1 (SecondAttackComp) and, for a second weapon
// on an off-centre turret, its mirror image on the other side (slot 2, ThirdAttackComp).
#pragma once

#include "Scripts/Battle/Component/AttackComp.h"

namespace Torka {

class SecondAttackComp : public AttackComp
{
public:
    // The slot's set-up, then, for slot 1 with a turret whose arc centre is not 0, the third slot.
    void Init() override;
    int32_t AtkCompIndex() const override { return 1; }
};

class ThirdAttackComp : public SecondAttackComp
{
public:
    int32_t AtkCompIndex() const override { return 2; }
};

}  // namespace Torka
