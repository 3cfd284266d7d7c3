/*
 * Carries a challenge from entry to settlement through one request handler. The handler enters the
 * run in one store update, then asks the relay for a room and replies with both results. The
 * callback placed in the order settles the same account later, when the battle has ended. If the
 * relay throws instead, another update takes the entry back before the request is refused.
 */
#include "Server/ChallengeService.h"

#include "Scripts/Share/ChallengeErrors.h"
#include "Server/AccountStore.h"
#include "Server/BattleRelay.h"
#include "Server/ChallengeRoom.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"
#include "Server/LobbyRules.h"

#include <memory>
#include <utility>

namespace TorkaServer {

// The handler keeps references to `accounts` and `relay`, so both must live as long as requests or
// battles can still reach them; the tag and the log are copied.
void RegisterChallengeService(GameServer& server, AccountStore& accounts, GameRelay& relay,
                              std::optional<uint32_t> datasheetTag,
                              std::function<void(const std::string& line)> log)
{
    server.On<Torka::C_MatchChallenge>(
        "MatchChallenge", Access::SignedIn,
        [&accounts, &relay, datasheetTag, log](const Torka::C_MatchChallenge& request, const Caller& caller) {
            const std::string command = "MatchChallenge";
            if (datasheetTag)
                LobbyRules::CheckDatasheetTag(command, request.DatasheetTag, *datasheetTag);
            std::optional<LobbyRules::ChallengeMatch> entry;
            Torka::S_MatchChallenge reply;
            // DrawSecret never yields 0, so the seed lies between 1 and 65535.
            const auto seed = static_cast<int32_t>(DrawSecret({}));
            // The rule and the copy for the reply share one update, so the reply shows the account
            // just as this entry left it. A false result ends the request before the relay is
            // asked for a room.
            if (!accounts.Update(caller.AccountId, [&](Torka::Account& account) {
                    entry = LobbyRules::MatchChallenge(account, request, seed);
                    reply.Account = std::make_shared<Torka::Account>(account);
                }))
                throw RequestError(404, "the session's account is gone", InvalidRequestCode);

            ChallengeRoomOrder order;
            order.AccountId = caller.AccountId;
            order.Match = entry->Match;
            order.AIDeckId = entry->AIDeckId;
            // The ids and the faction are copied because `request` and `caller` belong to a call
            // that has returned by the time the battle ends.
            order.OnOutcome = [&accounts, log, accountId = caller.AccountId, faction = request.Faction,
                               challengeId = request.ChallengeId](const ChallengeOutcome& outcome) {
                try {
                    std::string reward;
                    accounts.Update(accountId, [&](Torka::Account& account) {
                        reward = LobbyRules::SettleChallenge(account, faction, challengeId, outcome);
                    });
                    if (log)
                        log("torka serve: " + accountId + " " + challengeId +
                            " settled: " + (outcome.Win ? "won " : "lost ") +
                            std::to_string(outcome.MyScore) + ":" + std::to_string(outcome.YourScore) +
                            " stage " + std::to_string(outcome.StageReached) +
                            (outcome.MainBaseStanding ? " base standing" : "") + " at tick " +
                            std::to_string(outcome.FinalTick) + ", reward " + reward);
                } catch (const std::exception& e) {
                    // Caught here so that the log line names the account; ChallengeRoom would
                    // catch it too, but names only its room.
                    if (log)
                        log("torka serve: " + accountId + ": not settled: " + e.what());
                }
            };
            // The relay is asked outside the store's lock: its thread settles battles under that lock.
            try {
                reply.BattleRoom =
                    std::make_shared<Torka::BattleRoomInfo>(relay.OpenChallengeRoom(std::move(order)));
            } catch (const std::exception& e) {
                // The undo works from `entry`, which is still whole: the order that was moved away
                // held copies of its match and deck id.
                accounts.Update(caller.AccountId, [&](Torka::Account& account) {
                    LobbyRules::CancelChallengeEntry(account, request, *entry);
                });
                throw RequestError(503, command + ": no battle room: " + e.what(),
                                   static_cast<int32_t>(Torka::E_Challenge::Invalid));
            }
            return reply;
        });
}

}  // namespace TorkaServer
