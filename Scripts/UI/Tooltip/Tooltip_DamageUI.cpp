/*
 * Fills a table with one weapon's damage against four target classes and closes it on the next
 * press or drag. Init attaches the layer, registers two input listeners, looks up the weapon and
 * the player's faction level, then writes a label and a mark per class. Close and the destructor
 * both go through Unsubscribe, since the listeners capture this.
 */
#include "Scripts/UI/Tooltip/Tooltip_DamageUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace Torka {

void Tooltip_DamageUI::Init(Host::SceneObject& obj, const std::string& weaponId)
{
    Host::SceneObject& self = Owner();
    if (Host::SceneObject* anchor = obj.Find("Anchor_TooltipDamage")) {
        self.SetParent(anchor, false);
        self.GetTransform().SetLocalScale(Host::Vector3(1, 1, 1));
        self.GetTransform().SetLocalPosition(Host::Vector3());
    } else {
        // Without the anchor the layer stays under its current parent and the table is still
        // filled.
        OstrelLib::LDebug::Warn("Tooltip_DamageUI: \"{}\" has no \"Anchor_TooltipDamage\"", obj.Name());
    }
    Unsubscribe();
    // Registered before the weapon lookup, so a table left unfilled by an unknown id still closes
    // on a press.
    mPressListener = Host::TouchInput::AddPressListener([this](Host::SceneObject*, bool) { Close(true); });
    mDragListener = Host::TouchInput::AddDragStartListener([this](Host::SceneObject*) { Close(true); });
    const auto& data = GetGameData();
    const WeaponData* weapon = nullptr;
    if (data != nullptr && data->BattleDatasheet != nullptr) {
        const auto it = data->BattleDatasheet->WeaponData.find(weaponId);
        if (it != data->BattleDatasheet->WeaponData.end())
            weapon = it->second.get();
    }
    if (weapon == nullptr) {
        OstrelLib::LDebug::Warn("Tooltip_DamageUI: no weapon \"{}\"", weaponId);
        return;
    }
    // Level 1 is the fallback when the lobby, the account or its faction data is absent.
    int32_t level = 1;
    const std::shared_ptr<Account>& account = GetAccount();
    if (ILobbyUI* lobby = Lobby(); lobby != nullptr && account != nullptr)
        if (const AccountFaction* faction = account->GetFactionData(lobby->CurrentFaction()))
            level = faction->FactionLevel.Level;
    // Levels count from 1 and entries from 0: with ten entries, level 3 reads index 2 and level 12
    // is held at index 9. An empty list yields 0 and so shows as no damage.
    const auto at = [level](const std::vector<int32_t>& values) {
        if (values.empty())
            return 0;
        // A level past the table reads its last entry.
        const auto i = static_cast<std::size_t>(std::max(level - 1, 0));
        return values[std::min(i, values.size() - 1)];
    };
    TorkaString* strings = String();
    const std::string noDamage =
        strings != nullptr ? strings->StatValue("noDamage") : std::string("noDamage");
    const std::pair<const char*, const std::vector<int32_t>*> classes[] = {{"inf/", &weapon->infantry},
                                                                           {"light/", &weapon->light},
                                                                           {"heavy/", &weapon->heavy},
                                                                           {"bui/", &weapon->building}};
    for (const auto& [prefix, values] : classes) {
        const int32_t v = at(*values);
        // The mark is optional, and a nonzero value switches it off, so its state in the template
        // does not matter.
        if (Host::SceneObject* mark = self.Find(std::string(prefix) + "NoDmg"))
            mark->SetActive(v == 0);
        // Only 0 counts as no damage; a value of -40 is shown as 40.
        SetLabel(&self, std::string(prefix) + "Label", v == 0 ? noDamage : std::to_string(std::abs(v)));
    }
}

void Tooltip_DamageUI::Unsubscribe()
{
    if (mPressListener != 0)
        Host::TouchInput::RemoveListener(mPressListener);
    if (mDragListener != 0)
        Host::TouchInput::RemoveListener(mDragListener);
    mPressListener = mDragListener = 0;
}

void Tooltip_DamageUI::Close(bool immediate)
{
    Unsubscribe();
    LUILayerBase::Close(immediate);
}

}  // namespace Torka
