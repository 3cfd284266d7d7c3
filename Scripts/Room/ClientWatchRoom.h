// The spectator room: the battle room without a player (the two share LockstepRoom). It is registered under
// the room id the server gave in WatchRoomInfo while it lives, runs its own battle machine from the relayed
// frames 40 ticks behind the server's clock, sends no commands, state hashes or pings, and after the battle's
// end asks for the result once a second until it comes. It sends the quit and resume signals that the hub
// asks for on application pause and resume.
#pragma once

#include "Scripts/Room/LockstepRoom.h"

#include <functional>
#include <string>

namespace Torka {

struct S_EnterWatch;

class ClientWatchRoom : public LockstepRoom
{
public:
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

    // The end of the battle starts the finish check: one C_CheckFinish a second until the result.
    void OnGameFinished() override;

    const MatchInfoData& MatchInfo() const { return *mMatchInfo; }

private:
    void SendSignal(uint8_t cmd);
    void StepCheckFinishRoutine();

    int32_t mSecret = 0;
    bool mCheckFinishRunning = false;
    int32_t mNextCheckAt = 0;  // LocalNow of the next C_CheckFinish
};

}  // namespace Torka
