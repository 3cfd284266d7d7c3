/*
 * Shows a static layer whose only behaviour is the close action published on its data node.
 */
#include "Scripts/UI/Event/AttendanceInfoPopupUI.h"

#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

AttendanceInfoPopupUI::AttendanceInfoPopupUI() = default;

AttendanceInfoPopupUI::AttendanceInfoPopupUI(const AttendanceInfoPopupUI& other) : Cloneable(other) {}

AttendanceInfoPopupUI::~AttendanceInfoPopupUI() = default;

void AttendanceInfoPopupUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    Nimbra::NimbraDatayard* under = dataParent != nullptr ? dataParent : NimbraRoot();
    // With neither a parent nor a root there is nothing to install under, and mDatayard stays
    // empty.
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<AttendanceInfoPopupUI> self = this;
    // The reference is resolved at each call, and a popup already closing ignores the press.
    node.Set("Close", Nimbra::NimbraValue::Function([self] {
                 if (AttendanceInfoPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
}

}  // namespace Torka
