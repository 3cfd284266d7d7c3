/*
 * Turns one daily card-shop slot into the keys its UI node shows. SetCardShopSlot is the entry: it
 * empties the node, publishes the common keys and then branches on the slot's kind, handing cards
 * to SetCardShopInvenCardInfo and crates to ShowSlotBox. The card helpers share InvenEntry and
 * LevelOf, so the level behind the upgrade keys is the one GetInvenCardLevel and IsMaxLevelCard
 * use. Account, game data, lobby and strings are fetched anew on each call and tested for null.
 */
#include "Scripts/UI/Shop/ShopUtil.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>
#include <cstdlib>

namespace Torka {

namespace {

// Without an account the card counts as not owned, so callers need no null test of their own.
CardInvenInfo InvenEntry(const std::string& cardId)
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->GetCardInfo(cardId) : CardInvenInfo::Empty();
}

// The floor of 1 also lifts an owned entry whose Level is 0, so the next-level lookups, which ask
// for this level plus 1, never go below 2.
int32_t LevelOf(const CardData& card, const CardInvenInfo& entry)
{
    return std::max(entry.IsEmpty() ? LobbyUtil::CardStartLevel(card.rarity) : entry.Level, 1);
}

// The crate model tagged `tag` below the slot's node shows the grade at the current arena, opened.
void ShowSlotBox(Nimbra::NimbraDatayard& node, const char* tag, const std::string& grade)
{
    auto* model = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(node.Owner(), tag);
    const auto& data = GetGameData();
    if (model == nullptr || data == nullptr)
        return;
    // Both lookups may miss: an unknown grade passes a null row to SetBox, and without a lobby,
    // account or faction record the model falls back to arena_0.
    const auto found = data->BoxGradeData.find(grade);
    const ILobbyUI* lobby = Lobby();
    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* faction = nullptr;
    if (lobby != nullptr && account != nullptr)
        if (const auto found = account->Factions.find(lobby->CurrentFaction());
            found != account->Factions.end())
            faction = found->second.get();
    model->SetBox(found != data->BoxGradeData.end() ? found->second.get() : nullptr,
                  faction != nullptr ? faction->ArenaNum : ArenaType::arena_0, "Opened");
}

}  // namespace

bool ShopUtil::IsFreeCardShopType(CardShopType type)
{
    return type == CardShopType::freeBox || type == CardShopType::freeGold || type == CardShopType::freeGem ||
           type == CardShopType::freeSundayCard;
}

void ShopUtil::SetCardShopSlot(Nimbra::NimbraDatayard& node, const CardShopInfo::Slot& slot)
{
    // 1.
    node.ClearData();
    // The node was just emptied, so keys of an earlier kind, such as a crate grade, can't linger
    // when the slot changes.
    node.Set("CardShopType", std::string(OstrelLib::LEnum<CardShopType>::ToString(slot.Type)));
    if (slot.Type == CardShopType::locked)
        return;
    // 2.
    const int32_t amount = std::abs(slot.Count);
    node.Set("Sold", slot.IsSold());
    node.Set("SellInGem", slot.SellInGem());
    if (slot.Type == CardShopType::chargedCard) {
        // Only a charged card wraps the amount in a text; a Count of -20 or 20 gives the parameter
        // "20", as the sign is dropped above.
        const OstrelLib::LStringParam param("CardCount", std::to_string(amount));
        TorkaString* strings = String();
        node.Set("PurchaseCount", strings != nullptr ? strings->SystemText("CardCount", &param)
                                                     : TextOrId("System.Text.CardCount", &param));
    } else {
        node.Set("PurchaseCount", std::to_string(amount));
    }
    node.Set("IsFree", IsFreeCardShopType(slot.Type));
    // 3. to 5.
    switch (slot.Type) {
    case CardShopType::chargedBox:
        node.Set("BoxGrade", slot.ItemId);
        node.Set("Price", CardShopInfo::CalcuatePrice(slot));
        ShowSlotBox(node, "CardChargedBoxUI", slot.ItemId);
        break;
    case CardShopType::freeBox:
        node.Set("BoxGrade", slot.ItemId);
        ShowSlotBox(node, "CardFreeBoxUI", slot.ItemId);
        break;
    case CardShopType::chargedCard:
        SetCardShopInvenCardInfo(node, slot.ItemId);
        node.Set("Price", CardShopInfo::CalcuatePrice(slot));
        break;
    case CardShopType::freeSundayCard:
        // Until it is sold, the node carries only the common keys and nothing about the card.
        if (slot.IsSold())
            SetCardShopInvenCardInfo(node, slot.ItemId);
        break;
    default:
        break;
    }
}

void ShopUtil::SetCardShopInvenCardInfo(Nimbra::NimbraDatayard& node, const std::string& cardId)
{
    // An unknown id leaves the node as it is; after SetCardShopSlot that means common keys without
    // card keys.
    const std::shared_ptr<CardData> card = LobbyUtil::FindCard(cardId);
    if (card == nullptr)
        return;
    node.Set("Grade", std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
    node.Set("UnitId", card->unitId.value_or(std::string()));
    TorkaString* strings = String();
    node.Set("Name", strings != nullptr ? strings->UnitName(cardId) : cardId);
    node.Set("Image", card->image);
    const CardInvenInfo entry = InvenEntry(cardId);
    const std::shared_ptr<CardLevelData> next =
        BattleUtil::GetCardLevelData(card->rarity, LevelOf(*card, entry) + 1);
    // With a next level the target is its needCard; at the top level it is the rarity's getLimit,
    // or 0 without such a row. For example, level 4 with 30 copies against a level 5 row needing
    // 50 gives OwnCardCount 30, NextCardCount 50 and Upgradable false; 50 copies turn it true.
    int32_t nextCount = 0;
    if (next != nullptr) {
        nextCount = next->needCard;
    } else if (const auto& data = GetGameData()) {
        const auto found = data->CardMaxLevelData.find(card->rarity);
        nextCount =
            found != data->CardMaxLevelData.end() && found->second != nullptr ? found->second->getLimit : 0;
    }
    node.Set("OwnCardCount", entry.CardCount);
    node.Set("NextCardCount", nextCount);
    node.Set("Upgradable", next != nullptr && entry.CardCount >= next->needCard);
    // A missing row for the next level is what counts as the top level, the same test as in
    // IsMaxLevelCard.
    node.Set("IsMaxLevel", next == nullptr);
}

// A result of 0 can only mean a missing data row, because LevelOf returns at least 1.
int32_t ShopUtil::GetInvenCardLevel(const std::string& cardId)
{
    const std::shared_ptr<CardData> card = LobbyUtil::FindCard(cardId);
    return card != nullptr ? LevelOf(*card, InvenEntry(cardId)) : 0;
}

bool ShopUtil::IsMaxLevelCard(const std::string& cardId)
{
    const std::shared_ptr<CardData> card = LobbyUtil::FindCard(cardId);
    return card != nullptr &&
           BattleUtil::GetCardLevelData(card->rarity, LevelOf(*card, InvenEntry(cardId)) + 1) == nullptr;
}

}  // namespace Torka
