/*
 * Publishes one click key per faction and routes the pick to the action the opener supplied. Init
 * must run first, since it fills the node with the callbacks and stores the action. Without an
 * account no "NoFaction_" key is set; with one, true means ArenaNum is above 0, while 0 or null
 * data gives false.
 */
#include "Scripts/UI/Reward/RewardSelectFactionUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <string>
#include <utility>

namespace Torka {

RewardSelectFactionUI::RewardSelectFactionUI() = default;

RewardSelectFactionUI::RewardSelectFactionUI(const RewardSelectFactionUI& other) : Cloneable(other) {}

RewardSelectFactionUI::~RewardSelectFactionUI() = default;

void RewardSelectFactionUI::Init(Nimbra::NimbraDatayard* parent,
                                 std::function<void(Faction)> sendPacketAction)
{
    using Nimbra::NimbraValue;
    // A null parent falls back to NimbraRoot().
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    // These four keys are set whatever the account lists, so BoxClicked can receive a faction with
    // no arena.
    for (Faction faction : {Faction::US, Faction::SU, Faction::GE, Faction::GO})
        node.Set("Click_Faction_" + std::string(OstrelLib::LEnum<Faction>::ToString(faction)),
                 NimbraValue::Function([this, faction] { BoxClicked(faction); }));
    mSelectAction = std::move(sendPacketAction);

    // One key per faction the account lists: whether that faction has reached an arena.
    if (const std::shared_ptr<Account>& account = GetAccount())
        for (const auto& [faction, data] : account->Factions)
            node.Set("NoFaction_" + std::string(OstrelLib::LEnum<Faction>::ToString(faction)),
                     data != nullptr && static_cast<int32_t>(data->ArenaNum) > 0);
    node.Set("PurchasePopupClose", NimbraValue::Function([this] { OnBackButton(); }));
}

// mSelectAction is read after the close, so this object must outlive OnBackButton; an empty action
// makes the click only close.
void RewardSelectFactionUI::BoxClicked(Faction faction)
{
    OnBackButton();
    if (mSelectAction)
        mSelectAction(faction);
}

}  // namespace Torka
