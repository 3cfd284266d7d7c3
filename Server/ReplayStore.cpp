/*
 * Turns each finished relay battle into one replay blob and serves the blobs back in pages. Record
 * encodes the battle and files the same shared, immutable blob in the list of every account that
 * played it, keyed by account id and faction. Page and Count read those lists under the mutex that
 * Record writes them under. New blobs go in at the front, so index 0 is the latest battle and an
 * index moves up by one with each battle recorded after it.
 */
#include "Server/ReplayStore.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Share/ReplayWriter.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/StateHash.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

#include <algorithm>
#include <stdexcept>

namespace TorkaServer {

ReplayStore::ReplayStore(std::shared_ptr<const Torka::TorkaGameData> gameData)
    : mGameData(std::move(gameData))
{
    // Checked once here because Record dereferences BattleDatasheet without looking again.
    if (!mGameData || !mGameData->BattleDatasheet)
        throw std::invalid_argument("replay store: the game data holds no battle tables");
}

std::vector<uint8_t> ReplayStore::WriteReplay(const Torka::BattleDatasheet& datasheet,
                                              const RelayedBattle& battle, int32_t finishedAt)
{
    Torka::ReplayWriter writer(datasheet, battle.Info, datasheet.Hash,
                               Torka::BattleModeHelper::GetModeHash(battle.Info));
    // The scores are not kept apart in the battle: they are unpacked from its final hash.
    const auto parts = Torka::StateHash::Decode(battle.FinalHash);
    Torka::ReplayResult block;
    block.Score1 = parts.score1;
    block.Score2 = parts.score2;
    const std::size_t players = battle.Info.Players.size();
    // A side's match point is its first player's payout (the ranked battles pay 1v1 only).
    if (!battle.Payouts.empty())
        block.MatchPoint1 = battle.Payouts.front().MatchPoint;
    // The second side starts at index players / 2: with 2 players that is payout 1, with 4 players
    // payout 2. When there are too few payouts to reach it, MatchPoint2 keeps its default.
    if (players >= 2 && battle.Payouts.size() > players / 2)
        block.MatchPoint2 = battle.Payouts[players / 2].MatchPoint;
    block.BattleFinishTime = finishedAt;
    writer.SetResult(block);
    writer.SetFinalTick(battle.FinalTick);
    writer.AddRecords(battle.Records);
    return writer.ToBytes();
}

void ReplayStore::Record(const RelayedBattle& battle, int32_t finishedAt)
{
    // Encoded before the lock is taken, so readers do not wait for it.
    const auto blob = std::make_shared<const std::vector<uint8_t>>(
        WriteReplay(*mGameData->BattleDatasheet, battle, finishedAt));
    std::lock_guard lock(mMutex);
    // Accounts and Players are matched by seat number; the shorter list ends the loop.
    for (std::size_t i = 0; i < battle.Accounts.size() && i < battle.Info.Players.size(); ++i) {
        const std::string& account = battle.Accounts[i];
        const auto& deck = battle.Info.Players[i].DeckData;
        // Without a deck and commander a seat has no faction to file the replay under.
        if (account.empty() || !deck || !deck->CmdrData)
            continue;
        auto& list = mReplays[{account, deck->CmdrData->faction}];
        // One battle once per list, also when one account played two seats of it.
        if (!list.empty() && list.front() == blob)
            continue;
        list.push_front(blob);
        while (list.size() > static_cast<std::size_t>(Torka::SharedConst::ReplayKeepCount))
            list.pop_back();
    }
}

Torka::S_Replay ReplayStore::Page(const std::string& accountId, const Torka::C_Replay& request) const
{
    const auto refuse = [](const std::string& why) {
        throw RequestError(400, "Replay: " + why, static_cast<int32_t>(Torka::E_Replay::Invalid));
    };
    if (request.Faction == Torka::Faction::none)
        refuse("Faction is none");
    // A negative Start has to be stopped here: cast to size_t below, it would become a huge index.
    if (request.Start < 0)
        refuse("Start " + std::to_string(request.Start) + " is negative");
    if (request.Count < 1 || request.Count > Torka::SharedConst::ReplayKeepCount)
        refuse("Count " + std::to_string(request.Count) + " is not 1 to " +
               std::to_string(Torka::SharedConst::ReplayKeepCount));
    Torka::S_Replay reply;
    reply.NextStart = request.Start;
    std::lock_guard lock(mMutex);
    const auto found = mReplays.find({accountId, request.Faction});
    if (found == mReplays.end())
        return reply;
    const auto& list = found->second;
    const auto start = static_cast<std::size_t>(request.Start);
    // With 4 replays, Start 2 and Count 3 give indexes 2 and 3 and a NextStart of 4. A Start at or
    // past the end gives an empty page and comes back unchanged.
    for (std::size_t i = start; i < list.size() && i < start + static_cast<std::size_t>(request.Count); ++i) {
        reply.ReplayList.push_back(Torka::WireBytes{*list[i]});
        ++reply.NextStart;
    }
    return reply;
}

std::size_t ReplayStore::Count(const std::string& accountId, Torka::Faction faction) const
{
    std::lock_guard lock(mMutex);
    // An account without a list counts 0, and asking does not create one.
    const auto found = mReplays.find({accountId, faction});
    return found == mReplays.end() ? 0 : found->second.size();
}

void RegisterReplayService(GameServer& server, AccountStore& accounts, ReplayStore& replays)
{
    server.On<Torka::C_Replay>("Replay", Access::SignedIn,
                               [&accounts, &replays](const Torka::C_Replay& request, const Caller& caller) {
                                   const auto account = SessionAccount(accounts, caller.Session);
                                   // Page runs before the faction check, so a faction of none or a
                                   // bad range is answered with Invalid and not with Nothing.
                                   Torka::S_Replay reply = replays.Page(caller.AccountId, request);
                                   if (!account->Factions.contains(request.Faction))
                                       throw RequestError(
                                           400,
                                           "Replay: the account has no " +
                                               OstrelLib::LEnum<Torka::Faction>::ToString(request.Faction) +
                                               " faction",
                                           static_cast<int32_t>(Torka::E_Replay::Nothing));
                                   return reply;
                               });
}

}  // namespace TorkaServer
