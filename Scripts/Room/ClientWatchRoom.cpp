#include "Scripts/Room/ClientWatchRoom.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SyncTimer.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/NetworkConst.h"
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

constexpr int32_t kReadyInterval = 1000;        // ms between C_ReadyToPlay
constexpr int32_t kCheckFinishInterval = 1000;  // ms between C_CheckFinish
constexpr int32_t kBMCompatVersion = 45;

std::string_view AccountIdText()
{
    const auto& account = Torka::Account();
    return account ? std::string_view(account->Id) : std::string_view();
}

}  // namespace

ClientWatchRoom::ClientWatchRoom(ClientRoom& hub, int32_t roomId)
    : mHub(hub), mRoomId(roomId), mSecret(0), mRoomCreateTime(OstrelLib::LDateTime::Now())
{
}

ClientWatchRoom::~ClientWatchRoom()
{
    if (mPacketManager && GetBattleInput() == mPacketManager.get())
        SetBattleInput(nullptr);
}

void ClientWatchRoom::EnterWatch(const std::string& id, std::function<void()> onSuccess,
                                 std::function<void()> onError)
{
    class ServerComm* comm = Torka::ServerComm();
    if (comm == nullptr) {
        if (onError)
            onError();
        OnEnterWatchError(static_cast<int32_t>(PacketError::NoNetwork));
        return;
    }
    C_EnterWatch request;
    request.AccountId = id;
    request.Version = kBMCompatVersion;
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
    if (!hub || !reply.WatchRoomInfo)
        return;
    hub->StartWatchRoom(*reply.WatchRoomInfo);
    const ClientWatchRoom* room = hub->WatchRoom();
    if (!room || !room->mMatchInfo)
        return;
    // The lobby's battle tab shows the watched arena until the battle's screens take over; that
    // background comes with the lobby screens, so the call is recorded.
    LobbyShell::Record(fmt::format("BattleUI.TemporarilyOverrideLobbyBgMap: {0} {1}", room->mView.MapIndex,
                                   ArenaName(room->mMatchInfo->ArenaNum)));
}

void ClientWatchRoom::OnEnterWatchError(int32_t err)
{
    if (err == 2)
        LobbyUtil::ShowNotify(LobbyShell::Text("Watch.LimitCount.Text", "Watch.LimitCount.Text"), true);
    else if (err == 1)
        LobbyUtil::ShowNotify(LobbyShell::Text("Watch.FailWatch.Text", "Watch.FailWatch.Text"), true);
    else
        LobbyUtil::ShowGenericError();
}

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
    return fmt::format("{0} {1}", LobbyShell::Text("System.Text.Arena", "Arena"), static_cast<int32_t>(arena));
}

void ClientWatchRoom::Init(const WatchRoomInfo& wri)
{
    mBattleServerIP = UdpAddr::ToEndPoint(wri.UdpAddr);
    mPlayerIndex = wri.PlayerIndex;
    const auto& gameData = Torka::GameData();
    if (!gameData || !gameData->BattleDatasheet)
        throw std::runtime_error("ClientWatchRoom: no battle datasheet is loaded");
    mMatchInfo = std::make_unique<MatchInfoData>(
        MatchInfoSerializer::Deserialize(wri.MatchInfo.Data, *gameData->BattleDatasheet));
    mBM = std::make_unique<BattleMachine>(gameData->BattleDatasheet, gameData);
    mBM->SetMatchInfo(*mMatchInfo);
    if (const auto& factory = Simulator::GetRendererFactory())
        mRendererImpl = factory(*mBM);
    if (mRendererImpl)
        mBM->SetRenderer(mRendererImpl.get());
    mView = BattleView{};
    // Watching mode before the player: the view takes the watched player's side with the spectator HUD.
    mView.WatchingMode = true;
    mPlayer = mBM->GetPlayer(mPlayerIndex);
    mView.RoomSetting = mMatchInfo->Setting;
    mView.TeamPlay = mBM->IsTeamPlayMode();
    BattleRoomSetting::Apply(*mBM, mMatchInfo->Setting, mMatchInfo->BattlePlayStyle);
    mBM->LogNormal("WatchRoom : Client Version : {0}", Torka::Version().FullName());
    mSyncTimer = std::make_unique<SyncTimer>(ClientBattleRoom::TimeSource());
    mTick = -1;
    ClientSocket* socket = mHub.UdpSocket();
    if (!socket)
        throw std::runtime_error("ClientWatchRoom: the hub has no socket");
    mPacketManager = std::make_unique<PacketManager>(this, *socket, *mBM, mPlayerIndex);
    SetBattleInput(mPacketManager.get());
    MatchUIHandler::EnterBattle({}, false);
    mStatus = RoomStatus::Preload;
    // Without the presentation's preloader there is nothing to load: it ends at once.
    MatchUIHandler::LoadingBattle(1.0f);
    mSendReadyRunning = true;
    mNextReadyAt = mSyncTimer->LocalNow();
    StepReadyRoutine();
}

