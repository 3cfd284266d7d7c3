// The card layer of the crate opening show: one crate card at a time, first hidden, then (after the epic
// announcement or the draft pick) its face with name, grade, level and a count-up of the player's copies
// against the next level's need, and its light effects. An ordinary crate's copies are already on the
// account, so the count runs from owned - added (plus the copies turned into gold) up to owned; a draft,
// choice or re-opened crate's are not yet, so it runs from owned upward.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Host {
class SceneObject;
class TweenAlpha;
class TweenScale;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CardData;
struct CardInvenInfo;
struct CardMaxLevelData;
struct RewardBoxTakeResult;

class RewardBox_UnitUI : public Host::Cloneable<RewardBox_UnitUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardBox_UnitUI)
    static constexpr const char* TemplateName = "RewardBox_UnitUI";
    static constexpr const char* HiddenImage = "Card_Random";
    // Longest count-up of the copies, seconds.
    static constexpr float MaxCountSec = 1.5f;

    RewardBox_UnitUI();
    // A copy starts unbound: its node, tweens and effects belong to the layer it is opened as.
    RewardBox_UnitUI(const RewardBox_UnitUI& other);
    ~RewardBox_UnitUI() override;

    // Installs the node under `parent` (the show's node) and publishes the item counter and total.
    void Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult);
    // Shows the entry `cardId` (a card id, or a draft pair "a|b") with its copies: hidden face, counter,
    // epic announcement or draft pick, then the face with its counts, sound and effects.
    Host::Routine Refresh(std::string cardId, int32_t cardCount, bool isFirstCard,
                          std::shared_ptr<std::map<std::string, bool>> selectDraftCards);
    // Counts the shown copies up, a frame at a time; a skip shows the end at once.
    Host::Routine PlayValueCalc(bool isLateCalcTotalCard);
    // The item counter + 1 without the pulse (the skin's turn).
    void IncreaseRemainCount();
    // The current card's effects go back to the pool.
    void Release();
    // The effects and the layers this one opened go first.
    void Close(bool immediate) override;
    // The show decides when the layer goes; the back key does nothing.
    void OnBackButton() override {}

    // The sound id of a card's rarity; "" for other rarities.
    static std::string GetCardSound(const CardData& cardData);
    // The card id of an entry key: the text before the first "|".
    static std::string FirstCardId(const std::string& key);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::string& CardId() const { return mCardId; }
    int32_t AddCardCount() const { return mAddCardCount; }
    int32_t NeedCardCount() const { return mNeedCardCount; }
    int32_t TotalCardCount() const { return mTotalCardCount; }
    int32_t RemainGoodsCount() const { return mRemainGoodsCount; }
    int32_t OverCardCount() const { return mOverCardCount; }
    Host::SceneObject* CardFxObj() const { return mCardFxObj.Get(); }
    Host::SceneObject* EpicBoxFxObj() const { return mEpicBoxFxObj.Get(); }
    // The copies the count runs between.
    int32_t CountFrom(bool isLateCalcTotalCard) const;
    int32_t CountTo(bool isLateCalcTotalCard) const;

protected:
    void OnDestroy() override;

private:
    void ResetCardInfo(const std::string& cardId);
    void IncreaseGoodsCount();
    Host::Routine CheckSpecialBox(std::shared_ptr<std::map<std::string, bool>> selectDraftCards);
    Host::Routine CheckEpicCard();
    Host::Routine PickDraftCard(std::shared_ptr<std::map<std::string, bool>> selectDraftCards);
    void CalcOverGold(const CardData& cardData, const CardInvenInfo& cardInfo,
                      const CardMaxLevelData* cardMaxLevelData, bool isLateCalcTotalCard);
    void InitFx(const CardData& cardData);
    // "CardCountRatio", "Upgradable" and "CardCount" for `shown` copies.
    void PublishCount(int32_t shown);
    bool IsLate() const;
    Host::SceneObject* TakeFx(const std::string& name);
    void CloseSpecialLayers();

    Host::Ref<Host::TweenAlpha> mFadeInTween;
    Host::Ref<Host::TweenScale> mCardCountScaleTween;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<RewardBoxTakeResult> mRewardBoxTakeResult;
    Host::Ref<Host::SceneObject> mCardFxObj;
    Host::Ref<Host::SceneObject> mEpicBoxFxObj;
    std::string mCardId;
    int32_t mAddCardCount = 0;
    int32_t mNeedCardCount = 0;
    int32_t mTotalCardCount = 0;
    int32_t mRemainGoodsCount = 0;
    int32_t mOverCardCount = 0;
    // The current entry has card data; without it nothing is counted.
    bool mHasCardData = false;
    // A next level exists for the current card.
    bool mHasNextLevel = false;
    Host::Ref<Host::TweenScale> mRemainGoodsTween;
    // The epic announcement or draft pick this layer opened, closed with it.
    Host::Ref<OstrelLib::Engine::LUILayerBase> mSpecialLayer;
};

}  // namespace Torka
