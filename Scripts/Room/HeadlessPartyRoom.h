// The 2v2 room screen's stand-in for the headless client: the IPartyRoomHandler of one party room. It
// keeps the room as the screen does (members stored on update, a leave names the new host and clears
// everyone's readiness, a room update takes host, ready index and user data), records each callback in
// order, and readies at once: a guest as soon as it is in the room, the host once the screen's own checks
// pass (a partner, ready for the room's check, of its alliance), at most one press a second. While ready it
// sends the ready check every 0.5 s; at the battle start it takes the next ready index, stops the checks and
// enters match-making with its commander, its preset and the room's code as team-play code, as the real
// screen does. One start only: after it the stand-in does not ready again.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Scripts/Room/ClientPartyGateway.h"

#include <functional>
#include <string>
#include <vector>

namespace Torka {

class HeadlessPartyRoom : public IPartyRoomHandler
{
public:
    // Seconds between two accepted ready presses and between two ready checks.
    static constexpr double ReadyPressInterval = 1.0;
    static constexpr double ReadyCheckInterval = 0.5;

    // `room` as the server's reply gave it; `myId` the player's account id.
    HeadlessPartyRoom(ClientPartyGateway& gateway, PartyRoomData room, std::string myId,
                      std::string cmdrCategory, int32_t presetIndex);

    void OnMemberUpdate(const PartyMember& member) override;
    void OnMemberLeave(const std::string& memberId, const std::string& hostId) override;
    void OnRoomUpdate(const PartyRoomData& roomData) override;
    void OnExit(bool serverClose) override;
    void OnBattleStart(int32_t nextReadyIndex) override;
    void OnCustomPacketReceived(PartyCmd cmd, OstrelLib::LBufferStream& stream) override;
    void Update() override;

    const PartyRoomData& RoomData() const { return mRoomData; }
    bool IsHost() const { return mRoomData.HostId == mMyId; }
    bool Exited() const { return mExited; }
    bool BattleStarted() const { return mBattleStarted; }
    // Each callback in order: "member ID", "leave ID host ID", "room N" (its ready index), "closed" or
    // "exit", "start N", "custom N"; its sink is told each as it happens.
    const std::vector<std::string>& Calls() const { return mCalls.Calls(); }
    OstrelLib::CallLog& Log() { return mCalls; }

private:
    void Record(std::string call);
    bool CanPressReady() const;

    ClientPartyGateway* mGateway;
    PartyRoomData mRoomData;
    std::string mMyId;
    std::string mCmdrCategory;
    int32_t mPresetIndex;
    double mLastReadySec = -1e9;
    double mLastCheckSec = -1e9;
    bool mReady = false;
    bool mExited = false;
    bool mBattleStarted = false;
    OstrelLib::CallLog mCalls;
};

}  // namespace Torka
