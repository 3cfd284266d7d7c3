/*
 * Shows what a crate gave and settles it with the server before the crate queue goes on. Init
 * publishes the goods, then starts two routines: one fills the card items, the skin and the
 * effects, the other enables closing through the modal after a delay. The close button picks one
 * way to settle (choice, draft, re-open or plain), and the answers end in FinishReward, which
 * closes the layer and lets the queue check for the next crate. mPending admits one request at a
 * time. Item index i links the node keys, the anchors, mShownCards and, for a choice crate,
 * mSourceCardList.
 */
#include "Scripts/UI/Reward/RewardBoxResultUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBoxListUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;
using Nimbra::NimbraTagFindExt::FindNimbraTag;

// Sent as SourceCard in place of a card id when the player ends the choosing.
constexpr const char* kEndChoice = "end";

std::string IncreaseFrontOrId(int32_t value)
{
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("Value", value);
    return SystemTextOrId("IncreaseFront", &param);
}

// The name is a runtime format string, so fmt cannot check it while compiling and a malformed one
// throws. "Grade_{0}" with index 2 gives "Grade_2".
std::string FormatKey(const char* name, int32_t index)
{
    return fmt::format(fmt::runtime(name), index);
}

std::string EffectColor(CardRarity rarity)
{
    switch (rarity) {
    case CardRarity::rare:
        return "60A9FF";
    case CardRarity::elite:
        return "FFAF7C";
    case CardRarity::epic:
        return "B980FF";
    // Other rarities, common among them, have no colour and publish an empty string.
    default:
        return {};
    }
}

// Hands the object back to the pool, or destroys it when there is no pool. The reference is
// cleared first, so a second call on it does nothing; Close and OnDestroy both rely on that.
void ReleasePooled(Host::Ref<Host::SceneObject>& object)
{
    Host::SceneObject* o = object.Get();
    object = nullptr;
    if (o == nullptr)
        return;
    if (const std::shared_ptr<ObjectPool>& pool = GetObjectPool())
        pool->ReleaseObject(o);
    else
        OstrelLib::Engine::LExtenstionScene::Destroy(*o);
}

void OnSettleError(int32_t code)
{
    // Negative codes pass without a popup.
    if (code >= 0)
        LobbyUtil::ShowGenericError();
}

}  // namespace

RewardBoxResultUI::RewardBoxResultUI() = default;

RewardBoxResultUI::RewardBoxResultUI(const RewardBoxResultUI& other) : Cloneable(other) {}

RewardBoxResultUI::~RewardBoxResultUI() = default;

// Lays out the upper row for the goods that are shown. Gold and gem alone stand at -130 and 130,
// and a single kind stands at 0. Hidden goods get a position too, which has no effect while their
// Show flag is off.
RewardBoxResultUI::GoodsX RewardBoxResultUI::UpperRowX(bool showGold, bool showGem, bool showCorpsMedal)
{
    if (showGem) {
        if (showGold)
            return showCorpsMedal ? GoodsX{-10, 220, -230} : GoodsX{-130, 130, -230};
        return showCorpsMedal ? GoodsX{-10, 130, -130} : GoodsX{-130, 0, -130};
    }
    if (showGold)
        return showCorpsMedal ? GoodsX{130, 220, -130} : GoodsX{0, 130, -130};
    return showCorpsMedal ? GoodsX{130, 130, 0} : GoodsX{0, 0, 0};
}

// A draft key holds two card ids around a bar. "a|b" gives "b" when its pick is true, and "a" when
// the pick is false or absent. A key without a bar, or any key when there are no picks, is
// returned whole.
std::string RewardBoxResultUI::DraftCardId(const std::string& key, const std::map<std::string, bool>* picks)
{
    if (picks == nullptr)
        return key;
    const size_t bar = key.find('|');
    if (bar == std::string::npos)
        return key;
    const auto pick = picks->find(key);
    const bool second = pick != picks->end() && pick->second;
    return second ? key.substr(bar + 1) : key.substr(0, bar);
}

