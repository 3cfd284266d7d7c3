// The client's side of match-making (static room 1): registration over HTTP ("EnterMatch"), then one
// C_CheckMatch datagram a second to the primary server until it announces the match, offers the AI,
// says no match exists, or stops answering (eleven polls without a "waiting" answer). A made match opens
// the online battle room through the hub. Main thread only; the timers run on the hub's component.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Routine.h"
#include "Scripts/Room/IClientRoom.h"

#include <cstdint>
#include <string>

namespace Torka {

class ClientRoom;
struct S_EnterMatch;

class ClientMatchRoom : public IClientRoom
{
public:
    enum class Status : int32_t
    {
        None = 0,
        Entering = 1,
        RetryWaiting = 2,
        Matching = 3,
        Leaving = 4
    };

    // Polls without a "waiting" answer after which match-making gives up.
    static constexpr int32_t MaxNotAcked = 10;
    static constexpr int32_t MaxRetries = 2;
    static constexpr float RetryDelaySeconds = 3;

    ClientMatchRoom(RoomSocket socket, ClientRoom& hub) : mSocket(std::move(socket)), mHub(&hub) {}

    int32_t RoomId() const override { return StaticRoomId::Match; }
    void OnPacketReceived(OstrelLib::LBufferStream& stream) override;
    void Update() override {}
    // Null once the hub's socket is gone.
    ClientSocket* Socket() const { return mSocket.lock().get(); }

    // Registers for a match; ignored unless the status is None.
    void Enter(const std::string& cmdrCategory, int32_t cmdrPreset, int32_t teamPlayCode);
    void Leave();
    void TryLeavePacket();
    void ForceStop();
    void PlayAIMode();
    void SendCheckMatch();
    void SendPing();
    void SetBattleSecret(int32_t secret) { mSecret = secret; }
    void Stop(bool closeMatchUI);

    Status GetStatus() const { return mStatus; }
    bool IsEntered() const { return mStatus != Status::None; }
    bool IsMatching() const { return mStatus == Status::Matching; }
    int32_t Ticket() const { return mTicket; }
    int32_t Secret() const { return mSecret; }
    int32_t NotAckedCount() const { return mNotAckedCount; }
    int32_t RetryCount() const { return mRetryCount; }
    const std::string& CmdrCategory() const { return mCmdrCategory; }

private:
    void SendMatchRegister();
    void OnMatchRegisterSuccess(const S_EnterMatch& reply);
    void OnMatchRegisterError(int32_t error);
    bool RetryMatchRequest(bool refreshDatasheet);
    void Reset();
    Host::Routine PollingLoop();
    void SendTicketDatagram(MatchCmd cmd);
    void OnMatchMaked(OstrelLib::LBufferStream& stream);
    void OnMatchNotFound();

    RoomSocket mSocket;
    ClientRoom* mHub;
    int32_t mTicket = 0;
    int32_t mSecret = 0;
    Status mStatus = Status::None;
    OstrelLib::Engine::LRoutine mPollingRoutine;
    OstrelLib::Engine::LRoutine mRetryRoutine;
    int32_t mNotAckedCount = 0;
    int32_t mRetryCount = 0;
    std::string mCmdrCategory;
    int32_t mPresetIndex = 0;
    int32_t mTeamPlayCode = 0;
    double mMatchEnterTime = 0;
    double mPingSendTime = 0;
};

}  // namespace Torka
