// Leagues and rankings: league seasons are calendar months beginning on the first Monday of the month,
// 00:00 UTC (season 1 began in April 2019); leagues are the ArenaData rows with a league level; ranking
// rows come from the server, asked for by a numeric ranking type.
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

struct ArenaData;

// Names for the display of one ranking row.
struct RankInfo
{
    std::string Id;
    std::string Name;
    std::string CorpsId;
    std::string CorpsName;
    int32_t BadgeId = 0;
    OSTREL_RECORD(RankInfo, (Id)(Name)(CorpsId)(CorpsName)(BadgeId))
};

// One ranking row. Id: a player's faction name, "_" and the account id; a corps' "CC_" and its id.
struct RankerItem
{
    std::string Id;
    int32_t Score = 0;
    int32_t ChangedRank = 0;
    RankInfo Info;
    OSTREL_RECORD(RankerItem, (Id)(Score)(ChangedRank)(Info))
};

struct LeagueTime
{
    // Game seconds of 00:00 UTC on the first Monday of the date's month.
    static int32_t GetFirstMondaySec(const OstrelLib::DateTime& date);
    // Months since April 2019, plus 1 from the month's first Monday on.
    static int32_t GetSeasonNum();
    // The first Monday of this month while it is ahead, else that of the next month.
    static int32_t GetSeasonEndSec();
};

struct LeagueUtil
{
    // The ArenaData rows with a league level, in table order; rebuilt when the game data is replaced.
    static std::vector<std::shared_ptr<ArenaData>> LeagueArena();
    // The highest league whose needPoint the score reaches (scanning from the last row), or null.
    static std::shared_ptr<ArenaData> FindLeagueArena(int32_t skillScore);
};

// The result of an ended season as the server hands it over ("last|best|grade"): split at the first two
// '|' (missing parts are empty, the grade keeps any further '|'); the grade names the season crate, empty
// when there is none.
struct SeasonRewardParts
{
    std::string Last;
    std::string Best;
    std::string Grade;

    static SeasonRewardParts Split(const std::string& seasonReward);
    // A score part as a number: decimal digits (with an optional sign), anything else 0.
    static int32_t Score(const std::string& part);
};

// "LeagueReward" refusals: Invalid a faction the account has not opened; NotAvailable no season result
// waiting.
#define TORKA_E_LEAGUE_LIST(X) X(Invalid, 0) X(NotAvailable, 1)
OSTREL_ENUM(E_League, int32_t, TORKA_E_LEAGUE_LIST)

// "Ranking2" refusals.
#define TORKA_E_RANKING_LIST(X) X(Invalid, 0) X(WrongServer, 1)
OSTREL_ENUM(E_Ranking, int32_t, TORKA_E_RANKING_LIST)

struct RankingUtil
{
    // The faction's number, plus 10 for corps rankings (faction none asks for all factions).
    static int32_t RankType(bool corps, Faction faction);
    static bool IsCorpsRankType(int32_t rankType) { return rankType > 9; }
};

}  // namespace Torka
