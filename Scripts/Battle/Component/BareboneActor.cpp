#include "Scripts/Battle/Component/BareboneActor.h"

#include "Scripts/Battle/Const.h"

namespace Torka {

void BareboneActor::Tick()
{
    if (mContainer)
        mContainer->Tick(static_cast<float>(Const::TickDeltaTime));
}

}  // namespace Torka
