/*
 * Takes a relayed battle from the match data to the server's result, with the status only moving
 * forward on the way. SetUp builds the machine, view and clock, then InstallPackets makes the
 * packet manager the battle input and preloads; the ready steps and the tick loop rely on both
 * having run. Acknowledgements to the ready packets sync the clock and start the machine, after
 * which Tick feeds it one relayed frame per tick. The machine or the finish packet can end the
 * battle, whichever comes first, and ClearBattle detaches the shared battle input again.
 */
#include "Scripts/Room/LockstepRoom.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/NetworkConst.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/Torka.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Torka {

namespace {

constexpr int32_t kReadyInterval = 1000;  // ms between C_ReadyToPlay

// A function-local static is built on first use. All rooms share it, and SetUp reads it when it
// builds a room's clock, so a source has to be set before that.
SyncTimer::TimeSource& TimeSourceSlot()
{
    static SyncTimer::TimeSource source;
    return source;
}

// Without installed screens this is true, so a room with no UI still ticks. With screens, ticking
// waits until the match flow has switched the lobby to battle mode.
bool InBattleMode()
{
    const IMatchScreens* screens = MatchUIHandler::Screens();
    return !screens || screens->LobbyBattleMode();
}

}  // namespace

void LockstepRoom::SetTimeSource(SyncTimer::TimeSource source)
{
    TimeSourceSlot() = std::move(source);
}

const SyncTimer::TimeSource& LockstepRoom::TimeSource()
{
    return TimeSourceSlot();
}

LockstepRoom::LockstepRoom(ClientRoom& hub, int32_t roomId, Traits traits)
    : mHub(hub), mRoomId(roomId), mTraits(traits), mRoomCreateTime(OstrelLib::LDateTime::Now())
{
}

LockstepRoom::~LockstepRoom()
{
    // The battle input is a plain pointer shared by the process. It is reset only while it still
    // points here, because another room may have installed its own packet manager since.
    if (mPacketManager && GetBattleInput() == mPacketManager.get())
        SetBattleInput(nullptr);
}

const MatchInfoData& LockstepRoom::SetUp(const WireBytes& matchInfo, int64_t udpAddr, int32_t playerIndex,
                                         bool watching, std::string_view logPrefix, const char* what)
{
    mBattleServerIP = UdpAddr::ToEndPoint(udpAddr);
    mPlayerIndex = playerIndex;
    const auto& gameData = Torka::GameData();
    // The deserializer below dereferences the datasheet, so a missing one stops the setup before
    // any battle object is built.
    if (!gameData || !gameData->BattleDatasheet)
        throw std::runtime_error(std::string(what) + ": no battle datasheet is loaded");
    mMatchInfo = std::make_unique<MatchInfoData>(
        MatchInfoSerializer::Deserialize(matchInfo.Data, *gameData->BattleDatasheet));
    mBM = std::make_unique<BattleMachine>(gameData->BattleDatasheet, gameData);
    mBM->SetMatchInfo(*mMatchInfo);
    // The factory may be unset or give no renderer. A null mRendererImpl then means the battle
    // runs without presentation, which is why each use is tested.
    if (const auto& factory = Simulator::GetRendererFactory())
        mRendererImpl = factory(*mBM);
    if (mRendererImpl)
        mBM->SetRenderer(mRendererImpl.get());
    mView = BattleView{};
    // Watching mode before the player: the view takes the watched player's side with the spectator HUD.
    mView.WatchingMode = watching;
    mPlayer = mBM->GetPlayer(mPlayerIndex);
    if (mRendererImpl) {
        mRendererImpl->SetWatchingMode(watching);
        mRendererImpl->SetPlayer(mPlayer);
    }
    mView.RoomSetting = mMatchInfo->Setting;
    mView.TeamPlay = mBM->IsTeamPlayMode();
    BattleRoomSetting::Apply(*mBM, mMatchInfo->Setting, mMatchInfo->BattlePlayStyle);
    mBM->LogNormal("{0}Client Version : {1}", logPrefix, Torka::Version().FullName());
    mSyncTimer = std::make_unique<SyncTimer>(TimeSourceSlot());
    // No tick has run yet: Tick asks for frame mTick + 1, so the first one is frame 0.
    mTick = -1;
    return *mMatchInfo;
}

void LockstepRoom::InstallPackets(std::unique_ptr<PacketManager> packets)
{
    mPacketManager = std::move(packets);
    SetBattleInput(mPacketManager.get());
    MatchUIHandler::EnterBattle({}, false);
    mStatus = RoomStatus::Preload;
    // The renderer's preloader; without a renderer there is nothing to load and it ends at once. Then the
    // ready-to-play steps start.
    BattleRenderer* renderer = mRendererImpl ? mRendererImpl.get() : BattleRenderer::NullRenderer();
    renderer->Preload([](float progress) { MatchUIHandler::LoadingBattle(progress); },
                      [this] {
                          // Nothing is sent from the callback. The next send time is set to now,
                          // so the next StepReadyRoutine call sends at once.
                          mSendReadyRunning = true;
                          mNextReadyAt = mSyncTimer->LocalNow();
                      });
}

