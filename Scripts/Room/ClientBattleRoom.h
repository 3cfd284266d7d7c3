// The client's side of one online battle, registered in the hub under the room id the server gave. It
// builds and seeds the battle machine from the match information, reports ready once a second while it
// syncs its clock (three samples), and once the server has fixed the start runs the machine tick by tick
// in lockstep with the server's clock, feeding each tick the commands relayed in frames of five ticks.
// Every tenth tick it keeps the state hash that the ping carries; when the machine finishes it waits for
// the server's result. It resends its own commands, asks for late frames and checks for maintenance.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Room/LockstepRoom.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Torka {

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

class ClientBattleRoom : public LockstepRoom
{
public:
    ClientBattleRoom(ClientRoom& hub, int32_t roomId, bool fastEnter);
    ~ClientBattleRoom() override;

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

    void OnGameFinished() override;
    void OnWrongHash(OstrelLib::LBufferStream& stream);

    bool FastEnter() const { return mFastEnter; }
    std::pair<int32_t, int32_t> StateHashPair() const { return mStateHashPair; }
    int32_t WrongHashCount() const { return mWrongHashCount; }
    // Ally previews dropped: their message was cut or malformed, or came from no ally.
    int32_t DroppedTeamPreviewCount() const { return mDroppedTeamPreviewCount; }

    // Posts "DebugLog" with the user name and the message through the gateway client when there is one;
    // a message that is not an exception also goes to the crash-report log.
    static void SendDebugLog(const std::string& userName, const std::string& message, bool isException);
    // Called with each report as it is asked for; tests watch the reports through it (none: nothing
    // keeps them).
    static void SetDebugLogObserver(std::function<void(const DebugLogReport&)> observer);

private:
    // The maintenance notice routine, stepped once a frame on the room's stopwatch.
    void StepNotifyRoutine();
    // An ally's aim, handed to the HUD; a cut or malformed message is dropped and counted.
    void OnTeamPreview(OstrelLib::LBufferStream& stream);

    uint16_t mSecret = 0;
    bool mNotifyRunning = false;
    int32_t mNextNotifyAt = 0;
    int32_t mWrongHashCount = 0;
    int32_t mDroppedTeamPreviewCount = 0;
};

}  // namespace Torka
