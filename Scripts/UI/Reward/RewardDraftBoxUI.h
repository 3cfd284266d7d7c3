// The draft pick of a draft crate: during the card reveal the player chooses one of the two cards of a
// draft key ("a|b"). Each card shows its face, the copies the account holds against the next level's
// need, the gold its copies beyond the maximum level would give and whether it is a pick-up card. The
// first pick plays the chosen card's and the other card's modes, reports the id and closes the layer.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RewardDraftBoxUI : public Host::Cloneable<RewardDraftBoxUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardDraftBoxUI)
    // Seconds from a pick to the report and the close.
    static constexpr float FinishDelaySec = 0.25f;
    // "DraftCardAniMode_" values.
    static constexpr int32_t AniModeStart = 0;
    static constexpr int32_t AniModePicked = 1;
    static constexpr int32_t AniModeOther = 2;

    RewardDraftBoxUI();
    // A copy starts unbound: its node and pick belong to the layer it is opened as.
    RewardDraftBoxUI(const RewardDraftBoxUI& other);
    ~RewardDraftBoxUI() override;

    // Shows the cards of draftCards (ids joined by "|") that the crate gives addCount copies of, its node
    // installed under parent. onFinished gets the picked card's id, once.
    void Init(Nimbra::NimbraDatayard* parent, Faction faction, const std::string& draftCards,
              int32_t addCount, const std::string& pickUpCardIds,
              std::function<void(const std::string& cardId)> onFinished);
    // "OnSelectCard": picks the card with that id; later picks are ignored.
    void OnSelectCard(const std::string& cardId);
    // The back key does not leave the pick.
    void OnBackButton() override {}

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    bool Selected() const { return mSelected; }
    const std::vector<std::string>& DraftCards() const { return mDraftCards; }

private:
    void PublishCard(int32_t index, int32_t addCount, const std::string& pickUpCardIds);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    bool mSelected = false;
    std::vector<std::string> mDraftCards;
    std::function<void(const std::string&)> mOnFinished;
    OstrelLib::Engine::LRoutine mFinishRoutine;
};

}  // namespace Torka
