// The deck tab's account update over a faction of 200 cards: the lobby on its Deck tab (`torka screen
// deck`, signed in at a game server in this process), the US faction widened to 200 card rows of which
// the account owns every other one. One iteration is the tab's account update (every tile's data
// refreshed, the four lists sorted and every tile placed on its anchor) and the world frame that
// follows it, in which the binding pass writes the tiles' values into their widgets.
// Goal: within 4 ms.
#include "Bench/BenchData.h"
#include "Bench/BenchLobbyServer.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/Util/DeckScreen.h"
#include "Scripts/Util/HeadlessClient.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Server/AccountStore.h"
#include "Server/DatasheetService.h"
#include "Server/GameServer.h"
#include "Server/LobbyRules.h"
#include "Server/LoginService.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

using namespace Torka;
namespace fs = std::filesystem;

constexpr int32_t kFactionCards = 200;

using Server = Torka::Bench::LobbyServer;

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
    DeckTab()
        : mHome(fs::temp_directory_path() / ("torka-deck-bench-" + std::to_string(::getpid()))),
          mServer(Bench::DataDir())
    {
        fs::create_directories(mHome);
        HeadlessClientOptions start;
        start.server = mServer.HostAddr();
        start.home = mHome.string();
        start.data = Bench::DataDir().string();
        mClient = std::make_unique<HeadlessClient>(start, Bench::DataDir(), fs::current_path(), "0.1.0");
        if (const auto error = mClient->Login(false))
            throw std::runtime_error("login failed with " + std::to_string(*error));
        AccountExt::ChooseCategory(*GetAccount());
        WidenFaction();
        mRunner = std::make_unique<ScreenRunner>(mClient->World(), 640, 360);
        mRunner->Open("deck", std::make_unique<DeckScreen>(ScreenArgs{}));
        mRunner->RunUntil(1.0);
        // A second lobby update: the faction no longer counts as changed, so the tab keeps its tiles.
        auto* lobby = dynamic_cast<LobbyUI*>(Lobby());
        if (lobby != nullptr)
            lobby->OnAccountUpdated();
        mRunner->Frame();
        mTab = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
        if (mTab == nullptr || mTab->AllCards().size() < static_cast<std::size_t>(kFactionCards))
            throw std::runtime_error("the deck tab does not show the faction's cards");
    }
    ~DeckTab()
    {
        mRunner.reset();
        mClient.reset();
        std::error_code ignored;
        fs::remove_all(mHome, ignored);
    }

    void Update()
    {
        mTab->OnAccountUpdated();
        mRunner->Frame();
    }
    std::size_t Tiles() const { return mTab->AllCards().size(); }

private:
    fs::path mHome;
    Server mServer;
    std::unique_ptr<HeadlessClient> mClient;
    std::unique_ptr<ScreenRunner> mRunner;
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
