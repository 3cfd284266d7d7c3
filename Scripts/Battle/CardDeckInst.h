// The behaviour of one card in a battle deck. This base behaviour plays nothing: Do fails, and the cost
// is the card's MP cost.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Torka {

class ActorComp;
class BattleCardDeck;
class MapEntrance;

class CardDeckInst
{
public:
    virtual ~CardDeckInst() = default;

    // The behaviour of a card by its cardType2. ArgumentError for a value that names no behaviour.
    static std::unique_ptr<CardDeckInst> Create(BattleCardDeck* deck,
                                                std::shared_ptr<const CardData> cardData, int32_t level);

    virtual void Init() {}
    virtual void Tick() {}
    virtual bool Do(const OstrelLib::DVector2& /*targetPos*/, OstrelLib::fixangle /*dir*/,
                    ActorComp* /*markActor*/, MapEntrance* /*entrance*/, int32_t /*extData*/)
    {
        return false;
    }
    virtual int32_t OriginalCost() const { return mData->mpCost; }
    virtual int32_t AdjustedCost() const { return OriginalCost(); }

    const std::string& Id() const { return mData->id; }
    const CardData& Data() const { return *mData; }
    int32_t Level() const { return mLevel; }
    Torka::BattleCardDeck& BattleCardDeck() const { return *mBattleCardDeck; }

protected:
    Torka::BattleCardDeck* mBattleCardDeck = nullptr;
    std::shared_ptr<const CardData> mData;
    int32_t mLevel = 0;
};

}  // namespace Torka