void RewardBoxResultUI::Init(Nimbra::NimbraDatayard* parent,
                             std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult,
                             std::shared_ptr<std::map<std::string, bool>> selectedDraftCards)
{
    // The other methods dereference mRewardBoxTakeResult without a test, so a missing result
    // becomes an empty one.
    if (rewardBoxTakeResult == nullptr)
        rewardBoxTakeResult = std::make_shared<RewardBoxTakeResult>();
    LobbyShell::Record("RewardBoxResultUI.Init: " + std::to_string(rewardBoxTakeResult->UniqueId));
    // 1.
    mPending = false;
    mSelectedDraftCards = std::move(selectedDraftCards);
    // Key and SkinId are read before the move two lines down empties the parameter.
    mBoxKey = rewardBoxTakeResult->Key;
    mSkinId = rewardBoxTakeResult->SkinId;
    mRewardBoxTakeResult = std::move(rewardBoxTakeResult);
    // Working copies: StartGemAnimation moves gems from one to the other while the crate's own
    // amounts stay as they were.
    mGem = mRewardBoxTakeResult->Gem;
    mSkinGem = mRewardBoxTakeResult->SkinGem;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;

    Host::Ref<RewardBoxResultUI> self = this;
    // The node may call back after the layer is gone or while it closes, so the handlers hold a
    // Ref instead of a plain pointer and do nothing in those cases.
    const auto action = [self](void (RewardBoxResultUI::*method)()) {
        return NimbraValue::Function([self, method] {
            if (RewardBoxResultUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                (layer->*method)();
        });
    };
    // 2.
    node.Set("ShowButton", false);
    // Decides later whether OnCloseButton must decline the re-open with the server.
    mReopenBox = mRewardBoxTakeResult->Reopen;
    node.Set("ShowReopenButton", mReopenBox);
    node.Set("Reopen", action(&RewardBoxResultUI::OnReopenButton));
    // 3.
    RefreshRewardPrint();
    // 4.
    mChoiceCount = mRewardBoxTakeResult->ChoiceCount;
    mIsChoiceBox = mRewardBoxTakeResult->IsChoice;
    // ShowRewardResult appends to this list, so leftovers would shift the positions ChangeCard
    // uses as item indices.
    if (mIsChoiceBox)
        mSourceCardList.clear();
    node.Set("IsChoiceBox", mIsChoiceBox);
    node.Set("ChoiceCount", mChoiceCount);
    node.Set("OnChoice", NimbraValue::Function([self](int32_t index) {
                 if (RewardBoxResultUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                     layer->OnChoice(index);
             }));
    node.Set("Close", action(&RewardBoxResultUI::OnCloseButton));
    // 5.
    for (int32_t i = 0; i < MaxItemCount; ++i)
        if (Host::SceneObject* anchor = Anchor(i))
            anchor->SetActive(false);
    // 6.
    RaiseAni(RewardBoxResultAniType::ShowResult);
    // Started last, since both routines use the node and ShowRewardResult turns on the anchors
    // that were just hidden.
    mTimeLimitRoutine.Start(this, TimeLimit());
    mItemRoutine.Start(this, ShowRewardResult());
    LobbyUtil::PlayUISound("cardDisplay");
}

Host::ClipPlayer* RewardBoxResultUI::ResultAnimation() const
{
    // Looked up on each call, so a block that has disappeared gives null instead of a stale
    // pointer.
    Host::SceneObject* block = FindNimbraTag(Owner(), "RewardResult");
    return block != nullptr ? block->GetComponent<Host::ClipPlayer>() : nullptr;
}

Host::SceneObject* RewardBoxResultUI::Anchor(int32_t index) const
{
    return FindNimbraTag(Owner(), FormatKey("ResultUnitCardAnchor_{0}", index));
}

void RewardBoxResultUI::RaiseAni(RewardBoxResultAniType type)
{
    // Remembered even when there is no node to receive the event.
    mLastAni = type;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->TriggerEvent("RewardBoxResultAni", {NimbraValue(static_cast<int32_t>(type))});
}

// Publishes the amounts, their visibility and their positions. Init calls it after the node is
// installed and mGem and mSkinGem are set, since it reads all three.
void RewardBoxResultUI::RefreshRewardPrint()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const RewardBoxTakeResult& result = *mRewardBoxTakeResult;
    const AccountFaction* faction = LobbyUtil::LobbyFactData();
    const bool showGold = result.Gold > 0;
    // Skin gems count here although AddGem starts at mGem alone: with Gem 0 and SkinGem 50 the gem
    // block is visible from the start, ready for StartGemAnimation to count it up.
    const bool showGem = result.Gem + result.SkinGem > 0;
    // Medals stay hidden for a player without a corps, even when the crate holds some.
    const bool showCorpsMedal = faction != nullptr && !faction->CorpsId.empty() && result.CorpsMedal > 0;
    const bool showChallengeMedal = result.ChallengeMedal > 0;
    const bool showBoxEventPoint = result.BoxEventPoint > 0;
    // A skin takes one item. Skin gems without a skin id count as one as well.
    const int32_t skinCount = result.SkinId > 0 || result.SkinGem >= 1 ? 1 : 0;
    node->Set("ShowGold", showGold);
    node->Set("ShowGem", showGem);
    node->Set("ShowCorpsMedal", showCorpsMedal);
    node->Set("ShowChallengeMedal", showChallengeMedal);
    node->Set("ShowBoxEventPoint", showBoxEventPoint);
    node->Set("AddGold", IncreaseFrontOrId(result.Gold));
    node->Set("AddGem", IncreaseFrontOrId(mGem));
    node->Set("CorpsMedal", IncreaseFrontOrId(result.CorpsMedal));
    node->Set("ChallengeMedal", IncreaseFrontOrId(result.ChallengeMedal));
    node->Set("BoxEventPoint", IncreaseFrontOrId(result.BoxEventPoint));
    node->Set("CardOpenCount", static_cast<int32_t>(result.Cards.size()));
    node->Set("HaveTorkaPass", faction != nullptr && faction->HaveTorkaPass());
    node->Set("SkinCount", skinCount);
    node->Set("SkinGem", mSkinGem);

    const GoodsX upper = UpperRowX(showGold, showGem, showCorpsMedal);
    node->Set("GoldX", upper.Gold);
    node->Set("GemX", upper.Gem);
    node->Set("CorpsMedalX", upper.CorpsMedal);
    // Each of the two lower goods moves aside only when the other is shown; alone it stands at 0.
    node->Set("ChallengeMedalX", showBoxEventPoint ? -120 : 0);
    node->Set("BoxEventPointX", showChallengeMedal ? 110 : 0);
    // More than four items need two lines. Four cards and a skin make 5, so the goods move up from
    // -200 and -280 to -330 and -410.
    const bool twoLines = static_cast<int32_t>(result.Cards.size()) + skinCount > 4;
    node->Set("UpperRewardY", twoLines ? -330 : -200);
    node->Set("LowerRewardY", twoLines ? -410 : -280);
}

Host::Routine RewardBoxResultUI::TimeLimit()
{
    // Until this wait ends "ModalClose" has no handler from this layer, so an early tap on the
    // modal cannot skip the result.
    co_yield Host::Wait::Seconds(ModalCloseSec);
    Host::Ref<RewardBoxResultUI> self = this;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("ModalClose", NimbraValue::Function([self] {
                      if (RewardBoxResultUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                          layer->OnCloseButton();
                  }));
}

// Fills the items, waits, then reveals the effects and buttons and runs the closing animations.
// Close and OnDestroy stop it, so no step after a wait runs on a closed layer.
Host::Routine RewardBoxResultUI::ShowRewardResult()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // 1.
    if (Host::SceneObject* block = FindNimbraTag(Owner(), "RewardResult"))
        block->SetActive(true);
    int32_t i = 0;
    bool firstEpic = false;
    mShownCards.clear();
    // 2. Copied: a swap may change the crate's cards while this runs.
    const auto cards = mRewardBoxTakeResult->Cards;
    for (const auto& [key, count] : cards) {
        if (i >= MaxItemCount)
            break;
        const std::string cardId = DraftCardId(key, mSelectedDraftCards.get());
        const std::shared_ptr<CardData> card = LobbyUtil::FindCard(cardId);
        if (card == nullptr) {
            OstrelLib::LDebug::Warn(
                "RewardBoxResultUI: no card row \"{0}\" (crate \"{1}\"): the item is left out", cardId,
                mBoxKey);
            // i does not advance here, so the items have no gaps: if the second of three cards has
            // no row, the third becomes item 1.
            continue;
        }
        RefreshCardData(*card, i, 0);
        const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("CardCount", count);
        node->Set(FormatKey("Count_Label_{0}", i), SystemTextOrId("CardCount", &param));
        node->Set(FormatKey("Grade_{0}", i), LobbyUtil::RarityName(card->rarity));
        node->Set(FormatKey("EffectColor_{0}", i), EffectColor(card->rarity));
        CalcOverGold(cardId, count, i);
        if (Host::SceneObject* anchor = Anchor(i))
            anchor->SetActive(true);
        // Pushed once for each i, so position j here is item j when the effects are attached.
        mShownCards.emplace_back(cardId, card->rarity);
        if (i == 0)
            firstEpic = card->rarity == CardRarity::epic;
        // Keeps the same positions as the items; ChangeCard derives its item index from them.
        if (mIsChoiceBox)
            mSourceCardList.push_back(cardId);
        ++i;
    }
    // 3.
    node->Set("OnlyEpic", cards.size() == 1 && firstEpic);
    // 4.
    if (!mIsChoiceBox && mSkinId >= 1) {
        // The skin takes the first item after the cards. StartGemAnimation uses the index again to
        // find the label it fades.
        mSkinIndex = i;
        node->Set(FormatKey("ShowSkin_{0}", i), true);
        ShowSkinResult(i);
    }
    // 5.
    RepositionGrids();
    co_yield Host::Wait::Seconds(ShowButtonDelaySec);
    // 6.
    for (size_t j = 0; j < mShownCards.size(); ++j)
        node->Set(FormatKey("IsShowEffect_{0}", static_cast<int32_t>(j)),
                  mShownCards[j].second > CardRarity::common);
    AttachFx();
    node->Set("ShowButton", true);
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // The list flag depends on whether the pending-crate strip is open at this moment.
    node->Set("ShowList", manager != nullptr && manager->GetLayer<RewardBoxListUI>() != nullptr);
    // 7. Polled through the layer each frame: the routine ends with the layer.
    if (mIsChoiceBox) {
        // Without a clip player there is nothing to wait for, so the items count as shown at once
        // and no choice animation is raised.
        if (ResultAnimation() == nullptr) {
            mItemsShown = true;
            co_return;
        }
        // Looked up again each frame, because the block or its player may vanish between frames.
        // Then the loop ends as if the clip had finished.
        while (Host::ClipPlayer* ani = ResultAnimation()) {
            if (!ani->IsPlaying())
                break;
            co_yield nullptr;
        }
        // The cards shake only while swaps remain; with none left they rest.
        RaiseAni(mChoiceCount <= 0 ? RewardBoxResultAniType::ChoiceIdle
                                   : RewardBoxResultAniType::ChoiceShake);
    }
    // 8.
    if (mSkinGem > 0)
        co_yield StartGemAnimation();
    mItemsShown = true;
}

// Publishes a card into one item. Id, image and cost change at once, while the "new" mark can come
// later: the first fill passes 0 and a swap passes SwapRefreshDelaySec.
void RewardBoxResultUI::RefreshCardData(const CardData& card, int32_t index, float delay)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    node->Set(FormatKey("CardId_{0}", index), card.id);
    node->Set(FormatKey("Image_{0}", index), card.image);
    node->Set(FormatKey("MpCost_{0}", index), card.mpCost);
    if (delay <= 0) {
        PublishCardFocus(card.id, index);
        return;
    }
    // On the application's context: the call outlives a closing layer and then does nothing.
    Host::Ref<RewardBoxResultUI> self = this;
    // The id is captured by value, since the card reference need not live until the delayed call.
    OstrelLib::Engine::LExtenstionScene::DelayedCall(Context(), delay, [self, id = card.id, index] {
        if (RewardBoxResultUI* layer = self.Get())
            layer->PublishCardFocus(id, index);
    });
}

