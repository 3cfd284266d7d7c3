// The card step of the crate opening show. Until the card layer lands it reveals nothing: it records the
// step, puts the crate's cards in the order they would be revealed (rising rarity) and runs the skin step
// where it belongs, before the first epic card or after the last card.
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Torka {

namespace {

// The rarity of a card entry: that of the first card of a draft pair ("a|b"), common without card data.
CardRarity EntryRarity(const std::string& key, bool isDraft)
{
    const std::string cardId = isDraft ? key.substr(0, key.find('|')) : key;
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return CardRarity::common;
    const auto found = data->BattleDatasheet->CardData.find(cardId);
    if (found == data->BattleDatasheet->CardData.end() || found->second == nullptr)
        return CardRarity::common;
    return found->second->rarity;
}

}  // namespace

Host::Routine RewardBoxEnvironment::ShowCardMotion()
{
    const std::shared_ptr<RewardBoxTakeResult> result = mRewardBoxTakeResult;
    if (result == nullptr)
        co_return;
    LobbyShell::Record("RewardBox_UnitUI.ShowCardMotion: " + std::to_string(result->Cards.size()) + " cards");
    std::vector<std::pair<std::string, int32_t>> cards(result->Cards.begin(), result->Cards.end());
    std::vector<CardRarity> rarities;
    for (const auto& [key, count] : cards)
        rarities.push_back(EntryRarity(key, result->IsDraft));
    std::vector<std::size_t> order(cards.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&rarities](std::size_t a, std::size_t b) {
        return static_cast<int32_t>(rarities[a]) < static_cast<int32_t>(rarities[b]);
    });
    mSortedCards.clear();
    bool skinLeft = mHaveResultSkin;
    for (std::size_t i : order) {
        if (skinLeft && rarities[i] == CardRarity::epic) {
            skinLeft = false;
            LobbyShell::Record("RewardBox_UnitUI.ShowSkinMotion: before " + cards[i].first);
            co_yield ShowSkinMotion();
        }
        mSortedCards[cards[i].first] = cards[i].second;
    }
    if (skinLeft) {
        LobbyShell::Record("RewardBox_UnitUI.ShowSkinMotion: after the last card");
        co_yield ShowSkinMotion();
    }
}

}  // namespace Torka
