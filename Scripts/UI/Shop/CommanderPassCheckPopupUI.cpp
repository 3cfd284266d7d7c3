/*
 * Asks for a yes or no before an action runs: Init takes one callback for each answer and binds
 * them to the two button keys, and either button also closes the popup.
 */
#include "Scripts/UI/Shop/CommanderPassCheckPopupUI.h"

#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <utility>

namespace Torka {

using Nimbra::NimbraValue;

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
    Nimbra::NimbraDatayard* root = NimbraRoot();
    if (root == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), root);
    mDatayard = &node;
    Host::Ref<CommanderPassCheckPopupUI> self = this;
    node.Set("Confirm", NimbraValue::Function([self] {
                 CommanderPassCheckPopupUI* popup = self.Get();
                 // A press that arrives while the popup is closing is dropped, so a quick second
                 // press does not run the callback again.
                 if (popup == nullptr || popup->IsClosing())
                     return;
                 // An empty callback is allowed: the button then just closes. The callback runs
                 // before Close, so the popup is still open while it works.
                 if (popup->mConfirmCallback)
                     popup->mConfirmCallback();
                 popup->PlayUISound1();
                 popup->Close(false);
             }));
    node.Set("PopupClose", NimbraValue::Function([self] {
                 CommanderPassCheckPopupUI* popup = self.Get();
                 if (popup == nullptr || popup->IsClosing())
                     return;
                 if (popup->mNoCallback)
                     popup->mNoCallback();
                 popup->OnBackButton();
             }));
}

}  // namespace Torka
