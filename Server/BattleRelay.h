// The project's own UDP battle server for tests and tryouts (`torka relay`). It binds 127.0.0.1 only,
// replies from exactly that endpoint and keeps a steady int32 millisecond clock at the process clock's
// speed. It opens one battle room for the match's players: each player gets its own 16-bit secret from
// the OS random source, and a datagram counts only when it names the room, carries the secret of its
// player index and comes from the endpoint that player first used; every other datagram is dropped and
// counted. The shaper drops, duplicates and delays datagrams both ways.
//
// Battle side: frame f spans [start + 500f, start + 500f + 500) ms of its clock. Each C_Command joins the
// open frame with its issue number and record bytes unchanged, once per issue number (clients resend
// until they see theirs); at each close every player gets S_Frame{f, f, records} (empty frames too, a
// frame never split over datagrams); C_Frame(k) gets the whole frames from k on in datagrams of at most
// 1024 bytes. The (player, tick, hash) of every C_Ping is kept; a hash that differs from the one kept
// for its tick gets S_WrongHash with the log flag. Once every present player's last hash has the
// finished bit, each gets S_Finished with its own side's score first (again at each later ping, in case
// it was lost). Emoticons and team previews go to the other players. A player silent for 10 s of the
// relay's clock counts as gone.
#pragma once

#include "Scripts/Share/SystemRecords.h"
#include "Server/NetShaper.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TorkaServer {

struct RelayOptions
{
    double Loss = 0;
    double Dup = 0;
    double Reorder = 0;
    uint64_t NetSeed = 1;
};

class BattleRelay
{
public:
    static constexpr int32_t BattleRoomId = 100;

    // A room for `playerCount` players (2 or 4) of the serialised match information.
    BattleRelay(std::vector<uint8_t> matchInfo, int32_t playerCount, RelayOptions options = {});
    ~BattleRelay();
    BattleRelay(const BattleRelay&) = delete;
    BattleRelay& operator=(const BattleRelay&) = delete;

    // Binds 127.0.0.1:port (0 picks one) and serves on a thread of its own; the port bound.
    // std::system_error when the port cannot be bound.
    int32_t Start(int32_t port);
    void Stop();
    int32_t Port() const { return mPort; }

    // The relay's clock: milliseconds since its creation, at the process clock's speed.
    int32_t Now() const;
    int32_t RoomId() const { return BattleRoomId; }
    int32_t PlayerCount() const { return static_cast<int32_t>(mSecrets.size()); }
    // What player `playerIndex` needs to join: room id, this relay's endpoint, index, secret, match.
    Torka::BattleRoomInfo RoomInfo(int32_t playerIndex) const;
    // Writes player<i>.json (the BattleRoomInfo of player i as JSON) for every player into `dir`.
    void WriteRoomInfos(const std::filesystem::path& dir) const;
    // The start time once every player was ready (0 before).
    int32_t StartTime() const { return mStartTime.load(); }
    // Datagrams dropped: of another room, secret or endpoint, or malformed.
    int64_t DroppedDatagrams() const { return mDropped.load(); }

    // Frame records (u16 frame, u16 issue number, the packed command, ...; issue 0 ends them) split by
    // frame number, for SetScriptedFrames. FormatError-like failures of the reader for a cut record.
    static std::vector<std::vector<uint8_t>> SplitFrames(std::span<const uint8_t> records);
    // Relays these frames' records (frame number -> records) instead of the players' commands.
    void SetScriptedFrames(std::vector<std::vector<uint8_t>> frames) { mScriptedFrames = std::move(frames); }
    bool Finished() const { return mFinished.load(); }
    // After Stop: the frame records relayed, in frame order (the form a replay keeps them in); the
    // state hash of every tick a player reported (the first report), in tick order; the final hash.
    std::vector<uint8_t> RelayedRecords() const;
    std::vector<std::pair<int32_t, int32_t>> HashRecord() const;
    int32_t FinalHash() const { return mFinalHash; }
    int32_t FinalTick() const { return mFinalTick; }
    // Frames closed so far (read after Stop).
    int32_t ClosedFrames() const;
    // Counters: C_Frame requests served, C_Command datagrams that repeated an issue number.
    int64_t FrameRequests() const { return mFrameRequests.load(); }
    int64_t DuplicateCommands() const { return mDuplicateCommands.load(); }

private:
    struct Impl;

    std::vector<uint8_t> mMatchInfo;
    std::vector<uint16_t> mSecrets;
    RelayOptions mOptions;
    int64_t mClockStartMs = 0;
    int32_t mPort = 0;
    std::atomic<int32_t> mStartTime{0};
    std::atomic<int64_t> mDropped{0};
    std::vector<std::vector<uint8_t>> mScriptedFrames;
    std::atomic<bool> mFinished{false};
    std::atomic<int64_t> mFrameRequests{0};
    std::atomic<int64_t> mDuplicateCommands{0};
    int32_t mFinalHash = 0;
    int32_t mFinalTick = 0;
    std::unique_ptr<Impl> mImpl;
    std::thread mThread;
};

// 16 bits from the OS random source (getrandom), never 0 and never one of `taken`.
uint16_t DrawSecret(std::span<const uint16_t> taken);

}  // namespace TorkaServer
