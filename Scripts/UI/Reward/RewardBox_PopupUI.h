// The crate detail popup: opened by a tap on a victory-crate slot that is locked or still opening. It
// shows what the crate holds and offers four ways on: start the opening, open it now for gems, take it
// with a commander-pass chest key, or watch a rewarded ad that shortens the opening (or, once it is
// done, hands the crate over). Its node sits under the slot's node, so the template reads the slot's
// keys ("ImmediateOpenGem", "HaveOpeningBox") through it.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/RewardBox.h"

#include <cstdint>
#include <memory>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RewardBoxUI;
class RewardPanel;
struct RewardBoxData;

class RewardBox_PopupUI : public Host::Cloneable<RewardBox_PopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardBox_PopupUI)

    RewardBox_PopupUI();
    // A copy starts unbound: its node, crate model and routine belong to the layer it is opened as.
    RewardBox_PopupUI(const RewardBox_PopupUI& other);
    ~RewardBox_PopupUI() override;

    // Fills the popup for the crate `box` of slot `index` (0 to 3) of the panel, its node installed under
    // `parent` (the slot's node); the ad keys are refreshed every second while the layer lives.
    void Init(RewardPanel* panel, Nimbra::NimbraDatayard* parent, Faction faction,
              std::shared_ptr<RewardBoxInfo::Box> box, int32_t index);
    // Clears the crate model, then closes the layer.
    void Close(bool immediate) override;
    // Shows or hides the crate model's object.
    void RewardBoxUIActive(bool active);

    // The cards of a rarity that crate-contents views show: fixCountInUI entries 0, 1, 2 for rare, elite
    // and epic (0 when missing, 0 for common); the sum of the three for CardRarity none.
    static int32_t GetFixCardCountInUI(const RewardBoxData& boxData, CardRarity rarity);

    // The button actions published on the node.
    void OpenRewardClick();
    void TakeImmediatelyReward();
    void CommanderKeyButtonReward();
    void ShowAdsButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    RewardBoxUI* BoxModel() const { return mRewardBoxUI.Get(); }
    int32_t BoxIndex() const { return mBoxIndex; }
    Faction GetFaction() const { return mFaction; }

private:
    void UpdateAdsInfo();
    void UpdateCommandKeyInfo();
    // The ad requests: their callbacks run after the popup has closed too, so they take only the stored
    // crate area, faction and index.
    static void SendViewCommanderPassAds(Host::Ref<RewardPanel> panel, Host::Ref<RewardBox_PopupUI> popup,
                                         Faction faction, int32_t index);
    static void SendViewAds2(Host::Ref<RewardPanel> panel, Host::Ref<RewardBox_PopupUI> popup,
                             Faction faction, int32_t index);
    static void OnAdsError(int32_t code, Host::Ref<RewardBox_PopupUI> popup);

    Host::Ref<RewardPanel> mRewardPanel;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Faction mFaction = Faction::none;
    std::shared_ptr<RewardBoxInfo::Box> mBox;
    Host::Ref<RewardBoxUI> mRewardBoxUI;
    int32_t mBoxIndex = 0;
    OstrelLib::Engine::LRoutine mAdsRoutine;
};

}  // namespace Torka
