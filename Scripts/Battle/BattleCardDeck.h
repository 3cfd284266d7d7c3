// A player's deck during a battle: one behaviour per card brought and the deck order (positions 0 to 3
// the hand, 4 the next card, then the queue).
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Torka {

class ActorComp;
class BattlePlayer;
class CardDeckInst;
class MapEntrance;

class BattleCardDeck
{
public:
    explicit BattleCardDeck(BattlePlayer* player);
    ~BattleCardDeck();

    // One behaviour per card of the player's deck data, in deck-data order; the order is 0, 1, 2 ...
    // in a tutorial battle, otherwise shuffled with the battle's generator.
    void Init();
    void Tick();

    // The behaviour at a deck position, or none for a position outside the order.
    CardDeckInst* GetCard(int32_t position) const;
    // Plays the card at a hand position: false for a position outside 0 to 3, without a card, or when
    // its behaviour fails.
    bool UseCard(int32_t position, const OstrelLib::DVector2& targetPos, OstrelLib::fixangle dir,
                 ActorComp* markActor, MapEntrance* entrance, int32_t extData);

    BattlePlayer& Player() const { return *mPlayer; }
    const std::vector<int32_t>& DeckIndices() const { return mDeckIndices; }

private:
    BattlePlayer* mPlayer;
    std::vector<std::unique_ptr<CardDeckInst>> mCardDeckInsts;
    std::vector<int32_t> mDeckIndices;
};

}  // namespace Torka
