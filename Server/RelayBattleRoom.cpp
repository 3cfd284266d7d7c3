/*
 * Runs one battle over UDP: it gathers the players' commands into frames of 500 ms, sends the
 * closed frames to players and watching spectators, compares the state hashes they report, and
 * ends and pays the battle. Handle takes in each datagram and passes it on as a player's or a
 * spectator's. Once all players are ready, a timer closes the frames that are due and looks for
 * departed sides. The end can come from the players' hashes, from a server seat that plays along
 * or from a side gone silent, and all three lead to Finish. The methods take no lock, so calls
 * must not overlap.
 */
#include "Server/RelayBattleRoom.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/StateHash.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace TorkaServer {

namespace {

using Torka::BattleCmd;
using udp = asio::ip::udp;

// The client reads datagrams of at most this size.
constexpr std::size_t kMaxFrameDatagram = 1024;
// These 7 bytes are what SendTo and SendFrameRange write ahead of the records, which leaves 1017
// of 1024 bytes for the records. A change to that layout must be made here too.
constexpr int32_t kFrameHeader = 2 + 1 + 2 + 2;  // room id, command, first and last frame
constexpr int32_t kHeader = 2 + 2 + 2 + 1;       // room id, secret, player or issue, command
// In milliseconds of the room's clock. It bounds both a player's silence before sends to it stop
// and the wait for players to catch up with a finished server.
constexpr int32_t kGoneAfterMs = 10000;
// A departure is a process or a network gone, which the speed factor does not hasten: it also takes the
// 10 s in real time, so that a client stalled for a while (loading its pictures, drawing under a sanitizer)
// in a fast battle is not ended.
constexpr double kDepartedAfterRealMs = 10000;
constexpr int32_t kFrameMs = 500;

constexpr uint8_t Cmd(BattleCmd cmd)
{
    return static_cast<uint8_t>(cmd);
}

}  // namespace

// Returns the port really bound, read back from the socket, since port 0 lets the system choose
// one.
int32_t BindLoopback(asio::ip::udp::socket& socket, int32_t port)
{
    try {
        socket.open(udp::v4());
        socket.set_option(asio::socket_base::receive_buffer_size(1 << 20));
        socket.bind(udp::endpoint(asio::ip::address_v4::loopback(), static_cast<uint16_t>(port)));
    } catch (const std::system_error& e) {
        throw std::runtime_error("cannot listen on UDP 127.0.0.1:" + std::to_string(port) + ": " +
                                 e.code().message());
    }
    return socket.local_endpoint().port();
}

