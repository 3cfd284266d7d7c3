#include "Server/BattleRelay.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/UdpAddr.h"

#include <asio.hpp>

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace TorkaServer {

namespace {

// Battle command bytes the relay reads and writes.
constexpr uint8_t kReadyToPlay = 2;
constexpr uint8_t kReadyToPlayAck = 3;

constexpr std::size_t kMaxDatagram = 65536;

}  // namespace

uint16_t DrawSecret(std::span<const uint16_t> taken)
{
    for (;;) {
        uint16_t value = 0;
        const ssize_t n = getrandom(&value, sizeof value, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != static_cast<ssize_t>(sizeof value))
            throw std::system_error(errno, std::generic_category(), "getrandom");
        if (value != 0 && std::find(taken.begin(), taken.end(), value) == taken.end())
            return value;
    }
}

struct BattleRelay::Impl
{
    using udp = asio::ip::udp;

    struct Player
    {
        std::optional<udp::endpoint> endpoint;  // pinned by the first datagram that counted
        bool ready = false;
    };

    BattleRelay& relay;
    asio::io_context io;
    udp::socket socket{io};
    NetShaper shaper;
    std::vector<Player> players;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMaxDatagram);
    udp::endpoint sender;
    std::vector<uint8_t> out = std::vector<uint8_t>(kMaxDatagram);

    Impl(BattleRelay& owner)
        : relay(owner),
          shaper(owner.mOptions.Loss, owner.mOptions.Dup, owner.mOptions.Reorder, owner.mOptions.NetSeed),
          players(owner.mSecrets.size())
    {
    }

    void Receive()
    {
        socket.async_receive_from(asio::buffer(buffer), sender, [this](std::error_code ec, std::size_t n) {
            if (ec == asio::error::operation_aborted)
                return;
            if (!ec && n > 0)
                Shape(std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)),
                      sender, true);
            Receive();
        });
    }

    // Passes one datagram through the shaper, then handles (incoming) or sends (outgoing) each copy.
    void Shape(std::vector<uint8_t> bytes, const udp::endpoint& peer, bool incoming)
    {
        const NetShaper::Fate fate = shaper.Next();
        if (fate.Drop)
            return;
        for (int32_t copy = 0; copy < fate.Copies; ++copy) {
            if (fate.DelayMs <= 0) {
                Deliver(bytes, peer, incoming);
                continue;
            }
            const auto wait =
                std::chrono::duration<double, std::milli>(fate.DelayMs / OstrelLib::ProcessClock::Speed());
            auto timer = std::make_shared<asio::steady_timer>(
                io, std::chrono::duration_cast<asio::steady_timer::duration>(wait));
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
            socket.send_to(asio::buffer(bytes), peer, 0, ignored);
            return;
        }
        try {
            Handle(bytes, peer);
        } catch (const std::exception&) {
            ++relay.mDropped;  // cut short
        }
    }

    // Sends u16 room id, then what `write` puts after it, to one player's pinned endpoint.
    template <class F> void SendToPlayer(int32_t playerIndex, F&& write)
    {
        const auto& endpoint = players.at(static_cast<std::size_t>(playerIndex)).endpoint;
        if (!endpoint)
            return;
        OstrelLib::LBufferStream stream(std::span<uint8_t>(out.data(), out.size()));
        stream.WriteUInt16(static_cast<uint16_t>(relay.RoomId()));
        write(stream);
        Shape(std::vector<uint8_t>(out.begin(), out.begin() + stream.Pos()), *endpoint, false);
    }

    void Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer)
    {
        std::vector<uint8_t> copy = bytes;
        OstrelLib::LBufferStream stream(std::span<uint8_t>(copy.data(), copy.size()));
        if (copy.size() < 7) {
            ++relay.mDropped;
            return;
        }
        const int32_t roomId = stream.ReadUInt16();
        const uint16_t secret = stream.ReadUInt16();
        const uint16_t third = stream.ReadUInt16();
        const uint8_t cmd = stream.ReadUInt8();
        // C_Command carries its issue number in the player's place; the player is its low three bits.
        const int32_t playerIndex = third & 7;
        if (roomId != relay.RoomId() || playerIndex >= relay.PlayerCount() ||
            relay.mSecrets[static_cast<std::size_t>(playerIndex)] != secret) {
            ++relay.mDropped;
            return;
        }
        Player& player = players[static_cast<std::size_t>(playerIndex)];
        if (!player.endpoint)
            player.endpoint = peer;
        else if (*player.endpoint != peer) {
            ++relay.mDropped;
            return;
        }
        switch (cmd) {
        case kReadyToPlay:
            OnReadyToPlay(playerIndex, stream);
            break;
        default:
            break;
        }
    }

    void OnReadyToPlay(int32_t playerIndex, OstrelLib::LBufferStream& stream)
    {
        const int32_t ping = stream.ReadInt();
        players[static_cast<std::size_t>(playerIndex)].ready = true;
        if (relay.mStartTime == 0 &&
            std::all_of(players.begin(), players.end(), [](const Player& p) { return p.ready; }))
            relay.mStartTime = relay.Now() + Torka::NetworkConst::GameStartDelay * 1000;
        const int32_t now = relay.Now();
        const int32_t start = relay.mStartTime;
        SendToPlayer(playerIndex, [&](OstrelLib::LBufferStream& w) {
            w.WriteUInt8(kReadyToPlayAck);
            w.WriteInt(ping);
            w.WriteInt(now);
            w.WriteInt(start);
        });
    }
};

BattleRelay::BattleRelay(std::vector<uint8_t> matchInfo, int32_t playerCount, RelayOptions options)
    : mMatchInfo(std::move(matchInfo)), mOptions(options),
      mClockStartMs(OstrelLib::ProcessClock::Milliseconds())
{
    if (playerCount != 2 && playerCount != 4)
        throw std::invalid_argument("a battle room needs two or four players, not " +
                                    std::to_string(playerCount));
    for (int32_t i = 0; i < playerCount; ++i)
        mSecrets.push_back(DrawSecret(mSecrets));
    mImpl = std::make_unique<Impl>(*this);
}

BattleRelay::~BattleRelay()
{
    Stop();
}

int32_t BattleRelay::Start(int32_t port)
{
    using udp = asio::ip::udp;
    mImpl->socket.open(udp::v4());
    mImpl->socket.set_option(asio::socket_base::receive_buffer_size(1 << 20));
    mImpl->socket.bind(udp::endpoint(asio::ip::address_v4::loopback(), static_cast<uint16_t>(port)));
    mPort = mImpl->socket.local_endpoint().port();
    mImpl->Receive();
    mThread = std::thread([this] { mImpl->io.run(); });
    return mPort;
}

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
    const int64_t ms = OstrelLib::ProcessClock::Milliseconds() - mClockStartMs;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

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

void BattleRelay::WriteRoomInfos(const std::filesystem::path& dir) const
{
    std::filesystem::create_directories(dir);
    for (int32_t i = 0; i < PlayerCount(); ++i) {
        const std::filesystem::path file = dir / ("player" + std::to_string(i) + ".json");
        std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
        outFile << OstrelLib::LJson::ToJson(RoomInfo(i), false, true);
        if (!outFile)
            throw std::runtime_error(file.string() + ": cannot be written");
    }
}

}  // namespace TorkaServer
