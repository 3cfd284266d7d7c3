// The replays of the battles the relay plays, kept in memory per participant and faction, newest first,
// at most SharedConst::ReplayKeepCount each, and the "Replay" command that pages them.
//
// A replay is written as `torka relay --replay-out` writes one (version 3, the relayed records as they
// are, the scores from the final hash), with each side's change of skill score as its match point and the
// game time of the battle's end as its finish time; its end record sits in the final tick's frame.
// Like the ranked battle records, the replays are not written to the state folder: a restarted server
// starts with none.
#pragma once

#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/GameRelay.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TorkaServer {

class AccountStore;
class GameServer;

class ReplayStore
{
public:
    explicit ReplayStore(std::shared_ptr<const Torka::TorkaGameData> gameData);

    // The replay blob of an ended battle, finished at game time `finishedAt` (LDateTime seconds).
    static std::vector<uint8_t> WriteReplay(const Torka::BattleDatasheet& datasheet,
                                            const RelayedBattle& battle, int32_t finishedAt);

    // Writes the battle's replay and keeps it for each account that played it (a seat the server played
    // keeps none), under the faction of that player's commander; the oldest beyond ReplayKeepCount go.
    void Record(const RelayedBattle& battle, int32_t finishedAt);

    // "Replay": up to Count replays of the account's faction from Start on, newest first; NextStart is
    // the index after the last one given (Start when none is). RequestError 400 with E_Replay::Invalid
    // for a faction of none, a negative Start or a Count not 1 to ReplayKeepCount.
    Torka::S_Replay Page(const std::string& accountId, const Torka::C_Replay& request) const;

    std::size_t Count(const std::string& accountId, Torka::Faction faction) const;

private:
    using Blob = std::shared_ptr<const std::vector<uint8_t>>;

    std::shared_ptr<const Torka::TorkaGameData> mGameData;
    mutable std::mutex mMutex;
    std::map<std::pair<std::string, Torka::Faction>, std::deque<Blob>> mReplays;
};

// Registers "Replay" for signed-in sessions: the session account's page of `replays`; a faction the
// account has not opened is refused with E_Replay::Nothing.
void RegisterReplayService(GameServer& server, AccountStore& accounts, ReplayStore& replays);

}  // namespace TorkaServer
