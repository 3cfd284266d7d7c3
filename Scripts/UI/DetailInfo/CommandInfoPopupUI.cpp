/*
 * Fills a popup with two building blocks, whose unit ids join the lobby's current faction and a
 * building name. Init installs the popup's node and stores the card-change table first, because
 * CreateBuildingInfo hangs each block under that node and InitAffectBySkill reads that table. A
 * block goes from document element and effect ids through a UnitPanel to stat and weapon rows on
 * the block's own node. A stat row's action leads back to ShowPopupData, which opens a
 * DetailInfoPopup under the popup's node.
 */
#include "Scripts/UI/DetailInfo/CommandInfoPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/DetailInfo/DetailInfoPopup.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

}  // namespace

CommandInfoPopupUI::CommandInfoPopupUI() = default;

CommandInfoPopupUI::CommandInfoPopupUI(const CommandInfoPopupUI& other) : Cloneable(other) {}

CommandInfoPopupUI::~CommandInfoPopupUI() = default;

// Null without a UI manager. The layer returned has no node or panels until the caller runs Init
// on it.
CommandInfoPopupUI* CommandInfoPopupUI::Open()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->AddLayer<CommandInfoPopupUI>() : nullptr;
}

void CommandInfoPopupUI::Init(Nimbra::NimbraDatayard* datayard, const CmdrCardChange& cardChange)
{
    // 1.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    // Set before the blocks are built, since CreateBuildingInfo returns at once while this handle
    // is empty.
    mDatayard = &node;
    Host::Ref<CommandInfoPopupUI> self = this;
    node.Set("Close", NimbraValue::Function([self] {
                 if (CommandInfoPopupUI* popup = self.Get())
                     popup->OnBackButton();
             }));
    mCardChange = cardChange;
    // Two null slots let CreateBuildingInfo write by index and let BuildingPanel answer null for a
    // block that was not built. On a repeated Init this also releases the old panels before the
    // document they read is replaced.
    mPanels.assign(2, nullptr);

    // 2.
    mDocument = UnitInfoDocument::UnitInfo();
    if (mDocument == nullptr || !mDocument->Root())
        return;

    // 3.
    CreateBuildingInfo(*mDocument, "Base",
                       Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ProfileBaseInfoStat"));
    CreateBuildingInfo(*mDocument, "Side",
                       Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ProfileSideInfoStat"));
}

void CommandInfoPopupUI::CreateBuildingInfo(const UnitInfoDocument& xdoc, const std::string& buildingName,
                                            Host::SceneObject* parentObj)
{
    Nimbra::NimbraDatayard* popupNode = mDatayard.Get();
    if (parentObj == nullptr || popupNode == nullptr)
        return;
    // 1. and 2.
    Nimbra::NimbraDatayard& buildingNode = Nimbra::NimbraDatayard::Install(*parentObj, popupNode);
    // Without a lobby the id is built from Faction::none and the level below stays 0; the category
    // in InitAffectBySkill is then empty too.
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    const Faction faction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
    const std::string buildingId =
        fmt::format("{0}_{1}", OstrelLib::LEnum<Faction>::ToString(faction), buildingName);
    // 3. and 4.
    const pugi::xml_node unitElement = xdoc.FindElement("Card", buildingId);
    const EffectIdList effectIds = InitAffectBySkill(buildingId);
    // 5.
    const AccountFaction* factData = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    const int32_t factionLevel = factData != nullptr ? factData->FactionLevel.Level : 0;
    std::shared_ptr<UnitPanel> panel =
        xdoc.BuildUnitPanel(unitElement, buildingId, 0, factionLevel, effectIds);
    DetailInfoUI::RestartAnchorIndex();
    if (panel == nullptr)
        return;
    // "Base" goes to slot 0 and any other name to slot 1. The node check at the top guards this
    // index, as Init is what sets the node and sizes mPanels. Keeping the shared pointer lets the
    // panel outlive this call.
    mPanels[buildingName == "Base" ? 0 : 1] = panel;

    // 6.
    Host::Ref<CommandInfoPopupUI> self = this;
    if (const StatPanelElement* stats = panel->StatPanelElement())
        DetailInfoUI::RefreshStat(
            buildingNode, stats->StatStorage(), nullptr, false, nullptr,
            [self](PopupStat& stat) {
                if (CommandInfoPopupUI* popup = self.Get())
                    popup->ShowPopupData(stat);
            },
            false);

    // 7.
    const WeaponPanelElement* weapons = panel->WeaponPanelElement();
    // Searched from the block's own object, not from Owner(), so that each block finds the anchor
    // beneath itself.
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(*parentObj, "AnchorWeaponStatInfo");
    if (weapons == nullptr || anchor == nullptr)
        return;
    // Only the first weapon is shown. Returning here leaves the stat rows laid out above in place.
    if (weapons->WeaponStorage().empty() || weapons->WeaponStorage().front() == nullptr)
        return;
    const Weapon& weapon = *weapons->WeaponStorage().front();
    // The empty last argument gives the weapon rows no detail action, unlike the stat rows.
    Nimbra::NimbraDatayard* atkInfo =
        DetailInfoUI::LayOutWeapon(buildingNode, anchor->GetTransform(), weapon, false, {});
    if (atkInfo == nullptr)
        return;
    // The attack block's rows show as many anchors as the weapon has rows.
    atkInfo->Set("WeaponStatCount", weapon.StatCount());
    // The name goes on the shared popup node, so the prefix keeps the blocks apart:
    // "BaseWeaponName" and "SideWeaponName".
    popupNode->Set(fmt::format("{0}WeaponName", buildingName), weapon.WeaponName());
}

EffectIdList CommandInfoPopupUI::InitAffectBySkill(const std::string& unitId) const
{
    // 1.
    const auto& data = GetGameData();
    const BattleDatasheet* sheet = data != nullptr ? data->BattleDatasheet.get() : nullptr;
    // Tells an unknown unit (null) from a known unit that no skill affects (an empty list); the
    // shared routine below would leave the list empty for both.
    if (sheet == nullptr || !sheet->UnitData.contains(unitId))
        return nullptr;
    // 2. and 3.: each skill adds its own effect id once, without the "#" chain.
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    const std::string category = lobby != nullptr ? lobby->CurrentCategory() : std::string();
    auto list = std::make_shared<std::vector<std::string>>();
    DetailInfoPopup::InitAffectBySkill(*list, unitId, &mCardChange, category, false);
    return list;
}

void CommandInfoPopupUI::ShowPopupData(PopupStat& popupStat)
{
    // The popup opens before the row's type is looked at; both forms are given false for the
    // upgrade flag.
    DetailInfoPopup* popup = DetailInfoPopup::Open();
    if (popup == nullptr)
        return;
    if (popupStat.PopupStatType() == EPopupStatType::String)
        popup->Init(mDatayard.Get(), popupStat, false);
    else
        // Other rows open the empty form, which still carries the popup's node and close action.
        popup->Init(mDatayard.Get(), false);
}

// Before Init the vector is empty, so every index gives null; after it, 2 and above do.
UnitPanel* CommandInfoPopupUI::BuildingPanel(size_t index) const
{
    return index < mPanels.size() ? mPanels[index].get() : nullptr;
}

}  // namespace Torka