void RewardBoxResultUI::PublishCardFocus(const std::string& cardId, int32_t index)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // A delayed call can arrive when the node is already gone.
    if (node == nullptr)
        return;
    bool pickUp = false;
    // PickUpCardIds is a comma-separated list; empty parts, as in "a,,b", are skipped.
    for (const std::string_view id : OstrelLib::LExtenstion::Split(mRewardBoxTakeResult->PickUpCardIds, ','))
        if (!id.empty() && id == cardId)
            pickUp = true;
    const std::shared_ptr<Account>& account = GetAccount();
    const CardInvenInfo entry = account != nullptr ? account->GetCardInfo(cardId) : CardInvenInfo::Empty();
    // A card is marked new when it is a pick-up card, has no valid inventory entry or is flagged
    // new there. Without an account the entry is empty, so each card is marked.
    node->Set(FormatKey("IsNewCard_{0}", index), pickUp || !entry.IsValid() || entry.IsNewCard);
    node->Set(FormatKey("CardFocusText_{0}", index),
              TextOrId(pickUp ? "MessageBox.PickUpCard.Title" : "System.Text.New"));
}

// Works out the gold paid for copies beyond what the maximum level needs, and shows it only when
// it is above zero.
void RewardBoxResultUI::CalcOverGold(const std::string& cardId, int32_t addCount, int32_t index)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // Reset first: the early returns below then leave no amount from the card that held this item
    // before a swap.
    node->Set(FormatKey("OverGold_{0}", index), IncreaseFrontOrId(0));
    node->Set(FormatKey("ShowOverGold_{0}", index), false);
    const std::shared_ptr<CardData> card = LobbyUtil::FindCard(cardId);
    const std::shared_ptr<Account>& account = GetAccount();
    const CardInvenInfo entry = account != nullptr ? account->GetCardInfo(cardId) : CardInvenInfo::Empty();
    const auto& data = GetGameData();
    if (card == nullptr || !entry.IsValid() || data == nullptr)
        return;
    const auto max = data->CardMaxLevelData.find(card->rarity);
    if (max == data->CardMaxLevelData.end() || max->second == nullptr)
        return;
    // Copies still short of the maximum level give no gold: never a negative amount.
    const int32_t gold = max->second->overToGold *
                         std::max(0, AccountFaction::CalcOverCardCount(*card, entry, *max->second, addCount));
    node->Set(FormatKey("OverGold_{0}", index), IncreaseFrontOrId(gold));
    node->Set(FormatKey("ShowOverGold_{0}", index), gold > 0);
}

