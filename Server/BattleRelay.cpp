/*
 * Hosts one battle room behind a UDP socket, with the network loop on a thread of its own. Every
 * datagram, received or sent by the room, passes a shaper that may drop, copy or delay it before
 * it is handled or sent. The secrets are drawn at construction, Start binds the socket and
 * launches the thread, and Stop ends both. The port given out in the room infos is known only once
 * Start has run.
 */
#include "Server/BattleRelay.h"

#include "Server/AccountStore.h"
#include "Server/RelayBattleRoom.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/StateHash.h"
#include "Scripts/Share/UdpAddr.h"

#include <asio.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace TorkaServer {

namespace {

}  // namespace

// Zero and values already taken are drawn again: with 7 taken, the draws 0, 7, 12 return 12. The
// loop ends only while some non-zero value is still free.
uint16_t DrawSecret(std::span<const uint16_t> taken)
{
    for (;;) {
        const auto value = OstrelLib::RandomValue<uint16_t>();
        if (value != 0 && std::find(taken.begin(), taken.end(), value) == taken.end())
            return value;
    }
}

// The members are built in the order they are declared, so io must stay above the socket and the
// room that use it. Handlers capture `this`, so the object must keep its address.
struct BattleRelay::Impl
{
    using udp = asio::ip::udp;

    BattleRelay& relay;
    asio::io_context io;
    udp::socket socket{io};
    NetShaper shaper;
    RelayBattleRoom room;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMaxDatagram);
    udp::endpoint sender;

    Impl(BattleRelay& owner)
        : relay(owner),
          shaper(owner.mOptions.Loss, owner.mOptions.Dup, owner.mOptions.Reorder, owner.mOptions.NetSeed),
          room(
              io, BattleRoomId, owner.mSecrets, [&owner] { return owner.Now(); },
              [this](std::vector<uint8_t> bytes, const udp::endpoint& to) {
                  Shape(std::move(bytes), to, false);
              })
    {
    }

    // Keeps one receive pending by calling itself from the handler. Only an aborted operation ends
    // the chain; after other errors it goes on listening.
    void Receive()
    {
        socket.async_receive_from(asio::buffer(buffer), sender, [this](std::error_code ec, std::size_t n) {
            if (ec == asio::error::operation_aborted)
                return;
            // The bytes are copied because the next receive writes into the same buffer, while a
            // delayed copy may still be waiting.
            if (!ec && n > 0)
                Shape(std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)),
                      sender, true);
            Receive();
        });
    }

    // Passes one datagram through the shaper, then handles (incoming) or sends (outgoing) each copy.
    void Shape(std::vector<uint8_t> bytes, const udp::endpoint& peer, bool incoming)
    {
        // One fate is drawn per datagram and both directions share the same shaper, so traffic one
        // way shifts the fates drawn for the other.
        const NetShaper::Fate fate = shaper.Next();
        if (fate.Drop)
            return;
        for (int32_t copy = 0; copy < fate.Copies; ++copy) {
            if (fate.DelayMs <= 0) {
                Deliver(bytes, peer, incoming);
                continue;
            }
            // The delay is in the process clock's time and the timer runs in real time: 40 ms at
            // speed 2 is a wait of 20 ms.
            const auto wait =
                std::chrono::duration<double, std::milli>(fate.DelayMs / OstrelLib::ProcessClock::Speed());
            auto timer = std::make_shared<asio::steady_timer>(
                io, std::chrono::duration_cast<asio::steady_timer::duration>(wait));
            // The handler holds the timer itself, as destroying the timer would cancel the wait.
            // Datagrams that arrive meanwhile can overtake this one.
            timer->async_wait([this, timer, bytes, peer, incoming](std::error_code ec) {
                if (!ec)
                    Deliver(bytes, peer, incoming);
            });
        }
    }

    void Deliver(const std::vector<uint8_t>& bytes, const udp::endpoint& peer, bool incoming)
    {
        if (!incoming) {
            std::error_code ignored;
            // A failed send is treated like a datagram lost on the way.
            socket.send_to(asio::buffer(bytes), peer, 0, ignored);
            return;
        }
        // An exception that left the handler would leave io.run() too and end the process from its
        // thread, so a datagram the room cannot read is only counted.
        try {
            room.Handle(bytes, peer);
        } catch (const std::exception&) {
            room.CountDropped();  // cut short
        }
    }
};

BattleRelay::BattleRelay(std::vector<uint8_t> matchInfo, int32_t playerCount, RelayOptions options)
    : mMatchInfo(std::move(matchInfo)), mOptions(options),
      mClockStartMs(OstrelLib::ProcessClock::Milliseconds())
{
    if (playerCount != 2 && playerCount != 4)
        throw std::invalid_argument("a battle room needs two or four players, not " +
                                    std::to_string(playerCount));
    // Each draw sees the secrets drawn before it, so no two players share one.
    for (int32_t i = 0; i < playerCount; ++i)
        mSecrets.push_back(DrawSecret(mSecrets));
    // Must follow the draws, because Impl hands the secrets to the room as it is built.
    mImpl = std::make_unique<Impl>(*this);
}

