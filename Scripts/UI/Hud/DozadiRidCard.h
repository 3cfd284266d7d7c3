// The upgrade shop of the tank-ace HUD: four slots offering upgrade cards (ArcadeCardData) for MP, and the
// MP gauge. A purchase puts the card's effect on the ace at once through the run manager and refills the
// slot by a weighted draw from the shop's own generator, seeded from a copy of the host's: the offers follow
// the run's seed and leave the host's draws (the waves) as they are without the shop.
//
// What the shop needs of the template "Widgets/Hud_DozadiRid":
// - the tag "Ally" with "Unit", under it "Next_Label" and "ManPower" (children "Icon/Label", "Max_Label",
//   "Gauge" with "Shadow" and "SeperateLine", "Icon" with an LTickScaler, "DeckCost" with a Sprite);
// - the tag "UpgradeList": a grid whose four children are the slots, in slot order, named
//   "UpgradeSlot_0".."UpgradeSlot_3", each with an LTickScaler (the refill pulse), bound to
//   "UpgradeIcon{n}" and "DemandMP{n}" (n = slot + 1), a press calling "OnUpgrade" and a long press
//   "ShowUpgradeTooltip" with the slot index 0..3;
// - a label bound to "CurrentMP".
// The binding node is the one on the HUD's own object (the shop installs one under the binding root when
// the HUD has none).
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/GameDataContent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Host {
class Transform;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class BattleCardDeck;
class HudDozadiRidCardDeck;
class HudGauge;

class DozadiRidCard : public HudComponent
{
public:
    static constexpr int32_t SlotCount = 4;

    DozadiRidCard();
    ~DozadiRidCard() override;

    // Publishes "RoundClear", makes the MP gauge on the tag "Ally", then the first offer.
    void Init() override;
    // Binds the slot actions, takes the upgrade rows and draws the first offer of four.
    void UpgradeInit();
    // The HUD player's card deck feeds the gauge.
    void Begin() override;
    void Update(float deltaTime) override;
    // The gauge to the pool's whole points; "CurrentMP" published.
    void Tick() override;
    void Finish() override;

    // Up to count cards drawn by weight among the rows allowed now (see the source); fewer when the
    // rows cannot fill them.
    std::vector<ArcadeCardData> GetUpgradeList(int32_t count);
    void RefreshUpgradeDatayard(int32_t index);
    // Buys the card of slot select (what a tap on the slot does).
    void OnUpgrade(int32_t select);
    // Raised by every purchase that the MP pays for, as it happens (the slot and its card), whether or
    // not the ace lives to get it; the command line prints it.
    static OstrelLib::LEvent<int32_t, const ArcadeCardData&>& OnPurchase();
    void DozadiRidUpgrade(const ArcadeCardData& upgrade);
    void RefreshUpgradeList(int32_t select);
    void ShowToolTip(int32_t select);

    BattleCardDeck* PlayerCardDeck() const { return mCardDeck; }
    HudGauge* MPGauge() const;
    HudDozadiRidCardDeck* DeckWidget() const { return mDeckWidget.get(); }
    const std::vector<ArcadeCardData>& UpgradeList() const { return mUpgradeList; }
    const std::vector<Host::Transform*>& UpgradeTmList() const { return mUpgradeTmList; }
    const DozadiRidSaveData& SaveData() const { return mDozadiRidSaveData; }

private:
    bool Allowed(const ArcadeCardData& card, const std::vector<ArcadeCardData>& drawn) const;

    BattleCardDeck* mCardDeck = nullptr;
    std::unique_ptr<HudDozadiRidCardDeck> mDeckWidget;
    DozadiRidSaveData mDozadiRidSaveData;
    Nimbra::NimbraDatayard* mDatayard = nullptr;
    std::vector<Host::Transform*> mUpgradeTmList;
    std::vector<ArcadeCardData> mArcadeCardDataList;
    std::vector<float> mUpgradeWeight;
    std::vector<ArcadeCardData> mPrevUpgradeList;
    std::vector<ArcadeCardData> mUpgradeList;
    OstrelLib::LRandom::Inst mRandom{1, 1};
    bool mHasRandom = false;
};

}  // namespace Torka
