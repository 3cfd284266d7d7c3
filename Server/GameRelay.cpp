/*
 * Runs the UDP side of the server on one io_context with a single thread: each datagram is routed
 * by the room id in its first two bytes to matchmaking, the lobby, the corps, party or friendly
 * rooms, or a battle. Polls of waiting players lead from HandleMatch through TryMatch and
 * MakeBattle to OpenRoom, which friendly and challenge battles use too. The state in Impl has no
 * lock, because it belongs to the relay's thread; other threads reach it through GameRelay::Run,
 * which posts a task and waits for it. Start queues the first work before the thread begins, and
 * Stop joins the thread before closing the socket.
 */
#include "Server/GameRelay.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/RoomWire.h"
#include "Scripts/Share/UdpAddr.h"
#include "Server/BattleRelay.h"
#include "Server/RelayBattleRoom.h"
#include "Server/RelayCorpsRoom.h"
#include "Server/RelayFriendlyRoom.h"
#include "Server/RelayLobbyRoom.h"

#include <asio.hpp>

#include <map>
#include <stdexcept>

namespace TorkaServer {

namespace {

// How often the friendly rooms let go of silent members, in milliseconds of the process clock.
constexpr int kExpireEveryMs = 250;

using Torka::MatchCmd;
using Torka::StaticRoomId;

// Brings a ticket to the 16 bits a poll carries, so that the two can be compared: 65537 becomes 1
// and -1 becomes 65535. The detour through uint32_t keeps the mask well defined for negative
// values.
uint16_t Low16(int32_t value)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}

}  // namespace

// Member order matters, as members are destroyed in reverse: challenge seats go before the battle
// rooms they were built on, and the rooms before the socket and the io_context they use.
struct GameRelay::Impl
{
    using udp = asio::ip::udp;

    // A player the match room put in a battle: what its poll of the same ticket gets again.
    struct Matched
    {
        // The low 16 bits of the player's ticket, the width in which HandleMatch reads it from a
        // poll.
        uint16_t ticket = 0;
        int32_t secret = 0;
        std::vector<uint8_t> matchMaked;
    };