// Sends, waits kReadyInterval, then ends or sends again. A send at 5000 sets the next time to
// 6000; a call at 5016 returns early, and the first call from 6000 on checks whether the start
// time and enough samples are there.
void LockstepRoom::StepReadyRoutine()
{
    if (!mSendReadyRunning)
        return;
    // Only raises the status. The battle can start after one clock sample while this routine still
    // waits for ReadySamples, and Started must not fall back.
    if (mStatus < RoomStatus::WaitForReady)
        mStatus = RoomStatus::WaitForReady;
    const int32_t now = mSyncTimer->LocalNow();
    if (now < mNextReadyAt)
        return;
    // Each wait's end checks the condition before the next send.
    if (mReadySent && mSyncTimer->GameStartTime() > 0 && mSyncTimer->SyncCount() >= mTraits.ReadySamples) {
        mBM->LogInput("RTT : {0} ms", mSyncTimer->RTT());
        mSendReadyRunning = false;
        return;
    }
    mReadySent = true;
    mPacketManager->SendReadyToPlay(now);
    mNextReadyAt = now + kReadyInterval;
}

void LockstepRoom::OnReadyToPlayAcked(OstrelLib::LBufferStream& stream)
{
    const int32_t ping = stream.ReadInt();
    const int32_t server = stream.ReadInt();
    const int32_t start = stream.ReadInt();
    // A ping of zero carries no clock sample, but the start time that follows it is still taken.
    if (ping != 0)
        mSyncTimer->SyncTo(ping, server);
    mSyncTimer->SetGameStartTime(start);
    // The status test makes this happen once, however many acknowledgements arrive. At least one
    // sample is needed, as the ticks are counted on the synced clock.
    if (mStatus <= RoomStatus::WaitForReady && start > 0 && mSyncTimer->SyncCount() > 0) {
        mStatus = RoomStatus::Started;
        mBM->StartBattle();
        MatchUIHandler::StartBattle(mView, mPlayer, mTraits.FastIntro || mFastEnter);
    }
}

int32_t LockstepRoom::NowTick() const
{
    // Flooring matters before the start: -50 gives -0.5 and so tick -1, where truncation would
    // give 0 and make the first tick due early. 250 gives tick 2.
    return static_cast<int32_t>(std::floor(mSyncTimer->GameNow() / 100.0));
}

void LockstepRoom::Tick(int32_t nowTick)
{
    if (!InBattleMode())
        return;
    // Stops at the first frame that has not arrived, so no tick is ever left out; a later call
    // resumes there.
    while (mTick < nowTick && mPacketManager->CheckFrameAvailable(mTick + 1)) {
        // With a limit of 50, mTick 9 and nowTick 60 are 51 apart, so tick 10 runs in skip mode;
        // tick 11 is then 50 behind and runs normally.
        const bool skip = nowTick - mTick > Const::BattleRenderSkipModeTick;
        mView.SkipMode = skip;
        if (mRendererImpl)
            mRendererImpl->SetSkipMode(skip);
        mSkippedTicks += skip ? 1 : 0;
        if (mBeforeTick)
            mBeforeTick(mTick + 1);
        ++mTick;
        mBM->Tick(mTick, mPacketManager->GetCommand(mTick));
        // Skip mode is lowered before the hash and the after-tick hook, so it never stays on
        // between calls.
        mView.SkipMode = false;
        if (mRendererImpl)
            mRendererImpl->SetSkipMode(false);
        if (mTraits.KeepsStateHash && mTick % 10 == 0) {
            const auto hash = mBM->StateHash();
            mStateHashPair = {hash.Item1, hash.Item2};
        }
        if (mOnTick)
            mOnTick(mTick);
        // Frames that have already arrived beyond the end must not reach the finished machine.
        if (mBM->Finished()) {
            OnGameFinished();
            break;
        }
    }
}

void LockstepRoom::CheckNetworkStatus(int32_t nowTick)
{
    // With a limit of 10, tick 20 gives no warning at nowTick 30 but does at 31. Nothing is shown
    // until tick 1 has run, nor once the battle has finished.
    if (mTick <= 0 || mTick + NetworkConst::BattleNotResponding >= nowTick || mStatus > RoomStatus::Started)
        return;
    // A spectator's warning shows on the watched battle's own HUD; a player's on the main HUD slot.
    if (mView.WatchingMode) {
        if (IMatchScreens* screens = MatchUIHandler::Screens())
            screens->HudNetworkWarning(1.0);
    } else if (IHudUI* hud = Hud()) {
        hud->ShowNetworkWarning(1.0);
    }
}

void LockstepRoom::OnGameFinished()
{
    mStatus = RoomStatus::Finished;
    MatchUIHandler::FinishBattle(mView);
}

void LockstepRoom::OnFinishPacket(OstrelLib::LBufferStream& stream)
{
    // The fields after this flag are read only for a finished battle, and their order and widths
    // are the packet's layout.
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
    // A spectator's result ends with a one-byte mode value, a player's with four bytes.
    result.ModeValue = mTraits.OneByteModeValue ? stream.ReadInt8() : stream.ReadInt();
    // The server finished first: the battle ends here.
    if (mStatus != RoomStatus::Finished)
        OnGameFinished();
    // Set before the screens and the hook are called, so a repeated finish packet is dropped by
    // the check at the top.
    mStatus = RoomStatus::Resulted;
    mResult = result;
    MatchUIHandler::ResultBattle(mView, mPlayer, mResult, nullptr);
    if (mOnResult)
        mOnResult(mResult);
}

void LockstepRoom::ClearBattle()
{
    // The exchange empties the member before the call, so clearing twice runs the hook only once.
    if (const std::function<void()> onClear = std::exchange(mOnClear, nullptr))
        onClear();
    mSendReadyRunning = false;
    if (mBM)
        mBM->Clear();
    // The battle input must not keep this room's packet manager once the room is gone.
    if (mPacketManager && GetBattleInput() == mPacketManager.get())
        SetBattleInput(nullptr);
}

}  // namespace Torka
