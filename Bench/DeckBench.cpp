// The deck tab's account update over a faction of 200 cards: the lobby on its Deck tab (`torka screen
// deck`, signed in at a game server in this process), the US faction widened to 200 card rows of which
// the account owns every other one. One iteration is the tab's account update (every tile's data
// refreshed, the four lists sorted and every tile placed on its anchor) and the world frame that
// follows it, in which the binding pass writes the tiles' values into their widgets.
// Goal: within 4 ms.
#include "Bench/BenchData.h"
#include "Bench/BenchLobbyServer.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/LobbyUI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Torka;

constexpr int32_t kFactionCards = 200;

// The US faction's card rows grown to kFactionCards with copies of its first card, every other new one
// owned by the account.
void WidenFaction()
{
    BattleDatasheet& sheet = *GameData()->BattleDatasheet;
    AccountFaction* us = GetAccount()->GetFactionData(Faction::US);
    if (us == nullptr)
        throw std::runtime_error("the account has no US faction");
    std::shared_ptr<CardData> model;
    int32_t count = 0;
    int32_t nextIndex = 0;
    for (const auto& [id, card] : sheet.CardData) {
        nextIndex = std::max(nextIndex, card->_index + 1);
        if (id.starts_with("US_")) {
            ++count;
            if (model == nullptr)
                model = card;
        }
    }
    if (model == nullptr)
        throw std::runtime_error("the tables have no US card");
    for (int32_t n = 0; count < kFactionCards; ++n, ++count) {
        auto card = std::make_shared<CardData>(*model);
        card->id = "US_Bench" + std::to_string(n);
        card->_index = nextIndex++;
        sheet.CardData[card->id] = card;
        if (n % 2 == 0)
            us->SetCardInvenInfo(card->id, CardInvenInfo(1 + n % 5, 1));
    }
    sheet.BuildIndices();
}

class DeckTab
{
public:
    DeckTab() : mClient("deck-bench", WidenFaction)
    {
        // A second lobby update: the faction no longer counts as changed, so the tab keeps its tiles.
        auto* lobby = dynamic_cast<LobbyUI*>(Lobby());
        if (lobby != nullptr)
            lobby->OnAccountUpdated();
        mClient.Runner().Frame();
        mTab = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
        if (mTab == nullptr || mTab->AllCards().size() < static_cast<std::size_t>(kFactionCards))
            throw std::runtime_error("the deck tab does not show the faction's cards");
    }

    void Update()
    {
        mTab->OnAccountUpdated();
        mClient.Runner().Frame();
    }
    std::size_t Tiles() const { return mTab->AllCards().size(); }

private:
    Bench::DeckTabClient mClient;
    DeckUI* mTab = nullptr;
};

void BM_DeckTabAccountUpdate200Cards(benchmark::State& state)
{
    DeckTab tab;
    for (auto _ : state)
        tab.Update();
    state.counters["tiles"] = static_cast<double>(tab.Tiles());
}
BENCHMARK(BM_DeckTabAccountUpdate200Cards)->Unit(benchmark::kMillisecond);

}  // namespace