BattleRelay::~BattleRelay()
{
    Stop();
}

// The first receive is queued before the thread starts, since run() returns at once when there is
// no work.
int32_t BattleRelay::Start(int32_t port)
{
    mPort = BindLoopback(mImpl->socket, port);
    mImpl->Receive();
    mThread = std::thread([this] { mImpl->io.run(); });
    return mPort;
}

// Does nothing when the thread was never started or has already been joined, so the destructor may
// follow an explicit call. The socket is closed after the join, when no handler can be using it.
// Must not be called from the relay's own thread, which cannot join itself.
void BattleRelay::Stop()
{
    if (!mThread.joinable())
        return;
    mImpl->io.stop();
    mThread.join();
    std::error_code ignored;
    mImpl->socket.close(ignored);
}

int32_t BattleRelay::Now() const
{
    return RelayClock(mClockStartMs);
}

// Sorts a flat run of records into one byte list per frame, indexed by frame number. Records for
// frames 0, 2 and 2 give three entries: the first has one record, the second is empty and the
// third holds two in their original order.
std::vector<std::vector<uint8_t>> BattleRelay::SplitFrames(std::span<const uint8_t> records)
{
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> bytes(records.begin(), records.end());
    OstrelLib::LBufferStream stream(bytes);
    // A record starts with two 16-bit numbers, so fewer than 4 bytes left cannot begin another. An
    // issue of 0 ends the run as well.
    while (stream.Remain() >= 4) {
        const int32_t start = stream.Pos();
        const int32_t frame = stream.ReadUInt16();
        const int32_t issue = stream.ReadUInt16();
        if (issue == 0)
            break;
        Torka::LBufferStreamExt::ReadCmdData(stream, issue);
        // The command is read only to move the stream past it; the record is then copied as raw
        // bytes, its 4-byte header included.
        if (frames.size() <= static_cast<std::size_t>(frame))
            frames.resize(static_cast<std::size_t>(frame) + 1);
        auto& into = frames[static_cast<std::size_t>(frame)];
        into.insert(into.end(), bytes.begin() + start, bytes.begin() + stream.Pos());
    }
    return frames;
}

int32_t BattleRelay::ClosedFrames() const
{
    return static_cast<int32_t>(mImpl->room.Frames().size());
}

std::vector<uint8_t> BattleRelay::RelayedRecords() const
{
    std::vector<uint8_t> all;
    for (const auto& frame : mImpl->room.Frames())
        all.insert(all.end(), frame.begin(), frame.end());
    return all;
}

std::vector<std::pair<int32_t, int32_t>> BattleRelay::HashRecord() const
{
    return {mImpl->room.Hashes().begin(), mImpl->room.Hashes().end()};
}

void BattleRelay::SetScriptedFrames(std::vector<std::vector<uint8_t>> frames)
{
    mImpl->room.SetScriptedFrames(std::move(frames));
}

void BattleRelay::SetLog(std::function<void(const std::string& line)> log)
{
    mImpl->room.SetLog(std::move(log));
}

int32_t BattleRelay::StartTime() const
{
    return mImpl->room.StartTime();
}
int64_t BattleRelay::DroppedDatagrams() const
{
    return mImpl->room.DroppedDatagrams();
}
bool BattleRelay::Finished() const
{
    return mImpl->room.Finished();
}
int32_t BattleRelay::FinalHash() const
{
    return mImpl->room.FinalHash();
}
int32_t BattleRelay::FinalTick() const
{
    return mImpl->room.FinalTick();
}
int64_t BattleRelay::FrameRequests() const
{
    return mImpl->room.FrameRequests();
}
int64_t BattleRelay::DuplicateCommands() const
{
    return mImpl->room.DuplicateCommands();
}

// Call after Start, as the address carries the bound port. An index outside the players throws
// std::out_of_range from at().
Torka::BattleRoomInfo BattleRelay::RoomInfo(int32_t playerIndex) const
{
    Torka::BattleRoomInfo info;
    info.RoomId = RoomId();
    info.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", mPort);
    info.StartTime = 0;
    info.PlayerIndex = playerIndex;
    info.Secret = mSecrets.at(static_cast<std::size_t>(playerIndex));
    info.MatchInfo.Data = mMatchInfo;
    return info;
}

// With two players this writes player0.json and player1.json, replacing those already there. It
// too needs the port from Start.
void BattleRelay::WriteRoomInfos(const std::filesystem::path& dir) const
{
    std::filesystem::create_directories(dir);
    for (int32_t i = 0; i < PlayerCount(); ++i) {
        const std::filesystem::path file = dir / ("player" + std::to_string(i) + ".json");
        // Each holds its player's battle secret: readable by the owner only, as account files are.
        ReplaceFile(file, OstrelLib::LJson::ToJson(RoomInfo(i), false, true));
    }
}

}  // namespace TorkaServer
