// The lobby of BattleTabFixture with a US card set of the test's own (a mirror card, a deck of eight,
// cards not owned yet and cards of the shared unit faction UK), the deck of "US_Cmdr" set, and the deck
// tab opened; "Deck" and "ClearNewCards" are answered with the account as it stands.
#pragma once

#include "UI/BattleTabFixture.h"

#include "Host/Camera.h"
#include "Host/TouchInput.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Deck/DeckUI.h"

#include <string>
#include <vector>

namespace TorkaTest {

struct CardRow
{
    const char* id;
    int32_t mp;
    Torka::CardRarity rarity;
    Torka::ArenaType arena;
    Torka::CardType2 type2 = Torka::CardType2::normal;
};

class DeckTabFixture : public BattleTabFixture
{
public:
    // Deck costs 3, 3, 3, 4, 4, 3, 3, 3.
    static inline const std::vector<std::string> kDeck = {"US_D0", "US_D1", "US_D2", "US_D3",
                                                          "US_D4", "US_D5", "US_D6", "US_D7"};

    void SetUp() override
    {
        BattleTabFixture::SetUp();
        using R = Torka::CardRarity;
        using A = Torka::ArenaType;
        const int32_t deckCosts[] = {3, 3, 3, 4, 4, 3, 3, 3};
        for (size_t i = 0; i < kDeck.size(); ++i)
            AddCard({kDeck[i].c_str(), deckCosts[i], R::common, A::arena_0});
        // Owned outside the deck, in row order.
        AddCard({"US_A", 3, R::common, A::arena_0});
        AddCard({"US_B", 2, R::rare, A::arena_0});
        AddCard({"US_C", 3, R::common, A::arena_0});
        AddCard({"US_E", 3, R::rare, A::arena_0});
        AddCard({"US_M", 6, R::epic, A::arena_0, Torka::CardType2::mirror});
        // Not owned.
        AddCard({"US_N1", 2, R::common, A::arena_2});
        AddCard({"US_N2", 1, R::epic, A::arena_1});
        AddCard({"US_N3", 4, R::common, A::arena_1});
        AddCard({"US_N4", 3, R::common, A::arena_1});
        for (const auto& id : kDeck)
            Us().SetCardInvenInfo(id, Torka::CardInvenInfo(3, 1));
        for (const char* id : {"US_A", "US_B", "US_C", "US_E", "US_M"})
            Us().SetCardInvenInfo(id, Torka::CardInvenInfo(3, 1));
        SetSharedCards(5);
        Deck()->Cards = kDeck;
        Torka::GetLocalData()->CurrentSort = Torka::DeckSortCriteria::MP;
        for (const char* sound : {"choiceCardSkillLobby", "choiceCardSkillBattle", "battleResultMedal"}) {
            auto row = std::make_shared<Torka::UISoundData>();
            row->id = sound;
            row->sound = sound;
            Torka::GetGameData()->UISoundData[sound] = row;
        }
        // As the start-up does: account updates reach the open layers.
        accountListener = Torka::AccountEvents::Subscribe([] {
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
        server->SetHandler("Deck", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            return TorkaServer::RecordReply(Torka::S_Deck{});
        });
        server->SetHandler(
            "ClearNewCards", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                return AccountReply<Torka::S_ClearNewCards>(Torka::GetAccount()->TotalGold, true);
            });
    }

    void TearDown() override
    {
        Torka::AccountEvents::Unsubscribe(accountListener);
        BattleTabFixture::TearDown();
    }

    // A card row of the US battle data (its unit row of the same id).
    void AddCard(const CardRow& row)
    {
        auto& sheet = *Torka::GetGameData()->BattleDatasheet;
        auto unit = std::make_shared<Torka::UnitData>();
        unit->id = row.id;
        unit->_index = nextIndex;
        sheet.UnitData[row.id] = unit;
        auto card = std::make_shared<Torka::CardData>();
        card->id = row.id;
        card->_index = nextIndex++;
        card->unit = row.id;
        card->mpCost = row.mp;
        card->rarity = row.rarity;
        card->arena = row.arena;
        card->cardType = Torka::CardType::infantry;
        card->cardType2 = row.type2;
        card->showInDeck = true;
        sheet.CardData[row.id] = card;
        sheet.BuildIndices();
    }
    static void RemoveCard(const std::string& id)
    {
        auto& sheet = *Torka::GetGameData()->BattleDatasheet;
        sheet.CardData.erase(id);
        sheet.BuildIndices();
    }
    // The cards "UK_S0" .. of the unit faction UK that US shares, none owned.
    void SetSharedCards(int32_t count)
    {
        auto& data = *Torka::GetGameData();
        auto row = std::make_shared<Torka::SharedUnitFactionData>();
        row->faction = Torka::Faction::US;
        row->sharedFactions = "UK";
        data.SharedUnitFactionData[Torka::Faction::US] = row;
        for (int32_t i = 0; i < 8; ++i)
            RemoveCard("UK_S" + std::to_string(i));
        for (int32_t i = 0; i < count; ++i)
            AddCard({("UK_S" + std::to_string(i)).c_str(), 2 + i % 3, Torka::CardRarity::common,
                     Torka::ArenaType::arena_0});
    }

    std::shared_ptr<Torka::DeckData> Deck() { return Us().GetDeck("US_Cmdr", 0); }

    // The lobby on its deck tab, the page settled.
    Torka::DeckUI& OpenDeck()
    {
        OpenLobby();
        lobby->ChangeTab(Torka::LobbyTab::Deck);
        Frames(20);
        deck = lobby->GetTab<Torka::DeckUI>();
        EXPECT_NE(deck, nullptr);
        return *deck;
    }
    Nimbra::NimbraValue::Storage DeckValue(const char* key) const
    {
        return deck->Datayard()->Get(key).Value();
    }
    static std::vector<std::string> Ids(const std::vector<Torka::DeckUI::CardPtr>& cards)
    {
        std::vector<std::string> ids;
        for (const auto& card : cards)
            ids.push_back(card != nullptr ? card->ItemData().OrgCardId() : std::string());
        return ids;
    }
    int32_t Count(const std::string& path) const
    {
        const auto paths = Requests();
        return static_cast<int32_t>(std::count(paths.begin(), paths.end(), path));
    }

    // The screen point of a tile's centre.
    Host::Vector3 ScreenPoint(const Torka::CardItemObj& card) const
    {
        return manager->UICamera()->WorldToScreenPoint(card.ItemTm()->Position());
    }
    Torka::CardItemObj& Tile(const std::string& id) { return *deck->AllCards().at(id); }
    // Holds the tile of `from` past the hold time, drags it onto the tile of `to` and lets go there.
    void DragOnto(const std::string& from, const std::string& to)
    {
        const Host::Vector3 a = ScreenPoint(Tile(from));
        const Host::Vector3 b = ScreenPoint(Tile(to));
        Host::TouchInput::Press(a.x, a.y);
        Frames(14);
        for (int step = 1; step <= 4; ++step) {
            const float t = static_cast<float>(step) / 4;
            Host::TouchInput::Move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            Frames(1);
        }
        Host::TouchInput::Release(b.x, b.y);
        Frames(10);
    }

    Torka::DeckUI* deck = nullptr;
    Torka::AccountEvents::Token accountListener{};
    int32_t nextIndex = 1000;  // row indexes, in the order the rows are added
};

}  // namespace TorkaTest
