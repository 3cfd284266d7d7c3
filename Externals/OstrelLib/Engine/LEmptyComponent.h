// A component without fields or behaviour: a routine host on any scene object.
#pragma once

#include "Host/Component.h"

namespace OstrelLib::Engine {

class LEmptyComponent : public Host::Cloneable<LEmptyComponent>
{
};

}  // namespace OstrelLib::Engine