void ClientWatchRoom::StepReadyRoutine()
{
    if (!mSendReadyRunning)
        return;
    if (mStatus < RoomStatus::WaitForReady)
        mStatus = RoomStatus::WaitForReady;
    const int32_t now = mSyncTimer->LocalNow();
    if (now < mNextReadyAt)
        return;
    // One clock sample is enough for a spectator: it ends once the start time is known.
    if (mReadySent && mSyncTimer->GameStartTime() > 0) {
        mBM->LogInput("RTT : {0} ms", mSyncTimer->RTT());
        mSendReadyRunning = false;
        return;
    }
    mReadySent = true;
    auto& writer = mPacketManager->GetCmdWriter();
    writer.WriteUInt8(static_cast<uint8_t>(BattleCmd::C_ReadyToPlay));
    LBufferStreamExt::WriteAccountId(writer, AccountIdText());
    writer.WriteInt(now);
    writer.Dispose();
    mNextReadyAt = now + kReadyInterval;
}

void ClientWatchRoom::StepCheckFinishRoutine()
{
    if (!mCheckFinishRunning)
        return;
    if (mStatus != RoomStatus::Finished) {
        mCheckFinishRunning = false;
        return;
    }
    const int32_t now = mSyncTimer->LocalNow();
    if (now < mNextCheckAt)
        return;
    mNextCheckAt = now + kCheckFinishInterval;
    auto& writer = mPacketManager->GetCmdWriter();
    writer.WriteUInt8(static_cast<uint8_t>(BattleCmd::C_CheckFinish));
    writer.Dispose();
}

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
        const int32_t count = stream.ReadUInt8();
        if (IHudUI* hud = Hud())
            hud->ShowWatchingCount(count);
        break;
    }
    default:
        break;
    }
}

void ClientWatchRoom::OnReadyToPlayAcked(OstrelLib::LBufferStream& stream)
{
    const int32_t ping = stream.ReadInt();
    const int32_t server = stream.ReadInt();
    const int32_t start = stream.ReadInt();
    if (ping != 0)
        mSyncTimer->SyncTo(ping, server);
    mSyncTimer->SetGameStartTime(start);
    if (mStatus <= RoomStatus::WaitForReady && start > 0 && mSyncTimer->SyncCount() > 0) {
        mStatus = RoomStatus::Started;
        mBM->StartBattle();
        // The intro always plays fast for a spectator.
        MatchUIHandler::StartBattle(mView, mPlayer, true);
    }
}

void ClientWatchRoom::Update()
{
    if (!mSyncTimer)
        return;
    StepReadyRoutine();
    StepCheckFinishRoutine();
    const int32_t nowTick = static_cast<int32_t>(std::floor(mSyncTimer->GameNow() / 100.0));
    if (mStatus != RoomStatus::Started)
        return;
    const int32_t watchTick = nowTick - WatchDelayTick;
    if (watchTick < 0)
        return;
    Tick(watchTick);
    // Only in Started or earlier here: the packet manager keeps five frames more in hand.
    mPacketManager->RequestNextFrame(watchTick, true);
    if (mTick > 0 && mTick + NetworkConst::BattleNotResponding < watchTick && mStatus <= RoomStatus::Started)
        if (IHudUI* hud = Hud())
            hud->ShowNetworkWarning(1.0);
}

bool ClientWatchRoom::InBattleMode() const
{
    const IMatchScreens* screens = MatchUIHandler::Screens();
    return !screens || screens->LobbyBattleMode();
}

void ClientWatchRoom::Tick(int32_t nowTick)
{
    if (!InBattleMode())
        return;
    while (mTick < nowTick && mPacketManager->CheckFrameAvailable(mTick + 1)) {
        mView.SkipMode = nowTick - mTick > Const::BattleRenderSkipModeTick;
        ++mTick;
        mBM->Tick(mTick, mPacketManager->GetCommand(mTick));
        mView.SkipMode = false;
        if (mOnTick)
            mOnTick(mTick);
        if (mBM->Finished()) {
            OnGameFinished();
            break;
        }
    }
}

void ClientWatchRoom::OnGameFinished()
{
    mStatus = RoomStatus::Finished;
    MatchUIHandler::FinishBattle(mView);
    mCheckFinishRunning = true;
    mNextCheckAt = mSyncTimer->LocalNow() + kCheckFinishInterval;
}

void ClientWatchRoom::OnFinishPacket(OstrelLib::LBufferStream& stream)
{
    const bool finished = stream.ReadBool();
    if (mStatus == RoomStatus::Resulted || !finished)
        return;
    BattleResult result;
    result.MyScore = stream.ReadInt8();
    result.YourScore = stream.ReadInt8();
    result.Gold = stream.ReadInt();
    result.Gem = stream.ReadInt();
    result.AceTicket = stream.ReadInt();
    result.Token = stream.ReadInt();
    result.BoxGrade = stream.ReadString();
    result.MatchPoint = stream.ReadInt8();
    result.Medal = stream.ReadInt8();
    // A spectator's result ends with a one-byte mode value.
    result.ModeValue = stream.ReadInt8();
    if (mStatus != RoomStatus::Finished)
        OnGameFinished();
    mStatus = RoomStatus::Resulted;
    mCheckFinishRunning = false;
    mResult = result;
    MatchUIHandler::ResultBattle(mView, mPlayer, mResult, nullptr);
    if (mOnResult)
        mOnResult(mResult);
}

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
    LBufferStreamExt::WriteAccountId(writer, AccountIdText());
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
    mSendReadyRunning = false;
    mCheckFinishRunning = false;
    if (mBM)
        mBM->Clear();
    // The battle input must not keep this room's packet manager once the room is gone.
    if (mPacketManager && GetBattleInput() == mPacketManager.get())
        SetBattleInput(nullptr);
    // Last: the hub lets go of this room.
    mHub.ExitWatchRoom();
}

}  // namespace Torka
