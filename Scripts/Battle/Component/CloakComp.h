// The cloaking component of an actor.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class CloakComp : public BattleComponent
{
public:
    bool IsCloaked() const { return mCloaked; }

private:
    bool mCloaked = false;
};

}  // namespace Torka
