/*
 * Creates the shared do-nothing renderer on first use; callers never own it.
 */
#include "Scripts/Battle/BattleRenderer.h"

namespace Torka {

BattleRenderer* BattleRenderer::NullRenderer()
{
    static BattleRenderer nullRenderer;
    return &nullRenderer;
}

}  // namespace Torka
