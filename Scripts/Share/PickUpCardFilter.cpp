/*
 * Check tests one card and returns the first reason that rules it out; Cards runs it over a
 * faction's cards and keeps those that fit. Because the first failure wins, reordering the tests
 * changes the reason reported.
 */
#include "Scripts/Share/PickUpCardFilter.h"

#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"

#include <algorithm>

namespace Torka::PickUpCardFilter {

PickUpCardFit Check(const Account& account, Faction faction, const CardData& card)
{
    if (!card.showInDeck)
        return PickUpCardFit::NotInDeck;
    if (card.rarity == CardRarity::epic)
        return PickUpCardFit::Epic;
    const Faction prefix = BattleUtil::GetFactionPrefix(card.id);
    // A card prefixed with another faction is refused without looking at shared units; those count
    // only when the id has no faction prefix.
    const bool ours =
        prefix != Faction::none
            ? prefix == faction
            : account.GetSharedCardUnitFaction(faction, BattleUtil::GetUnitFactionPrefix(card.id)) != nullptr;
    if (!ours)
        return PickUpCardFit::OtherFaction;
    const AccountFaction* part = account.GetFactionData(faction);
    // Reaching the card's arena is enough: a part at arena 3 accepts cards of arenas 0 to 3.
    if (!part || static_cast<int32_t>(part->ArenaNum) < static_cast<int32_t>(card.arena))
        return PickUpCardFit::ArenaNotReached;
    return PickUpCardFit::Fits;
}

std::vector<std::shared_ptr<CardData>> Cards(const Account& account, Faction faction)
{
    std::vector<std::shared_ptr<CardData>> cards = BattleUtil::GetFactionCards(faction);
    // Null entries must go before the sort, whose projection dereferences every card.
    std::erase_if(cards, [&](const std::shared_ptr<CardData>& card) {
        return !card || Check(account, faction, *card) != PickUpCardFit::Fits;
    });
    std::ranges::stable_sort(
        cards, {}, [](const std::shared_ptr<CardData>& card) { return static_cast<int32_t>(card->rarity); });
    return cards;
}

}  // namespace Torka::PickUpCardFilter