// Keeps the low 32 bits, so the clock turns negative after 2147483647 ms, about 24.8 days from
// startMs.
int32_t RelayClock(int64_t startMs)
{
    const int64_t ms = OstrelLib::ProcessClock::Milliseconds() - startMs;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

// mPlayers takes its size from the member mSecrets because the parameter has been moved from by
// then, so mSecrets must stay declared before mPlayers.
RelayBattleRoom::RelayBattleRoom(asio::io_context& io, int32_t roomId, std::vector<uint16_t> secrets,
                                 ClockFn now, SendFn send)
    : mRoomId(roomId), mSecrets(std::move(secrets)), mNow(std::move(now)), mSend(std::move(send)),
      mPlayers(mSecrets.size()), mFrameTimer(io), mOut(kMaxDatagram)
{
}

RelayBattleRoom::~RelayBattleRoom() = default;

void RelayBattleRoom::Stop()
{
    // A cancelled wait completes with an error code, on which the timer's handler returns without
    // setting a new wait.
    mFrameTimer.cancel();
}

// Every datagram of the room is built here, in the one shared buffer mOut, and handed on as a copy
// of the bytes written. A write callback must not send anything itself, as that would overwrite
// the buffer under it.
template <class F> void RelayBattleRoom::SendTo(const udp::endpoint& to, F&& write)
{
    OstrelLib::LBufferStream stream(std::span<uint8_t>(mOut.data(), mOut.size()));
    stream.WriteUInt16(static_cast<uint16_t>(mRoomId));
    write(stream);
    mSend(std::vector<uint8_t>(mOut.begin(), mOut.begin() + stream.Pos()), to);
}

// A player not heard from yet has no endpoint and is skipped; silence is not checked here but by
// the callers that care.
template <class F> void RelayBattleRoom::ToPlayer(int32_t playerIndex, F&& write)
{
    const auto& endpoint = mPlayers.at(static_cast<std::size_t>(playerIndex)).endpoint;
    if (endpoint)
        SendTo(*endpoint, write);
}

template <class F> void RelayBattleRoom::ToOthers(int32_t playerIndex, F&& write)
{
    for (int32_t i = 0; i < PlayerCount(); ++i)
        if (i != playerIndex && !Gone(mPlayers[static_cast<std::size_t>(i)]))
            ToPlayer(i, write);
}

// The server's seat never gets an endpoint, because Handle refuses datagrams for it, so it counts
// as gone here. Callers that dereference an endpoint after this check rely on that.
bool RelayBattleRoom::Gone(const Player& p) const
{
    return !p.endpoint || mNow() - p.lastHeard > kGoneAfterMs;
}

void RelayBattleRoom::Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer)
{
    if (bytes.size() < static_cast<std::size_t>(kHeader)) {
        ++mDropped;
        return;
    }
    // The stream wants writable bytes, so it reads from a copy.
    std::vector<uint8_t> copy = bytes;
    OstrelLib::LBufferStream stream(std::span<uint8_t>(copy.data(), copy.size()));
    const int32_t roomId = stream.ReadUInt16();
    const uint16_t secret = stream.ReadUInt16();
    const uint16_t third = stream.ReadUInt16();
    const uint8_t cmd = stream.ReadUInt8();
    if (roomId != mRoomId) {
        ++mDropped;
        return;
    }
    // Secret 0 marks a spectator, whose third field is the index of the watched player. A player's
    // secret must therefore not be 0, or its datagrams would end up here.
    if (secret == 0) {
        HandleSpectator(cmd, third, stream, peer);
        return;
    }
    // C_Command carries its issue number in the player's place; the player is its low three bits.
    const int32_t playerIndex = third & 7;
    // An issue number of 21 gives player 21 & 7 = 5, so indexes above 7 cannot be reached. The
    // range check has to come first, as it guards the read of mSecrets.
    if (playerIndex >= PlayerCount() || mSecrets[static_cast<std::size_t>(playerIndex)] != secret ||
        IsSeat(playerIndex)) {
        ++mDropped;
        return;
    }
    Player& player = mPlayers[static_cast<std::size_t>(playerIndex)];
    // The first datagram with the right secret fixes the player's endpoint for the rest of the
    // battle; later ones from elsewhere are dropped.
    if (!player.endpoint) {
        player.endpoint = peer;
    } else if (*player.endpoint != peer) {
        ++mDropped;
        return;
    }
    // Set only after all the checks, so that a dropped datagram does not count as a sign of life.
    player.lastHeard = mNow();
    if (player.reportedSilent) {
        player.reportedSilent = false;
        if (mLog)
            mLog(fmt::format("battle room {}: player {} heard again at tick {}", mRoomId, playerIndex,
                             TickAt(player.lastHeard)));
    }
    HandlePlayer(playerIndex, third, cmd, copy, stream, peer);
}

void RelayBattleRoom::HandlePlayer(int32_t playerIndex, uint16_t third, uint8_t cmd,
                                   const std::vector<uint8_t>& bytes, OstrelLib::LBufferStream& stream,
                                   const udp::endpoint& peer)
{
    switch (static_cast<BattleCmd>(cmd)) {
    case BattleCmd::C_ReadyToPlay:
        OnReadyToPlay(playerIndex, stream, peer);
        break;
    case BattleCmd::C_Command:
        // The stream stands just behind the 7-byte header, so the body is passed on as raw bytes
        // from there.
        OnCommand(third, std::span<const uint8_t>(bytes).subspan(static_cast<std::size_t>(stream.Pos())));
        break;
    case BattleCmd::C_Frame:
        SendFrames(peer, stream.ReadUInt16());
        break;
    case BattleCmd::C_Ping: {
        // Read in two statements because the order in which call arguments are evaluated is not
        // fixed, and the tick comes first in the datagram.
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
        // A player's aim goes to its allies only: the first half of the players is blue, the second red,
        // as the battle machine seats them.
        const std::vector<uint8_t> body(bytes.begin() + stream.Pos(), bytes.end());
        // With four players half is 2: player 0's aim goes to player 1 and player 3's to player 2.
        // With two players nobody gets it.
        const int32_t half = PlayerCount() / 2;
        for (int32_t i = 0; i < PlayerCount(); ++i)
            if (i != playerIndex && (i < half) == (playerIndex < half) &&
                !Gone(mPlayers[static_cast<std::size_t>(i)]))
                ToPlayer(i, [&](OstrelLib::LBufferStream& w) {
                    w.WriteUInt8(Cmd(BattleCmd::S_TeamPreview));
                    w.WriteUInt8(static_cast<uint8_t>(playerIndex));
                    w.WriteRawBytes(body);
                });
        break;
    }
    default:
        break;
    }
}

