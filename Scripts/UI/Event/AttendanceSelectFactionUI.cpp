/*
 * Asks which faction a crate reward should be taken for and passes the answer to a callback. Init
 * stores the callback, installs a node under the given parent or the root, and publishes the press
 * actions and the per-faction flags there. A press then runs through BoxClicked, which closes the
 * layer and calls the callback.
 */
#include "Scripts/UI/Event/AttendanceSelectFactionUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <utility>

namespace Torka {

AttendanceSelectFactionUI::AttendanceSelectFactionUI() = default;

AttendanceSelectFactionUI::AttendanceSelectFactionUI(const AttendanceSelectFactionUI& other)
    : Cloneable(other)
{
}

AttendanceSelectFactionUI::~AttendanceSelectFactionUI() = default;

void AttendanceSelectFactionUI::Init(AttendanceItem* item, Nimbra::NimbraDatayard* dataParent,
                                     const std::string& boxId, std::function<void(Faction)> sendPacket)
{
    using Nimbra::NimbraValue;
    // 1.
    SendPacket = std::move(sendPacket);
    mAttendanceItem = item;
    // With neither a parent nor a root node, Init ends here: the callback is stored but no action
    // is published to reach it.
    Nimbra::NimbraDatayard* under = dataParent != nullptr ? dataParent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    // 2.
    Host::Ref<AttendanceSelectFactionUI> self = this;
    for (Faction faction : {Faction::US, Faction::GE, Faction::SU, Faction::GO})
        node.Set("Click_Faction_" + std::string(OstrelLib::LEnum<Faction>::ToString(faction)),
                 NimbraValue::Function([self, faction] {
                     // The node may still deliver a press while the layer closes or after it is
                     // gone; both tests drop it, so one opening sends one choice.
                     if (AttendanceSelectFactionUI* popup = self.Get();
                         popup != nullptr && !popup->IsClosing())
                         popup->BoxClicked(faction);
                 }));
    // 3. Factions the account does not hold get no key.
    if (const std::shared_ptr<Account>& account = GetAccount())
        for (const auto& [faction, data] : account->Factions) {
            // True means the crate can be taken. The null test comes first because the arena is
            // read from data, and arena 0 gives false without a table lookup.
            const bool usable =
                data != nullptr && static_cast<int32_t>(data->ArenaNum) > 0 &&
                DataUtil::GetRewardBoxDataByKey(RewardBoxData::Key(data->ArenaNum, boxId)) != nullptr;
            node.Set("NoFaction_" + std::string(OstrelLib::LEnum<Faction>::ToString(faction)), usable);
        }
    // 4.
    node.Set("PurchasePopupClose", NimbraValue::Function([self] {
                 if (AttendanceSelectFactionUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
}

void AttendanceSelectFactionUI::BoxClicked(Faction faction)
{
    OnBackButton();
    // SendPacket is a member read after the close call, so this relies on the layer outliving
    // OnBackButton.
    if (SendPacket)
        SendPacket(faction);
}

}  // namespace Torka
