// The two pickers of the corps settings: the region list (from CorpsRegionData, in table order) and the
// badge grid (ids 1 to CorpsCommonData.badgeCount). A choice plays UI sound 2, is handed to the caller and
// closes the picker.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CorpsRegionPopupUI : public Host::Cloneable<CorpsRegionPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsRegionPopupUI)

    // The region of a new corps.
    static constexpr const char* RegionWorld = "World";
    // The search filter "every region"; never a corps' own region.
    static constexpr const char* RegionAll = "All";

    CorpsRegionPopupUI();
    CorpsRegionPopupUI(const CorpsRegionPopupUI& other);
    ~CorpsRegionPopupUI() override;

    // Opens the picker (template "CorpsRegionPopup") under the datayard.
    static CorpsRegionPopupUI* Show(Nimbra::NimbraDatayard* datayard, bool showAllRegion,
                                    std::function<void(const std::string&)> onSelectRegion);
    // "PopupClose"; one row of the grid "CorpsRegionPopup" per region ("All" only with showAllRegion),
    // each with "RegionName" and "SelectRegionName".
    void Init(Nimbra::NimbraDatayard* datayard, bool showAllRegion,
              std::function<void(const std::string&)> onSelectRegion);
    // The region keys listed, in their order.
    const std::vector<std::string>& Regions() const { return mRegions; }
    void SelectRegion(const std::string& region);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::function<void(const std::string&)> mOnSelect;
    std::vector<std::string> mRegions;
};

class CorpsBadgePopupUI : public Host::Cloneable<CorpsBadgePopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsBadgePopupUI)

    CorpsBadgePopupUI();
    CorpsBadgePopupUI(const CorpsBadgePopupUI& other);
    ~CorpsBadgePopupUI() override;

    // Opens the picker (template "CorpsBadgePopup") under the datayard.
    static CorpsBadgePopupUI* Show(Nimbra::NimbraDatayard* datayard,
                                   std::function<void(int32_t)> onSelectBadge);
    // "PopupClose"; one row of the grid "CorpsBadgePopup" per badge id with "IconName" and "SelecteBadge".
    void Init(Nimbra::NimbraDatayard* datayard, std::function<void(int32_t)> onSelectBadge);
    int32_t BadgeCount() const { return mBadgeCount; }
    void SelectBadge(int32_t badgeId);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::function<void(int32_t)> mOnSelect;
    int32_t mBadgeCount = 0;
};

}  // namespace Torka
