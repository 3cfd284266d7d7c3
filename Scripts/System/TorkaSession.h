// The session keep-alive (a component of the root object, slot Torka::Session()): while logged in it
// sends "Session" after 900 game seconds without a restart of the session clock and logs out locally
// (CleanSession, then the title screen) after 1800; it keeps the server's data-sheet tag, refreshes the
// server addresses and the data sheets on demand, and reacts to the application's pause and resume.
//
// Data-sheet refreshes are single-flight. A caller that asks while one is in flight gets that refresh's
// result (it is not dropped), and the tag moves to the reply's only once its tables were applied and
// processed; a failed processing keeps the old tag and tables and reports false.
#pragma once

#include "Host/Component.h"
#include "Host/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Torka {

struct S_Login;

class TorkaSession : public Host::Cloneable<TorkaSession>
{
public:
    // What the session does to the room hub, the local battle and the lobby's battle screens, which stand
    // above it: start-up installs them (Torka::Init); an empty one does nothing.
    struct RoomHooks
    {
        // A battle room is open (a data-sheet refresh waits until it closes).
        std::function<bool()> InBattle;
        // The refreshed server addresses for the room hub's UDP socket: UDP, then primary.
        std::function<void(int64_t, int64_t)> SetUdpServerHost;
        // Log-out steps 2 to 6: match making stopped, the battle room cleared, the friendly match quit, the
        // party rooms left, the local simulator cleared.
        std::function<void()> StopRooms;
        // Log-out step 9's battle part: the lobby out of battle mode, the HUD hidden, the lobby's "Battle"
        // tab, the match screens reset.
        std::function<void()> ResetBattleScreens;
        // The application paused (leave match making) or resumed while logged in (check the match).
        std::function<void(bool pause)> OnMatchPause;
    };
    static void SetRoomHooks(RoomHooks hooks);

    static constexpr int32_t CheckIntervalSec = 10;
    static constexpr int32_t RefreshAfterSec = 900;
    static constexpr int32_t ExpireAfterSec = 1800;

    using ResultCallback = std::function<void(bool)>;

    uint32_t DatasheetTag() const { return mDatasheetTag; }
    bool IsLogin() const { return mLogin; }
    int32_t SessionUpdateTime() const { return mSessionUpdateTime; }

    // Sets the logged-in flag and restarts the session clock at now; a login reply's tag is kept.
    void SetLogin(bool login, const S_Login* reply);
    // Not logged in, or more than 1800 s since the clock was restarted.
    bool IsExpired() const;
    // One check: expiry logs out and shows the title screen; past 900 s a "Session" goes out.
    void UpdateSessionTime();
    void SendSessionPacket();
    void ForceRefreshSession() { SendSessionPacket(); }
    void RefreshServerAddr();
    void RefreshDatasheet(ResultCallback onResult, bool blockUI);
    // The local log-out, in its 13 steps; those of screens built later run through their ScreenHooks.
    void CleanSession();
    // With `forceLogin` or while logged in: CleanSession and the title screen.
    void StartLogin(bool forceLogin);
    // Developer aid: the session clock as if restarted `minute` minutes ago.
    void SetSessionLifeTime(int32_t minute);

    // The engine's application-pause callback: a routine that handles the change at once, then waits
    // one frame.
    void OnApplicationPause(bool pause) override;

    bool RefreshingDatasheet() const { return mRefreshDatasheet; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Host::Routine CheckRoutine();
    Host::Routine PauseRoutine(bool pause);
    void OnPause(bool pause);
    void FinishRefresh(bool result);

    bool mLogin = false;
    int32_t mSessionUpdateTime = 0;
    Host::RoutineId mCheckRoutine = 0;
    uint32_t mDatasheetTag = 0;
    bool mRefreshServerAddr = false;
    bool mRefreshDatasheet = false;
    bool mRefreshBlocksUI = false;
    std::vector<ResultCallback> mRefreshCallbacks;  // the in-flight refresh's callers
};

}  // namespace Torka
