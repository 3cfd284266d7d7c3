#include "Scripts/Battle/BattleCardDeck.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Const.h"

#include <numeric>

namespace Torka {

BattleCardDeck::BattleCardDeck(BattlePlayer* player) : mPlayer(player) {}

BattleCardDeck::~BattleCardDeck() = default;

void BattleCardDeck::Init()
{
    mCardDeckInsts.clear();
    const auto& deck = mPlayer->DeckData();
    if (deck) {
        for (std::size_t i = 0; i < deck->Cards.size(); ++i) {
            if (!deck->Cards[i])
                throw OstrelLib::NullReferenceError("deck of " + mPlayer->UserName() +
                                                    " has no card at index " + std::to_string(i));
            const int32_t level = i < deck->CardLevels.size() ? deck->CardLevels[i] : 0;
            mCardDeckInsts.push_back(CardDeckInst::Create(this, deck->Cards[i], level));
        }
    }
    const auto count = static_cast<int32_t>(mCardDeckInsts.size());
    if (mPlayer->BM().TutorialMode()) {
        mDeckIndices.resize(static_cast<std::size_t>(count));
        std::iota(mDeckIndices.begin(), mDeckIndices.end(), 0);
    } else {
        mDeckIndices = mPlayer->BM().Random().ShuffleIndices(count);
    }
}

void BattleCardDeck::Tick()
{
    for (auto& card : mCardDeckInsts)
        card->Tick();
}

CardDeckInst* BattleCardDeck::GetCard(int32_t position) const
{
    if (position < 0 || position >= static_cast<int32_t>(mDeckIndices.size()))
        return nullptr;
    return mCardDeckInsts.at(static_cast<std::size_t>(mDeckIndices[static_cast<std::size_t>(position)]))
        .get();
}

bool BattleCardDeck::UseCard(int32_t position, const OstrelLib::DVector2& targetPos, OstrelLib::fixangle dir,
                             ActorComp* markActor, MapEntrance* entrance, int32_t extData)
{
    if (position < 0 || position >= Const::ActiveCards)
        return false;
    CardDeckInst* card = GetCard(position);
    if (!card)
        return false;
    return card->Do(targetPos, dir, markActor, entrance, extData);
}

}  // namespace Torka