void RewardBoxResultUI::AttachFx()
{
    const std::shared_ptr<ObjectPool>& pool = GetObjectPool();
    const std::vector<std::string>& foreseen = mRewardBoxTakeResult->ForeseenCards;
    for (size_t k = 0; k < mShownCards.size(); ++k) {
        const auto& [id, rarity] = mShownCards[k];
        // Only elite and epic cards get a light.
        if (rarity != CardRarity::elite && rarity != CardRarity::epic)
            continue;
        Host::SceneObject* anchor = Anchor(static_cast<int32_t>(k));
        if (pool == nullptr || anchor == nullptr)
            continue;
        // A foreseen card gets the fixed light whichever of the two rarities it has.
        const bool fixed = std::ranges::find(foreseen, id) != foreseen.end();
        const std::string name =
            fixed ? "FX_CardLight_Elite_Fixed"
                  : (rarity == CardRarity::epic ? "FX_CardLight_Epic" : "FX_CardLight_Elite");
        Host::SceneObject* fx =
            pool->AcquireObject(RewardBoxEnvironment::FxFolder + name, &anchor->GetTransform());
        if (fx == nullptr) {
            OstrelLib::LDebug::Warn("RewardBoxResultUI: no effect \"{0}{1}\"", RewardBoxEnvironment::FxFolder,
                                    name);
            continue;
        }
        CameraFovUtil::AdjustScale(fx->GetTransform());
        // Kept so that ReleaseFx can give each effect back to the pool.
        mHighClassCardFxObj.emplace_back(fx);
    }
}

