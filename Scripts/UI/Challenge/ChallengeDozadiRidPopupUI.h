// The tank-ace entry popup: the player picks one of the faction's three aces (level, rarity, skin and its
// two commander skills shown) and enters the run with medals or after a watched ad ("EnterDozadiRid");
// the reply's account is applied and the tank-ace host starts the run. Template "Challenge_DozadiRid_Popup",
// its slots the children of the grid tagged "DozadiRidList".
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct ArcadePlayerData;
struct CardData;
struct CmdrSkillData;
struct S_EnterDozadiRid;

class ChallengeDozadiRidPopupUI
    : public Host::Cloneable<ChallengeDozadiRidPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ChallengeDozadiRidPopupUI)

    static constexpr int32_t SlotCount = 3;

    ChallengeDozadiRidPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    ChallengeDozadiRidPopupUI(const ChallengeDozadiRidPopupUI& other);
    ~ChallengeDozadiRidPopupUI() override;

    // Keeps the caller's faction, medal cost, callback (may be empty) and challenge id, publishes the
    // aces' slots and preselects ace 2.
    void Init(Faction faction, int32_t enterCost, std::function<void()> onEnter,
              const std::string& challengeId);

    // The ace at index when owned, else the first owned one, else none.
    void InitSelect(int32_t index);
    // Publishes every ace's slot: icon, ownership, level, rarity, skin and skills.
    void RefreshData();
    // "OnSelect1".."OnSelect3": nothing for the ace already selected; an ace not owned gets the notice.
    void ChangeDozadiRid(int32_t index);
    // "OnBattle": the entry with medals for an owned selected ace.
    void OnBattle();
    // "OnShowAdsButton": a watched rewarded ad, then the entry through the ad.
    void OnShowAdsButton();
    void OnAdsViewComplete();
    // "OnSkin_{0}": the card's skin list; its close refreshes the slots.
    void OnSkinButton(const std::string& cardId);
    // "OnSkillDetailInfo_{0}": the detail layer of an active skill; a passive one does nothing.
    void OnSelectActiveSkill(const std::shared_ptr<const CmdrSkillData>& skillData);
    // Sends "EnterDozadiRid" for the selected ace; nothing without a selection.
    void DozadiRidEnterProcess(bool isAd);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t CurrentSelect() const { return mCurrentSelect; }
    Faction CurrFaction() const { return mCurrFaction; }
    int32_t EnterCost() const { return mEnterCost; }
    const std::string& ChallengeId() const { return mChallengeId; }
    const std::shared_ptr<const ArcadePlayerData>& CurrentPlayerData() const { return mCurrentPlayerData; }
    const std::vector<std::shared_ptr<const ArcadePlayerData>>& PlayerDataList() const
    {
        return mPlayerDataList;
    }
    const std::vector<Host::Ref<Host::SceneObject>>& DozadiRidList() const { return mDozadiRidList; }

private:
    void InitDozadiRidList();
    void InitPlayerData();
    void RefreshSkin(int32_t index, const std::string& cardId);
    std::string GetSkinImage(int32_t index, const std::string& cardId);
    void Refresh(int32_t index);
    void DozadiRidEnterSuccess(const S_EnterDozadiRid& reply);
    void DozadiRidEnterError(int32_t code);
    bool IsOwned(int32_t index) const;

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mCurrentSelect = -1;
    std::string mChallengeId;
    Faction mCurrFaction = Faction::none;
    int32_t mEnterCost = 0;
    std::array<bool, SlotCount> mHaveCard{};
    std::vector<Host::Ref<Host::SceneObject>> mDozadiRidList;
    std::vector<std::shared_ptr<const CardData>> mCardDataList;
    std::vector<std::shared_ptr<const ArcadePlayerData>> mPlayerDataList;
    std::shared_ptr<const ArcadePlayerData> mCurrentPlayerData;
    std::function<void()> mOnEnter;
};

}  // namespace Torka
