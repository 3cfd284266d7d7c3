// The widgets that bind one property of their own object each: visibility, position, scale, rotation,
// and the value-change trigger.
#pragma once

#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <string>

namespace Nimbra {

// Activates its own object while its value is true; none deactivates it. A pass refreshes it even on a
// hidden node's object, so that a hidden node can show itself again.
class NimbraVisible : public Host::Cloneable<NimbraVisible, NimbraWidget>
{
public:
    std::string VisibleExpr;
    OSTREL_RECORD(NimbraVisible, (VisibleExpr))

    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mVisibleExpr;
};

}  // namespace Nimbra