    GameRelay& relay;
    asio::io_context io;
    udp::socket socket{io};
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMaxDatagram);
    udp::endpoint sender;
    // Marks who can be paired: TryMatch passes over waiting players without an entry. Leaving the
    // queue or getting a battle removes it, and a repeated poll updates the endpoint.
    std::map<std::string, udp::endpoint> polling;  // account id -> endpoint of its last counted poll
    // An entry stays after the battle is made, to answer repeated polls, and the account's next
    // match overwrites it.
    std::map<std::string, Matched> matched;
    std::map<int32_t, std::unique_ptr<RelayBattleRoom>> rooms;
    std::map<int32_t, std::unique_ptr<ChallengeRoom>> challenges;  // the server's seat of a challenge room
    int32_t nextRoomId = FirstBattleRoomId;
    RelayLobbyRoom lobby{[this](std::vector<uint8_t> bytes, const udp::endpoint& to) { Send(bytes, to); }};
    // The friendly rooms get their clock, sender, battle opener and random source as callbacks on
    // this Impl. Their battles carry a setting text, which keeps OpenBattle from attaching the
    // ranked payout.
    RelayFriendlyRooms friendly{
        [this] { return relay.Now(); },
        [this](std::vector<uint8_t> bytes, const udp::endpoint& to) { Send(bytes, to); },
        [this](const std::vector<WaitingPlayer>& players) {
            return OpenBattle(players, "type|friendlyBattle").second;
        },
        [] { return OstrelLib::RandomValue<uint32_t>(); }};
    // This clock runs in whole seconds: 2500 ms on the relay's clock reads as 2.
    RelayCorpsRoom corps{[this](std::vector<uint8_t> bytes, const udp::endpoint& to) { Send(bytes, to); },
                         [this] { return int64_t{relay.Now()} / 1000; }};
    asio::steady_timer expireTimer{io};

    explicit Impl(GameRelay& owner) : relay(owner) {}

    // Arms itself again after each pass, so the pause is counted from the end of one pass to the
    // next. A cancelled wait ends the chain.
    void ScheduleExpire()
    {
        expireTimer.expires_after(std::chrono::milliseconds(kExpireEveryMs));
        expireTimer.async_wait([this](std::error_code ec) {
            if (ec)
                return;
            friendly.Expire();
            ScheduleExpire();
        });
    }

    // One receive is pending at a time, because `buffer` and `sender` are shared between calls;
    // the next starts after Handle has returned.
    void Receive()
    {
        socket.async_receive_from(asio::buffer(buffer), sender, [this](std::error_code ec, std::size_t n) {
            // An aborted operation means the socket is closing and ends the loop. Other errors,
            // such as an unreachable port reported for an earlier send, skip the datagram and go
            // on receiving.
            if (ec == asio::error::operation_aborted)
                return;
            if (!ec && n > 0) {
                const std::vector<uint8_t> bytes(buffer.begin(),
                                                 buffer.begin() + static_cast<std::ptrdiff_t>(n));
                // An exception that left this handler would come out of io.run on the relay's
                // thread, where nothing catches it, and end the process. Caught here, it costs one
                // datagram.
                try {
                    Handle(bytes, sender);
                } catch (const std::exception&) {
                    ++relay.mDropped;  // cut short
                }
            }
            Receive();
        });
    }

    // Errors are ignored, since UDP promises no delivery anyway; a waiting player that misses an
    // answer gets another with its next poll.
    void Send(const std::vector<uint8_t>& bytes, const udp::endpoint& to)
    {
        std::error_code ignored;
        socket.send_to(asio::buffer(bytes), to, 0, ignored);
    }

    // Writes the three-byte header by hand: room id with the low byte first, then the command. The
    // high byte is fixed at 0, so this holds for a room id below 256.
    void SendMatchCmd(MatchCmd cmd, const udp::endpoint& to)
    {
        Send({static_cast<uint8_t>(StaticRoomId::Match), 0, static_cast<uint8_t>(cmd)}, to);
    }

    void Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer)
    {
        // Two bytes of room id and one of command are the least that any room can read.
        if (bytes.size() < 3) {
            ++relay.mDropped;
            return;
        }
        // The low byte comes first: 0x34, 0x12 give room 0x1234.
        const int32_t roomId = bytes[0] | (bytes[1] << 8);
        if (roomId == StaticRoomId::Match) {
            HandleMatch(bytes, peer);
            return;
        }
        // Without party rooms this id is not handled here and goes on to the battle lookup at the
        // end, which counts it as dropped when no room has it.
        if (roomId == StaticRoomId::PartyGateway && relay.mPartyRooms) {
            if (!relay.mPartyRooms->Handle(bytes, peer, [this](auto b, const auto& to) { Send(b, to); }))
                ++relay.mDropped;
            return;
        }
        if (roomId == StaticRoomId::Lobby) {
            lobby.Handle(bytes, peer);
            return;
        }
        if (roomId == StaticRoomId::Notification) {
            corps.Handle(bytes, peer);
            return;
        }
        if (roomId == StaticRoomId::FriendlyMatch) {
            friendly.Handle(bytes, peer);
            return;
        }
        const auto room = rooms.find(roomId);
        if (room == rooms.end()) {
            ++relay.mDropped;
            return;
        }
        room->second->Handle(bytes, peer);
    }

    void HandleMatch(const std::vector<uint8_t>& bytes, const udp::endpoint& peer)
    {
        // The stream takes a span of mutable bytes while the datagram is const, hence the copy.
        std::vector<uint8_t> copy = bytes;
        OstrelLib::LBufferStream stream(std::span<uint8_t>(copy.data(), copy.size()));
        // Skips the room id that Handle has already used. The reads that follow must keep the
        // order of the wire: command, account, ticket, secret.
        stream.ReadUInt16();
        const auto cmd = static_cast<MatchCmd>(stream.ReadUInt8());
        // Answered before account and ticket are read, so a ping needs neither.
        if (cmd == MatchCmd::C_Ping) {
            SendMatchCmd(MatchCmd::S_Ping, peer);
            return;
        }
        if (cmd != MatchCmd::C_CheckMatch && cmd != MatchCmd::C_LeaveMatch && cmd != MatchCmd::C_PlayAIMode)
            return;
        const std::string account = stream.ReadString();
        const auto ticket = static_cast<uint16_t>(stream.ReadInt16());
        const int32_t secret = stream.ReadInt();
        // The datagram announcing a battle can get lost, so a poll with the same ticket and secret
        // gets the stored bytes again, to the endpoint it came from now. This comes before the
        // ticket check; a poll with another ticket goes on to it as a new search.
        if (cmd == MatchCmd::C_CheckMatch) {
            if (const auto made = matched.find(account);
                made != matched.end() && made->second.ticket == ticket && made->second.secret == secret) {
                Send(made->second.matchMaked, peer);
                return;
            }
        }
        if (!relay.mMatches.CheckTicket(account, ticket, secret)) {
            ++relay.mDropped;
            return;
        }
        switch (cmd) {
        case MatchCmd::C_CheckMatch:
            // The poll is recorded before TryMatch, so it can itself complete a pair. In that case
            // the player gets S_MatchWaiting first and S_MatchMaked right after.
            polling[account] = peer;
            SendMatchCmd(MatchCmd::S_MatchWaiting, peer);
            TryMatch();
            break;
        case MatchCmd::C_LeaveMatch:
            relay.mMatches.RemoveWaiting(account);
            polling.erase(account);
            break;
        // The filter above lets three commands through, so this is C_PlayAIMode. It is counted and
        // logged, and the player keeps its place in the queue.
        default:
            ++relay.mAIModeRequests;
            Log("torka serve: " + account + " asked for a battle against the AI");
            break;
        }
    }

    void Log(const std::string& line) const
    {
        if (relay.mLog)
            relay.mLog(line);
    }

    // Pairs the polling players: two singles, or two parties of two by team-play code.
    void TryMatch()
    {
        std::vector<WaitingPlayer> singles;
        std::map<int32_t, std::vector<WaitingPlayer>> parties;
        for (WaitingPlayer& player : relay.mMatches.Waiting()) {
            // Besides showing that the player is still there, the entry holds the endpoint that
            // MakeBattle looks up with at(), which throws when there is none.
            if (!polling.contains(player.AccountId))
                continue;
            if (player.Entry.TeamPlayCode == 0)
                singles.push_back(std::move(player));
            else
                parties[player.Entry.TeamPlayCode].push_back(std::move(player));
        }
        // A call makes at most one battle, and singles go before parties: with four singles
        // polling, the first two are paired and the others wait for the next counted poll.
        if (singles.size() >= 2) {
            MakeBattle({singles[0], singles[1]});
            return;
        }
        std::vector<const std::vector<WaitingPlayer>*> full;
        for (const auto& [code, members] : parties)
            if (members.size() == 2)
                full.push_back(&members);
        // Parties come in ascending order of their code. The first takes player indices 0 and 1,
        // the second 2 and 3, so team mates sit next to each other. A party without exactly two
        // polling members is left out.
        if (full.size() >= 2)
            MakeBattle({(*full[0])[0], (*full[0])[1], (*full[1])[0], (*full[1])[1]});
    }

    // Opens a battle room for these players (in player-index order) with the room setting, and counts
    // it as a running battle: each player's room info. Throws when the match cannot be built.
    std::pair<int32_t, std::vector<Torka::BattleRoomInfo>>
    OpenBattle(const std::vector<WaitingPlayer>& players, const std::string& setting)
    {
        Torka::MatchInfoData info = relay.mBuild(players);
        if (!setting.empty())
            info.Setting = setting;
        std::vector<std::string> accounts;
        for (const WaitingPlayer& player : players)
            accounts.push_back(player.AccountId);
        return OpenRoom(info, accounts, setting, [&](RelayBattleRoom& room) {
            // The payout rule applies to two players without a setting, which is what TryMatch
            // makes of two singles; friendly battles have a setting and party battles four
            // players. Rule and players are captured by value because the room uses them after
            // this call has returned.
            if (setting.empty() && players.size() == 2 && relay.mRankedPayout)
                room.SetPayout(
                    [rule = relay.mRankedPayout, players](int32_t index, int32_t mine, int32_t yours) {
                        return rule(players.at(static_cast<std::size_t>(index)), mine, yours);
                    });
        });
    }

    // Opens a battle room of the match for these accounts (in player-index order; an empty id is a seat
    // the server plays, which gets no room info) and counts it as a running battle: each account's room
    // info. `configure` runs on the room before anything can reach it.
    std::pair<int32_t, std::vector<Torka::BattleRoomInfo>>
    OpenRoom(const Torka::MatchInfoData& info, const std::vector<std::string>& accounts,
             const std::string& loggedSetting, const std::function<void(RelayBattleRoom&)>& configure)
    {
        // Serialized once, ahead of any change: if this throws, no id is used up and no room
        // exists. Each player and the running battle get the same bytes.
        const std::vector<uint8_t> matchInfo = relay.mSerialize(info);
        const int32_t roomId = nextRoomId++;
        std::vector<uint16_t> secrets;
        // A seat played by the server gets a secret too, so that secrets[i] keeps matching player
        // index i.
        for (std::size_t i = 0; i < accounts.size(); ++i)
            secrets.push_back(DrawSecret(secrets));
        auto room = std::make_unique<RelayBattleRoom>(
            io, roomId, secrets, [this] { return relay.Now(); },
            [this](std::vector<uint8_t> bytes, const udp::endpoint& to) { Send(bytes, to); });
        room->SetLog([this](const std::string& line) { Log("torka serve: " + line); });
        MatchService& matches = relay.mMatches;
        room->SetSpectatorCheck([&matches, roomId](const std::string& account) {
            return matches.AdmitsSpectator(roomId, account);
        });
        configure(*room);
        // The battle is ended in the match service first, then reported, then the friendly rooms
        // and a challenge seat are told. Info and accounts are copied into the callback, which
        // runs long after this call. The seat is looked up by id at that time, because
        // OpenChallenge stores it after the room is opened.
        room->SetOnFinished([this, &matches, roomId, info, accounts] {
            matches.EndBattle(roomId);
            if (relay.mOnBattleEnded)
                ReportEnded(roomId, info, accounts);
            friendly.OnBattleFinished(roomId);
            if (const auto challenge = challenges.find(roomId); challenge != challenges.end())
                challenge->second->OnRoomFinished();
        });
        // Reads the port from the bound socket and throws if there is none, so opening a battle
        // needs a started relay.
        const int64_t udpAddr = Torka::UdpAddr::Compose("127.0.0.1", socket.local_endpoint().port());
        RunningBattle battle;
        battle.Room.RoomId = roomId;
        battle.Room.UdpAddr = udpAddr;
        battle.Room.MatchInfo.Data = matchInfo;
        std::vector<Torka::BattleRoomInfo> infos;
        // An empty id is skipped but still uses its index: the accounts {"a", ""} give one room
        // info with PlayerIndex 0.
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            if (accounts[i].empty())
                continue;
            Torka::BattleRoomInfo player;
            player.RoomId = roomId;
            player.UdpAddr = udpAddr;
            player.PlayerIndex = static_cast<int32_t>(i);
            player.Secret = secrets[i];
            player.MatchInfo.Data = matchInfo;
            battle.Players.push_back(accounts[i]);
            battle.ByAccount[accounts[i]] = player;
            if (i < info.Players.size() && info.Players[i].DeckData && info.Players[i].DeckData->CmdrData)
                battle.Factions[accounts[i]] = info.Players[i].DeckData->CmdrData->faction;
            infos.push_back(player);
        }
        // The room is stored before the battle is listed, so when the match service knows the
        // battle, Handle can already find its room. From here on datagrams reach it, after
        // `configure` has done its work.
        rooms.emplace(roomId, std::move(room));
        relay.mMatches.AddBattle(battle);
        ++relay.mBattlesMade;
        Log("torka serve: battle " + std::to_string(roomId) + " of " + std::to_string(accounts.size()) +
            " players" + (loggedSetting.empty() ? "" : " (" + loggedSetting + ")"));
        return {roomId, infos};
    }

    // Hands the ended battle of a room to the relay's listener; what it throws is logged, never the
    // room's end.
    void ReportEnded(int32_t roomId, const Torka::MatchInfoData& info,
                     const std::vector<std::string>& accounts)
    {
        const auto found = rooms.find(roomId);
        if (found == rooms.end())
            return;
        const RelayBattleRoom& room = *found->second;
        RelayedBattle ended;
        ended.RoomId = roomId;
        ended.Info = info;
        ended.Accounts = accounts;
        // Joins the records of all frames into one list, in frame order.
        for (const auto& frame : room.Frames())
            ended.Records.insert(ended.Records.end(), frame.begin(), frame.end());
        ended.FinalTick = room.FinalTick();
        ended.FinalHash = room.FinalHash();
        ended.Payouts = room.Payouts();
        // An exception from the listener must stay in here, as the finish callback still has to
        // notify the friendly rooms and the challenge seat.
        try {
            relay.mOnBattleEnded(ended);
        } catch (const std::exception& e) {
            Log("torka serve: battle " + std::to_string(roomId) + ": " + e.what());
        }
    }

    // The order's match in a room whose player 1 is the server's seat; a faulty order opens no room.
    Torka::BattleRoomInfo OpenChallenge(ChallengeRoomOrder order)
    {
        // Account and match are copied out first, because the order is moved into the seat while
        // OpenRoom is still using them.
        const std::string account = order.AccountId;
        // An empty id means a seat of the server to OpenRoom, so the room would have no player and
        // there would be no info to return.
        if (account.empty())
            throw std::invalid_argument("challenge room: no account");
        const Torka::MatchInfoData match = order.Match;
        std::unique_ptr<ChallengeRoom> seat;
        auto opened = OpenRoom(match, {account, std::string()}, match.Setting, [&](RelayBattleRoom& room) {
            seat = std::make_unique<ChallengeRoom>(
                room, std::move(order), relay.mGameData,
                [this](const std::string& line) { Log("torka serve: " + line); });
        });
        // Kept under the room id, where the finish callback looks for it.
        challenges.emplace(opened.first, std::move(seat));
        return opened.second.at(0);
    }

    void MakeBattle(const std::vector<WaitingPlayer>& players)
    {
        std::vector<Torka::BattleRoomInfo> infos;
        try {
            // Opened before the polling entries are touched: after a failure the players still
            // count as polling, and the next poll tries again.
            infos = OpenBattle(players, "").second;
        } catch (const std::exception& e) {
            // The players stay on the list; the fault is the server's data.
            Log(std::string("torka serve: no battle: ") + e.what());
            return;
        }
        for (std::size_t i = 0; i < players.size(); ++i) {
            // Written into a buffer of the largest datagram size and then cut to the length
            // actually used.
            std::vector<uint8_t> out(kMaxDatagram);
            OstrelLib::LBufferStream w(std::span<uint8_t>(out.data(), out.size()));
            w.WriteUInt16(static_cast<uint16_t>(StaticRoomId::Match));
            w.WriteUInt8(static_cast<uint8_t>(MatchCmd::S_MatchMaked));
            Torka::LBufferStreamExt::WriteBattleRoomInfo(w, infos[i]);
            w.WriteInt8(0);  // the match alarm is on
            out.resize(static_cast<std::size_t>(w.Pos()));
            Matched made{Low16(players[i].Ticket), players[i].Secret, out};
            // The endpoint is copied out before its entry is erased. Erasing takes the player out
            // of further pairing, and the stored datagram answers its later polls.
            const udp::endpoint to = polling.at(players[i].AccountId);
            polling.erase(players[i].AccountId);
            matched[players[i].AccountId] = made;
            Send(made.matchMaked, to);
        }
    }
};

