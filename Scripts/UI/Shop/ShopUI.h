// The shop tab (lobby tab 0, page 0 of the swiped frame): one scrolled page with the daily card shop, the
// shop crates of the player's arena (for gems or, once per cool-down, for an ad), the gold packs, the gem
// packs with their store price and bonus, and the crate probability notice. It follows every account
// update, refreshes its timed keys once a lobby second while it is the active tab, stores what the player
// has seen so that the lobby's badges go out, and scrolls to a section on request ("GoToShop").
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/UI/LobbyUI.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}
namespace OstrelLib::Engine {
class LSwipeFramePage;
}

namespace Torka {

struct AccountFaction;
struct BoxShopData;
class ShopCardPanel;
class ShopCommanderPassPanel;
class ShopSpecialDealPanel;
class ShopTorkaPassPanel;

class ShopUI : public Host::Cloneable<ShopUI, LobbyTabPage>
{
public:
    L_UI_LAYER(ShopUI)

    // The special-deal panels, one per deal slot 0 to 3.
    static constexpr int32_t SpecialDealPanelCount = 4;
    // The places of the crate and gold lists.
    static constexpr int32_t ShopItemDisplayCount = 3;
    // The glide of ScrollTo, in seconds.
    static constexpr float ScrollDuration = 0.3f;

    ShopUI();
    // A copy starts without a lobby or panels: Init hooks it up.
    ShopUI(const ShopUI& other);
    ~ShopUI() override;

    // LobbyTabPage
    void Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent) override;
    void OnTabEnter() override;
    void OnTabLeave() override {}
    void OnTabReenter() override {}
    // LUILayerBase
    void OnAccountUpdated() override;

    // Once per lobby second; nothing unless the shop is the active tab.
    void OnHeartBeat(int32_t beat);
    // Scrolls to the section of the item type ("Gold", "Gem"; the top for any other name) over 0.3 s;
    // nothing for an empty type.
    void ScrollTo(const std::string& itemType);

    // The seen markers of the faction's device-local record (card-shop day, special deals, crate ads).
    static void SaveShopConfirmInfo(const AccountFaction& factData);
    // The crates of the arena's shop, in the table's order.
    static std::vector<std::shared_ptr<const BoxShopData>> SelectBoxShopRows(ArenaType arena);

    void RefreshBoxList();
    void RefreshBoxAdsCoolSec();
    void RefreshGoldList();
    void RefreshGemList();
    void RefreshProductPrice();
    void RefreshProbNotice();
    void UpdateScrollRange();
    void AdjustResolutionAnchor();

    // The template's actions.
    void OnBoxSelected(const std::string& boxKey);
    void OnGoldSelected(const std::string& goldId);
    void OnClickProbInfo();

    // Read by the panels.
    ShopCardPanel* CardShop() const { return mCardPanel.get(); }
    ShopSpecialDealPanel* SpecialDeal(int32_t slot) const;
    ShopCommanderPassPanel* CommanderPass() const { return mCommanderPassPanel.get(); }
    ShopTorkaPassPanel* TorkaPass() const { return mTorkaPassPanel.get(); }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    LobbyUI* Lobby() const { return mLobby.Get(); }
    OstrelLib::Engine::LSwipeFramePage* SwipePage() const;
    // The crate key of each place; none where a place is empty.
    const std::array<std::optional<std::string>, ShopItemDisplayCount>& BoxShopList() const
    {
        return mBoxShopList;
    }

protected:
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    // Refresh of the special-deal and pass panels.
    void RefreshDealPanels();
    // Republishes the ad keys of place i from the row.
    void PublishBoxAds(int32_t place, const BoxShopData& row, int32_t adsViewTime, int32_t now);

    Host::Ref<LobbyUI> mLobby;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<ShopCardPanel> mCardPanel;
    std::array<std::unique_ptr<ShopSpecialDealPanel>, SpecialDealPanelCount> mSpecialDealPanels;
    std::unique_ptr<ShopCommanderPassPanel> mCommanderPassPanel;
    std::unique_ptr<ShopTorkaPassPanel> mTorkaPassPanel;
    std::array<std::optional<std::string>, ShopItemDisplayCount> mBoxShopList;
    OstrelLib::LEvent<int32_t>::Token mHeartBeatToken = 0;
};

}  // namespace Torka
