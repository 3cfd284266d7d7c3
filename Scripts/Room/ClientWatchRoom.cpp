/*
 * Lets an account watch a running battle: the static entry methods ask the game server for the
 * watch data and, on its reply, have the hub start the room. After that, two inputs drive the
 * room: datagrams handed over by the hub, which go to the ready, frame and finish handling, and
 * the frame update, which plays the machine a fixed delay behind the clock. Once the battle ends,
 * the finish handler arms a timer that the same update polls. Clear comes last, because the hub
 * gives the room up there.
 */
#include "Scripts/Room/ClientWatchRoom.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SyncTimer.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace Torka {

namespace {

constexpr int32_t kCheckFinishInterval = 1000;  // ms between C_CheckFinish
// Goes out as the Version of each C_EnterWatch.
constexpr int32_t kBMCompatVersion = 45;

// The view points into the account's own string, so use it at once and don't store it. Without an
// account it is empty.
std::string_view WatcherAccountId()
{
    const auto& account = Torka::GetAccount();
    return account ? std::string_view(account->Id) : std::string_view();
}

}  // namespace

// A spectator's ready steps end once the start time is known and one clock sample was taken (a first
// report sent at stopwatch time 0 gives none, and without a sample the battle never starts), its intro
// always plays fast, it keeps no state hash, and its result ends with a one-byte mode value.
ClientWatchRoom::ClientWatchRoom(ClientRoom& hub, int32_t roomId)
    : LockstepRoom(hub, roomId, Traits{1, true, false, true})
{
}

ClientWatchRoom::~ClientWatchRoom() = default;

void ClientWatchRoom::EnterWatch(const std::string& id, std::function<void()> onSuccess,
                                 std::function<void()> onError)
{
    class ServerComm* comm = Torka::GetServerComm();
    if (comm == nullptr) {
        if (onError)
            onError();
        OnEnterWatchError(static_cast<int32_t>(PacketError::NoNetwork));
        return;
    }
    C_EnterWatch request;
    request.AccountId = id;
    request.Version = kBMCompatVersion;
    // Both handlers hold their callback by value, so it stays valid if the reply comes after this
    // method has returned. They call static methods only and need no room object.
    comm->Send<S_EnterWatch>(
        "EnterWatchRoom", request,
        [onSuccess](const S_EnterWatch& reply, const ServerComm::UserData&) {
            if (onSuccess)
                onSuccess();
            OnEnterWatchSuccess(reply);
        },
        [onError](int32_t code, const ServerComm::UserData&) {
            if (onError)
                onError();
            OnEnterWatchError(code);
        });
}

void ClientWatchRoom::OnEnterWatchSuccess(const S_EnterWatch& reply)
{
    ClientRoom* hub = Torka::Room();
    // A reply without room info ends here silently, although the caller's onSuccess has already
    // run.
    if (!hub || !reply.WatchRoomInfo)
        return;
    hub->StartWatchRoom(*reply.WatchRoomInfo);
    // Read back from the hub instead of assumed: a refused start leaves this null, and an ignored
    // one leaves the earlier room, whose arena is then shown.
    const ClientWatchRoom* room = hub->WatchRoom();
    if (!room || !room->mMatchInfo)
        return;
    // The lobby's battle tab shows the watched arena until the battle's screens take over.
    LobbyShell::OverrideLobbyBgMap(room->mView.MapIndex, ArenaName(room->mMatchInfo->ArenaNum));
}

void ClientWatchRoom::OnEnterWatchError(int32_t err)
{
    if (err == 2)
        LobbyShell::Dialogs().ShowNotify(LobbyShell::Text("Watch.LimitCount.Text", "Watch.LimitCount.Text"),
                                         true);
    else if (err == 1)
        LobbyShell::Dialogs().ShowNotify(LobbyShell::Text("Watch.FailWatch.Text", "Watch.FailWatch.Text"),
                                         true);
    else
        LobbyShell::Dialogs().ShowGenericError();
}

// No game data, an unknown arena, an empty entry and league level none all fall through to the
// numbered name, so arena 3 then reads "Arena 3" where the system text is "Arena".
std::string ClientWatchRoom::ArenaName(ArenaType arena)
{
    if (const auto& data = Torka::GameData()) {
        const auto it = data->ArenaData.find(arena);
        if (it != data->ArenaData.end() && it->second && it->second->leagueLevel != LeagueLevel::none) {
            const std::string key = fmt::format(
                "SeasonRank.{0}.Title", OstrelLib::LEnum<LeagueLevel>::ToString(it->second->leagueLevel));
            return LobbyShell::Text(key, key);
        }
    }
    // The system text of "Arena" (key System.Text.Arena).
    return fmt::format("{0} {1}", LobbyShell::Text("System.Text.Arena", "Arena"),
                       static_cast<int32_t>(arena));
}

