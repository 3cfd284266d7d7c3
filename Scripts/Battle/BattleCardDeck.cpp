/*
 * Keeps a fixed array of card behaviours and a separate list of indices into it that gives the
 * deck order, so rotation moves numbers while the cards stay in place. Init builds the cards, then
 * the order, then the MP pool, and takes card changes from the player's commander skills, which
 * must be set up first. Tick adapts the pool to the current effects before it runs the pool and
 * the cards. UseCard passes the MP check and the card's own Do before it pays and rotates.
 */
#include "Scripts/Battle/BattleCardDeck.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Const.h"

#include <fmt/format.h>

namespace Torka {

using OstrelLib::fixfloat;

BattleCardDeck::BattleCardDeck(BattlePlayer* player) : mPlayer(player) {}

// Defined here because the header only forward-declares CardDeckInst, and deleting through
// unique_ptr needs the complete type.
BattleCardDeck::~BattleCardDeck() = default;

BattleMachine& BattleCardDeck::BM() const
{
    return mPlayer->BM();
}

void BattleCardDeck::Init()
{
    BattleMachine& bm = BM();
    mCardDeckInsts.clear();
    if (const auto& deck = mPlayer->DeckData()) {
        CmdrCardChange2& changes = mPlayer->Skill().CardChange2();
        for (std::size_t i = 0; i < deck->Cards.size(); ++i) {
            std::shared_ptr<CardData> card = deck->Cards[i];
            if (!card)
                throw OstrelLib::NullReferenceError("deck of " + mPlayer->UserName() +
                                                    " has no card at index " + std::to_string(i));
            card = card->cardType2 == CardType2::spell ? CmdrCardChange2::GetChangedSpellCardOnBPS(bm, card)
                                                       : changes.GetChangedCard(card);
            // CardLevels runs parallel to Cards, so a replaced card takes the level of the slot it
            // came from. Surplus levels are never read.
            if (i >= deck->CardLevels.size())
                throw OstrelLib::OutOfRangeError("deck of " + mPlayer->UserName() +
                                                 " has no level for card " + std::to_string(i));
            const int32_t level = deck->CardLevels[i];
            mCardDeckInsts.push_back(CardDeckInst::Create(this, std::move(card), level));
        }
    }
    // Sized from the cards just created, so each value can index mCardDeckInsts. Without deck data
    // the count is 0.
    mDeckIndices = GetShuffledCardIndices(static_cast<int32_t>(mCardDeckInsts.size()));

    const BattlePlayStyle* style = bm.StyleData();
    if (!style)
        throw OstrelLib::NullReferenceError("the card deck of " + mPlayer->UserName() +
                                            " needs a play style");
    // A row that exists but holds a null pointer counts as missing, like an absent costId.
    const auto cost = bm.Datasheet().CostData.find(style->costId);
    if (cost == bm.Datasheet().CostData.end() || !cost->second)
        throw OstrelLib::KeyNotFoundError(
            fmt::format("play style {}: costId \"{}\" names no CostData", style->type, style->costId));
    const CostData& c = *cost->second;
    mMP = PointCooltime(c.mpStartPoint, c.mpMaxPoint, fixfloat::FromFloat(c.mpRecoverySpeed));
}

std::vector<int32_t> BattleCardDeck::GetShuffledCardIndices(int32_t count)
{
    if (BM().TutorialMode())
        return OstrelLib::LUtil::IntArray(count, 0);
    return BM().Random().ShuffleIndices(count);
}

void BattleCardDeck::Tick()
{
    BattleMachine& bm = BM();
    Torka::EffectComp* effects = mPlayer->EffectComp();
    if (!effects)
        throw OstrelLib::NullReferenceError("the card deck of " + mPlayer->UserName() +
                                            " ticks before its player has an effect component");
    // Maximum and duration are worked out from the pool's original values on each tick. Starting
    // from the adjusted ones would compound the same effect tick after tick.
    mMP.AdjustMaxPoint(effects->GetMaxMp(mMP.OrgMaxPoint()));
    // The duration is the time per point, so a speed of 2 halves it: 3 becomes 1.5.
    fixfloat duration = effects->GetRecoveryMp(mMP.OrgDuration()) / bm.PlayStatus().MPSpeed();
    if (bm.SimulationMode() && bm.FastRefill() && !mPlayer->IsAI())
        duration = fixfloat::Half;
    mMP.AdjustDuration(duration);
    mMP.Tick();
    for (auto& card : mCardDeckInsts)
        card->Tick();
}

CardDeckInst* BattleCardDeck::GetCard(int32_t position) const
{
    if (position < 0 || position >= static_cast<int32_t>(mDeckIndices.size()))
        return nullptr;
    // Two lookups: the position gives a card index, the index gives the card. The pointer is still
    // owned by mCardDeckInsts and outlives a rotation, but not another Init.
    return mCardDeckInsts.at(static_cast<std::size_t>(mDeckIndices[static_cast<std::size_t>(position)]))
        .get();
}

int32_t BattleCardDeck::GetDeckIndex(const std::string& cardId) const
{
    for (std::size_t p = 0; p < mDeckIndices.size(); ++p) {
        const CardDeckInst* card = GetCard(static_cast<int32_t>(p));
        if (card && card->Id() == cardId)
            return static_cast<int32_t>(p);
    }
    return -1;
}

int32_t BattleCardDeck::GetHandPosition(const std::string& cardId) const
{
    const int32_t position = GetDeckIndex(cardId);
    // GetDeckIndex returns the lowest matching position, so a result of 4 or more proves that the
    // hand has no such card. Its -1 passes through unchanged.
    return position < Const::ActiveCards ? position : -1;
}

// The result indexes Cards() and stays the same through rotations, unlike the deck position from
// GetDeckIndex.
int32_t BattleCardDeck::GetCardIndex(const std::string& cardId) const
{
    for (std::size_t i = 0; i < mCardDeckInsts.size(); ++i)
        if (mCardDeckInsts[i]->Id() == cardId)
            return static_cast<int32_t>(i);
    return -1;
}

bool BattleCardDeck::UseCard(int32_t position, const OstrelLib::DVector2& targetPos, OstrelLib::fixangle dir,
                             ActorComp* markActor, MapEntrance* entrance, int32_t extData)
{
    if (position < 0 || position >= Const::ActiveCards)
        return false;
    CardDeckInst* card = GetCard(position);
    if (!card)
        return false;
    BattleMachine& bm = BM();
    // Read once before Do, so that the check, the payment and SpawnOnMp all work with the same
    // amount.
    const int32_t cost = card->AdjustedCost();
    if (!mMP.Check(cost)) {
        bm.Renderer()->OnNotify(mPlayer, BattleRenderer::Notify::NotEnoughMP);
        return false;
    }
    if (!card->Do(targetPos, dir, markActor, entrance, extData))
        return false;
    mMP.Consume(cost);
    // Set only after Do has succeeded, so during Do this deck still reports the previously used
    // card.
    mLastUsedCard = card->DataPtr();
    // Only the order changes here, so the card pointer stays usable for the notices and counters
    // below.
    RotateCard(position);
    mPlayer->Skill().SpawnOnMp(cost);
    bm.Renderer()->OnCardDeckUsed(mPlayer, card, targetPos);
    if (!mPlayer->IsAI()) {
        mPlayer->QuestCounter().AddCardUsageCount(card->Id(), 1);
        mPlayer->QuestCounter().AddAceCardUsageCount(card->Id());
    }
    return true;
}

void BattleCardDeck::RotateCard(int32_t position)
{
    constexpr std::size_t next = Const::ActiveCards;
    if (mDeckIndices.size() <= next)
        return;
    if (position < 0 || static_cast<std::size_t>(position) >= mDeckIndices.size())
        throw OstrelLib::OutOfRangeError(fmt::format("RotateCard: no deck position {}", position));
    // With order 0 1 2 3 4 5 6 7 and position 1, item is 1, position 1 receives 4, and the queue
    // closes up to 5 6 7. Putting item at the back gives 0 4 2 3 5 6 7 1.
    const int32_t item = mDeckIndices[static_cast<std::size_t>(position)];
    mDeckIndices[static_cast<std::size_t>(position)] = mDeckIndices[next];
    for (std::size_t p = next; p + 1 < mDeckIndices.size(); ++p)
        mDeckIndices[p] = mDeckIndices[p + 1];
    mDeckIndices.back() = 0;
    if (BM().EnableDuplicateCardMode())
        RotateTotalWarCard();
    else
        mDeckIndices.back() = item;
    BM().Renderer()->OnCardDeckRotated(mPlayer);
}

void BattleCardDeck::SkipCard(int32_t position)
{
    if (position >= 0 && position < Const::ActiveCards)
        RotateCard(position);
}

void BattleCardDeck::RotateTotalWarCard()
{
    auto& rnd = BM().Random();
    const auto n = static_cast<int32_t>(mDeckIndices.size());
    // The draw covers all card indices, including those already in the order, so one card can hold
    // several positions.
    mDeckIndices.back() = rnd.RandIndex(n);
    if (IsValidNextCard())
        return;
    // With exactly five cards this is also the back position just drawn, otherwise it is the card
    // that moved up from the queue.
    int32_t& nextCard = mDeckIndices[Const::ActiveCards];
    nextCard = rnd.RandIndex(n);
    // Stepping wraps around, so n steps try every card index. If the hand alone breaks the limit,
    // no index helps, and the loop ends back on the redrawn card.
    for (int32_t step = 0; step < n && !IsValidNextCard(); ++step)
        nextCard = (nextCard + 1) % n;
}

bool BattleCardDeck::IsValidNextCard() const
{
    int32_t mirrors = 0;
    int32_t buildings = 0;
    // The bound is inclusive so that the next card is counted with the hand. A card can count
    // towards both limits.
    for (int32_t p = 0; p <= Const::ActiveCards; ++p) {
        const CardDeckInst* card = GetCard(p);
        if (!card)
            continue;
        if (dynamic_cast<const CardDeck_mirror*>(card))
            ++mirrors;
        if (card->Data().cardType == CardType::building)
            ++buildings;
    }
    return mirrors < 4 && buildings < 4;
}

int32_t BattleCardDeck::StackMP(fixfloat amount)
{
    mStackedMP += amount;
    const int32_t whole = mStackedMP.SafeFloor();
    // Below one point the fraction stays stacked. Adding 0.4 three times returns 0, 0 and then 1,
    // and the remaining 0.2 is dropped.
    if (whole <= 0)
        return 0;
    mStackedMP = fixfloat::Zero;
    return whole;
}

}  // namespace Torka
