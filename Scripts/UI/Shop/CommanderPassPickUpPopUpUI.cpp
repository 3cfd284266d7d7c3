#include "Scripts/UI/Shop/CommanderPassPickUpPopUpUI.h"

#include "Host/UIWidgets.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

CommanderPassPickUpPopUpUI::CommanderPassPickUpPopUpUI() = default;
CommanderPassPickUpPopUpUI::CommanderPassPickUpPopUpUI(const CommanderPassPickUpPopUpUI& other)
    : Cloneable(other)
{
}
CommanderPassPickUpPopUpUI::~CommanderPassPickUpPopUpUI() = default;
void CommanderPassPickUpPopUpUI::Init2(TextAction action)
{
    mPickAction = std::move(action);
}
void CommanderPassPickUpPopUpUI::SelectPickUpCard(const std::string&) {}
void CommanderPassPickUpPopUpUI::ResetId() {}
void CommanderPassPickUpPopUpUI::InvokeRewardAction() {}
void CommanderPassPickUpPopUpUI::OnClickPickUp(const std::string&) {}
void CommanderPassPickUpPopUpUI::OnPickUpSuccess(const S_PickupCard&) {}
void CommanderPassPickUpPopUpUI::Close(bool immediate)
{
    LUILayerBase::Close(immediate);
}
std::vector<std::string> CommanderPassPickUpPopUpUI::SelectPickUpCards(Faction, ArenaType)
{
    return {};
}
void CommanderPassPickUpPopUpUI::FillCardList() {}

}  // namespace Torka
