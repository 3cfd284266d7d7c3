/*
 * Answers Ranking2 requests by building the ranking afresh from the account and corps stores,
 * which it only reads. Ranking checks the request and picks the player or the corps path. Both
 * gather the candidate rows, sort them by score and id, find the viewer's place, cut the list to
 * the table's row count and clear a place that fell below the cut. The player path then adds last
 * season's top three, pass ends and running battles, which it finds by taking the account id back
 * out of each row's id.
 */
#include "Server/RankingService.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/CorpsService.h"
#include "Server/MatchService.h"
#include "Server/RequestDecoding.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace TorkaServer {

using namespace Torka;

namespace {

// Rows and the lookup of the viewer's corps must both use this prefix, or PlaceOf finds no match
// and the rank comes out as 0.
constexpr const char* CorpsRankerPrefix = "CC_";

// Falls back to the default when there is no game data, no table or a count of 0 or less, so
// KeepTop gets a positive number. A negative one would become a huge size there and cut nothing.
int32_t RankingRowCount()
{
    const auto& data = GetGameData();
    const RankingCommonData* row = data != nullptr ? data->RankingCommonData.get() : nullptr;
    return row != nullptr && row->rankingCount > 0 ? row->rankingCount : RankingService::DefaultRankingCount;
}

// Highest score first, then by id, so that equal scores keep one order.
void SortRankers(std::vector<RankerItem>& rows)
{
    std::sort(rows.begin(), rows.end(), [](const RankerItem& a, const RankerItem& b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Id < b.Id;
    });
}

// The 1-based place of the row with this id, 0 when it is not listed.
int32_t PlaceOf(const std::vector<RankerItem>& rows, const std::string& id)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Id == id)
            return static_cast<int32_t>(i + 1);
    return 0;
}

void KeepTop(std::vector<RankerItem>& rows, int32_t count)
{
    if (rows.size() > static_cast<std::size_t>(count))
        rows.resize(static_cast<std::size_t>(count));
}

// RankerAccountId drops three characters and passOf reads the first two as the faction name, so
// faction names must be two characters long for an id to come apart again.
std::string PlayerRankerId(Faction faction, const std::string& accountId)
{
    return OstrelLib::LEnum<Faction>::ToString(faction) + "_" + accountId;
}

// The account id of a player ranker id (from its fourth character on).
std::string RankerAccountId(const std::string& rankerId)
{
    return rankerId.size() > 3 ? rankerId.substr(3) : std::string();
}

}  // namespace

void RankingService::Register(GameServer& server) const
{
    server.On<C_Ranking2>("Ranking2", Access::SignedIn,
                          [this](const C_Ranking2& request, const Caller& caller) {
                              const auto account = SessionAccount(mAccounts, caller.Session);
                              return Ranking(*account, request);
                          });
}

S_Ranking2 RankingService::Ranking(const Account& account, const C_Ranking2& request) const
{
    if (request.Version != RankingVersion)
        throw RequestError(400,
                           "Ranking2: Version " + std::to_string(request.Version) + " is not " +
                               std::to_string(RankingVersion),
                           static_cast<int32_t>(E_Ranking::Invalid));
    const bool corps = RankingUtil::IsCorpsRankType(request.RankType);
    // Corps types are the player types plus 10: RankType 12 asks for the corps of faction number
    // 2, RankType 2 for its players.
    const int32_t factionNumber = corps ? request.RankType - 10 : request.RankType;
    const auto faction = static_cast<Faction>(factionNumber);
    if (factionNumber < 0 || !OstrelLib::LEnum<Faction>::IsDefined(faction))
        throw RequestError(400,
                           "Ranking2: RankType " + std::to_string(request.RankType) + " names no ranking",
                           static_cast<int32_t>(E_Ranking::Invalid));
    // Checked for every ranking, even a player ranking of one faction, which does not use it.
    if (!OstrelLib::LEnum<Faction>::IsDefined(request.UserFaction))
        throw RequestError(400,
                           "Ranking2: UserFaction " +
                               OstrelLib::LEnum<Faction>::ToString(request.UserFaction) + " names no faction",
                           static_cast<int32_t>(E_Ranking::Invalid));
    if (corps)
        return request.PrevSeason ? S_Ranking2{} : CorpsRanking(account, faction, request.UserFaction);
    return PlayerRanking(account, faction, request.PrevSeason, request.UserFaction);
}

// Gives a row for each faction part, not for each account: with Faction::none, an account with
// parts in two factions stands twice, with two ids and two scores. The rows come back sorted but
// uncut, so that the caller can look for a place in the whole list.
std::vector<RankerItem> RankingService::PlayerRows(Faction faction, bool prevSeason) const
{
    std::vector<RankerItem> rows;
    for (const std::string& id : mAccounts.Ids()) {
        const auto account = mAccounts.Find(id);
        if (!account)
            continue;
        for (const auto& [partFaction, part] : account->Factions) {
            if (!part || partFaction == Faction::none || (faction != Faction::none && partFaction != faction))
                continue;
            RankerItem row;
            if (prevSeason) {
                // Only who played the previous season is listed in it.
                if (!part->LeagueInfo || part->LeagueInfo->PrevSkillScore <= 0)
                    continue;
                row.Score = part->LeagueInfo->PrevSkillScore;
            } else {
                // Unlike in the previous season, a score of 0 is listed too.
                row.Score = part->SkillScore;
            }
            row.Id = PlayerRankerId(partFaction, account->Id);
            row.Info.Id = account->Id;
            row.Info.Name = account->UserName;
            // The id stays filled even when the corps store has no such corps; name and badge then
            // keep their defaults.
            row.Info.CorpsId = part->CorpsId;
            if (!part->CorpsId.empty())
                if (const auto stored = mCorps.Find(part->CorpsId);
                    stored && stored->Corps && stored->Corps->CoreInfo) {
                    row.Info.CorpsName = stored->Corps->CoreInfo->Name;
                    row.Info.BadgeId = stored->Corps->CoreInfo->BadgeId;
                }
            rows.push_back(std::move(row));
        }
    }
    SortRankers(rows);
    return rows;
}