void RelayBattleRoom::HandleSpectator(uint8_t cmd, uint16_t watchedIndex, OstrelLib::LBufferStream& stream,
                                      const udp::endpoint& peer)
{
    auto found = mSpectators.find(peer);
    if (found == mSpectators.end()) {
        // Only a ready report of an admitted account that no other endpoint holds opens a place.
        if (static_cast<BattleCmd>(cmd) != BattleCmd::C_ReadyToPlay) {
            ++mDropped;
            return;
        }
        std::string account = Torka::LBufferStreamExt::ReadAccountId(stream);
        const int32_t ping = stream.ReadInt();
        // Without an mAdmits rule nobody may watch.
        if (!mAdmits || !mAdmits(account) || mSpectatorAccounts.contains(account)) {
            ++mDropped;
            return;
        }
        // The set needs its copy of the account before the next line moves the string away.
        mSpectatorAccounts.insert(account);
        mSpectators.emplace(peer, Spectator{std::move(account), watchedIndex, true});
        SendReady(peer, ping);
        UpdateWatchingCount();
        return;
    }
    Spectator& spectator = found->second;
    switch (static_cast<BattleCmd>(cmd)) {
    // A repeated report is answered again but opens no second place; the account id is read only
    // to reach the ping behind it.
    case BattleCmd::C_ReadyToPlay: {
        Torka::LBufferStreamExt::ReadAccountId(stream);
        SendReady(peer, stream.ReadInt());
        break;
    }
    case BattleCmd::C_Frame:
        SendFrames(peer, stream.ReadUInt16());
        break;
    // Finish sends the result to players only, so a spectator gets it by asking. The -1 stands for
    // no player and so no payout.
    case BattleCmd::C_CheckFinish:
        if (mFinished)
            SendFinished(peer, spectator.watchedIndex < PlayerCount() / 2, -1);
        break;
    case BattleCmd::C_ExitWatch:
    case BattleCmd::C_ResumeWatch:
        if (Torka::LBufferStreamExt::ReadAccountId(stream) != spectator.accountId) {
            ++mDropped;
            return;
        }
        // Leaving keeps the entry, so the endpoint and the account stay taken and the spectator
        // can resume; only the sends of new frames and counts stop.
        spectator.watching = static_cast<BattleCmd>(cmd) == BattleCmd::C_ResumeWatch;
        UpdateWatchingCount();
        break;
    default:
        ++mDropped;
        break;
    }
}

// Sends only when the number changes. The true count is compared, while the byte sent stops at
// 255, so 300 watchers are shown as 255.
void RelayBattleRoom::UpdateWatchingCount()
{
    const auto count = static_cast<int32_t>(std::count_if(
        mSpectators.begin(), mSpectators.end(), [](const auto& entry) { return entry.second.watching; }));
    if (count == mWatchingCount)
        return;
    mWatchingCount = count;
    const auto write = [count](OstrelLib::LBufferStream& w) {
        w.WriteUInt8(Cmd(BattleCmd::S_WatchingCount));
        w.WriteUInt8(static_cast<uint8_t>(std::min(count, 255)));
    };
    for (int32_t i = 0; i < PlayerCount(); ++i)
        if (!Gone(mPlayers[static_cast<std::size_t>(i)]))
            ToPlayer(i, write);
    for (const auto& [endpoint, spectator] : mSpectators)
        if (spectator.watching)
            SendTo(endpoint, write);
}

