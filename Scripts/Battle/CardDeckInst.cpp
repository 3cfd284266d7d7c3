#include "Scripts/Battle/CardDeckInst.h"

#include "Externals/OstrelLib/LErrors.h"

namespace Torka {

std::unique_ptr<CardDeckInst> CardDeckInst::Create(Torka::BattleCardDeck* deck,
                                                   std::shared_ptr<const CardData> cardData, int32_t level)
{
    if (!OstrelLib::LEnum<CardType2>::IsDefined(cardData->cardType2))
        throw OstrelLib::ArgumentError("card " + cardData->id + " has no behaviour for cardType2 " +
                                       OstrelLib::LEnum<CardType2>::ToString(cardData->cardType2));
    auto inst = std::make_unique<CardDeckInst>();
    inst->mBattleCardDeck = deck;
    inst->mData = std::move(cardData);
    inst->mLevel = level;
    inst->Init();
    return inst;
}

}  // namespace Torka