void RewardBoxResultUI::ShowSkinResult(int32_t index)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::shared_ptr<SkinData> skin = LobbyUtil::FindSkin(mSkinId);
    if (skin == nullptr)
        OstrelLib::LDebug::Warn("RewardBoxResultUI: SkinData has no row {0}: the skin shows no icon",
                                mSkinId);
    const std::string asset = skin != nullptr ? skin->asset : std::string();
    // The icon name is the asset without its first three characters plus "_Icon2": "abcHero" gives
    // "Hero_Icon2". The length test matters because substr throws when the start lies past the
    // end. A missing row gives an empty name.
    node->Set(FormatKey("SkinIcon_{0}", index),
              skin != nullptr ? (asset.size() >= 3 ? asset.substr(3) : std::string()) + "_Icon2"
                              : std::string());
    if (Host::SceneObject* anchor = Anchor(index))
        anchor->SetActive(true);
    // A skin that came with gems is not marked as new.
    node->Set("NewSkin", mSkinGem == 0);
    TorkaString* strings = String();
    node->Set("CardName", skin != nullptr && strings != nullptr && !skin->cardId.empty()
                              ? strings->UnitName(skin->cardId)
                              : std::string());
}

void RewardBoxResultUI::RepositionGrids()
{
    // Either grid may be absent and is then passed over.
    for (const char* tag : {"RewardBoxResultCardGrid0", "RewardBoxResultCardGrid1"})
        if (auto* grid = FindNimbraTag<Host::GridLayout>(Owner(), tag))
            grid->Reposition();
}

// Counts the skin gems over into the gem label, one step per frame. The sum of mGem and mSkinGem
// stays the same: with a step of 10, amounts 10 and 25 become 20 and 15, then 30 and 5, then 35
// and 0.
Host::Routine RewardBoxResultUI::StartGemAnimation()
{
    co_yield Host::Wait::Seconds(GemAnimationDelaySec);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // The last step moves only what remains, so the label never shows a negative remainder.
    for (;;) {
        // The inner max keeps the step from going negative, which would take gems back from mGem.
        const int32_t step = std::min(GemStep, std::max(mSkinGem, 0));
        mSkinGem -= step;
        mGem += step;
        node->Set("AddGem", IncreaseFrontOrId(mGem));
        node->Set("SkinGem", mSkinGem);
        if (mSkinGem <= 0)
            break;
        co_yield nullptr;
    }
    node->Set("SkinGem", 0);
    if (Host::SceneObject* label = FindNimbraTag(Owner(), FormatKey("SkinGem{0}", mSkinIndex)))
        Host::TweenAlpha::Begin(*label, SkinGemFadeSec, 0);
}

