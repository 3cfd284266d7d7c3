/*
 * Defines the constructors and destructor of a layer without logic of its own; a copy passes on
 * only its base.
 */
#include "Scripts/UI/Shop/TorkaPassAcquireMotionUI.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

TorkaPassAcquireMotionUI::TorkaPassAcquireMotionUI() = default;

TorkaPassAcquireMotionUI::TorkaPassAcquireMotionUI(const TorkaPassAcquireMotionUI& other) : Cloneable(other)
{
}

TorkaPassAcquireMotionUI::~TorkaPassAcquireMotionUI() = default;

}  // namespace Torka
