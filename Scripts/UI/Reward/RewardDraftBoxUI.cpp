/*
 * Turns a draft key into published card values and a single pick. Init installs the node, splits
 * the key, publishes the cards under keys that end in their index and hooks up the select
 * callback. OnSelectCard matches the tapped id against that same list, starts the two cards'
 * modes, locks further picks and leaves the report and the close to a delayed call. The counts are
 * read from the account during Init and are not followed afterwards.
 */
#include "Scripts/UI/Reward/RewardDraftBoxUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

std::string SystemTextOrKey(std::string_view key, const OstrelLib::IStringParam* param)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->SystemText(key, param) : std::string(key);
}

// The copies beyond the maximum level if addCount more come (as AccountFaction::CalcOverCardCount), in
// 64 bits: the count comes from the server and must not overflow.
int64_t OverCardCount(const CardData& card, const CardInvenInfo& entry, const CardMaxLevelData& max,
                      int32_t addCount)
{
    // A result of 0 or less means there is still room. With 90 copies held, 100 still taken before
    // the maximum and 30 to come, 30 + 90 - 100 = 20 are over. Casting the first operand makes the
    // whole sum 64-bit.
    return static_cast<int64_t>(addCount) + entry.CardCount -
           BattleUtil::RemainCardForMaxLevel(card, entry, max);
}

// Gold of over copies at overToGold each, held within 0..INT32_MAX.
int32_t OverGold(int64_t over, int32_t overToGold)
{
    // The first clamp keeps the product within 64 bits, the second makes it fit the return type:
    // 3,000,000,000 over at 5 gold is first held to 2,147,483,647, and the product is then held to
    // that value again. 20 over at 5 gives a plain 100.
    const int64_t gold = std::clamp<int64_t>(over, 0, std::numeric_limits<int32_t>::max()) * overToGold;
    return static_cast<int32_t>(std::clamp<int64_t>(gold, 0, std::numeric_limits<int32_t>::max()));
}

std::string PrefixedKey(const char* prefix, int32_t index)
{
    return prefix + std::to_string(index);
}

}  // namespace

RewardDraftBoxUI::RewardDraftBoxUI() = default;

// Only the base is copied. A field added to the class starts from its default in a copy unless it
// is named here.
RewardDraftBoxUI::RewardDraftBoxUI(const RewardDraftBoxUI& other) : Cloneable(other) {}

RewardDraftBoxUI::~RewardDraftBoxUI() = default;

void RewardDraftBoxUI::Init(Nimbra::NimbraDatayard* parent, Faction faction, const std::string& draftCards,
                            int32_t addCount, const std::string& pickUpCardIds,
                            std::function<void(const std::string& cardId)> onFinished)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    mSelected = false;
    mOnFinished = std::move(onFinished);
    // Emptied first, so that a repeated Init does not append to the previous pair.
    mDraftCards.clear();
    for (std::string_view id : OstrelLib::LExtenstion::Split(draftCards, '|'))
        mDraftCards.emplace_back(id);

    for (size_t i = 0; i < mDraftCards.size(); ++i)
        PublishCard(static_cast<int32_t>(i), addCount, pickUpCardIds);

    const OstrelLib::LStringParam count("CardCount", addCount);
    node.Set("AddCount", SystemTextOrKey("CardCount", &count));
    node.Set("Faction", faction);
    node.Set("OnSelectCard", NimbraValue::Function([this](const std::string& id) { OnSelectCard(id); }));
}