// Opens no socket and starts no thread. The relay's clock counts from this moment, not from Start.
GameRelay::GameRelay(MatchService& matches, MatchBuilder build, MatchSerializer serialize, LogSink log)
    : mMatches(matches), mBuild(std::move(build)), mSerialize(std::move(serialize)), mLog(std::move(log)),
      mClockStartMs(OstrelLib::ProcessClock::Milliseconds()), mImpl(std::make_unique<Impl>(*this))
{
}

// The thread has to be joined before the members go: it works on mImpl, and destroying a running
// std::thread would terminate the process.
GameRelay::~GameRelay()
{
    Stop();
}

// The receive and the timer are queued before the thread starts, because io.run returns at once
// when it finds no work.
int32_t GameRelay::Start(int32_t port)
{
    const int32_t bound = BindLoopback(mImpl->socket, port);
    mImpl->Receive();
    mImpl->ScheduleExpire();
    mThread = std::thread([this] { mImpl->io.run(); });
    return bound;
}

// Does nothing before Start or on a second call, as there is no thread to join. The flag is set
// before the loop stops, so that Run refuses new tasks, and it stays set. The socket is closed
// after the join, when the relay's thread can no longer be using it.
void GameRelay::Stop()
{
    if (!mThread.joinable())
        return;
    mStopped = true;
    mImpl->io.stop();
    mThread.join();
    std::error_code ignored;
    mImpl->socket.close(ignored);
}

