// The lobby of the battle tab fixture (a US account at faction level 3) with a few card rows of the
// test's own: US cards of each rarity, a mirror card, a shared-faction card of unit faction UK that the
// US faction may field, and level rows for them.
#pragma once

#include "UI/BattleTabFixture.h"

#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <memory>
#include <string>

namespace TorkaTest {

class DeckCardFixture : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        AddCard("US_Rifle", Torka::CardRarity::common, 3);
        AddCard("US_Tank", Torka::CardRarity::rare, 5);
        AddCard("US_Decoy", Torka::CardRarity::elite, 4, Torka::CardType2::mirror);
        AddCard("UK_Tank", Torka::CardRarity::rare, 5);
        auto& data = *Torka::GetGameData();
        data.CardStartLevelData.clear();
        data.CardLevelData.clear();
        data.CardMaxLevelData.clear();
        for (auto [rarity, start] :
             {std::pair{Torka::CardRarity::common, 1}, std::pair{Torka::CardRarity::rare, 5},
              std::pair{Torka::CardRarity::elite, 8}}) {
            auto row = std::make_shared<Torka::CardStartLevelData>();
            row->rarity = rarity;
            row->level = start;
            data.CardStartLevelData[rarity] = row;
            auto max = std::make_shared<Torka::CardMaxLevelData>();
            max->rarity = rarity;
            max->getLimit = 50;
            data.CardMaxLevelData[rarity] = max;
        }
        // Upgrades up to level 15: the next level needs `level` cards and 100 gold a level.
        for (const char* rarity : {"common", "rare", "elite"})
            for (int level = 2; level <= 15; ++level) {
                auto row = std::make_shared<Torka::CardLevelData>();
                row->rarityLevel = std::string(rarity) + "_" + std::to_string(level);
                row->needCard = level;
                row->needGold = 100 * level;
                data.CardLevelData[row->rarityLevel] = row;
            }
        auto shared = std::make_shared<Torka::SharedUnitFactionData>();
        shared->faction = Torka::Faction::US;
        shared->sharedFactions = "UK";
        data.SharedUnitFactionData[Torka::Faction::US] = shared;
        Torka::GetAccount()->SharedUnitFactions[Torka::UnitFaction::UK] =
            std::make_shared<Torka::SharedCardUnitFaction>(Torka::UnitFaction::UK);
    }

    static void AddCard(const std::string& id, Torka::CardRarity rarity, int32_t mpCost,
                        Torka::CardType2 type2 = Torka::CardType2::normal)
    {
        auto card = std::make_shared<Torka::CardData>();
        card->id = id;
        card->rarity = rarity;
        card->mpCost = mpCost;
        card->cardType2 = type2;
        card->cardType = Torka::CardType::infantry;
        card->showInDeck = true;
        card->unitId = id;
        Torka::GetGameData()->BattleDatasheet->CardData[id] = card;
    }
    // Puts the card in the inventory where its unit faction keeps it.
    static void Own(const std::string& id, int32_t level, int32_t count)
    {
        auto& account = *Torka::GetAccount();
        const Torka::CardInvenInfo info(level, count);
        if (id.starts_with("UK_"))
            account.SharedUnitFactions[Torka::UnitFaction::UK]->CardInven[id] = info.ToUInt();
        else
            account.Factions[Torka::Faction::US]->CardInven[id] = info.ToUInt();
    }
    Nimbra::NimbraDatayard* Node() const { return tab->Datayard(); }
    static Nimbra::NimbraValue::Storage Key(const Torka::CardItemObj& tile, const char* key)
    {
        return tile.Datayard()->Get(key).Value();
    }
};

}  // namespace TorkaTest
