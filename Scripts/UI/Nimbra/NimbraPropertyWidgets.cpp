#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"

#include "Host/SceneObject.h"

namespace Nimbra {

void NimbraVisible::Init()
{
    mVisibleExpr = ParseField("VisibleExpr", VisibleExpr);
}

void NimbraVisible::Refresh()
{
    if (!mVisibleExpr)
        return;
    Owner().SetActive(NimbraExpr::ToBool(Evaluate(mVisibleExpr)));
}

}  // namespace Nimbra
