// "Ranking2", the season rankings of the loopback server: players by their faction's SkillScore, one
// faction or all of them, and corps by their members' average score (CorpsService::ScoreOf). The previous
// season is the players' LeagueInfo.PrevSkillScore (what the seeded or settled accounts carry). A reply
// names the viewer's own rank (MyRank, 0 when unranked), which listed players play a battle right now
// (RankersInBattle, from the match service's running battles) and the end of each listed player's Torka
// pass (TorkaPassEndSec, only passes that have one). Rows tie on score by their ids.
#pragma once

#include "Scripts/Share/League.h"
#include "Scripts/Share/SocialRecords.h"
#include "Server/AccountStore.h"
#include "Server/CorpsStore.h"
#include "Server/GameServer.h"

#include <cstdint>

namespace TorkaServer {

class CorpsService;
class MatchService;

class RankingService
{
public:
    static constexpr int32_t RankingVersion = 45;
    // Rows of one ranking when the RankingCommonData table gives no rankingCount.
    static constexpr int32_t DefaultRankingCount = 100;

    // `matches` may be null (no battles are running then).
    RankingService(const AccountStore& accounts, const CorpsStore& corps, const CorpsService& corpsRules,
                   const MatchService* matches)
        : mAccounts(accounts), mCorps(corps), mCorpsRules(corpsRules), mMatches(matches)
    {
    }

    // Registers "Ranking2" for signed-in sessions.
    void Register(GameServer& server) const;

    // The ranking the request asks for, seen by `account`. A rank type other than 0 to 4 and 10 to 14, or a
    // version other than RankingVersion, is a 400 error with E_Ranking::Invalid naming it. A corps ranking
    // of the previous season is empty (corps seasons are not kept).
    Torka::S_Ranking2 Ranking(const Torka::Account& account, const Torka::C_Ranking2& request) const;

private:
    Torka::S_Ranking2 PlayerRanking(const Torka::Account& account, Torka::Faction faction, bool prevSeason,
                                    Torka::Faction userFaction) const;
    Torka::S_Ranking2 CorpsRanking(const Torka::Account& account, Torka::Faction faction,
                                   Torka::Faction userFaction) const;
    std::vector<Torka::RankerItem> PlayerRows(Torka::Faction faction, bool prevSeason) const;

    const AccountStore& mAccounts;
    const CorpsStore& mCorps;
    const CorpsService& mCorpsRules;
    const MatchService* mMatches;
};

}  // namespace TorkaServer
