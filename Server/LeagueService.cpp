/*
 * Pays out the result of an ended league season, once. The registered handler looks up the
 * session's account through AccountStore::Update and runs the rule on it; the rule splits the
 * stored result, clears it and grants the crate of its grade.
 */
#include "Server/LeagueService.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/League.h"
#include "Server/LobbyRules.h"

#include <optional>
#include <string>

namespace TorkaServer::LeagueRules {

using namespace Torka;

namespace {

RequestError LeagueRefusal(E_League code, const std::string& why)
{
    return RequestError(400, "LeagueReward: " + why, static_cast<int32_t>(code));
}

}  // namespace

S_LeagueReward LeagueReward(Account& account, const C_LeagueReward& request)
{
    const std::string faction(OstrelLib::LEnum<Faction>::ToString(request.Faction));
    AccountFaction* part = account.GetFactionData(request.Faction);
    if (part == nullptr || part->ArenaNum == ArenaType::arena_0)
        throw LeagueRefusal(E_League::Invalid, "the account has not opened faction " + faction);
    if (part->LeagueInfo == nullptr || part->LeagueInfo->SeasonReward.empty())
        throw LeagueRefusal(E_League::NotAvailable, "no season result of " + faction + " is waiting");
    S_LeagueReward reply;
    const SeasonRewardParts parts = SeasonRewardParts::Split(part->LeagueInfo->SeasonReward);
    // Cleared before the reply copies the account, so the client sees it gone, and a repeated
    // command stops at the refusal above. The parts were split off first.
    part->LeagueInfo->SeasonReward.clear();
    if (!parts.Grade.empty()) {
        const std::string key = RewardBoxData::Key(ArenaType::none, parts.Grade);
        if (DataUtil::GetRewardBoxDataByKey(key) != nullptr)
            reply.TakeResult = LobbyRules::GrantBox(account, *part, key);
    }
    // Copied last, so that the copy includes what the crate changed.
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

}  // namespace TorkaServer::LeagueRules

namespace TorkaServer {

void RegisterLeagueService(GameServer& server, AccountStore& accounts)
{
    server.On<Torka::C_LeagueReward>("LeagueReward", Access::SignedIn,
                                     [&accounts](const Torka::C_LeagueReward& request, const Caller& caller) {
                                         // Filled only when Update runs the lambda; a false result
                                         // throws before the optional is dereferenced.
                                         std::optional<Torka::S_LeagueReward> reply;
                                         if (!accounts.Update(caller.AccountId, [&](Torka::Account& account) {
                                                 reply = LeagueRules::LeagueReward(account, request);
                                             }))
                                             throw RequestError(404, "the session's account is gone",
                                                                InvalidRequestCode);
                                         return std::move(*reply);
                                     });
}

}  // namespace TorkaServer
