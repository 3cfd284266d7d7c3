// The public view of a player that others may see: identity, ribbons and, per faction part, arena,
// level, scores, counts, the commanders with their decks, the cards those decks use, league and
// lend-lease state. The server gathers it from an account; the profile screen reads a faction of it back
// as a display-only AccountFaction.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct ProfileInfo
{
    struct FactData
    {
        Torka::Faction Faction = Torka::Faction::none;
        ArenaType Arena = ArenaType::arena_0;
        int32_t Level = 0;
        int32_t SkillScore = 0;
        int32_t HighestScore = 0;
        int32_t TotalSupportAmount = 0;
        int32_t WinCount = 0;
        int32_t PerfectCount = 0;
        int32_t FoundCardCount = 0;
        std::string FavoriteCmdr;  // commander category, without the preset suffix
        std::string RecentCmdr;    // as stored: category, "_" and the preset number
        tsl::ordered_map<std::string, std::shared_ptr<Torka::CmdrData>> CmdrData;
        tsl::ordered_map<std::string, uint32_t> CardInven;  // packed entries of the deck cards
        std::shared_ptr<Torka::LeagueInfo> LeagueInfo;
        bool HaveTorkaPass = false;
        Torka::LendLeaseInfo LendLeaseInfo;
        std::vector<SharedCardUnitFaction> sharedCardUnitFactions;
        OSTREL_RECORD(
            FactData,
            (Faction)(Arena)(Level)(SkillScore)(HighestScore)(TotalSupportAmount)(WinCount)(PerfectCount)(FoundCardCount)(FavoriteCmdr)(RecentCmdr)(CmdrData)(CardInven)(LeagueInfo)(HaveTorkaPass)(LendLeaseInfo)(sharedCardUnitFactions))
    };

    std::string AccountId;
    std::string UserName;
    tsl::ordered_map<Torka::Faction, std::shared_ptr<FactData>> Factions;  // one per faction part
    Ribbon Ribbons = Ribbon::None;

    // One FactData per faction part, in the account's order.
    static ProfileInfo GatherProfile(const Account& account);
    // The commanders, league and lend-lease records are the faction part's own (shared).
    static std::shared_ptr<FactData>
    GatherFactData(const AccountFaction& factData, const AccountFaction* allyFact,
                   std::vector<SharedCardUnitFaction> sharedCardUnitFactions);
    // The packed entry of every card of every deck: the faction's own when owned, else the ally's, else 0
    // (also without an ally part).
    static tsl::ordered_map<std::string, uint32_t> GatherCardInven(const AccountFaction& factData,
                                                                   const AccountFaction* allyFact);
    // A display-only faction part whose recent commanders make the favourite the most frequent again.
    static std::shared_ptr<AccountFaction> ExtractFactData(const FactData& data);

    std::shared_ptr<FactData> GetFactionData(Torka::Faction faction) const;
    std::shared_ptr<FactData> GetFactionData(std::string_view cmdrCategory) const;
    // The category's commander from the faction of its CmdrCategoryData row; null when anything is missing.
    std::shared_ptr<Torka::CmdrData> GetCmdrData(std::string_view cmdrCategory) const;
    bool HaveRibbon(Ribbon r) const;

    OSTREL_RECORD(ProfileInfo, (AccountId)(UserName)(Factions)(Ribbons))
};

}  // namespace Torka
