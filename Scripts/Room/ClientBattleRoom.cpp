/*
 * Runs the client's side of a networked lockstep battle. Init builds the battle and its packet
 * manager; after that each Update steps the ready and maintenance routines, ticks the battle up to
 * the present, and lets the packet manager request frames, resend commands and ping. Incoming
 * datagrams enter through OnPacketReceived, which passes them on by their command byte to the
 * packet manager, the HUD or a handler here. When the game finishes, the final state hash is
 * stored and travels with the later pings. Clear takes the battle down and makes the hub release
 * the room.
 */
#include "Scripts/Room/ClientBattleRoom.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Battle/BattleDebug.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/DatasheetIndices.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"

#include <cmath>
#include <stdexcept>

namespace Torka {

namespace {

// One observer shared by all rooms, created on first use and empty until SetDebugLogObserver fills
// it.
std::function<void(const DebugLogReport&)>& DebugLogObserver()
{
    static std::function<void(const DebugLogReport&)> observer;
    return observer;
}

// The clock samples a player's ready steps wait for besides the start time.
constexpr int32_t kReadySamples = 3;
constexpr int32_t kNotifyFirst = 1000;      // ms before the first maintenance check
constexpr int32_t kNotifyInterval = 60000;  // ms between maintenance checks

}  // namespace

ClientBattleRoom::ClientBattleRoom(ClientRoom& hub, int32_t roomId, bool fastEnter)
    : LockstepRoom(hub, roomId, Traits{kReadySamples, false, true, false})
{
    mFastEnter = fastEnter;
}

ClientBattleRoom::~ClientBattleRoom() = default;

// The order matters: SetUp comes first because the packet manager needs the battle in mBM and the
// notify time needs mSyncTimer. A hub without a socket throws before the packet manager is built.
void ClientBattleRoom::Init(const BattleRoomInfo& bri)
{
    mSecret = bri.Secret;
    SetUp(bri.MatchInfo, bri.UdpAddr, bri.PlayerIndex, false, "", "ClientBattleRoom");
    if (!mHub.UdpSocket())
        throw std::runtime_error("ClientBattleRoom: the hub has no socket");
    InstallPackets(std::make_unique<PacketManager>(this, mHub.UdpSocketRef(), *mBM, mSecret, mPlayerIndex));
    mNotifyRunning = true;
    mNextNotifyAt = mSyncTimer->LocalNow() + kNotifyFirst;
    // Stepped once here, so the ready sequence does not wait for the first Update.
    StepReadyRoutine();
}

void ClientBattleRoom::StepNotifyRoutine()
{
    if (!mNotifyRunning || mSyncTimer->LocalNow() < mNextNotifyAt)
        return;
    // Counted from the present, not from the time that was due: a check made at 1016 ms puts the
    // next one at 61016 ms. Missed checks are not made up for.
    mNextNotifyAt = mSyncTimer->LocalNow() + kNotifyInterval;
    if (class Maintenance* maintenance = Torka::GetMaintenance())
        if (maintenance->IsMaintenanceNotiTime())
            LobbyShell::Dialogs().NotifyServerDown(maintenance->RemainToMaintenance());
}

// The first byte is the command and the handlers read on from there, so nothing else may be
// consumed before the switch. Unknown commands are ignored.
void ClientBattleRoom::OnPacketReceived(OstrelLib::LBufferStream& stream)
{
    const auto cmd = static_cast<BattleCmd>(stream.ReadUInt8());
    switch (cmd) {
    case BattleCmd::S_ReadyToPlay:
        OnReadyToPlayAcked(stream);
        break;
    case BattleCmd::S_Frame:
        // Frames that come while no packet manager is installed are dropped.
        if (mPacketManager)
            mPacketManager->ReceiveFrames(stream);
        break;
    case BattleCmd::S_Emoticon: {
        // u8 sender's player index, u8 emoticon index, both checked by the chat layer; a cut datagram is
        // dropped.
        if (stream.Remain() < 2) {
            OstrelLib::LDebug::Warn("ClientBattleRoom: a cut S_Emoticon of {} bytes", stream.Remain());
            break;
        }
        const int32_t sender = stream.ReadUInt8();
        const int32_t emoticon = stream.ReadUInt8();
        if (IMatchScreens* screens = MatchUIHandler::Screens())
            screens->ShowEmoticon(sender, emoticon);
        break;
    }
    case BattleCmd::S_Finished:
        OnFinishPacket(stream);
        break;
    case BattleCmd::S_WrongHash:
        OnWrongHash(stream);
        break;
    case BattleCmd::S_WatchingCount: {
        const int32_t count = stream.ReadUInt8();
        if (IHudUI* hud = Hud())
            hud->ShowWatchingCount(count);
        break;
    }
    case BattleCmd::S_TeamPreview:
        OnTeamPreview(stream);
        break;
    default:
        break;
    }
}

// Reads a player's aim in wire order: sender, packed command and entrance, unit index, position,
// direction. A report that cannot be read, or that is not from an ally, raises
// mDroppedTeamPreviewCount; one that comes without a HUD or a battle is passed over uncounted.
void ClientBattleRoom::OnTeamPreview(OstrelLib::LBufferStream& stream)
{
    try {
        const int32_t sender = stream.ReadUInt8();
        const int32_t packed = stream.ReadUInt8();
        const int32_t unitIndex = stream.ReadInt16();
        const OstrelLib::DVector2 pos = LBufferStreamExt::ReadPos(stream);
        stream.ReadInt16();  // the direction, unused
        // The high four bits hold the command and the low four the entrance: 0x13 is command 1 at
        // entrance 3.
        const int32_t cmd = packed >> 4;
        if (cmd > static_cast<int32_t>(TeamPreviewCmd::Use))
            throw std::runtime_error(fmt::format("no preview command {}", cmd));
        IHudUI* hud = Hud();
        if (hud == nullptr || !mBM)
            return;
        // The relay forwards a report to every other player: only an ally's aim is shown.
        const BattlePlayer* from = mBM->GetPlayer(sender);
        const BattlePlayer* own = mBM->GetPlayer(mPlayerIndex);
        if (from == nullptr || own == nullptr || sender == mPlayerIndex || from->Team() != own->Team()) {
            ++mDroppedTeamPreviewCount;
            return;
        }
        // An index outside the unit table or naming no entrance gives none.
        std::shared_ptr<UnitData> unit;
        const DatasheetIndices* indices = mBM->Datasheet().Indices.get();
        if (unitIndex >= 0 && indices != nullptr) {
            // Caught here and not by the outer handler, so a bad unit index still shows the aim,
            // only without a unit.
            try {
                unit = indices->GetUnitData(unitIndex);
            } catch (const std::exception&) {
                unit = nullptr;
            }
        }
        MapEntrance* entrance = mBM->MapDesign().GetEntrance(packed & 15);
        hud->OnTeamPreview(static_cast<TeamPreviewCmd>(cmd), unit.get(), pos, entrance);
    } catch (const std::exception& e) {
        ++mDroppedTeamPreviewCount;
        OstrelLib::LDebug::Warn("ClientBattleRoom.OnTeamPreview: {}", e.what());
    }
}

// Does nothing until the sync timer exists. The ready routine is stepped before the status is
// tested, so a battle it starts can tick in the same call.
void ClientBattleRoom::Update()
{
    if (!mSyncTimer)
        return;
    StepReadyRoutine();
    StepNotifyRoutine();
    // Rounded toward minus infinity: negative before the start.
    const int32_t nowTick = NowTick();
    if (nowTick >= 0 && mStatus == RoomStatus::Started) {
        Tick(nowTick);
        mPacketManager->RequestNextFrame(nowTick, false);
        mPacketManager->ResendCmdPackets();
        CheckNetworkStatus(nowTick);
    }
    // The status is read anew because Tick may have finished the game. Pings go on after the
    // finish and then carry the hash stored by OnGameFinished.
    if (mStatus == RoomStatus::Started || mStatus == RoomStatus::Finished)
        mPacketManager->SendPing(nowTick, mStateHashPair.first, mStateHashPair.second);
}

// The hash is taken before the base class handles the finish, so it describes the battle as it
// ended.
void ClientBattleRoom::OnGameFinished()
{
    const auto hash = mBM->StateHash();
    mStateHashPair = {hash.Item1, hash.Item2};
    LockstepRoom::OnGameFinished();
}

// Warns the player on each report, sends the battle log when the server asks for it, and starts a
// new login after repeated reports.
void ClientBattleRoom::OnWrongHash(OstrelLib::LBufferStream& stream)
{
    if (IHudUI* hud = Hud())
        hud->ShowNetworkWarning(1.0);
    try {
        // The flag is optional: a packet that ends here counts as "no log wanted".
        if (stream.HaveData() && stream.ReadBool()) {
            const auto& account = Torka::GetAccount();
            SendDebugLog((account ? account->Id : std::string()) + "_WrongHash", mBM->Debug().GetAllMsg(),
                         false);
        }
    } catch (const std::exception&) {
        // The battle log is a diagnostic aid.
    }
    // Counted even when sending the log failed. The tenth report is the first to pass the test
    // below, and a room whose status is beyond Started is left alone.
    ++mWrongHashCount;
    // While logged in the session's clean-up clears this room (the hub's dispatch still holds it).
    if (mWrongHashCount > 9 && mStatus <= RoomStatus::Started)
        if (TorkaSession* session = Torka::Session())
            session->StartLogin(false);
}

// Packs command and entrance into one byte, the reverse of OnTeamPreview: command 1 and entrance 3
// give 19. The entrance is cut to four bits, so -1 goes out as 15.
void ClientBattleRoom::SendTeamPreview(TeamPreviewCmd cmd, int32_t unitIndex, OstrelLib::DVector2 pos,
                                       int32_t entranceIndex)
{
    mPacketManager->SendTeamPreview((static_cast<int32_t>(cmd) << 4) | (entranceIndex & 15), unitIndex, pos);
}

int32_t ClientBattleRoom::OnFrameDelayed()
{
    return mSyncTimer->AddClientDelay(NetworkConst::ClientDelayStep);
}

void ClientBattleRoom::OnRoomNotFound()
{
    // The result layer, which keeps the room until it closes, comes with the screens.
    MatchUIHandler::ReturnToLobby(mView, BattleResult{}, nullptr, ReplayViewType::None);
}

// Stops the maintenance checks, then clears the battle, then leaves the hub. The room may be gone
// after the last call, so no member may be used after it.
void ClientBattleRoom::Clear()
{
    mNotifyRunning = false;
    ClearBattle();
    // Last: the hub lets go of this room.
    mHub.ExitBattleRoom(*this);
}

// Hands the message to the observer, the crash-report log and the server, each only when present.
// Both server callbacks are empty, so neither the reply nor a failure has any effect here.
void ClientBattleRoom::SendDebugLog(const std::string& userName, const std::string& message, bool isException)
{
    if (const auto& observer = DebugLogObserver())
        observer({userName, message, isException});
    // Other messages also go to the crash-report log.
    if (!isException)
        if (const auto& reports = GetCrashReports())
            reports->Log(message);
    if (class ServerComm* comm = Torka::GetServerComm()) {
        C_DebugLog request;
        request.UserName = userName;
        request.Message = message;
        comm->Send<S_DebugLog>(
            "DebugLog", request, [](const S_DebugLog&, const ServerComm::UserData&) {},
            [](int32_t, const ServerComm::UserData&) {});
    }
}

// Replaces the previous observer; an empty function turns observing off.
void ClientBattleRoom::SetDebugLogObserver(std::function<void(const DebugLogReport&)> observer)
{
    DebugLogObserver() = std::move(observer);
}

}  // namespace Torka