// A command joins the frame under way on the relay's clock (frame 0 before the start), once per issue
// number, with its issue number and record bytes as they came.
void RelayBattleRoom::OnCommand(uint16_t issue, std::span<const uint8_t> body)
{
    if (!mScriptedFrames.empty() || mFinished)
        return;
    // An issue number of 0 is refused and counted with the duplicates. A command resent after a
    // lost datagram is thus taken once.
    if (issue == 0 || !mSeenIssues.insert(issue).second) {
        ++mDuplicateCommands;
        return;
    }
    // The number of closed frames is the index the open frame will get when it closes. It goes out
    // low byte first: frame 258 is written as 2, 1.
    const auto frame = static_cast<uint16_t>(mFrames.size());
    mOpenFrame.push_back(static_cast<uint8_t>(frame));
    mOpenFrame.push_back(static_cast<uint8_t>(frame >> 8));
    mOpenFrame.push_back(static_cast<uint8_t>(issue));
    mOpenFrame.push_back(static_cast<uint8_t>(issue >> 8));
    mOpenFrame.insert(mOpenFrame.end(), body.begin(), body.end());
}

// Marks the seat ready, so that the start waits for the other players only. It does not start the
// battle itself; that takes a ready report arriving afterwards.
void RelayBattleRoom::SetServerSeat(
    int32_t playerIndex,
    std::function<void(int32_t frame, const std::vector<uint8_t>& records)> onFrameClosed)
{
    mSeat = playerIndex;
    mPlayers.at(static_cast<std::size_t>(playerIndex)).ready = true;
    mOnFrameClosed = std::move(onFrameClosed);
}

// The server's own commands share the open frame and the set of seen issue numbers with the
// players', so their numbers must not collide.
void RelayBattleRoom::JoinCommand(uint16_t issue, std::span<const uint8_t> record)
{
    OnCommand(issue, record);
}

// Records the server's hash as the one that counts for this tick, then settles the reports that
// were waiting for it. If a player reported tick 40 while the server was at 30, the report is
// compared once the server reaches 40. A tick the server passed without giving a hash is dropped
// without a verdict.
void RelayBattleRoom::ServerHash(int32_t tick, int32_t hash)
{
    mHashes.insert_or_assign(tick, hash);
    mServerTick = tick;
    mServerHash = hash;
    for (auto it = mPendingChecks.begin(); it != mPendingChecks.end();) {
        const auto [pendingTick, pendingHash] = it->second;
        if (pendingTick > tick) {
            ++it;
            continue;
        }
        const auto kept = mHashes.find(pendingTick);
        if (kept != mHashes.end() && kept->second != pendingHash)
            SendWrongHash(it->first);
        it = mPendingChecks.erase(it);
    }
}

void RelayBattleRoom::ServerFinished(int32_t tick, int32_t hash)
{
    // Must come before the clearing, so that reports up to the last tick are still compared.
    ServerHash(tick, hash);
    mPendingChecks.clear();  // ticks past the end: no machine ran them
    mServerFinished = true;
    mServerFinishedAt = mNow();
    CheckServerEnd();
}

void RelayBattleRoom::CheckAgainstServer(int32_t playerIndex, int32_t tick, int32_t hash)
{
    // A player ahead of the server has to wait for its verdict. One report is kept for each
    // player, and a newer one replaces it.
    if (tick > mServerTick && !mServerFinished) {
        mPendingChecks[playerIndex] = {tick, hash};
        return;
    }
    const auto kept = mHashes.find(tick);
    if (kept != mHashes.end() && kept->second != hash)
        SendWrongHash(playerIndex);
}

// Ends a battle the server has played out, once each present player has reported the server's last
// tick or a finished state. Those who lag get at most 10 s on the room's clock; with nobody
// present it ends at once.
void RelayBattleRoom::CheckServerEnd()
{
    if (mSeat < 0 || mFinished || !mServerFinished)
        return;
    bool caughtUp = true;
    for (int32_t i = 0; i < PlayerCount(); ++i) {
        const Player& p = mPlayers[static_cast<std::size_t>(i)];
        if (IsSeat(i) || Gone(p))
            continue;
        caughtUp = caughtUp && p.hasHash &&
                   (p.lastHashTick >= mServerTick || Torka::StateHash::Decode(p.lastHash).finished);
    }
    if (caughtUp || mNow() - mServerFinishedAt > kGoneAfterMs)
        Finish(mServerHash, mServerTick);
}

// Counted from the start and not from the last close, so late timers do not add up. With 3 frames
// closed, the next closes 2000 ms after the start.
int32_t RelayBattleRoom::NextCloseAt() const
{
    return mStartTime + static_cast<int32_t>(mFrames.size() + 1) * kFrameMs;
}

