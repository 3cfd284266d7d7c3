#include "Scripts/UI/Shop/CommanderPassPopupUI.h"

#include "Scripts/Share/AccountRecords.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

CommanderPassPopupUI::CommanderPassPopupUI() = default;
CommanderPassPopupUI::CommanderPassPopupUI(const CommanderPassPopupUI& other) : Cloneable(other) {}
CommanderPassPopupUI::~CommanderPassPopupUI() = default;
void CommanderPassPopupUI::Init(Nimbra::NimbraDatayard*) {}
void CommanderPassPopupUI::InitSpecialDeal(Nimbra::NimbraDatayard*, int32_t) {}
void CommanderPassPopupUI::PickUpCardSetting(const std::string&) {}
void CommanderPassPopupUI::OnClickSelect() {}
bool CommanderPassPopupUI::UpdateRemainTime()
{
    return false;
}
CommanderPass* CommanderPassPopupUI::HeldPass()
{
    return nullptr;
}

}  // namespace Torka
