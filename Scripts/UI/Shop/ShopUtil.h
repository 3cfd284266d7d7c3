// Helpers of the daily card shop: the free kinds and the keys of one slot's node.
#pragma once

#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/ShopInfo.h"

#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ShopUtil
{
public:
    // freeBox, freeGold, freeGem and freeSundayCard.
    static bool IsFreeCardShopType(CardShopType type);
    // Clears the node and publishes the slot's keys: the kind alone for a locked slot; sold, gem price,
    // amount and free for the others; the crate grade and model of a crate slot, the price of a charged
    // slot, the card's information of a charged card and of a free Sunday card once it is sold.
    static void SetCardShopSlot(Nimbra::NimbraDatayard& node, const CardShopInfo::Slot& slot);
    // The card's rarity, unit, name, image and the player's copies against the next level; nothing for a
    // card without a data row.
    static void SetCardShopInvenCardInfo(Nimbra::NimbraDatayard& node, const std::string& cardId);
    // The level of the player's copy of the card: the inventory's, or the rarity's start level for a card
    // not owned, at least 1; 0 for a card without a data row.
    static int32_t GetInvenCardLevel(const std::string& cardId);
    // True when the card has a data row and its next level has none.
    static bool IsMaxLevelCard(const std::string& cardId);
};

}  // namespace Torka
