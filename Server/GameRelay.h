// The UDP side of `torka serve`: one socket on 127.0.0.1 (the HTTP port's number) for the match room
// (room 1) and every battle room the match room makes, on a thread of its own with the relay's clock at
// the process clock's speed.
//
// Match room: a C_CheckMatch (string account id, i16 ticket, i32 secret) counts only when the ticket and
// secret are those of the account's "EnterMatch" entry (MatchService::CheckTicket): the account id alone
// proves nothing; any other is dropped and counted. A counted poll is answered with S_MatchWaiting and
// pins the account's endpoint. Two polling players of team-play code 0 make a battle; four polling players
// of two team-play codes (two each) make a 2v2, one party a side. Each player gets S_MatchMaked (room id,
// this endpoint, start 0, player index, its 16-bit secret, the match information, alarm flag 0), again at
// each later poll of the same ticket in case it was lost. C_LeaveMatch with the ticket takes the player
// off the list; C_PlayAIMode is counted (this relay plays no AI); C_Ping gets S_Ping.
//
// Battle rooms are RelayBattleRoom; they admit the spectators "EnterWatchRoom" admitted. A challenge room
// (OpenChallengeRoom) is one whose player 1 is the server's own seat (ChallengeRoom): a machine of the
// relay's with the battle AI or the challenge's scripted enemy, whose result is the battle's. The lobby
// presence room (room 6) is RelayLobbyRoom, the corps notification room (room 2) RelayCorpsRoom, the friendly
// match rooms (room 3) RelayFriendlyRooms; the party gateway's datagrams (room 4) go to the party rooms
// (RelayPartyRooms) when they are set.
#pragma once

#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/SystemRecords.h"
#include "Server/BattlePayout.h"
#include "Server/ChallengeRoom.h"
#include "Server/MatchService.h"
#include "Server/RelayPartyRoom.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace TorkaServer {

class RelayCorpsRoom;
class RelayFriendlyRooms;
class RelayLobbyRoom;

// A battle a room of the relay has played to its end: what its replay is written from.
struct RelayedBattle
{
    int32_t RoomId = 0;
    Torka::MatchInfoData Info;
    std::vector<std::string> Accounts;  // by player index; empty for a seat the server played
    std::vector<uint8_t> Records;       // the closed frames' records, in frame order
    int32_t FinalTick = 0;
    int32_t FinalHash = 0;
    std::vector<BattlePayout> Payouts;  // by player index
};

class GameRelay
{
public:
    // Builds the match information of the players in player-index order (throws when it cannot).
    using MatchBuilder = std::function<Torka::MatchInfoData(const std::vector<WaitingPlayer>& players)>;
    // Serialises match information for the clients.
    using MatchSerializer = std::function<std::vector<uint8_t>(const Torka::MatchInfoData& info)>;
    using LogSink = std::function<void(const std::string& line)>;
    // Pays one player of a finished ranked battle (from its side's score and the other's).
    using PayoutRule =
        std::function<BattlePayout(const WaitingPlayer& player, int32_t myScore, int32_t yourScore)>;

    static constexpr int32_t FirstBattleRoomId = 100;

    GameRelay(MatchService& matches, MatchBuilder build, MatchSerializer serialize, LogSink log = {});
    ~GameRelay();
    GameRelay(const GameRelay&) = delete;
    GameRelay& operator=(const GameRelay&) = delete;

    // Binds 127.0.0.1:port and serves on a thread of its own; the port bound. std::system_error when
    // the port cannot be bound.
    int32_t Start(int32_t port);
    void Stop();

    // Milliseconds since the relay's creation, at the process clock's speed.
    int32_t Now() const;
    // Datagrams dropped: of no room, with a ticket not the account's, of the corps room not from a
    // member's endpoint with its code, or malformed.
    int64_t DroppedDatagrams() const;
    int64_t AIModeRequests() const { return mAIModeRequests.load(); }
    int32_t BattlesMade() const { return mBattlesMade.load(); }
    // Before Start.
    void SetPartyRooms(RelayPartyRooms& rooms) { mPartyRooms = &rooms; }
    // Before Start: what a ranked battle of two players pays each (RankedBattlePayouts). Without one,
    // and for team-play and friendly battles, S_Finished carries no rewards.
    void SetRankedPayout(PayoutRule rule) { mRankedPayout = std::move(rule); }
    // Before Start: called on the relay's thread with every battle a room has played to its end.
    void SetOnBattleEnded(std::function<void(const RelayedBattle&)> onEnded)
    {
        mOnBattleEnded = std::move(onEnded);
    }
    // The tables the challenge rooms' own machines run over; before the first OpenChallengeRoom.
    void SetGameData(std::shared_ptr<const Torka::TorkaGameData> data) { mGameData = std::move(data); }

    // Opens a challenge battle room for the order's account (player 0) with the server's seat as player 1,
    // and counts it as a running battle: player 0's room info. Callable from any thread; a
    // std::runtime_error when the relay is not running or has no game data, std::invalid_argument for an
    // order the tables do not know.
    Torka::BattleRoomInfo OpenChallengeRoom(ChallengeRoomOrder order);

    // Runs `task` on the relay's thread and waits for it (at once before Start; a std::runtime_error
    // after Stop); what it throws is thrown here. The rooms below are only touched inside such a task.
    void Run(const std::function<void()>& task);
    RelayLobbyRoom& Lobby();
    RelayFriendlyRooms& Friendly();
    // The corps notification room (room 2); its member check is set before Start.
    RelayCorpsRoom& Corps();

private:
    struct Impl;

    MatchService& mMatches;
    MatchBuilder mBuild;
    MatchSerializer mSerialize;
    LogSink mLog;
    RelayPartyRooms* mPartyRooms = nullptr;
    PayoutRule mRankedPayout;
    std::function<void(const RelayedBattle&)> mOnBattleEnded;
    std::shared_ptr<const Torka::TorkaGameData> mGameData;
    int64_t mClockStartMs = 0;
    std::atomic<int64_t> mDropped{0};
    std::atomic<int64_t> mAIModeRequests{0};
    std::atomic<int32_t> mBattlesMade{0};
    std::atomic<bool> mStopped{false};
    std::unique_ptr<Impl> mImpl;
    std::thread mThread;
};

}  // namespace TorkaServer
