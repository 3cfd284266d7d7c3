#include "Scripts/UI/Shop/ShopUtil.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

bool ShopUtil::IsFreeCardShopType(CardShopType type)
{
    return type == CardShopType::freeBox || type == CardShopType::freeGold || type == CardShopType::freeGem ||
           type == CardShopType::freeSundayCard;
}

void ShopUtil::SetCardShopSlot(Nimbra::NimbraDatayard& /*node*/, const CardShopInfo::Slot& /*slot*/) {}

void ShopUtil::SetCardShopInvenCardInfo(Nimbra::NimbraDatayard& /*node*/, const std::string& /*cardId*/) {}

int32_t ShopUtil::GetInvenCardLevel(const std::string& /*cardId*/)
{
    return 0;
}

bool ShopUtil::IsMaxLevelCard(const std::string& /*cardId*/)
{
    return false;
}

}  // namespace Torka
