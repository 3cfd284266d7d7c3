// One battle room of the project's UDP relay, on the relay's io context and clock. It holds no socket:
// what it sends goes through the send function it is given, so that the bare relay of the lockstep tests
// and the game server's relay share it.
//
// Players: a datagram counts only when it carries the secret of its player index and comes from the
// endpoint that player first used. Frame f spans [start + 500f, start + 500f + 500) ms of the clock.
// Each C_Command joins the open frame with its issue number and record bytes unchanged, once per issue
// number; at each close every player and watching spectator gets S_Frame{f, f, records}; C_Frame(k) gets
// the whole frames from k on in datagrams of at most 1024 bytes. The (player, tick, hash) of every C_Ping
// is kept; a hash that differs from the one kept for its tick gets S_WrongHash with the log flag. Once
// every present player's last hash has the finished bit, each gets S_Finished with its own side's score
// first (again at each later ping). A player silent for 10 s counts as gone (it gets no frames); one
// silent for 10 s of the relay's clock and of real time has departed: the log names it with the tick it was
// last heard at. The wire has no notice of a departure, so once every player of one side has departed while
// the other side still plays, the room ends the battle as it stands (the present players' last reported hash)
// and sends S_Finished: the client's path for a server that finished first.
//
// Spectators send secret 0. The first C_ReadyToPlay of an endpoint names the account (admitted by the
// spectator check) and pins it; from then on only that endpoint speaks for it: C_Frame, C_CheckFinish
// (S_Finished with a one-byte mode value once the battle has ended), C_ExitWatch and C_ResumeWatch.
// Everyone in the room gets S_WatchingCount when the number of watching spectators changes.
#pragma once

#include "Server/BattlePayout.h"

#include <asio.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace OstrelLib {
class LBufferStream;
}

namespace TorkaServer {

// The largest datagram the relays read (a UDP datagram's limit).
inline constexpr std::size_t kMaxDatagram = 65536;

// Opens `socket` for IPv4 with a 1 MiB receive buffer and binds 127.0.0.1:port (0 picks one); the port
// bound. std::system_error when the port cannot be bound.
int32_t BindLoopback(asio::ip::udp::socket& socket, int32_t port);
// A relay's clock: milliseconds of the process clock since `startMs`, as a wrapping int32.
int32_t RelayClock(int64_t startMs);

class RelayBattleRoom
{
public:
    using udp = asio::ip::udp;
    using SendFn = std::function<void(std::vector<uint8_t> bytes, const udp::endpoint& to)>;
    using ClockFn = std::function<int32_t()>;
    using LogFn = std::function<void(const std::string& line)>;
    // Works out (and pays) what the finished battle gives player `playerIndex`, from its own side's score
    // and the other side's.
    using PayoutFn = std::function<BattlePayout(int32_t playerIndex, int32_t myScore, int32_t yourScore)>;

    // Player i has secrets[i] (never 0).
    RelayBattleRoom(asio::io_context& io, int32_t roomId, std::vector<uint16_t> secrets, ClockFn now,
                    SendFn send);
    ~RelayBattleRoom();
    RelayBattleRoom(const RelayBattleRoom&) = delete;
    RelayBattleRoom& operator=(const RelayBattleRoom&) = delete;

    // Whether an account may watch (none: nobody may).
    void SetSpectatorCheck(std::function<bool(const std::string& accountId)> admits)
    {
        mAdmits = std::move(admits);
    }
    // Where the room's lines go (silent players, a battle it ended); none: nowhere.
    void SetLog(LogFn log) { mLog = std::move(log); }
    // Called once when the battle has ended.
    void SetOnFinished(std::function<void()> onFinished) { mOnFinished = std::move(onFinished); }
    // Asked once per player when the battle ends; its S_Finished carries the answer. None: no rewards.
    void SetPayout(PayoutFn payout) { mPayout = std::move(payout); }
    // Relays these frames' records (frame number -> records) instead of the players' commands.
    void SetScriptedFrames(std::vector<std::vector<uint8_t>> frames) { mScriptedFrames = std::move(frames); }

    // A seat the server plays itself on a machine of its own (a challenge room): it counts as ready and
    // present from the start and no datagram speaks for it. `onFrameClosed` gets each frame as it closes
    // (frame number, records). Once set, the hashes the server gives (ServerHash) are the room's record,
    // which the players' pings are checked against, and the battle ends on the server's end (ServerFinished),
    // with the server's hash and tick.
    void SetServerSeat(int32_t playerIndex,
                       std::function<void(int32_t frame, const std::vector<uint8_t>& records)> onFrameClosed);
    // A command of the server's seat: joins the open frame as a player's C_Command does.
    void JoinCommand(uint16_t issue, std::span<const uint8_t> record);
    // The server machine's state hash of a tick.
    void ServerHash(int32_t tick, int32_t hash);
    // The server machine has finished at this tick with this hash. The battle ends once every present player
    // has reported that tick or a later one (or a finished hash), or 10 s of the clock later.
    void ServerFinished(int32_t tick, int32_t hash);

    // One datagram of this room (the room id already checked by the caller). A datagram cut short
    // throws the reader's error; one of another secret or endpoint is dropped and counted.
    void Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer);
    // Stops the frame timer.
    void Stop();