void RelayBattleRoom::ScheduleFrameClose()
{
    // The room's clock runs Speed() times as fast as the timer, so 500 ms at speed 2 is a wait of
    // 250 ms. An overdue close gives 0.
    const double waitMs = std::max(0, NextCloseAt() - mNow()) / OstrelLib::ProcessClock::Speed();
    mFrameTimer.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(
        std::chrono::duration<double, std::milli>(waitMs)));
    mFrameTimer.async_wait([this](std::error_code ec) {
        if (ec)
            return;
        // A late wake-up makes up for all frames due: at 1200 ms after the start, frames 0 and 1
        // are closed in one go.
        while (!mFinished && mNow() >= NextCloseAt())
            CloseFrame();
        CheckDepartures();
        CheckServerEnd();
        // The checks above may have finished the battle. No wait is pending while this handler
        // runs, so the cancel in Finish cannot stop the next one; this test does.
        if (!mFinished)
            ScheduleFrameClose();
    });
}

// Closes a frame even when it holds no commands, since clients need each frame's number to go on.
// Scripted frames take the place of commands, and past the end of the script the frames are empty.
void RelayBattleRoom::CloseFrame()
{
    const auto f = static_cast<int32_t>(mFrames.size());
    std::vector<uint8_t> records;
    if (!mScriptedFrames.empty()) {
        if (static_cast<std::size_t>(f) < mScriptedFrames.size())
            records = mScriptedFrames[static_cast<std::size_t>(f)];
    } else {
        // The swap also empties mOpenFrame for the next frame.
        records.swap(mOpenFrame);
    }
    // Stored before anything is sent, because SendFrameRange reads it from mFrames. A command
    // joined from mOnFrameClosed also lands in frame f + 1 this way.
    mFrames.push_back(std::move(records));
    for (const Player& p : mPlayers)
        if (!Gone(p))
            SendFrameRange(*p.endpoint, f, f);
    for (const auto& [endpoint, spectator] : mSpectators)
        if (spectator.watching)
            SendFrameRange(endpoint, f, f);
    if (mOnFrameClosed)
        mOnFrameClosed(f, mFrames.back());
}

// S_Frame{first, last} with the records of those frames.
void RelayBattleRoom::SendFrameRange(const udp::endpoint& to, int32_t first, int32_t last)
{
    SendTo(to, [&](OstrelLib::LBufferStream& w) {
        w.WriteUInt8(Cmd(BattleCmd::S_Frame));
        w.WriteUInt16(static_cast<uint16_t>(first));
        w.WriteUInt16(static_cast<uint16_t>(last));
        for (int32_t f = first; f <= last; ++f)
            w.WriteRawBytes(mFrames[static_cast<std::size_t>(f)]);
    });
}

// The closed frames from k on, whole, packed into datagrams of at most 1024 bytes.
void RelayBattleRoom::SendFrames(const udp::endpoint& to, int32_t k)
{
    ++mFrameRequests;
    const auto closed = static_cast<int32_t>(mFrames.size());
    int32_t first = k;
    // Frames of 400, 500 and 200 bytes make two datagrams: 7 + 400 + 500 = 907 fits, and another
    // 200 would make 1107. A k at or past the number of closed frames sends nothing.
    while (first < closed) {
        int32_t last = first;
        std::size_t size = kFrameHeader + mFrames[static_cast<std::size_t>(first)].size();
        while (last + 1 < closed &&
               size + mFrames[static_cast<std::size_t>(last + 1)].size() <= kMaxFrameDatagram) {
            ++last;
            size += mFrames[static_cast<std::size_t>(last)].size();
        }
        SendFrameRange(to, first, last);
        first = last + 1;
    }
}

void RelayBattleRoom::OnPing(int32_t playerIndex, int32_t tick, int32_t hash)
{
    Player& player = mPlayers[static_cast<std::size_t>(playerIndex)];
    player.lastHash = hash;
    player.lastHashTick = tick;
    player.hasHash = true;
    const bool blue = playerIndex < PlayerCount() / 2;
    if (mSeat >= 0) {
        CheckAgainstServer(playerIndex, tick, hash);
    } else {
        // Without a server seat, the first report for a tick becomes the measure, and a player who
        // later reports another hash for it is told so.
        const auto [it, added] = mHashes.emplace(tick, hash);
        if (!added && it->second != hash)
            SendWrongHash(playerIndex);
    }
    if (mFinished) {
        SendFinished(*player.endpoint, blue, playerIndex);  // again, in case the first was lost
        return;
    }
    // With a server seat the players' hashes do not decide the end; they only show whether the
    // players have caught up.
    if (mSeat >= 0) {
        CheckServerEnd();
        return;
    }
    bool all = true;
    bool any = false;
    for (const Player& p : mPlayers) {
        if (Gone(p))
            continue;
        any = true;
        // Only each player's latest hash counts, and players gone silent do not hold up the end.
        all = all && p.hasHash && Torka::StateHash::Decode(p.lastHash).finished;
    }
    if (any && all)
        Finish(hash, tick);
}

