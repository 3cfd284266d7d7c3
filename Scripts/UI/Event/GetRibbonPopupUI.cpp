/*
 * Publishes a ribbon's name and a close action into a freshly installed node, then records the
 * ribbon in the device's local data.
 */
#include "Scripts/UI/Event/GetRibbonPopupUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <string>

namespace Torka {

GetRibbonPopupUI::GetRibbonPopupUI() = default;

GetRibbonPopupUI::GetRibbonPopupUI(const GetRibbonPopupUI& other) : Cloneable(other) {}

GetRibbonPopupUI::~GetRibbonPopupUI() = default;

void GetRibbonPopupUI::Init(Nimbra::NimbraDatayard* parent, Ribbon ribbon)
{
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    node.Set("RibbonName", std::string(OstrelLib::LEnum<Ribbon>::ToString(ribbon)));
    Host::Ref<GetRibbonPopupUI> self = this;
    // The action looks the pop-up up again at each press, so a press that arrives when it is gone
    // or already closing does nothing.
    node.Set("PopupClose", Nimbra::NimbraValue::Function([self] {
                 if (GetRibbonPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
        // The ribbon's value is merged in as bits: 1 joined with 4 gives 5, and adding 4 again
        // leaves 5.
        local->NotifiedRibbons |= static_cast<int32_t>(ribbon);
        LocalDataSerializer::Save(*local);
    }
}

}  // namespace Torka
