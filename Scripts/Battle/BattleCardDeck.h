// A player's deck during a battle: one behaviour per card brought, the deck order (positions 0 to 3 the
// hand, 4 the next card, then the queue), the MP pool that pays for cards, the last card used and a small
// stack of fractional MP. In the total-war play style used cards are not put back: random cards are
// drawn instead.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;
class BattlePlayer;
class CardDeckInst;
class MapEntrance;

class BattleCardDeck
{
public:
    explicit BattleCardDeck(BattlePlayer* player);
    ~BattleCardDeck();

    // After the commander skills: one behaviour per card of the player's deck data, each card first
    // replaced through the commander's card changes (a spell card through the play style's spell mapping);
    // the order (0, 1, 2 ... in a tutorial battle, else shuffled with the battle's generator); the MP pool
    // from the play style's CostData. KeyNotFoundError when the style's costId names no CostData.
    void Init();
    // MP regeneration at the speed that effects and double-MP time give (0.5 s per point for a non-AI
    // player while the machine runs in simulation mode with fast refill on), then every card's Tick.
    void Tick();

    // The behaviour at a deck position, or none for a position outside the order.
    CardDeckInst* GetCard(int32_t position) const;
    // The first deck position whose card has the id, -1 when none.
    int32_t GetDeckIndex(const std::string& cardId) const;
    // The first hand position (0 to 3) whose card has the id, -1 when the hand holds none.
    int32_t GetHandPosition(const std::string& cardId) const;
    // The first card index whose card has the id, -1 when none.
    int32_t GetCardIndex(const std::string& cardId) const;
    // Plays the card at a hand position: false for a position outside 0 to 3 or without a card; false with
    // a NotEnoughMP notice when the pool holds less than the card's adjusted cost; false when the card's
    // behaviour refuses. Nothing is paid or rotated on a refusal. On success: pays, records the card as
    // the last used, rotates it out, tells the commander skills the MP spent, notifies the renderer and
    // counts the use for a non-AI player.
    bool UseCard(int32_t position, const OstrelLib::DVector2& targetPos, OstrelLib::fixangle dir,
                 ActorComp* markActor, MapEntrance* entrance, int32_t extData);
    // The next card takes the used card's position and the queue moves up; the used card goes to the back
    // (total war: a random card is drawn to the back instead). Nothing with 4 cards or fewer.
    // OutOfRangeError for a position outside the order.
    void RotateCard(int32_t position);
    // RotateCard for hand positions 0 to 3 (no cost, no effect); other positions are ignored.
    void SkipCard(int32_t position);
    // Adds a fraction of MP to the stack and pays out its whole points (the floor after adding 65 raw
    // units): 0 while below one point; otherwise the stack is emptied, the fraction above the whole
    // points lost, and the whole points returned.
    int32_t StackMP(OstrelLib::fixfloat amount);
    // 0, 1, 2 ... in a tutorial battle, otherwise ShuffleIndices(count) of the battle's generator.
    std::vector<int32_t> GetShuffledCardIndices(int32_t count);

    BattlePlayer& Player() const { return *mPlayer; }
    BattleMachine& BM() const;
    PointCooltime& MP() { return mMP; }
    const PointCooltime& MP() const { return mMP; }
    const std::vector<std::unique_ptr<CardDeckInst>>& Cards() const { return mCardDeckInsts; }
    const std::shared_ptr<CardData>& LastUsedCard() const { return mLastUsedCard; }
    void SetLastUsedCard(std::shared_ptr<CardData> card) { mLastUsedCard = std::move(card); }
    int32_t CardCount() const { return static_cast<int32_t>(mDeckIndices.size()); }
    const std::vector<int32_t>& DeckIndices() const { return mDeckIndices; }
    OstrelLib::fixfloat StackedMP() const { return mStackedMP; }

private:
    // The total-war draw: a random card to the back; when the hand and the next card are then not valid,
    // the next card is redrawn and stepped on (at most one round).
    void RotateTotalWarCard();
    // Fewer than 4 of positions 0 to 4 hold a mirror card, and fewer than 4 a building card.
    bool IsValidNextCard() const;

    BattlePlayer* mPlayer;
    std::vector<std::unique_ptr<CardDeckInst>> mCardDeckInsts;
    std::vector<int32_t> mDeckIndices;
    PointCooltime mMP{0, 0, OstrelLib::fixfloat::Zero};
    std::shared_ptr<CardData> mLastUsedCard;
    OstrelLib::fixfloat mStackedMP;
};

}  // namespace Torka
