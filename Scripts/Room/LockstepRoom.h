// What the online battle room and the spectator room share: the battle machine built from the match
// information with its renderer and view, the synced clock and the packet manager (the battle input),
// the ready-to-play steps until the server has fixed the start, the start itself, the tick loop over the
// relayed frames, the end of the battle and the server's result. Each room adds its own datagrams and
// its own per-frame work.
#pragma once

#include "Externals/OstrelLib/IPEndPoint.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/SyncTimer.h"
#include "Scripts/Share/SystemRecords.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Torka {

class BattleMachine;
class BattlePlayer;
class BattleRenderer;
class ClientRoom;
class PacketManager;
struct MatchInfoData;

// Shared by the hub, which lets go of a room when it is cleared; what outlives the room (the headless
// robot) watches it through weak_from_this.
class LockstepRoom : public IClientRoom, public std::enable_shared_from_this<LockstepRoom>
{
public:
#define TORKA_ROOM_STATUS_LIST(X)                                                                            \
    X(None, 0) X(Preload, 1) X(WaitForReady, 2) X(Started, 3) X(Finished, 4) X(Resulted, 5)
    OSTREL_ENUM_IN_CLASS(RoomStatus, int32_t, TORKA_ROOM_STATUS_LIST)

    // The stopwatch source of the rooms' clocks (none: the process clock), for the tests.
    static void SetTimeSource(SyncTimer::TimeSource source);
    static const SyncTimer::TimeSource& TimeSource();

    ~LockstepRoom() override;

    int32_t RoomId() const override
    {
        return mRoomId;
    }

    // Runs every tick up to nowTick whose frame has arrived: only in the lobby's battle mode, skip mode
    // while more than 50 ticks behind, OnGameFinished when the machine finishes.
    void Tick(int32_t nowTick);
    virtual void OnGameFinished();
    // The network warning while the room lags more than 10 ticks behind `nowTick`.
    void CheckNetworkStatus(int32_t nowTick);
    // S_Finished: ignored once resulted or when not finished; ends the battle first when it still runs.
    void OnFinishPacket(OstrelLib::LBufferStream& stream);
    // S_ReadyToPlay: syncs the clock and, once the start is fixed, starts the battle.
    void OnReadyToPlayAcked(OstrelLib::LBufferStream& stream);

    const OstrelLib::IPEndPoint& ServerAddr() const
    {
        return mBattleServerIP;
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
    // Called as the room is cleared, while its machine still lives (the robot lets go of its AI).
    void SetOnClear(std::function<void()> hook)
    {
        mOnClear = std::move(hook);
    }

protected:
    // What differs between the rooms' shared steps.
    struct Traits
    {
        int32_t ReadySamples = 0;     // clock samples the ready steps wait for besides the start time
        bool FastIntro = false;       // the intro always plays fast
        bool KeepsStateHash = false;  // the state hash of every tenth tick is kept for the ping
        bool OneByteModeValue = false;
    };

    LockstepRoom(ClientRoom& hub, int32_t roomId, Traits traits);

    // The machine, renderer, view (watching mode before the player), room setting and clock from the match
    // information, and the version line behind `logPrefix`; `what` names the room in errors.
    const MatchInfoData& SetUp(const WireBytes& matchInfo, int64_t udpAddr, int32_t playerIndex,
                               bool watching, std::string_view logPrefix, const char* what);
    // Installs the packet manager as the battle input, shows the overlay and preloads, which ends at once
    // without the presentation and starts the ready-to-play steps.
    void InstallPackets(std::unique_ptr<PacketManager> packets);
    // The ready-to-play routine, stepped once a frame on the room's stopwatch.
    void StepReadyRoutine();
    // floor(GameNow / 100): negative before the start.
    int32_t NowTick() const;
    // Stops the ready routine, clears the machine and lets go of the battle input when it is this room's.
    void ClearBattle();

    ClientRoom& mHub;
    int32_t mRoomId;
    Traits mTraits;
    bool mFastEnter = false;
    OstrelLib::IPEndPoint mBattleServerIP;
    int32_t mPlayerIndex = 0;
    RoomStatus mStatus = RoomStatus::None;
    int32_t mTick = -1;
    int32_t mRoomCreateTime = 0;
    std::unique_ptr<MatchInfoData> mMatchInfo;
    std::unique_ptr<BattleMachine> mBM;
    std::unique_ptr<BattleRenderer> mRendererImpl;
    BattleView mView;
    std::unique_ptr<SyncTimer> mSyncTimer;
    BattlePlayer* mPlayer = nullptr;
    std::unique_ptr<PacketManager> mPacketManager;
    bool mSendReadyRunning = false;
    bool mReadySent = false;
    int32_t mNextReadyAt = 0;  // LocalNow of the next C_ReadyToPlay
    BattleResult mResult;
    std::pair<int32_t, int32_t> mStateHashPair{0, 0};
    int32_t mSkippedTicks = 0;
    std::function<void(int32_t)> mBeforeTick;
    std::function<void(int32_t)> mOnTick;
    std::function<void(const BattleResult&)> mOnResult;
    std::function<void()> mOnClear;
};

}  // namespace Torka