int32_t GameRelay::Now() const
{
    return RelayClock(mClockStartMs);
}

// Must not be called from the relay's own thread once it is running: the posted task could not
// start while that thread waits here, and the call would end in the timeout.
void GameRelay::Run(const std::function<void()>& task)
{
    if (mStopped.load())
        throw std::runtime_error("the relay has stopped");
    // Before Start there is no second thread, so the task can run right here; set-up code uses
    // this, for example to set the datasheet hash.
    if (!mThread.joinable()) {
        task();
        return;
    }
    // The task and its promise outlive a caller that gave up waiting (a relay stopping).
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    // An exception of the task travels through the promise and is thrown again by get() on the
    // calling thread, so callers can catch a room's refusal around Run.
    asio::post(mImpl->io, [task, done] {
        try {
            task();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    // The limit keeps a caller from hanging when the relay stops between the check above and the
    // task's turn.
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        throw std::runtime_error("the relay did not take the task");
    result.get();
}

// Stricter than Run, which would execute the task before Start: the room's address needs the bound
// port of a started relay, and the server's seat is built with the game data. A faulty order comes
// back as the exception of OpenChallenge.
Torka::BattleRoomInfo GameRelay::OpenChallengeRoom(ChallengeRoomOrder order)
{
    if (!mThread.joinable() || mStopped.load())
        throw std::runtime_error("the relay is not running");
    if (!mGameData)
        throw std::runtime_error("the relay has no game data for challenge rooms");
    Torka::BattleRoomInfo info;
    Run([&] { info = mImpl->OpenChallenge(std::move(order)); });
    return info;
}

// Hands out state of the relay's thread. While the relay runs, use the reference inside a task
// given to Run, as the friend commands do; the same goes for Friendly.
RelayLobbyRoom& GameRelay::Lobby()
{
    return mImpl->lobby;
}

RelayFriendlyRooms& GameRelay::Friendly()
{
    return mImpl->friendly;
}

RelayCorpsRoom& GameRelay::Corps()
{
    return mImpl->corps;
}

// The corps room keeps its own count, so the two are added: 3 dropped here and 2 there give 5.
int64_t GameRelay::DroppedDatagrams() const
{
    return mDropped.load() + mImpl->corps.DroppedDatagrams();
}

}  // namespace TorkaServer