void RelayBattleRoom::SendWrongHash(int32_t playerIndex)
{
    ToPlayer(playerIndex, [](OstrelLib::LBufferStream& w) {
        w.WriteUInt8(Cmd(BattleCmd::S_WrongHash));
        w.WriteBool(true);
    });
}

// Callers check mFinished first, so this runs, and pays, once.
void RelayBattleRoom::Finish(int32_t hash, int32_t tick)
{
    mFinished = true;
    mFinalHash = hash;
    mFinalTick = tick;
    mFinishedFlag = true;
    mFrameTimer.cancel();
    // Has to come before the sends, which read mPayouts.
    Pay();
    for (int32_t i = 0; i < PlayerCount(); ++i)
        if (!Gone(mPlayers[static_cast<std::size_t>(i)]))
            SendFinished(*mPlayers[static_cast<std::size_t>(i)].endpoint, i < PlayerCount() / 2, i);
    if (mOnFinished)
        mOnFinished();
}

int32_t RelayBattleRoom::TickAt(int32_t time) const
{
    // A tick is 100 ms, so a frame spans five. With the start at 5000, time 7350 is tick 23; times
    // before the start give 0.
    return mStartTime == 0 ? 0 : std::max(0, (time - mStartTime) / 100);
}

// Ends the battle when one whole side has gone silent and the other has not.
void RelayBattleRoom::CheckDepartures()
{
    if (mFinished || mStartTime == 0)
        return;
    // In the clock's milliseconds, which a very fast clock would carry past the int32 range.
    const double realInClockMs = kDepartedAfterRealMs * OstrelLib::ProcessClock::Speed();
    // At speed 3 the limit is 30000 clock milliseconds, which is 10 real seconds. At speed 0.5 the
    // 5000 is raised to 10000, so a slow clock does not shorten the limit.
    const int32_t departedAfterMs = realInClockMs >= static_cast<double>(std::numeric_limits<int32_t>::max())
                                        ? std::numeric_limits<int32_t>::max()
                                        : std::max(kGoneAfterMs, static_cast<int32_t>(realInClockMs));
    const int32_t now = mNow();
    const auto departed = [&](const Player& p) { return !p.endpoint || now - p.lastHeard > departedAfterMs; };
    bool sideGone[2] = {true, true};
    for (int32_t i = 0; i < PlayerCount(); ++i) {
        Player& p = mPlayers[static_cast<std::size_t>(i)];
        // The server's seat has no endpoint but still plays, so it keeps its side present.
        const bool gone = !IsSeat(i) && departed(p);
        sideGone[i < PlayerCount() / 2 ? 0 : 1] &= gone;
        // Logged once for each silence; Handle clears the flag when the player is heard again.
        if (gone && !p.reportedSilent) {
            p.reportedSilent = true;
            if (mLog)
                mLog(fmt::format("battle room {}: player {} went silent at tick {} (nothing heard for {} s)",
                                 mRoomId, i, TickAt(p.lastHeard), departedAfterMs / 1000));
        }
    }
    // Equal flags mean that both sides still have someone or that neither has, and the battle runs
    // on in both cases.
    if (sideGone[0] == sideGone[1])
        return;
    // The battle as it stands: the latest hash a present player reported, or the server's when it plays.
    const Player* latest = nullptr;
    for (int32_t i = 0; i < PlayerCount(); ++i) {
        const Player& p = mPlayers[static_cast<std::size_t>(i)];
        if (!IsSeat(i) && !departed(p) && p.hasHash && (!latest || p.lastHashTick > latest->lastHashTick))
            latest = &p;
    }
    // When no present player has reported a hash, the battle ends with hash 0 at tick 0.
    const int32_t hash = mSeat >= 0 ? mServerHash : latest ? latest->lastHash : 0;
    const int32_t tick = mSeat >= 0 ? mServerTick : latest ? latest->lastHashTick : 0;
    if (mLog)
        mLog(fmt::format("battle room {}: ended at tick {}, every player of {} went silent", mRoomId, tick,
                         sideGone[0] ? "blue" : "red"));
    Finish(hash, tick);
}

