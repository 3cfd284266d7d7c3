/*
 * Fills a grid with choices and passes the picked one to the caller's callback. The two popups
 * work alike: Show adds the layer, Init installs the node and builds the rows, and each row's
 * action leads to SelectRegion or SelectBadge, which calls mOnSelect and then closes. "PopupClose"
 * goes through OnBackButton instead and does not call mOnSelect itself. The result of Show is only
 * the layer; the choice comes later.
 */
#include "Scripts/UI/Social/CorpsPickerPopups.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Social/FriendTab.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Gives 0 while the game data or its CorpsCommonData is absent, which leaves the badge grid empty.
int32_t PickerBadgeCount()
{
    const auto& data = GetGameData();
    return data != nullptr && data->CorpsCommonData != nullptr ? data->CorpsCommonData->badgeCount : 0;
}

}  // namespace

// ---- CorpsRegionPopupUI

CorpsRegionPopupUI::CorpsRegionPopupUI() = default;
// The callback and the region list are not copied; a clone needs its own Init.
CorpsRegionPopupUI::CorpsRegionPopupUI(const CorpsRegionPopupUI& other) : Cloneable(other) {}
CorpsRegionPopupUI::~CorpsRegionPopupUI() = default;

CorpsRegionPopupUI* CorpsRegionPopupUI::Show(Nimbra::NimbraDatayard* datayard, bool showAllRegion,
                                             std::function<void(const std::string&)> onSelectRegion)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    CorpsRegionPopupUI* popup = manager->AddLayer<CorpsRegionPopupUI>();
    popup->Init(datayard, showAllRegion, std::move(onSelectRegion));
    return popup;
}

void CorpsRegionPopupUI::Init(Nimbra::NimbraDatayard* datayard, bool showAllRegion,
                              std::function<void(const std::string&)> onSelectRegion)
{
    mOnSelect = std::move(onSelectRegion);
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    // Cleared before the grid lookup, so Regions() is empty rather than stale if the template has
    // no such grid.
    mRegions.clear();
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(node, "CorpsRegionPopup");
    if (grid == nullptr)
        return;
    // Removes rows already in the grid, so they do not mix with the new ones.
    ClearGridRows(grid);
    const auto& data = GetGameData();
    if (data != nullptr)
        for (const auto& [key, row] : data->CorpsRegionData) {
            // With keys "All" and "World" and showAllRegion false, only "World" gets a row.
            if (row == nullptr || (!showAllRegion && key == RegionAll))
                continue;
            // Recorded before the row is made, so a key stays in Regions() even if AddItem gives
            // no item.
            mRegions.push_back(key);
            Nimbra::NimbraDatayard* item = grid->AddItem();
            if (item == nullptr)
                continue;
            item->Set("RegionName", TextOrId(row->stringId));
            Host::Ref<CorpsRegionPopupUI> self = this;
            // The action runs after the loop has ended, so it keeps its own copy of the key, not a
            // reference into the table.
            const std::string region = key;
            item->Set("SelectRegionName", NimbraValue::Function([self, region] {
                          if (CorpsRegionPopupUI* popup = self.Get())
                              popup->SelectRegion(region);
                      }));
        }
    // Runs once after the loop, when all rows are in place.
    grid->Reposition();
}

void CorpsRegionPopupUI::SelectRegion(const std::string& region)
{
    // A second tap while the popup is closing would otherwise report another choice to the caller.
    if (IsClosing())
        return;
    PlayUISound2();
    if (mOnSelect)
        mOnSelect(region);
    Close(false);
}

// ---- CorpsBadgePopupUI

CorpsBadgePopupUI::CorpsBadgePopupUI() = default;
// As with the region picker, only the base part is copied.
CorpsBadgePopupUI::CorpsBadgePopupUI(const CorpsBadgePopupUI& other) : Cloneable(other) {}
CorpsBadgePopupUI::~CorpsBadgePopupUI() = default;

CorpsBadgePopupUI* CorpsBadgePopupUI::Show(Nimbra::NimbraDatayard* datayard,
                                           std::function<void(int32_t)> onSelectBadge)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    CorpsBadgePopupUI* popup = manager->AddLayer<CorpsBadgePopupUI>();
    popup->Init(datayard, std::move(onSelectBadge));
    return popup;
}

void CorpsBadgePopupUI::Init(Nimbra::NimbraDatayard* datayard, std::function<void(int32_t)> onSelectBadge)
{
    mOnSelect = std::move(onSelectBadge);
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    // Keeps BadgeCount() at 0 when the grid is missing and Init returns early.
    mBadgeCount = 0;
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(node, "CorpsBadgePopup");
    if (grid == nullptr)
        return;
    ClearGridRows(grid);
    mBadgeCount = PickerBadgeCount();
    // Badge ids start at 1, so the count itself is the last id: a count of 3 gives 1, 2 and 3, and
    // 0 gives no rows.
    for (int32_t id = 1; id <= mBadgeCount; ++id) {
        Nimbra::NimbraDatayard* item = grid->AddItem();
        if (item == nullptr)
            continue;
        item->Set("IconName", CorpsUtil::GetBadgeImage(id));
        Host::Ref<CorpsBadgePopupUI> self = this;
        // id is captured by value, so each row keeps its own badge id after the loop moves on.
        item->Set("SelecteBadge", NimbraValue::Function([self, id] {
                      if (CorpsBadgePopupUI* popup = self.Get())
                          popup->SelectBadge(id);
                  }));
    }
    grid->Reposition();
}

void CorpsBadgePopupUI::SelectBadge(int32_t badgeId)
{
    // Same guard as in SelectRegion: one popup reports at most one choice once closing has begun.
    if (IsClosing())
        return;
    PlayUISound2();
    if (mOnSelect)
        mOnSelect(badgeId);
    Close(false);
}

}  // namespace Torka