    int32_t RoomId() const { return mRoomId; }
    int32_t PlayerCount() const { return static_cast<int32_t>(mSecrets.size()); }
    uint16_t Secret(int32_t playerIndex) const { return mSecrets.at(static_cast<std::size_t>(playerIndex)); }
    int32_t StartTime() const { return mStartTime.load(); }
    bool Finished() const { return mFinishedFlag.load(); }
    int32_t FinalHash() const { return mFinalHash; }
    int32_t FinalTick() const { return mFinalTick; }
    int32_t WatchingCount() const { return mWatchingCount.load(); }
    int64_t DroppedDatagrams() const { return mDropped.load(); }
    int64_t FrameRequests() const { return mFrameRequests.load(); }
    int64_t DuplicateCommands() const { return mDuplicateCommands.load(); }
    void CountDropped() { ++mDropped; }
    // Read after the io context stopped: the closed frames' records, the first hash of each tick (with a
    // server seat, the server's).
    const std::vector<std::vector<uint8_t>>& Frames() const { return mFrames; }
    const std::map<int32_t, int32_t>& Hashes() const { return mHashes; }
    // What the battle paid each player (by player index; empty until it ends).
    const std::vector<BattlePayout>& Payouts() const { return mPayouts; }

private:
    struct Player
    {
        std::optional<udp::endpoint> endpoint;  // pinned by the first datagram that counted
        bool ready = false;
        int32_t lastHeard = 0;
        int32_t lastHash = 0;
        int32_t lastHashTick = 0;
        bool hasHash = false;
        bool reportedSilent = false;
    };
    struct Spectator
    {
        std::string accountId;
        int32_t watchedIndex = 0;  // the side whose result it is shown
        bool watching = true;
    };

    template <class F> void SendTo(const udp::endpoint& to, F&& write);
    template <class F> void ToPlayer(int32_t playerIndex, F&& write);
    template <class F> void ToOthers(int32_t playerIndex, F&& write);
    void HandlePlayer(int32_t playerIndex, uint16_t third, uint8_t cmd, const std::vector<uint8_t>& bytes,
                      OstrelLib::LBufferStream& stream, const udp::endpoint& peer);
    void HandleSpectator(uint8_t cmd, uint16_t watchedIndex, OstrelLib::LBufferStream& stream,
                         const udp::endpoint& peer);
    bool Gone(const Player& p) const;
    void OnCommand(uint16_t issue, std::span<const uint8_t> body);
    bool IsSeat(int32_t playerIndex) const { return playerIndex == mSeat; }
    // With a server seat: a player's hash checked against the server's of that tick (kept until the server
    // reaches it); the end once the server has finished and every present player has caught up with it.
    void CheckAgainstServer(int32_t playerIndex, int32_t tick, int32_t hash);
    void SendWrongHash(int32_t playerIndex);
    void CheckServerEnd();
    int32_t NextCloseAt() const;
    void ScheduleFrameClose();
    void CloseFrame();
    void SendFrameRange(const udp::endpoint& to, int32_t first, int32_t last);
    void SendFrames(const udp::endpoint& to, int32_t k);
    void OnPing(int32_t playerIndex, int32_t tick, int32_t hash);
    void Finish(int32_t hash, int32_t tick);
    // The battle tick of a time of the relay's clock (0 before the start).
    int32_t TickAt(int32_t time) const;
    // Logs players newly departed; ends the battle when one side has departed and the other has not.
    void CheckDepartures();
    // A player's result (playerIndex) or a spectator's (-1) from the watched side.
    void SendFinished(const udp::endpoint& to, bool blueSide, int32_t playerIndex);
    void Pay();
    void SendReady(const udp::endpoint& to, int32_t ping);
    void OnReadyToPlay(int32_t playerIndex, OstrelLib::LBufferStream& stream, const udp::endpoint& peer);
    void UpdateWatchingCount();

    int32_t mRoomId;
    std::vector<uint16_t> mSecrets;
    ClockFn mNow;
    SendFn mSend;
    std::function<bool(const std::string&)> mAdmits;
    std::function<void()> mOnFinished;
    PayoutFn mPayout;
    std::vector<BattlePayout> mPayouts;  // by player index, set when the battle ends
    LogFn mLog;
    std::vector<Player> mPlayers;
    std::map<udp::endpoint, Spectator> mSpectators;
    std::set<std::string> mSpectatorAccounts;
    asio::steady_timer mFrameTimer;
    std::vector<std::vector<uint8_t>> mFrames;
    std::vector<uint8_t> mOpenFrame;
    std::set<int32_t> mSeenIssues;
    std::map<int32_t, int32_t> mHashes;
    std::vector<std::vector<uint8_t>> mScriptedFrames;
    int32_t mSeat = -1;
    std::function<void(int32_t, const std::vector<uint8_t>&)> mOnFrameClosed;
    std::map<int32_t, std::pair<int32_t, int32_t>>
        mPendingChecks;       // player -> (tick, hash) ahead of the server
    int32_t mServerTick = 0;  // the last tick the server gave a hash of, and that hash
    int32_t mServerHash = 0;
    bool mServerFinished = false;
    int32_t mServerFinishedAt = 0;  // the relay's clock when the server finished
    std::vector<uint8_t> mOut;
    bool mFinished = false;
    int32_t mFinalHash = 0;
    int32_t mFinalTick = 0;
    std::atomic<int32_t> mStartTime{0};
    std::atomic<bool> mFinishedFlag{false};
    std::atomic<int32_t> mWatchingCount{0};
    std::atomic<int64_t> mDropped{0};
    std::atomic<int64_t> mFrameRequests{0};
    std::atomic<int64_t> mDuplicateCommands{0};
};

}  // namespace TorkaServer