std::vector<Host::SceneObject*> RewardBoxResultUI::CardFxObjects() const
{
    std::vector<Host::SceneObject*> objects;
    // Effects that were destroyed elsewhere are left out, so the result can be shorter than the
    // stored list.
    for (const Host::Ref<Host::SceneObject>& fx : mHighClassCardFxObj)
        if (Host::SceneObject* o = fx.Get())
            objects.push_back(o);
    return objects;
}

// Gives back the card lights and the choice light. Calling it again finds an empty list and a null
// reference.
void RewardBoxResultUI::ReleaseFx()
{
    for (Host::Ref<Host::SceneObject>& fx : mHighClassCardFxObj)
        ReleasePooled(fx);
    mHighClassCardFxObj.clear();
    ReleaseChoiceFx();
}

void RewardBoxResultUI::ReleaseChoiceFx()
{
    ReleasePooled(ChoiceFxObj);
}

void RewardBoxResultUI::Close(bool immediate)
{
    // The queue and the buttons can both lead here; the sound and the release must happen once.
    if (IsClosing())
        return;
    // The routines stop before the effects are released, or ShowRewardResult could still attach
    // new ones afterwards.
    mItemRoutine.Stop();
    mTimeLimitRoutine.Stop();
    ReleaseFx();
    PlayUISound2();
    LUILayerBase::Close(immediate);
}

void RewardBoxResultUI::OnDestroy()
{
    // Repeats the cleanup for a layer that is destroyed without Close. After a Close it finds
    // nothing left to release.
    mItemRoutine.Stop();
    mTimeLimitRoutine.Stop();
    ReleaseFx();
    LUILayerBase::OnDestroy();
}

// ---- Settling

void RewardBoxResultUI::FinishReward(bool isReopen)
{
    // The layer closes before the queue is asked, as the check may go on to the next crate. No
    // member is used after this line.
    Close(true);
    LobbyMotion* motion = GetLobbyMotion();
    if (motion == nullptr)
        return;
    motion->GetRewardBoxQueue().ClearBoxForReopen();
    motion->GetRewardBoxQueue().CheckPendingBox(isReopen);
}

void RewardBoxResultUI::FinishReward(const std::shared_ptr<RewardBoxTakeResult>& rewardBoxTakeResult,
                                     bool isReopen)
{
    // Pops the crate only if it is still the first pending one, so another crate that has moved to
    // the front is not lost. This must precede CheckPendingBox.
    if (const std::shared_ptr<Account>& account = GetAccount())
        if (std::shared_ptr<RewardBoxTakeResult> first = account->FirstPendingBox())
            if (rewardBoxTakeResult != nullptr && first->IsSame(*rewardBoxTakeResult))
                account->PopPendingBox();
    LobbyMotion* motion = GetLobbyMotion();
    if (motion == nullptr)
        return;
    motion->GetRewardBoxQueue().ClearBoxForReopen();
    motion->GetRewardBoxQueue().CheckPendingBox(isReopen);
}

