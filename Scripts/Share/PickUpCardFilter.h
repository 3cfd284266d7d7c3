// The cards a commander-pass holder may choose as pick-up cards: the pick-up popup lists them and the
// server accepts a choice only of them, so both ask this one filter.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <memory>
#include <vector>

namespace Torka {

struct Account;

namespace PickUpCardFilter {

// Why a card may not be a pick-up card of a faction; Fits when it may.
#define TORKA_PICK_UP_CARD_FIT_LIST(X)                                                                       \
    X(Fits, 0) X(NotInDeck, 1) X(Epic, 2) X(OtherFaction, 3) X(ArenaNotReached, 4)
OSTREL_ENUM(PickUpCardFit, int32_t, TORKA_PICK_UP_CARD_FIT_LIST)

// A card may be picked up when it is shown in decks (showInDeck), it is not epic, its id's faction prefix
// is the faction or (a shared unit faction's card) the account shares that unit faction with it, and the
// faction's arena has reached the card's arena; checked in that order. A faction the account has not
// opened reaches no arena: ArenaNotReached.
PickUpCardFit Check(const Account& account, Faction faction, const CardData& card);

// The cards that fit, among the faction's deck cards (BattleUtil::GetFactionCards), by rarity, lowest
// first; cards of one rarity in card-table order.
std::vector<std::shared_ptr<CardData>> Cards(const Account& account, Faction faction);

}  // namespace PickUpCardFilter
}  // namespace Torka
