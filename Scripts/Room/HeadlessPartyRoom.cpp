/*
 * Plays a party room's screen without a display. The callbacks keep a local copy of the room up to
 * date, and Update reads that copy to decide when to press ready and when to ask for the ready
 * check. Both requests go out through the gateway, while the battle start goes to the hub's match
 * room. Leaving the room or starting a battle ends Update's work for good.
 */
#include "Scripts/Room/HeadlessPartyRoom.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Room/ClientMatchRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/System/Torka.h"

namespace Torka {

HeadlessPartyRoom::HeadlessPartyRoom(ClientPartyGateway& gateway, PartyRoomData room, std::string myId,
                                     std::string cmdrCategory, int32_t presetIndex)
    : mGateway(&gateway), mRoomData(std::move(room)), mMyId(std::move(myId)),
      mCmdrCategory(std::move(cmdrCategory)), mPresetIndex(presetIndex)
{
}

void HeadlessPartyRoom::Record(std::string call)
{
    mCalls.Record(std::move(call));
}

void HeadlessPartyRoom::OnMemberUpdate(const PartyMember& member)
{
    mRoomData.Members[member.AccountId] = member;
    Record("member " + member.AccountId);
}

void HeadlessPartyRoom::OnMemberLeave(const std::string& memberId, const std::string& hostId)
{
    Record("leave " + memberId + " host " + hostId);
    // A leave for an unknown member is only logged; host and readiness stay as they were.
    if (mRoomData.Members.erase(memberId) == 0)
        return;
    mRoomData.HostId = hostId;
    // The value is changed through value(), as the map's iterator otherwise gives it as const.
    for (auto it = mRoomData.Members.begin(); it != mRoomData.Members.end(); ++it)
        it.value().ReadyIndex = 0;
    mReady = false;
}

void HeadlessPartyRoom::OnRoomUpdate(const PartyRoomData& roomData)
{
    mRoomData.HostId = roomData.HostId;
    mRoomData.UserData = roomData.UserData;
    mRoomData.ReadyIndex = roomData.ReadyIndex;
    Record("room " + std::to_string(roomData.ReadyIndex));
}

void HeadlessPartyRoom::OnExit(bool serverClose)
{
    mExited = true;
    mReady = false;
    Record(serverClose ? "closed" : "exit");
}

void HeadlessPartyRoom::OnBattleStart(int32_t nextReadyIndex)
{
    Record("start " + std::to_string(nextReadyIndex));
    mRoomData.ReadyIndex = nextReadyIndex;
    mReady = false;
    // A repeated start still updates the ready index but does not enter match-making again.
    if (mBattleStarted)
        return;
    mBattleStarted = true;
    if (ClientRoom* hub = Room(); hub && hub->MatchRoom())
        hub->MatchRoom()->Enter(mCmdrCategory, mPresetIndex, mRoomData.EnterCode);
}

void HeadlessPartyRoom::OnCustomPacketReceived(PartyCmd cmd, OstrelLib::LBufferStream&)
{
    Record("custom " + std::to_string(static_cast<int>(cmd)));
}

bool HeadlessPartyRoom::CanPressReady() const
{
    // The host's press is the start request: the screen lets it through only when the room could start.
    return !IsHost() || (mRoomData.AllJoined() && mRoomData.IsAllReady() && mRoomData.AllSameAlliance());
}

void HeadlessPartyRoom::Update()
{
    if (mExited || mBattleStarted)
        return;
    const auto me = mRoomData.Members.find(mMyId);
    // Without the player's own entry there is nothing to mark ready, so nothing is sent.
    if (me == mRoomData.Members.end())
        return;
    const double now = OstrelLib::LDateTime::PreciseNow();
    if (!mReady && now - mLastReadySec >= ReadyPressInterval && CanPressReady()) {
        mLastReadySec = now;
        // The stored entry is updated along with the server, so the local readiness checks see the
        // press at once.
        PartyMember member = me->second;
        member.ReadyIndex = mRoomData.ReadyIndex;
        mRoomData.Members[mMyId] = member;
        mGateway->UpdateMember(mRoomData.EnterCode, member);
        mReady = true;
        // Makes the first check due in this same call: a press at 10.0 s checks at 10.0 and again
        // from 10.5. If a leave clears mReady at 10.3, the next press waits until 11.0.
        mLastCheckSec = -1e9;
    }
    if (mReady && now - mLastCheckSec >= ReadyCheckInterval) {
        mLastCheckSec = now;
        mGateway->CheckReady(mRoomData.EnterCode, mRoomData.ReadyIndex);
    }
}

}  // namespace Torka