S_Ranking2 RankingService::PlayerRanking(const Account& account, Faction faction, bool prevSeason,
                                         Faction userFaction) const
{
    S_Ranking2 reply;
    std::vector<RankerItem> rows = PlayerRows(faction, prevSeason);
    // The own place: the row of the user faction's part (with all factions listed, that one of them).
    const Faction own = faction != Faction::none ? faction : userFaction;
    // Taken from the whole list: with 100 rows kept, place 120 is found here and set to 0 after
    // the cut.
    reply.MyRank = own != Faction::none ? PlaceOf(rows, PlayerRankerId(own, account.Id)) : 0;
    KeepTop(rows, RankingRowCount());
    if (reply.MyRank > static_cast<int32_t>(rows.size()))
        reply.MyRank = 0;
    reply.Rankers = std::move(rows);
    if (!prevSeason) {
        // The previous season's best under the same faction choice, so a reply for the current
        // season walks the accounts twice.
        reply.Top3 = PlayerRows(faction, true);
        KeepTop(reply.Top3, 3);
    }
    // Read once before the loops, so that all rows are judged by the same set of battles.
    const std::map<std::string, Faction> playing =
        prevSeason || mMatches == nullptr ? std::map<std::string, Faction>{} : mMatches->PlayersInBattle();
    // A pass belongs to a faction part, so the row's faction picks the part. A missing account,
    // part or pass gives 0, which the loop below leaves out.
    const auto passOf = [this](const RankerItem& row) {
        const auto ranker = mAccounts.Find(RankerAccountId(row.Id));
        const auto faction = OstrelLib::LEnum<Faction>::FromName(row.Id.substr(0, 2));
        const AccountFaction* part = ranker && faction ? ranker->GetFactionData(*faction) : nullptr;
        return part != nullptr && part->TorkaPass ? part->TorkaPass->EndSec : 0;
    };
    for (const std::vector<RankerItem>* list : {&reply.Rankers, &reply.Top3})
        for (const RankerItem& row : *list) {
            const std::string id = RankerAccountId(row.Id);
            // The key is the account id without its faction. An account listed for two factions
            // keeps the end from its first row that has a pass, with Rankers read before Top3.
            if (const int32_t end = passOf(row); end > 0 && !reply.TorkaPassEndSec.contains(id))
                reply.TorkaPassEndSec[id] = end;
        }
    for (const RankerItem& row : reply.Rankers) {
        const std::string id = RankerAccountId(row.Id);
        if (const auto battle = playing.find(id);
            battle != playing.end() && !reply.RankersInBattle.contains(id)) {
            // The faction is the one given by the battle, not the row's. An account listed twice
            // enters AccountsInBattle once, at its higher place.
            reply.RankersInBattle[id] = battle->second;
            reply.AccountsInBattle.push_back(id);
        }
    }
    return reply;
}

S_Ranking2 RankingService::CorpsRanking(const Account& account, Faction faction, Faction userFaction) const
{
    S_Ranking2 reply;
    std::vector<RankerItem> rows;
    for (const std::string& id : mCorps.Ids()) {
        const auto stored = mCorps.Find(id);
        if (!stored || !stored->Corps || !stored->Corps->CoreInfo)
            continue;
        const CorpsCoreInfo& core = *stored->Corps->CoreInfo;
        if (faction != Faction::none && core.Faction != faction)
            continue;
        RankerItem row;
        row.Id = CorpsRankerPrefix + core.Id;
        row.Score = mCorpsRules.ScoreOf(core);
        row.Info.Id = core.Id;
        row.Info.Name = core.Name;
        row.Info.CorpsId = core.Id;
        row.Info.CorpsName = core.Name;
        row.Info.BadgeId = core.BadgeId;
        rows.push_back(std::move(row));
    }
    SortRankers(rows);
    // The own corps is that of the account's part in the user faction, whatever the request names.
    const AccountFaction* part = account.GetFactionData(userFaction);
    // Without a part in that faction, or without a corps, this is empty and MyRank and CorpsScore
    // keep their defaults.
    const std::string ownCorps = part != nullptr ? part->CorpsId : std::string();
    if (!ownCorps.empty()) {
        reply.MyRank = PlaceOf(rows, CorpsRankerPrefix + ownCorps);
        // The score is given even when the corps is not in the list, for example when the ranking
        // is of another faction.
        if (const auto stored = mCorps.Find(ownCorps); stored && stored->Corps && stored->Corps->CoreInfo)
            reply.CorpsScore = mCorpsRules.ScoreOf(*stored->Corps->CoreInfo);
    }
    KeepTop(rows, RankingRowCount());
    if (reply.MyRank > static_cast<int32_t>(rows.size()))
        reply.MyRank = 0;
    reply.Rankers = std::move(rows);
    return reply;
}

}  // namespace TorkaServer
