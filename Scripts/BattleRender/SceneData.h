// The scene data component of the first scene's root object. The battle presentation fills it with its
// scene settings; at start-up it only takes its locator slot.
#pragma once

#include "Host/Component.h"

namespace Torka {

class SceneData : public Host::Cloneable<SceneData>
{
};

}  // namespace Torka
