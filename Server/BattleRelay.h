// The project's own UDP battle server for tests and tryouts (`torka relay`). It binds 127.0.0.1 only,
// replies from exactly that endpoint and keeps a steady int32 millisecond clock at the process clock's
// speed. It opens one battle room (RelayBattleRoom) for the match's players: each player gets its own
// 16-bit secret from the OS random source; datagrams of another room, secret or endpoint are dropped and
// counted. The shaper drops, duplicates and delays datagrams both ways.
#pragma once

#include "Scripts/Share/SystemRecords.h"
#include "Server/NetShaper.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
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
    int32_t StartTime() const;
    // Datagrams dropped: of another room, secret or endpoint, or malformed.
    int64_t DroppedDatagrams() const;

    // Frame records (u16 frame, u16 issue number, the packed command, ...; issue 0 ends them) split by
    // frame number, for SetScriptedFrames. FormatError-like failures of the reader for a cut record.
    static std::vector<std::vector<uint8_t>> SplitFrames(std::span<const uint8_t> records);
    // Relays these frames' records (frame number -> records) instead of the players' commands.
    void SetScriptedFrames(std::vector<std::vector<uint8_t>> frames);
    // Before Start: where the battle room's lines go (a silent player, a battle it ended).
    void SetLog(std::function<void(const std::string& line)> log);
    bool Finished() const;
    // After Stop: the frame records relayed, in frame order (the form a replay keeps them in); the
    // state hash of every tick a player reported (the first report), in tick order; the final hash.
    std::vector<uint8_t> RelayedRecords() const;
    std::vector<std::pair<int32_t, int32_t>> HashRecord() const;
    int32_t FinalHash() const;
    int32_t FinalTick() const;
    // Frames closed so far (read after Stop).
    int32_t ClosedFrames() const;
    // Counters: C_Frame requests served, C_Command datagrams that repeated an issue number.
    int64_t FrameRequests() const;
    int64_t DuplicateCommands() const;

private:
    struct Impl;

    std::vector<uint8_t> mMatchInfo;
    std::vector<uint16_t> mSecrets;
    RelayOptions mOptions;
    int64_t mClockStartMs = 0;
    int32_t mPort = 0;
    std::unique_ptr<Impl> mImpl;
    std::thread mThread;
};

// 16 bits from the OS random source (RandomBytes), never 0 and never one of `taken`.
uint16_t DrawSecret(std::span<const uint16_t> taken);

}  // namespace TorkaServer