// Starts the swap of the card at one item. The request carries a card id, not the index, and the
// answer returns through OnChoiceSelect.
void RewardBoxResultUI::OnChoice(int32_t index)
{
    // A tap during a running request would overwrite mSourceCard, which ChangeCard needs when the
    // answer arrives.
    if (!mIsChoiceBox || mPending)
        return;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::string selectEvent = FormatKey("SelectChoiceCard_{0}", index);
    // 1.
    if (mChoiceCount <= 0) {
        PlayBuzzSound();
        TorkaString* strings = String();
        LobbyUtil::ShowNotify(
            strings != nullptr ? strings->SystemMessage("ChoiceCountZero") : "ChoiceCountZero", false);
        // False tells the item that its selection was refused; the accepted path below sends true.
        node->TriggerEvent(selectEvent, {NimbraValue(false)});
        return;
    }
    // 2.
    node->Set(FormatKey("IsNewCard_{0}", index), false);
    // RefreshCardData writes this key on each swap, so it names the card now on display. The value
    // is absent or empty for an item that was never filled.
    const NimbraValue id = node->Get(FormatKey("CardId_{0}", index));
    if (id.Get<std::string>() == nullptr || id.Get<std::string>()->empty()) {
        OstrelLib::LDebug::Warn("RewardBoxResultUI: no card at item {0} to swap", index);
        return;
    }
    mSourceCard = *id.Get<std::string>();
    node->TriggerEvent(selectEvent, {NimbraValue(true)});
    // 3.
    ReleaseChoiceFx();
    const std::shared_ptr<ObjectPool>& pool = GetObjectPool();
    if (Host::SceneObject* anchor = Anchor(index); anchor != nullptr && pool != nullptr) {
        const std::string path = std::string(RewardBoxEnvironment::FxFolder) + "FX_CardLight_Choice";
        if (Host::SceneObject* fx = pool->AcquireObject(path, &anchor->GetTransform())) {
            CameraFovUtil::AdjustScale(fx->GetTransform());
            ChoiceFxObj = fx;
        }
    }
    // 4.
    LobbyUtil::PlayUISound("changeCard");
    // Set before sending: SendChoiceSelect does not set it and only clears it when the request
    // cannot go out or fails.
    mPending = true;
    SendChoiceSelect();
}

