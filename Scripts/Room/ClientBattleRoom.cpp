#include "Scripts/Room/ClientBattleRoom.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Battle/BattleDebug.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <cmath>
#include <stdexcept>

namespace Torka {

namespace {

std::vector<DebugLogReport>& Sent()
{
    static std::vector<DebugLogReport> sent;
    return sent;
}

SyncTimer::TimeSource& TimeSourceSlot()
{
    static SyncTimer::TimeSource source;
    return source;
}

int32_t& LoginRequestCount()
{
    static int32_t count = 0;
    return count;
}

constexpr int32_t kReadyInterval = 1000;    // ms between C_ReadyToPlay
constexpr int32_t kNotifyFirst = 1000;      // ms before the first maintenance check
constexpr int32_t kNotifyInterval = 60000;  // ms between maintenance checks

}  // namespace

void TorkaSessionStandIn::StartLogin(bool /*silent*/)
{
    ++LoginRequestCount();
}
int32_t TorkaSessionStandIn::LoginRequests()
{
    return LoginRequestCount();
}
void TorkaSessionStandIn::Reset()
{
    LoginRequestCount() = 0;
}

void ClientBattleRoom::SetTimeSource(SyncTimer::TimeSource source)
{
    TimeSourceSlot() = std::move(source);
}

const SyncTimer::TimeSource& ClientBattleRoom::TimeSource()
{
    return TimeSourceSlot();
}

ClientBattleRoom::ClientBattleRoom(ClientRoom& hub, int32_t roomId, bool fastEnter)
    : mHub(hub), mRoomId(roomId), mFastEnter(fastEnter), mRoomCreateTime(OstrelLib::LDateTime::Now())
{
}

ClientBattleRoom::~ClientBattleRoom()
{
    if (GetBattleInput() == mPacketManager.get())
        SetBattleInput(nullptr);
}

void ClientBattleRoom::Init(const BattleRoomInfo& bri)
{
    mBattleServerIP = UdpAddr::ToEndPoint(bri.UdpAddr);
    mPlayerIndex = bri.PlayerIndex;
    mSecret = bri.Secret;
    const auto& gameData = Torka::GameData();
    if (!gameData || !gameData->BattleDatasheet)
        throw std::runtime_error("ClientBattleRoom: no battle datasheet is loaded");
    const MatchInfoData info =
        MatchInfoSerializer::Deserialize(bri.MatchInfo.Data, *gameData->BattleDatasheet);
    mBM = std::make_unique<BattleMachine>(gameData->BattleDatasheet, gameData);
    mBM->SetMatchInfo(info);
    if (const auto& factory = Simulator::GetRendererFactory())
        mRendererImpl = factory(*mBM);
    if (mRendererImpl)
        mBM->SetRenderer(mRendererImpl.get());
    mPlayer = mBM->GetPlayer(mPlayerIndex);
    mView = BattleView{};
    mView.RoomSetting = info.Setting;
    mView.TeamPlay = mBM->IsTeamPlayMode();
    BattleRoomSetting::Apply(*mBM, info.Setting, info.BattlePlayStyle);
    mBM->LogNormal("Client Version : {0}", Torka::Version().FullName());
    mSyncTimer = std::make_unique<SyncTimer>(TimeSourceSlot());
    mTick = -1;
    ClientSocket* socket = mHub.UdpSocket();
    if (!socket)
        throw std::runtime_error("ClientBattleRoom: the hub has no socket");
    mPacketManager = std::make_unique<PacketManager>(this, *socket, *mBM, mSecret, mPlayerIndex);
    SetBattleInput(mPacketManager.get());
    MatchUIHandler::EnterBattle({}, false);
    mStatus = RoomStatus::Preload;
    // Without the presentation's preloader there is nothing to load: it ends at once.
    MatchUIHandler::LoadingBattle(1.0f);
    OnPreloadComplete();
}

void ClientBattleRoom::OnPreloadComplete()
{
    mSendReadyRunning = true;
    mNextReadyAt = mSyncTimer->LocalNow();
    mNotifyRunning = true;
    mNextNotifyAt = mSyncTimer->LocalNow() + kNotifyFirst;
    StepReadyRoutine();
}

void ClientBattleRoom::StepReadyRoutine()
{
    if (!mSendReadyRunning)
        return;
    if (mStatus < RoomStatus::WaitForReady)
        mStatus = RoomStatus::WaitForReady;
    const int32_t now = mSyncTimer->LocalNow();
    if (now < mNextReadyAt)
        return;
    // Each wait's end checks the condition before the next send.
    if (mReadySent && mSyncTimer->GameStartTime() > 0 && mSyncTimer->SyncCount() > 2) {
        mBM->LogInput("RTT : {0} ms", mSyncTimer->RTT());
        mSendReadyRunning = false;
        return;
    }
    mReadySent = true;
    mPacketManager->SendReadyToPlay(now);
    mNextReadyAt = now + kReadyInterval;
}

void ClientBattleRoom::StepNotifyRoutine()
{
    if (!mNotifyRunning || mSyncTimer->LocalNow() < mNextNotifyAt)
        return;
    mNextNotifyAt = mSyncTimer->LocalNow() + kNotifyInterval;
    if (class Maintenance* maintenance = Torka::Maintenance())
        if (maintenance->IsMaintenanceNotiTime())
            LobbyUtil::NotifyServerDown(maintenance->RemainToMaintenance());
}

void ClientBattleRoom::OnPacketReceived(OstrelLib::LBufferStream& stream)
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
    case BattleCmd::S_Emoticon:
        // Shown when the emoticon chat layer is open; the chat layer is not built yet.
        stream.ReadUInt8();
        stream.ReadUInt8();
        break;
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
        // Executed by the HUD's 2v2 ally preview, which is not built yet; any failure is ignored.
        break;
    default:
        break;
    }
}

