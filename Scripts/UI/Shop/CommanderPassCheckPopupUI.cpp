#include "Scripts/UI/Shop/CommanderPassCheckPopupUI.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

CommanderPassCheckPopupUI::CommanderPassCheckPopupUI() = default;
CommanderPassCheckPopupUI::CommanderPassCheckPopupUI(const CommanderPassCheckPopupUI& other)
    : Cloneable(other)
{
}
CommanderPassCheckPopupUI::~CommanderPassCheckPopupUI() = default;
void CommanderPassCheckPopupUI::Init(std::function<void()> confirmAction, std::function<void()> noAction)
{
    mConfirmCallback = std::move(confirmAction);
    mNoCallback = std::move(noAction);
}

}  // namespace Torka
