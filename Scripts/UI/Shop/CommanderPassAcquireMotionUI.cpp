/*
 * Gives the layer its constructors and destructor; a copy hands on just its base part and so
 * starts without a node.
 */
#include "Scripts/UI/Shop/CommanderPassAcquireMotionUI.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

CommanderPassAcquireMotionUI::CommanderPassAcquireMotionUI() = default;

CommanderPassAcquireMotionUI::CommanderPassAcquireMotionUI(const CommanderPassAcquireMotionUI& other)
    : Cloneable(other)
{
}

CommanderPassAcquireMotionUI::~CommanderPassAcquireMotionUI() = default;

}  // namespace Torka