// Every player is paid, present or not: a player who left still played the battle.
void RelayBattleRoom::Pay()
{
    // Sized before anything can fail, so a player without a payout rule, or whose payment throws,
    // still has an empty payout to send.
    mPayouts.assign(mPlayers.size(), BattlePayout{});
    if (!mPayout)
        return;
    const auto parts = Torka::StateHash::Decode(mFinalHash);
    for (int32_t i = 0; i < PlayerCount(); ++i) {
        const bool blue = i < PlayerCount() / 2;
        // Caught for each player, so that one failed payment does not keep the others from being
        // paid. With blue at 3 and red at 1, a blue player is paid for 3 against 1 and a red one
        // for 1 against 3.
        try {
            mPayouts[static_cast<std::size_t>(i)] =
                mPayout(i, blue ? parts.score1 : parts.score2, blue ? parts.score2 : parts.score1);
        } catch (const std::exception& e) {
            if (mLog)
                mLog(fmt::format("battle room {}: player {} was not paid: {}", mRoomId, i, e.what()));
        }
    }
}

// S_Finished: finished, the side's score first, then the rewards (a player's payout; a spectator's are
// none). A spectator's (from the watched player's side) ends with a one-byte mode value, a player's with
// a four-byte one.
void RelayBattleRoom::SendFinished(const udp::endpoint& to, bool blueSide, int32_t playerIndex)
{
    const auto parts = Torka::StateHash::Decode(mFinalHash);
    const BattlePayout paid = playerIndex >= 0 && static_cast<std::size_t>(playerIndex) < mPayouts.size()
                                  ? mPayouts[static_cast<std::size_t>(playerIndex)]
                                  : BattlePayout{};
    // Rank points and medals travel in one signed byte, so 200 is sent as 127; the payment itself
    // is not changed.
    const auto byte = [](int32_t v) { return static_cast<int8_t>(std::clamp(v, -128, 127)); };
    SendTo(to, [&](OstrelLib::LBufferStream& w) {
        w.WriteUInt8(Cmd(BattleCmd::S_Finished));
        w.WriteBool(true);
        w.WriteInt8(blueSide ? parts.score1 : parts.score2);
        w.WriteInt8(blueSide ? parts.score2 : parts.score1);
        w.WriteInt(paid.Gold);
        for (int i = 0; i < 3; ++i)
            w.WriteInt(0);  // gems, ace tickets, tokens
        w.WriteString(std::string_view());
        w.WriteInt8(byte(paid.MatchPoint));
        w.WriteInt8(byte(paid.Medal));
        if (playerIndex < 0)
            w.WriteInt8(0);
        else
            w.WriteInt(0);
    });
}

// Returns the sender's ping value unchanged with the room's time and the start time, which is 0
// until the battle has a start.
void RelayBattleRoom::SendReady(const udp::endpoint& to, int32_t ping)
{
    const int32_t now = mNow();
    const int32_t start = mStartTime;
    SendTo(to, [&](OstrelLib::LBufferStream& w) {
        w.WriteUInt8(Cmd(BattleCmd::S_ReadyToPlay));
        w.WriteInt(ping);
        w.WriteInt(now);
        w.WriteInt(start);
    });
}

void RelayBattleRoom::OnReadyToPlay(int32_t playerIndex, OstrelLib::LBufferStream& stream,
                                    const udp::endpoint& peer)
{
    const int32_t ping = stream.ReadInt();
    mPlayers[static_cast<std::size_t>(playerIndex)].ready = true;
    // A start time of 0 means not started, so later reports do not move the start. It lies
    // GameStartDelay seconds ahead. Only the reporting player is answered, so those ready earlier
    // were told 0 and get the start time by reporting again.
    if (mStartTime == 0 &&
        std::all_of(mPlayers.begin(), mPlayers.end(), [](const Player& p) { return p.ready; })) {
        mStartTime = mNow() + Torka::NetworkConst::GameStartDelay * 1000;
        ScheduleFrameClose();
    }
    SendReady(peer, ping);
}

}  // namespace TorkaServer