void ClientBattleRoom::OnReadyToPlayAcked(OstrelLib::LBufferStream& stream)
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
        MatchUIHandler::StartBattle(mView, mPlayer, mFastEnter);
    }
}

void ClientBattleRoom::Update()
{
    if (!mSyncTimer)
        return;
    StepReadyRoutine();
    StepNotifyRoutine();
    // Rounded toward minus infinity: negative before the start.
    const int32_t gameNow = mSyncTimer->GameNow();
    const int32_t nowTick = static_cast<int32_t>(std::floor(gameNow / 100.0));
    if (nowTick >= 0 && mStatus == RoomStatus::Started) {
        Tick(nowTick);
        mPacketManager->RequestNextFrame(nowTick, false);
        mPacketManager->ResendCmdPackets();
        CheckNetworkStatus(nowTick);
    }
    if (mStatus == RoomStatus::Started || mStatus == RoomStatus::Finished)
        mPacketManager->SendPing(nowTick, mStateHashPair.first, mStateHashPair.second);
}

bool ClientBattleRoom::InBattleMode() const
{
    const IMatchScreens* screens = MatchUIHandler::Screens();
    return !screens || screens->LobbyBattleMode();
}

void ClientBattleRoom::Tick(int32_t nowTick)
{
    if (!InBattleMode())
        return;
    while (mTick < nowTick && mPacketManager->CheckFrameAvailable(mTick + 1)) {
        const bool skip = nowTick - mTick > Const::BattleRenderSkipModeTick;
        mView.SkipMode = skip;
        mSkippedTicks += skip ? 1 : 0;
        if (mBeforeTick)
            mBeforeTick(mTick + 1);
        ++mTick;
        mBM->Tick(mTick, mPacketManager->GetCommand(mTick));
        mView.SkipMode = false;
        if (mTick % 10 == 0) {
            const auto hash = mBM->StateHash();
            mStateHashPair = {hash.Item1, hash.Item2};
        }
        if (mOnTick)
            mOnTick(mTick);
        if (mBM->Finished()) {
            OnGameFinished();
            break;
        }
    }
}

void ClientBattleRoom::CheckNetworkStatus(int32_t nowTick)
{
    if (mTick > 0 && mTick + NetworkConst::BattleNotResponding < nowTick && mStatus <= RoomStatus::Started)
        if (IHudUI* hud = Hud())
            hud->ShowNetworkWarning(1.0);
}

void ClientBattleRoom::OnGameFinished()
{
    mStatus = RoomStatus::Finished;
    const auto hash = mBM->StateHash();
    mStateHashPair = {hash.Item1, hash.Item2};
    MatchUIHandler::FinishBattle(mView);
}

void ClientBattleRoom::OnFinishPacket(OstrelLib::LBufferStream& stream)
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
    result.ModeValue = stream.ReadInt();
    // The server finished first: the battle ends here.
    if (mStatus != RoomStatus::Finished)
        OnGameFinished();
    mStatus = RoomStatus::Resulted;
    mResult = result;
    MatchUIHandler::ResultBattle(mView, mPlayer, mResult, nullptr);
    if (mOnResult)
        mOnResult(mResult);
}

void ClientBattleRoom::OnWrongHash(OstrelLib::LBufferStream& stream)
{
    if (IHudUI* hud = Hud())
        hud->ShowNetworkWarning(1.0);
    try {
        if (stream.HaveData() && stream.ReadBool()) {
            const auto& account = Torka::Account();
            SendDebugLog((account ? account->Id : std::string()) + "_WrongHash", mBM->Debug().GetAllMsg(),
                         false);
        }
    } catch (const std::exception&) {
        // The battle log is a diagnostic aid.
    }
    ++mWrongHashCount;
    if (mWrongHashCount > 9 && mStatus <= RoomStatus::Started)
        TorkaSessionStandIn::StartLogin(false);
}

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

void ClientBattleRoom::Clear()
{
    mSendReadyRunning = false;
    mNotifyRunning = false;
    if (mBM)
        mBM->Clear();
    if (GetBattleInput() == mPacketManager.get())
        SetBattleInput(nullptr);
    // Last: the hub lets go of this room.
    mHub.ExitBattleRoom(*this);
}

void ClientBattleRoom::SendDebugLog(const std::string& userName, const std::string& message, bool isException)
{
    Sent().push_back({userName, message, isException});
    // Other messages also go to the crash-report log.
    if (!isException)
        Host::PlatformSdk::Record("CrashReports", "Log", message);
    if (class ServerComm* comm = Torka::ServerComm()) {
        C_DebugLog request;
        request.UserName = userName;
        request.Message = message;
        comm->Send<S_DebugLog>(
            "DebugLog", request, [](const S_DebugLog&, const ServerComm::UserData&) {},
            [](int32_t, const ServerComm::UserData&) {});
    }
}

const std::vector<DebugLogReport>& ClientBattleRoom::SentDebugLogs()
{
    return Sent();
}
void ClientBattleRoom::ClearSentDebugLogs()
{
    Sent().clear();
}

}  // namespace Torka
