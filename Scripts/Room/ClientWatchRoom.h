// The spectator room: the battle room without a player. It is registered under the room id the server
// gave in WatchRoomInfo while it lives, runs its own battle machine from the relayed frames 40 ticks
// behind the server's clock, sends no commands, state hashes or pings, and after the battle's end asks
// for the result once a second until it comes. It sends the quit and resume signals that the hub asks
// for on application pause and resume.
#pragma once

#include "Externals/OstrelLib/IPEndPoint.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/SystemRecords.h"

#include <functional>
#include <memory>
#include <string>

namespace Torka {

class BattleMachine;
class BattlePlayer;
class BattleRenderer;
class ClientRoom;
class PacketManager;
class SyncTimer;
struct MatchInfoData;
struct S_EnterWatch;

class ClientWatchRoom : public IClientRoom
{
public:
    using RoomStatus = ClientBattleRoom::RoomStatus;
    // Ticks the spectator runs behind the server's clock.
    static constexpr int32_t WatchDelayTick = 40;

    ClientWatchRoom(ClientRoom& hub, int32_t roomId);
    ~ClientWatchRoom() override;

    // "EnterWatchRoom" for the watched account; the callbacks (when given) run before the room's own
    // handling of the reply or the error.
    static void EnterWatch(const std::string& id, std::function<void()> onSuccess,
                           std::function<void()> onError);
    static void OnEnterWatchSuccess(const S_EnterWatch& reply);
    static void OnEnterWatchError(int32_t err);
    // The lobby's name of an arena: its league level's season title, else "Arena" and its number.
    static std::string ArenaName(ArenaType arena);

    int32_t RoomId() const override { return mRoomId; }
    void OnPacketReceived(OstrelLib::LBufferStream& stream) override;
    void Update() override;

    // Set-up as the battle room's, in watching mode with secret 0; after the preload only the
    // ready-to-play steps start.
    void Init(const WatchRoomInfo& wri);
    // C_ExitWatch (u8 14, account id) to the battle server.
    void SendQuitSignal();
    // C_ResumeWatch (u8 15, account id) to the battle server.
    void SendEnterSignal();
    // Stops the routines, clears the machine and the battle input, and leaves the hub (ExitWatchRoom).
    void Clear();

    // Runs every tick up to nowTick whose frame has arrived.
    void Tick(int32_t nowTick);
    void OnGameFinished();
    void OnFinishPacket(OstrelLib::LBufferStream& stream);
    void OnReadyToPlayAcked(OstrelLib::LBufferStream& stream);

    const OstrelLib::IPEndPoint& ServerAddr() const { return mBattleServerIP; }
    SyncTimer& Timer() { return *mSyncTimer; }
    BattleMachine* BM() const { return mBM.get(); }
    const BattleView& Renderer() const { return mView; }
    PacketManager* Packets() const { return mPacketManager.get(); }
    BattlePlayer* Player() const { return mPlayer; }
    RoomStatus Status() const { return mStatus; }
    int32_t CurrentTick() const { return mTick; }
    const BattleResult& Result() const { return mResult; }
    int32_t RoomCreateTime() const { return mRoomCreateTime; }
    const MatchInfoData& MatchInfo() const { return *mMatchInfo; }

    // Hooks of the headless client: after each tick, on the result.
    void SetOnTick(std::function<void(int32_t)> hook) { mOnTick = std::move(hook); }
    void SetOnResult(std::function<void(const BattleResult&)> hook) { mOnResult = std::move(hook); }

private:
    void SendSignal(uint8_t cmd);
    void StepReadyRoutine();
    void StepCheckFinishRoutine();
    bool InBattleMode() const;

    RoomStatus mStatus = RoomStatus::None;
    ClientRoom& mHub;
    int32_t mRoomId;
    OstrelLib::IPEndPoint mBattleServerIP;
    int32_t mPlayerIndex = 0;
    int32_t mSecret = 0;
    int32_t mTick = -1;
    int32_t mRoomCreateTime = 0;
    std::unique_ptr<BattleMachine> mBM;
    std::unique_ptr<BattleRenderer> mRendererImpl;
    BattleView mView;
    std::unique_ptr<SyncTimer> mSyncTimer;
    BattlePlayer* mPlayer = nullptr;
    std::unique_ptr<PacketManager> mPacketManager;
    std::unique_ptr<MatchInfoData> mMatchInfo;
    bool mSendReadyRunning = false;
    bool mReadySent = false;
    int32_t mNextReadyAt = 0;  // LocalNow of the next C_ReadyToPlay
    bool mCheckFinishRunning = false;
    int32_t mNextCheckAt = 0;  // LocalNow of the next C_CheckFinish
    BattleResult mResult;
    std::function<void(int32_t)> mOnTick;
    std::function<void(const BattleResult&)> mOnResult;
};

}  // namespace Torka
