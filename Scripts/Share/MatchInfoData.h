// The description every battle starts from: seed, arena, players with their decks, the room setting
// and the play style.
#pragma once

#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

// The deck a player brings into a battle.
struct RunningDeckData
{
    std::shared_ptr<CmdrCategoryData> CmdrData;           // the commander
    std::vector<std::shared_ptr<Torka::CardData>> Cards;  // in deck order
    std::vector<int32_t> CardLevels;                      // one per card
    std::vector<std::shared_ptr<CmdrSkillData>> Skills;
};

struct MatchInfoData
{
    struct Player
    {
        std::string AccountId;
        std::string UserName;
        std::string CorpsId;
        std::string CorpsName;
        int32_t CorpsBadge = 0;
        int32_t FactionLevel = 0;
        int32_t SkillScore = 0;
        bool HaveTorkaPass = false;
        std::vector<int32_t> SkinList;
        std::shared_ptr<RunningDeckData> DeckData;

        // The commander's faction and category; none without a deck.
        Faction CmdrFaction() const
        {
            return DeckData != nullptr && DeckData->CmdrData != nullptr ? DeckData->CmdrData->faction
                                                                        : Faction::none;
        }
        std::string CmdrCategory() const
        {
            return DeckData != nullptr && DeckData->CmdrData != nullptr ? DeckData->CmdrData->category
                                                                        : std::string();
        }
    };

    int32_t RandSeed = 0;
    ArenaType ArenaNum = ArenaType::arena_0;
    std::vector<Player> Players;  // in player-index order
    std::string Setting;          // the room setting string, may be empty
    std::string BattlePlayStyle;  // style name
};

}  // namespace Torka
