// The winter token event pop-up: a collect tab with the reward steps of the collected tokens, claimed one
// after the other, and a shop tab whose items are bought with held tokens through the item pop-ups. A
// countdown to the event's end runs and closes the pop-up when the event is over.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/GameDataEnums.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class ParticleEmitter;
class SceneObject;
}  // namespace Host

namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

struct WinterTokenRewardData;
struct S_ClaimWinterTokenCollectReward;

class WinterEventPopupUI : public Host::Cloneable<WinterEventPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(WinterEventPopupUI)
    static constexpr const char* TemplateName = "TokenEvent/WinterEventPopup";
    static constexpr const char* CollectGridName = "CollectRewardGrid";
    static constexpr const char* ShopGridName = "WinterShopGrid";
    static constexpr const char* RewardInfoGridName = "CollectRewardInfoGrid";

    // One reward step of the collect tab.
    class WinterTokenCollectItem
    {
    public:
        void Init(Nimbra::NimbraDatayard* datayard, int32_t index,
                  std::function<void(int32_t)> claimCallBack);
        // Publishes the item's keys; init (at creation) also fills its reward icons.
        void Refresh(bool init);
        // A reward icon pressed: the crate pop-up for a crate, else the resource pop-up.
        void OnClickItem(RewardType type, const std::string& value, const std::string& icon);
        void OnClaimReward();

        Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
        const std::vector<Host::Ref<Nimbra::NimbraDatayard>>& RewardInfos() const
        {
            return mRewardInfoDatayards;
        }
        // How the last claim's answer was shown: the gold flown (none when no gold flew).
        std::optional<int32_t> LastGoldFlown() const { return mLastGoldFlown; }

    private:
        void OnClaimed(const S_ClaimWinterTokenCollectReward& reply);

        Host::Ref<Nimbra::NimbraDatayard> mDatayard;
        int32_t mIndex = 0;
        std::vector<Host::Ref<Nimbra::NimbraDatayard>> mRewardInfoDatayards;
        Host::Ref<Nimbra::NimbraGrid> mRewardInfoGrid;
        std::shared_ptr<WinterTokenRewardData> mTokenRewardData;
        std::function<void(int32_t)> mClaimCallback;
        std::optional<int32_t> mLastGoldFlown;
    };

    // One item of the shop tab.
    class WinterTokenShopItem
    {
    public:
        void Init(Nimbra::NimbraDatayard* datayard, int32_t index);
        // The keys that do not change while the pop-up is open.
        void InitBase();
        void Refresh();
        // buyableCount minus the item's purchases (none counted when the list is shorter).
        int32_t GetRemainBuyableCount() const;
        void OnBuy();

        Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

    private:
        Host::Ref<Nimbra::NimbraDatayard> mDatayard;
        int32_t mIndex = 0;
    };

    WinterEventPopupUI();
    WinterEventPopupUI(const WinterEventPopupUI& other);
    ~WinterEventPopupUI() override;

    // Installs the node under parent (the binding root when null), finds the grids and effects, selects
    // the collect tab, shows the guide once per device, refreshes and starts the countdown.
    void Init(Nimbra::NimbraDatayard* parent);
    void Refresh();
    void SelectTab(int32_t tabIndex);
    void OnTooltip();
    void OnAccountUpdated() override;
    // Stops the countdown, closes open item pop-ups at once, then closes the layer.
    void Close(bool immediate) override;
    // The claim effect on the decoration of step index.
    void PlayCollectFx(int32_t index);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::vector<std::unique_ptr<WinterTokenCollectItem>>& CollectItems() const
    {
        return mTokenCollectItems;
    }
    const std::vector<std::unique_ptr<WinterTokenShopItem>>& ShopItems() const { return mTokenShopItems; }
    bool IsTimerRunning() const { return !mEventTimer.IsStopped(); }

private:
    static Host::Routine EventTimerRoutine(Host::Ref<WinterEventPopupUI> self);
    void RefreshCollectTab();
    void RefreshShopTab();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mTabIndex = 0;
    Host::Ref<Nimbra::NimbraGrid> mCollectRewardGrid;
    std::vector<std::unique_ptr<WinterTokenCollectItem>> mTokenCollectItems;
    Host::Ref<Nimbra::NimbraGrid> mShopItemGrid;
    std::vector<std::unique_ptr<WinterTokenShopItem>> mTokenShopItems;
    OstrelLib::Engine::LRoutine mEventTimer;
    Host::Ref<Host::SceneObject> mTooltipInfoWidget;
    Host::Ref<Host::SceneObject> mPointButtonWidget;
    std::array<Host::Ref<Host::SceneObject>, 2> mFxObjArr;
    std::array<Host::Ref<Host::ParticleEmitter>, 2> mFxSysArr;
};

}  // namespace Torka