// SetUp has to come first, because the packet manager takes the battle machine and player index.
// Without a socket this throws after SetUp has run, and no packet manager is installed. The
// closing call takes the first ready step now instead of at the next Update.
void ClientWatchRoom::Init(const WatchRoomInfo& wri)
{
    SetUp(wri.MatchInfo, wri.UdpAddr, wri.PlayerIndex, true, "WatchRoom : ", "ClientWatchRoom");
    if (!mHub.UdpSocket())
        throw std::runtime_error("ClientWatchRoom: the hub has no socket");
    InstallPackets(std::make_unique<PacketManager>(this, mHub.UdpSocketRef(), *mBM, mPlayerIndex));
    StepReadyRoutine();
}

void ClientWatchRoom::StepCheckFinishRoutine()
{
    if (!mCheckFinishRunning)
        return;
    // Any status but Finished ends the polling for good; only another OnGameFinished starts it
    // again.
    if (mStatus != RoomStatus::Finished) {
        mCheckFinishRunning = false;
        return;
    }
    const int32_t now = mSyncTimer->LocalNow();
    if (now < mNextCheckAt)
        return;
    // Counted from this attempt, not from the planned time, so a long stall causes no burst: a
    // check due at 6000 but made at 6300 puts the next at 7300. It is set before the writer is
    // fetched, so a missing writer also costs a full interval.
    mNextCheckAt = now + kCheckFinishInterval;
    if (ClientSocket::AutoSendStream* writer = mPacketManager->GetCmdWriter()) {
        writer->WriteUInt8(static_cast<uint8_t>(BattleCmd::C_CheckFinish));
        writer->Dispose();
    }
}

// The first byte after the room id picks the handler, which reads the rest of the stream itself.
// Unknown commands are ignored, and frames are dropped while there is no packet manager.
void ClientWatchRoom::OnPacketReceived(OstrelLib::LBufferStream& stream)
{
    const auto cmd = static_cast<BattleCmd>(stream.ReadUInt8());
    switch (cmd) {
    case BattleCmd::S_ReadyToPlay:
        OnReadyToPlayAcked(stream);
        break;
    case BattleCmd::S_Frame:
        if (mPacketManager)
            mPacketManager->ReceiveFrames(stream);
        break;
    case BattleCmd::S_Finished:
        OnFinishPacket(stream);
        break;
    case BattleCmd::S_WatchingCount: {
        // The count goes to the watched battle's own HUD, not to the main HUD slot.
        const int32_t count = stream.ReadUInt8();
        if (IMatchScreens* screens = MatchUIHandler::Screens())
            screens->HudWatchingCount(count);
        break;
    }
    default:
        break;
    }
}

void ClientWatchRoom::Update()
{
    if (!mSyncTimer)
        return;
    // Stepped before the status test, so a room that becomes Started here can play its first tick
    // in the same frame.
    StepReadyRoutine();
    StepCheckFinishRoutine();
    const int32_t nowTick = NowTick();
    if (mStatus != RoomStatus::Started)
        return;
    // With a delay of 40, server tick 39 gives -1 and nothing runs, tick 40 plays watch tick 0,
    // and tick 100 plays 60. The frame request and network check below use this delayed tick too.
    const int32_t watchTick = nowTick - WatchDelayTick;
    if (watchTick < 0)
        return;
    Tick(watchTick);
    // Only in Started or earlier here: the packet manager keeps five frames more in hand.
    mPacketManager->RequestNextFrame(watchTick, true);
    CheckNetworkStatus(watchTick);
}

void ClientWatchRoom::OnGameFinished()
{
    LockstepRoom::OnGameFinished();
    mCheckFinishRunning = true;
    // The first check waits a full interval: a battle ending at local time 5000 asks from 6000 on.
    mNextCheckAt = mSyncTimer->LocalNow() + kCheckFinishInterval;
}

// Writes straight to a sender of the hub's socket, so it needs no packet manager. The layout is
// room id, secret and player index as u16, then the command byte: seven bytes before the account
// id. With the socket gone it does nothing.
void ClientWatchRoom::SendSignal(uint8_t cmd)
{
    ClientSocket* socket = mHub.UdpSocket();
    if (!socket)
        return;
    auto& writer = socket->GetSender(mBattleServerIP);
    // Spectators send 0 in the secret's place and the watched player's index.
    writer.WriteUInt16(static_cast<uint16_t>(mRoomId));
    writer.WriteUInt16(static_cast<uint16_t>(mSecret));
    writer.WriteUInt16(static_cast<uint16_t>(mPlayerIndex));
    writer.WriteUInt8(cmd);
    LBufferStreamExt::WriteAccountId(writer, WatcherAccountId());
    // Closes the datagram, so it must follow the last write.
    writer.Dispose();
}

void ClientWatchRoom::SendQuitSignal()
{
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Info, "WatchRoom: SendQuitSignal()");
    SendSignal(static_cast<uint8_t>(BattleCmd::C_ExitWatch));
}

void ClientWatchRoom::SendEnterSignal()
{
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Info, "WatchRoom: SendEnterSignal()");
    SendSignal(static_cast<uint8_t>(BattleCmd::C_ResumeWatch));
}

void ClientWatchRoom::Clear()
{
    // Stops the finish polling before the battle state it belongs to is cleared.
    mCheckFinishRunning = false;
    ClearBattle();
    // Last: the hub lets go of this room.
    mHub.ExitWatchRoom();
}

}  // namespace Torka
