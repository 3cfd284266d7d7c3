// The client's side of one online battle, registered in the hub under the room id the server gave. It
// builds and seeds the battle machine from the match information, reports ready once a second while it
// syncs its clock, and once the server has fixed the start runs the machine tick by tick in lockstep with
// the server's clock, feeding each tick the commands relayed in frames of five ticks. Every tenth tick it
// keeps the state hash that the ping carries; when the machine finishes it waits for the server's result.
#pragma once

#include "Externals/OstrelLib/IPEndPoint.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/SyncTimer.h"
#include "Scripts/Share/SystemRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Torka {

class BattleMachine;
class BattlePlayer;
class BattleRenderer;
class ClientRoom;
class PacketManager;

// One "DebugLog" report.
struct DebugLogReport
{
    std::string UserName;
    std::string Message;
    bool IsException = false;

    bool operator==(const DebugLogReport&) const = default;
};

#define TORKA_TEAM_PREVIEW_CMD_LIST(X) X(None, 0) X(Hide, 1) X(Show, 2) X(Use, 3)
OSTREL_ENUM(TeamPreviewCmd, int32_t, TORKA_TEAM_PREVIEW_CMD_LIST)

// The session keeper's re-login, until the session keeper exists: records each request.
struct TorkaSessionStandIn
{
    static void StartLogin(bool silent);
    static int32_t LoginRequests();
    static void Reset();
};

class ClientBattleRoom : public IClientRoom
{
public:
#define TORKA_ROOM_STATUS_LIST(X)                                                                            \
    X(None, 0) X(Preload, 1) X(WaitForReady, 2) X(Started, 3) X(Finished, 4) X(Resulted, 5)
    OSTREL_ENUM_IN_CLASS(RoomStatus, int32_t, TORKA_ROOM_STATUS_LIST)

    // The stopwatch source of the room's clock (none: the process clock), for the tests.
    static void SetTimeSource(SyncTimer::TimeSource source);
    static const SyncTimer::TimeSource& TimeSource();

    ClientBattleRoom(ClientRoom& hub, int32_t roomId, bool fastEnter);
    ~ClientBattleRoom() override;

    int32_t RoomId() const override
    {
        return mRoomId;
    }
    void OnPacketReceived(OstrelLib::LBufferStream& stream) override;
    void Update() override;

    // Set-up: the endpoint, player and secret, the machine from the match information, the renderer,
    // the room setting, the clock, the packet manager (installed as the battle input), the overlay, then
    // the preload, which ends at once without the presentation and starts the ready-to-play steps.
    void Init(const BattleRoomInfo& bri);
    void SendTeamPreview(TeamPreviewCmd cmd, int32_t unitIndex, OstrelLib::DVector2 pos,
                         int32_t entranceIndex);
    // + ClientDelayStep to the clock's client delay; the new delay.
    int32_t OnFrameDelayed();
    void OnRoomNotFound();
    // Stops the routines, clears the machine and the battle input, and leaves the hub.
    void Clear();

    // Runs every tick up to nowTick whose frame has arrived (the update's step, open for the tests).
    void Tick(int32_t nowTick);
    void CheckNetworkStatus(int32_t nowTick);
    void OnGameFinished();
    void OnFinishPacket(OstrelLib::LBufferStream& stream);
    void OnWrongHash(OstrelLib::LBufferStream& stream);
    void OnReadyToPlayAcked(OstrelLib::LBufferStream& stream);

    const OstrelLib::IPEndPoint& ServerAddr() const
    {
        return mBattleServerIP;
    }
    bool FastEnter() const
    {
        return mFastEnter;
    }
    SyncTimer& Timer()
    {
        return *mSyncTimer;
    }
    const SyncTimer& Timer() const
    {
        return *mSyncTimer;
    }
    BattleMachine* BM() const
    {
        return mBM.get();
    }
    const BattleView& Renderer() const
    {
        return mView;
    }
    PacketManager* Packets() const
    {
        return mPacketManager.get();
    }
    BattlePlayer* Player() const
    {
        return mPlayer;
    }
    RoomStatus Status() const
    {
        return mStatus;
    }
    int32_t CurrentTick() const
    {
        return mTick;
    }
    const BattleResult& Result() const
    {
        return mResult;
    }
    std::pair<int32_t, int32_t> StateHashPair() const
    {
        return mStateHashPair;
    }
    int32_t WrongHashCount() const
    {
        return mWrongHashCount;
    }
    int32_t RoomCreateTime() const
    {
        return mRoomCreateTime;
    }
    // Ticks run in skip mode (more than 50 ticks behind).
    int32_t SkippedTicks() const
    {
        return mSkippedTicks;
    }

    // Hooks of the headless client: before each tick (the robot's AI), after each tick, on the result.
    void SetBeforeTick(std::function<void(int32_t)> hook)
    {
        mBeforeTick = std::move(hook);
    }
    void SetOnTick(std::function<void(int32_t)> hook)
    {
        mOnTick = std::move(hook);
    }
    void SetOnResult(std::function<void(const BattleResult&)> hook)
    {
        mOnResult = std::move(hook);
    }

    // Posts "DebugLog" with the user name and the message through the gateway client when there is one;
    // a message that is not an exception also goes to the crash-report log.
    static void SendDebugLog(const std::string& userName, const std::string& message, bool isException);
    // The reports asked for since the start or the last ClearSentDebugLogs.
    static const std::vector<DebugLogReport>& SentDebugLogs();
    static void ClearSentDebugLogs();

private:
    void OnPreloadComplete();
    // The ready-to-play and notice routines, stepped once a frame on the room's stopwatch.
    void StepReadyRoutine();
    void StepNotifyRoutine();
    bool InBattleMode() const;

    ClientRoom& mHub;
    int32_t mRoomId;
    OstrelLib::IPEndPoint mBattleServerIP;
    int32_t mPlayerIndex = 0;
    uint16_t mSecret = 0;
    RoomStatus mStatus = RoomStatus::None;
    int32_t mTick = -1;
    std::unique_ptr<BattleMachine> mBM;
    std::unique_ptr<BattleRenderer> mRendererImpl;
    BattleView mView;
    std::unique_ptr<SyncTimer> mSyncTimer;
    BattlePlayer* mPlayer = nullptr;
    std::unique_ptr<PacketManager> mPacketManager;
    bool mSendReadyRunning = false;
    bool mReadySent = false;
    int32_t mNextReadyAt = 0;  // LocalNow of the next C_ReadyToPlay
    bool mNotifyRunning = false;
    int32_t mNextNotifyAt = 0;
    BattleResult mResult;
    std::pair<int32_t, int32_t> mStateHashPair{0, 0};
    bool mFastEnter;
    int32_t mRoomCreateTime = 0;
    int32_t mWrongHashCount = 0;
    int32_t mSkippedTicks = 0;
    std::function<void(int32_t)> mBeforeTick;
    std::function<void(int32_t)> mOnTick;
    std::function<void(const BattleResult&)> mOnResult;
};

}  // namespace Torka