// Needs mDatayard set and index within mDraftCards, neither of which is checked here; Init sees to
// both before its loop. For an id without card data the keys stop at the id and the name.
void RewardDraftBoxUI::PublishCard(int32_t index, int32_t addCount, const std::string& pickUpCardIds)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const std::string& cardId = mDraftCards[static_cast<size_t>(index)];
    TorkaString* strings = String();
    node.Set(PrefixedKey("CardId_", index), cardId);
    node.Set(PrefixedKey("UnitName_", index), strings != nullptr ? strings->UnitName(cardId) : cardId);
    const std::shared_ptr<const CardData> card = LobbyUtil::FindCard(cardId);
    if (card == nullptr)
        return;

    node.Set(PrefixedKey("Image_", index), card->image);
    const std::string typeName = OstrelLib::LEnum<CardType>::ToString(card->cardType);
    node.Set(PrefixedKey("CardType_", index), strings != nullptr ? strings->UnitType(typeName) : typeName);
    node.Set(PrefixedKey("Grade_", index), std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
    node.Set(PrefixedKey("KeyPoint_", index),
             strings != nullptr ? strings->KeyPoint(card->keyPoint) : card->keyPoint);

    const std::shared_ptr<Account>& account = GetAccount();
    const CardInvenInfo entry = account != nullptr ? account->GetCardInfo(cardId) : CardInvenInfo{};
    node.Set(PrefixedKey("CardCount_", index), entry.CardCount);

    // Against the next level's need, or the rarity's limit at the maximum level.
    const std::shared_ptr<CardLevelData> next = BattleUtil::GetCardLevelData(card->rarity, entry.Level + 1);
    const std::shared_ptr<const CardMaxLevelData> max = LobbyUtil::FindCardMaxLevel(card->rarity);
    // At the maximum level there is no next row, so the rarity's limit is used, or 0 without one.
    // A need of 0 shows a full bar and avoids the division. 30 copies of 50 give 0.6, 80 of 50 are
    // held at 1.0.
    const int32_t needed = next != nullptr ? next->needCard : (max != nullptr ? max->getLimit : 0);
    const float ratio =
        needed > 0 ? std::clamp(static_cast<float>(entry.CardCount) / static_cast<float>(needed), 0.0f, 1.0f)
                   : 1.0f;
    node.Set(PrefixedKey("IsMaxLevel_", index), next == nullptr);
    node.Set(PrefixedKey("CardCountRatio_", index), ratio);
    // The bar can be full at the maximum level too, so this asks for a next level as well as for
    // enough copies.
    node.Set(PrefixedKey("Upgradable_", index), next != nullptr && entry.CardCount >= next->needCard);
    node.Set(PrefixedKey("NeedCardCount_", index), needed);

    node.TriggerEvent(PrefixedKey("DraftCardAniMode_", index), {NimbraValue(AniModeStart)});

    const int64_t over = max != nullptr ? OverCardCount(*card, entry, *max, addCount) : 0;
    if (over <= 0) {
        node.Set(PrefixedKey("OverGold_", index), 0);
    } else {
        // over is above 0 only if max was found, so max can be read here without another check.
        const int32_t gold = OverGold(over, max->overToGold);
        node.Set(PrefixedKey("OverGold_", index), gold);
        const OstrelLib::LStringParam value("Value", gold);
        node.Set(PrefixedKey("OverGoldStr_", index), fmt::format("{0} {1}", TextOrId("Box.Text.AddGold"),
                                                                 SystemTextOrKey("IncreaseFront", &value)));
    }

    bool pickUp = false;
    if (!pickUpCardIds.empty())
        for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(pickUpCardIds))
            pickUp = pickUp || id == card->id;
    node.Set(PrefixedKey("IsPickUpCard_", index), pickUp);
}

void RewardDraftBoxUI::OnSelectCard(const std::string& cardId)
{
    if (mSelected)
        return;
    const auto found = std::find(mDraftCards.begin(), mDraftCards.end(), cardId);
    const int32_t index = found != mDraftCards.end() ? static_cast<int32_t>(found - mDraftCards.begin()) : -1;
    // Assumes a pair: picking card 0 makes card 1 the other, picking card 1 makes it card 0.
    const int32_t other = index == 0 ? 1 : 0;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->TriggerEvent(PrefixedKey("DraftCardAniMode_", index), {NimbraValue(AniModePicked)});
        node->TriggerEvent(PrefixedKey("DraftCardAniMode_", other), {NimbraValue(AniModeOther)});
    }
    // Set at the pick and not in the delayed call, so a second tap during the delay cannot report
    // another card.
    mSelected = true;
    // The id is captured by value because the call runs after this method has returned. The report
    // goes out before the close, while the layer is still open.
    mFinishRoutine.DelayedCall(this, FinishDelaySec, [this, cardId] {
        if (mOnFinished)
            mOnFinished(cardId);
        Close(false);
    });
}

}  // namespace Torka