// Sends mSourceCard, which is either a card to swap or the end mark. The caller has set both it
// and mPending.
void RewardBoxResultUI::SendChoiceSelect()
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        mPending = false;
        return;
    }
    C_ChoiceSelect request;
    request.SourceCard = mSourceCard;
    Host::Ref<RewardBoxResultUI> self = this;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_ChoiceSelect>(
        "ChoiceSelect", request,
        [self](const S_ChoiceSelect& answer, const std::any&) {
            // With the layer gone there is no item to change, but an answer without a card settles
            // the crate, so its account must still be applied.
            if (RewardBoxResultUI* layer = self.Get())
                layer->OnChoiceSelect(answer);
            else if (answer.ResultCard.empty() && answer.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(answer.Account);
        },
        [self](int32_t code, const std::any&) {
            // The layer stays open after a failure, and clearing the flag lets the player try
            // again.
            if (RewardBoxResultUI* layer = self.Get())
                layer->mPending = false;
            OnSettleError(code);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void RewardBoxResultUI::OnChoiceSelect(const S_ChoiceSelect& answer)
{
    mPending = false;
    mChoiceCount = answer.ChoiceCount;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("ChoiceCount", mChoiceCount);
    RaiseAni(mChoiceCount < 1 ? RewardBoxResultAniType::ChoiceIdle : RewardBoxResultAniType::ChoiceShake);
    // A named card means a swap, and the layer stays open for more. An empty one means the
    // choosing is over, and the crate is finished.
    if (!answer.ResultCard.empty()) {
        ChangeCard(answer.ResultCard);
        return;
    }
    if (answer.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(answer.Account);
    FinishReward(false);
}

// Puts the answered card in the place of mSourceCard, in both the crate and the item. With items
// a, b, c and b swapped for d, the index is 1, d takes over the count of b, and the list becomes
// a, d, c.
void RewardBoxResultUI::ChangeCard(const std::string& resultCard)
{
    const auto source = std::ranges::find(mSourceCardList, mSourceCard);
    if (source == mSourceCardList.end()) {
        OstrelLib::LDebug::Warn("RewardBoxResultUI: the swapped card \"{0}\" is not shown", mSourceCard);
        return;
    }
    auto& cards = mRewardBoxTakeResult->Cards;
    // The crate holds each card once: an answer naming a card it already holds cannot take the place of
    // another entry without losing its copies, so the item stays as it was.
    if (resultCard != mSourceCard && cards.contains(resultCard)) {
        OstrelLib::LDebug::Warn(
            "RewardBoxResultUI: the swap answered \"{0}\", a card the crate already holds", resultCard);
        return;
    }
    const int32_t index = static_cast<int32_t>(source - mSourceCardList.begin());
    int32_t count = 0;
    if (const auto entry = cards.find(mSourceCard); entry != cards.end()) {
        // Read before the erase, which invalidates the iterator.
        count = entry->second;
        cards.erase(entry);
    }
    cards[resultCard] = count;
    *source = resultCard;
    if (const std::shared_ptr<CardData> card = LobbyUtil::FindCard(resultCard)) {
        RefreshCardData(*card, index, SwapRefreshDelaySec);
        CalcOverGold(resultCard, count, index);
    }
}

// Settles the crate by the first case that applies: choice, draft picks, an open re-open offer, a
// draft without picks, then plain. The cases that need the server leave the layer open until the
// answer.
void RewardBoxResultUI::OnCloseButton()
{
    // 1.
    PlayUISound2();
    // 2.
    if (mIsChoiceBox) {
        if (mPending)
            return;
        ReleaseChoiceFx();
        mSourceCard = kEndChoice;
        // With no swaps left there is nothing to lose, so the end is sent at once. With some left
        // the player is asked first.
        if (mChoiceCount <= 0) {
            mPending = true;
            SendChoiceSelect();
            return;
        }
        Host::Ref<RewardBoxResultUI> self = this;
        YesNoPopupUI::Show(
            SystemTextOrId("choiceResultButton"), SystemTextOrId("choiceResultConfirm"),
            [self] {
                RewardBoxResultUI* layer = self.Get();
                // Checked again, because the layer may have gone or a swap may have started while
                // the popup was open.
                if (layer == nullptr || layer->mPending)
                    return;
                // Set once more, since a swap made in the meantime puts a card id here.
                layer->mSourceCard = kEndChoice;
                layer->mPending = true;
                layer->SendChoiceSelect();
            },
            YesNoPopupDepth);
        return;
    }
    // 3.
    if (mSelectedDraftCards != nullptr) {
        SendDraftSelect();
        return;
    }
    // 4.
    if (mReopenBox) {
        // Closing while a re-open is on offer declines it, and the server is told so.
        SendReopenBox(true);
        return;
    }
    // 5. A draft crate whose show kept no picks has nothing to send: it leaves the pending list here, or
    // the queue would show it again and again.
    if (mRewardBoxTakeResult->IsDraft) {
        // A shared copy keeps the crate alive and comparable through the Close below.
        const std::shared_ptr<RewardBoxTakeResult> crate = mRewardBoxTakeResult;
        Close(true);
        FinishReward(crate, false);
        return;
    }
    FinishReward(false);
}

void RewardBoxResultUI::SendDraftSelect()
{
    ServerComm* comm = GetServerComm();
    // The pending test keeps a second tap on close from sending the picks twice.
    if (comm == nullptr || mPending)
        return;
    C_DraftSelect request;
    // True stands for the second card of the pair, the same reading as in DraftCardId.
    for (const auto& [key, second] : *mSelectedDraftCards)
        request.Selection[key] = second;
    Host::Ref<RewardBoxResultUI> self = this;
    mPending = true;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_DraftSelect>(
        "DraftSelect", request,
        [self](const S_DraftSelect& answer, const std::any&) {
            // Applied even when the layer is gone, and before FinishReward, so that the queue
            // check runs on the updated account.
            if (answer.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(answer.Account);
            if (RewardBoxResultUI* layer = self.Get()) {
                layer->mPending = false;
                layer->FinishReward(false);
            }
        },
        [self](int32_t code, const std::any&) {
            if (RewardBoxResultUI* layer = self.Get())
                layer->mPending = false;
            OnSettleError(code);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void RewardBoxResultUI::OnReopenButton()
{
    if (!mReopenBox || mPending)
        return;
    Host::Ref<RewardBoxResultUI> self = this;
    YesNoPopupUI::Show(
        TextOrId("Vip.CrateReOpen.Title"), TextOrId("Vip.CrateReOpen.Desc"),
        [self] {
            // The popup can outlast the layer, and a close request may already be under way by the
            // time the player confirms.
            RewardBoxResultUI* layer = self.Get();
            if (layer != nullptr && !layer->mPending)
                layer->SendReopenBox(false);
        },
        YesNoPopupDepth);
}

// Serves both answers to the offer: false asks for the re-open, true declines it.
void RewardBoxResultUI::SendReopenBox(bool noReopen)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr || mPending)
        return;
    C_ReopenBox request;
    request.BoxKey = mBoxKey;
    request.NoReopen = noReopen;
    Host::Ref<RewardBoxResultUI> self = this;
    mPending = true;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_ReopenBox>(
        "ReopenBox", request,
        // Declining the re-open settles the crate as drawn: the queue goes on as after any other crate.
        [self, noReopen](const S_ReopenBox& answer, const std::any&) {
            if (answer.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(answer.Account);
            if (RewardBoxResultUI* layer = self.Get()) {
                layer->mPending = false;
                // The flag is inverted: noReopen false passes true to CheckPendingBox, marking
                // this as a re-open.
                layer->FinishReward(!noReopen);
            }
        },
        [self](int32_t code, const std::any&) {
            // After a failure the offer is still open, so both buttons work again.
            if (RewardBoxResultUI* layer = self.Get())
                layer->mPending = false;
            OnSettleError(code);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace Torka
