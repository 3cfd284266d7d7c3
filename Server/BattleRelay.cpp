#include "Server/BattleRelay.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/StateHash.h"
#include "Scripts/Share/UdpAddr.h"

#include <asio.hpp>

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

namespace TorkaServer {

namespace {

using Torka::BattleCmd;

constexpr std::size_t kMaxDatagram = 65536;
// The client reads datagrams of at most this size.
constexpr std::size_t kMaxFrameDatagram = 1024;
constexpr int32_t kFrameHeader = 2 + 1 + 2 + 2;  // room id, command, first and last frame
constexpr int32_t kGoneAfterMs = 10000;

constexpr uint8_t Cmd(BattleCmd cmd)
{
    return static_cast<uint8_t>(cmd);
}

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
        int32_t lastHeard = 0;  // relay clock
        int32_t lastHash = 0;
        bool hasHash = false;
    };

    BattleRelay& relay;
    asio::io_context io;
    udp::socket socket{io};
    NetShaper shaper;
    std::vector<Player> players;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMaxDatagram);
    udp::endpoint sender;
    std::vector<uint8_t> out = std::vector<uint8_t>(kMaxDatagram);

    // Battle side.
    asio::steady_timer frameTimer{io};
    std::vector<std::vector<uint8_t>> frames;  // closed frames' records
    std::vector<uint8_t> openFrame;            // records of the open frame
    std::set<int32_t> seenIssues;
    std::map<int32_t, int32_t> hashes;  // tick -> first reported hash
    bool finished = false;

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
        player.lastHeard = relay.Now();
        switch (static_cast<BattleCmd>(cmd)) {
        case BattleCmd::C_ReadyToPlay:
            OnReadyToPlay(playerIndex, stream);
            break;
        case BattleCmd::C_Command:
            OnCommand(third, copy, stream.Pos());
            break;
        case BattleCmd::C_Frame:
            SendFrames(playerIndex, stream.ReadUInt16());
            break;
        case BattleCmd::C_Ping: {
            const int32_t tick = stream.ReadInt16();
            const int32_t hash = stream.ReadInt();
            OnPing(playerIndex, tick, hash);
            break;
        }
        case BattleCmd::C_Emoticon: {
            const uint8_t sender = stream.ReadUInt8();
            const uint8_t emoticon = stream.ReadUInt8();
            ToOthers(playerIndex, [&](OstrelLib::LBufferStream& w) {
                w.WriteUInt8(Cmd(BattleCmd::S_Emoticon));
                w.WriteUInt8(sender);
                w.WriteUInt8(emoticon);
            });
            break;
        }
        case BattleCmd::C_TeamPreview: {
            const std::vector<uint8_t> body(copy.begin() + stream.Pos(), copy.end());
            ToOthers(playerIndex, [&](OstrelLib::LBufferStream& w) {
                w.WriteUInt8(Cmd(BattleCmd::S_TeamPreview));
                w.WriteUInt8(playerIndex);
                w.WriteRawBytes(body);
            });
            break;
        }
        default:
            break;
        }
    }

    bool Gone(const Player& p) const { return !p.endpoint || relay.Now() - p.lastHeard > kGoneAfterMs; }

    template <class F> void ToOthers(int32_t playerIndex, F&& write)
    {
        for (int32_t i = 0; i < relay.PlayerCount(); ++i)
            if (i != playerIndex && !Gone(players[static_cast<std::size_t>(i)]))
                SendToPlayer(i, write);
    }

    // A command joins the frame under way on the relay's clock (frame 0 before the start), once per
    // issue number, with its issue number and record bytes as they came.
    void OnCommand(uint16_t issue, const std::vector<uint8_t>& bytes, int32_t bodyPos)
    {
        if (!relay.mScriptedFrames.empty() || finished)
            return;
        if (issue == 0 || !seenIssues.insert(issue).second) {
            ++relay.mDuplicateCommands;
            return;
        }
        const auto frame = static_cast<uint16_t>(frames.size());
        openFrame.push_back(static_cast<uint8_t>(frame));
        openFrame.push_back(static_cast<uint8_t>(frame >> 8));
        openFrame.push_back(static_cast<uint8_t>(issue));
        openFrame.push_back(static_cast<uint8_t>(issue >> 8));
        openFrame.insert(openFrame.end(), bytes.begin() + bodyPos, bytes.end());
    }

    int32_t NextCloseAt() const { return relay.mStartTime + static_cast<int32_t>(frames.size() + 1) * 500; }

    void ScheduleFrameClose()
    {
        const double waitMs = std::max(0, NextCloseAt() - relay.Now()) / OstrelLib::ProcessClock::Speed();
        frameTimer.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(
            std::chrono::duration<double, std::milli>(waitMs)));
        frameTimer.async_wait([this](std::error_code ec) {
            if (ec)
                return;
            while (!finished && relay.Now() >= NextCloseAt())
                CloseFrame();
            if (!finished)
                ScheduleFrameClose();
        });
    }

    void CloseFrame()
    {
        const auto f = static_cast<int32_t>(frames.size());
        std::vector<uint8_t> records;
        if (!relay.mScriptedFrames.empty()) {
            if (static_cast<std::size_t>(f) < relay.mScriptedFrames.size())
                records = relay.mScriptedFrames[static_cast<std::size_t>(f)];
        } else {
            records.swap(openFrame);
        }
        frames.push_back(std::move(records));
        for (int32_t i = 0; i < relay.PlayerCount(); ++i)
            if (!Gone(players[static_cast<std::size_t>(i)]))
                SendFrameRange(i, f, f);
    }

    // S_Frame{first, last} with the records of those frames, to one player.
    void SendFrameRange(int32_t playerIndex, int32_t first, int32_t last)
    {
        SendToPlayer(playerIndex, [&](OstrelLib::LBufferStream& w) {
            w.WriteUInt8(Cmd(BattleCmd::S_Frame));
            w.WriteUInt16(static_cast<uint16_t>(first));
            w.WriteUInt16(static_cast<uint16_t>(last));
            for (int32_t f = first; f <= last; ++f)
                w.WriteRawBytes(frames[static_cast<std::size_t>(f)]);
        });
    }

    // The closed frames from k on, whole, packed into datagrams of at most 1024 bytes.
    void SendFrames(int32_t playerIndex, int32_t k)
    {
        ++relay.mFrameRequests;
        const auto closed = static_cast<int32_t>(frames.size());
        int32_t first = k;
        while (first < closed) {
            int32_t last = first;
            std::size_t size = kFrameHeader + frames[static_cast<std::size_t>(first)].size();
            while (last + 1 < closed &&
                   size + frames[static_cast<std::size_t>(last + 1)].size() <= kMaxFrameDatagram) {
                ++last;
                size += frames[static_cast<std::size_t>(last)].size();
            }
            SendFrameRange(playerIndex, first, last);
            first = last + 1;
        }
    }

    void OnPing(int32_t playerIndex, int32_t tick, int32_t hash)
    {
        Player& player = players[static_cast<std::size_t>(playerIndex)];
        player.lastHash = hash;
        player.hasHash = true;
        const auto [it, added] = hashes.emplace(tick, hash);
        if (!added && it->second != hash)
            SendToPlayer(playerIndex, [](OstrelLib::LBufferStream& w) {
                w.WriteUInt8(Cmd(BattleCmd::S_WrongHash));
                w.WriteBool(true);
            });
        if (finished) {
            SendFinished(playerIndex);  // again, in case the first was lost
            return;
        }
        bool all = true;
        bool any = false;
        for (const Player& p : players) {
            if (Gone(p))
                continue;
            any = true;
            all = all && p.hasHash && Torka::StateHash::Decode(p.lastHash).finished;
        }
        if (!any || !all)
            return;
        finished = true;
        relay.mFinalHash = hash;
        relay.mFinalTick = tick;
        relay.mFinished = true;
        frameTimer.cancel();
        for (int32_t i = 0; i < relay.PlayerCount(); ++i)
            if (!Gone(players[static_cast<std::size_t>(i)]))
                SendFinished(i);
    }

    // S_Finished: finished, the player's side's score first, then the rewards (none here).
    void SendFinished(int32_t playerIndex)
    {
        const auto parts = Torka::StateHash::Decode(relay.mFinalHash);
        const bool blue = playerIndex < relay.PlayerCount() / 2;
        SendToPlayer(playerIndex, [&](OstrelLib::LBufferStream& w) {
            w.WriteUInt8(Cmd(BattleCmd::S_Finished));
            w.WriteBool(true);
            w.WriteInt8(blue ? parts.score1 : parts.score2);
            w.WriteInt8(blue ? parts.score2 : parts.score1);
            for (int i = 0; i < 4; ++i)
                w.WriteInt(0);  // gold, gems, ace tickets, tokens
            w.WriteString(std::string_view());
            w.WriteInt8(0);  // match point
            w.WriteInt8(0);  // medal
            w.WriteInt(0);   // mode value
        });
    }

    void OnReadyToPlay(int32_t playerIndex, OstrelLib::LBufferStream& stream)
    {
        const int32_t ping = stream.ReadInt();
        players[static_cast<std::size_t>(playerIndex)].ready = true;
        if (relay.mStartTime == 0 &&
            std::all_of(players.begin(), players.end(), [](const Player& p) { return p.ready; })) {
            relay.mStartTime = relay.Now() + Torka::NetworkConst::GameStartDelay * 1000;
            ScheduleFrameClose();
        }
        const int32_t now = relay.Now();
        const int32_t start = relay.mStartTime;
        SendToPlayer(playerIndex, [&](OstrelLib::LBufferStream& w) {
            w.WriteUInt8(Cmd(BattleCmd::S_ReadyToPlay));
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

std::vector<std::vector<uint8_t>> BattleRelay::SplitFrames(std::span<const uint8_t> records)
{
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> bytes(records.begin(), records.end());
    OstrelLib::LBufferStream stream(bytes);
    while (stream.Remain() >= 4) {
        const int32_t start = stream.Pos();
        const int32_t frame = stream.ReadUInt16();
        const int32_t issue = stream.ReadUInt16();
        if (issue == 0)
            break;
        Torka::LBufferStreamExt::ReadCmdData(stream, issue);
        if (frames.size() <= static_cast<std::size_t>(frame))
            frames.resize(static_cast<std::size_t>(frame) + 1);
        auto& into = frames[static_cast<std::size_t>(frame)];
        into.insert(into.end(), bytes.begin() + start, bytes.begin() + stream.Pos());
    }
    return frames;
}

int32_t BattleRelay::ClosedFrames() const
{
    return static_cast<int32_t>(mImpl->frames.size());
}

std::vector<uint8_t> BattleRelay::RelayedRecords() const
{
    std::vector<uint8_t> all;
    for (const auto& frame : mImpl->frames)
        all.insert(all.end(), frame.begin(), frame.end());
    return all;
}

std::vector<std::pair<int32_t, int32_t>> BattleRelay::HashRecord() const
{
    return {mImpl->hashes.begin(), mImpl->hashes.end()};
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
