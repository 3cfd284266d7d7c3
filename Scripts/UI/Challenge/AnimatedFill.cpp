/*
 * Registers the fill component through a function-local static, so repeated calls do nothing more.
 */
#include "Scripts/UI/Challenge/AnimatedFill.h"

#include "Host/AssetStore.h"

namespace Torka {

void RegisterAnimatedFill()
{
    static const bool registered = [] {
        Host::AssetStore::RegisterComponent<AnimatedFill>("AnimatedFill");
        return true;
    }();
    (void)registered;
}

}  // namespace Torka
