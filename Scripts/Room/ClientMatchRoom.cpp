/*
 * Takes the player from a match request to an opened battle room. Enter registers through
 * ServerComm; a successful reply brings the ticket and secret that the polling routine then sends,
 * and the server's answers come back through OnPacketReceived. mStatus ties the parts together:
 * Enter, Leave and a late datasheet result look at it before acting, and the polling loop runs
 * until it is None again. A made match goes to the hub's StartBattleRoom, followed by Reset.
 */
#include "Scripts/Room/ClientMatchRoom.h"

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/Platform.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"

#include <fmt/format.h>

namespace Torka {

namespace {

std::string AccountIdText()
{
    const auto& account = GetAccount();
    return account ? account->Id : std::string();
}

}  // namespace

void ClientMatchRoom::Enter(const std::string& cmdrCategory, int32_t cmdrPreset, int32_t teamPlayCode)
{
    if (mStatus != Status::None)
        return;
    mCmdrCategory = cmdrCategory;
    mPresetIndex = cmdrPreset;
    mTeamPlayCode = teamPlayCode;
    MatchUIHandler::EnterMatch(teamPlayCode != 0);
    SendMatchRegister();
    mMatchEnterTime = OstrelLib::LDateTime::PreciseNow();
}

void ClientMatchRoom::SendMatchRegister()
{
    // No corps screens yet: the player belongs to no corps.
    if (class Maintenance* maintenance = Torka::GetMaintenance();
        maintenance && maintenance->CheckAndNotifyMaintenance())
        return;
    C_EnterMatch request;
    request.CmdrCategory = mCmdrCategory;
    request.PresetIndex = mPresetIndex;
    request.TeamPlayCode = mTeamPlayCode;
    // The hash is read at each attempt, so a retry after RefreshDatasheet sends the hash of the
    // tables loaded by then.
    if (const auto& data = GameData(); data && data->BattleDatasheet)
        request.DatasheetHash = data->BattleDatasheet->Hash;
    mStatus = Status::Entering;
    LobbyShell::Dialogs().BlockUI(3);
    class ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        LobbyShell::Dialogs().UnblockUI();
        OnMatchRegisterError(static_cast<int32_t>(PacketError::NoNetwork));
        return;
    }
    comm->Send<S_EnterMatch>(
        ServerCommDest::Primary, "EnterMatch", request,
        [this](const S_EnterMatch& reply, const std::any&) { OnMatchRegisterSuccess(reply); },
        [this](int32_t code, const std::any&) { OnMatchRegisterError(code); },
        [](const std::any&) { LobbyShell::Dialogs().UnblockUI(); });
}

void ClientMatchRoom::OnMatchRegisterSuccess(const S_EnterMatch& reply)
{
    // A reply that carries an active battle opens that room at once instead of polling. Reset,
    // unlike Stop(true), does not call LeaveMatch on the match screen.
    if (reply.ActiveBattle) {
        mHub->StartBattleRoom(*reply.ActiveBattle, false);
        Reset();
        return;
    }
    mStatus = Status::Matching;
    mTicket = reply.Ticket;
    mSecret = reply.Secret;
    mPollingRoutine.Start(mHub, PollingLoop());
}

// Codes 1 and 4 are retried, 4 after refreshing the datasheet. Code 3 has the session refresh the
// server address and gives up. Other codes give up too, a negative one without an error dialog.
void ClientMatchRoom::OnMatchRegisterError(int32_t error)
{
    if (error == 1 || error == 4) {
        if (!RetryMatchRequest(error == 4)) {
            Stop(true);
            LobbyShell::Dialogs().ShowGenericError();
        }
        return;
    }
    if (error == 3) {
        if (TorkaSession* session = Session())
            session->RefreshServerAddr();
        Stop(true);
        LobbyShell::Dialogs().ShowGenericError();
        return;
    }
    Stop(true);
    if (error >= 0)
        LobbyShell::Dialogs().ShowGenericError();
}

bool ClientMatchRoom::RetryMatchRequest(bool refreshDatasheet)
{
    // With MaxRetries at 2, the first two failures raise the count to 1 and 2 and are retried; the
    // third makes it 3 and is refused, so one Enter sends at most three registrations.
    if (++mRetryCount > MaxRetries)
        return false;
    mStatus = Status::RetryWaiting;
    if (refreshDatasheet) {
        const auto onResult = [this](bool ok) {
            if (!ok) {
                Stop(true);
                LobbyShell::Dialogs().ShowGenericError();
            } else if (mStatus == Status::RetryWaiting) {
                // A Leave during the refresh has set the status to None, and the late result must
                // not register again.
                SendMatchRegister();
            }
        };
        // Without the session keeper the tables count as current.
        if (TorkaSession* session = Session())
            session->RefreshDatasheet(onResult, true);
        else
            onResult(true);
    } else {
        mRetryRoutine.DelayedCall(mHub, RetryDelaySeconds, [this] { SendMatchRegister(); });
    }
    return true;
}

// Matching has a ticket to give back to the server, RetryWaiting is simply stopped locally. In the
// other states the call does nothing, so a repeated Leave sends no second request.
void ClientMatchRoom::Leave()
{
    switch (mStatus) {
    case Status::Matching: {
        C_LeaveMatch request;
        request.Ticket = mTicket;
        request.Secret = mSecret;
        mStatus = Status::Leaving;
        LobbyShell::Dialogs().BlockUI(3);
        class ServerComm* comm = GetServerComm();
        if (comm == nullptr) {
            LobbyShell::Dialogs().UnblockUI();
            mStatus = Status::Matching;
            return;
        }
        // Polling goes on while the request is out, so a match may be made meanwhile; the failure
        // callback therefore puts back Matching only if the status is still Leaving.
        comm->Send<S_LeaveMatch>(
            "LeaveMatch", request, [this](const S_LeaveMatch&, const std::any&) { Stop(true); },
            [this](int32_t, const std::any&) {
                // Polling never stopped: match-making simply goes on.
                if (mStatus == Status::Leaving)
                    mStatus = Status::Matching;
            },
            [](const std::any&) { LobbyShell::Dialogs().UnblockUI(); });
        return;
    }
    case Status::RetryWaiting:
        Stop(true);
        return;
    default:
        return;
    }
}

void ClientMatchRoom::TryLeavePacket()
{
    if (mStatus == Status::Matching)
        SendTicketDatagram(MatchCmd::C_LeaveMatch);
}

// The datagram goes first: Stop sets the status to None, and TryLeavePacket sends only while
// Matching.
void ClientMatchRoom::ForceStop()
{
    TryLeavePacket();
    Stop(true);
}

void ClientMatchRoom::PlayAIMode()
{
    SendTicketDatagram(MatchCmd::C_PlayAIMode);
}

void ClientMatchRoom::SendCheckMatch()
{
    SendTicketDatagram(MatchCmd::C_CheckMatch);
}

void ClientMatchRoom::SendPing()
{
    mPingSendTime = OstrelLib::LDateTime::PreciseNow();
    const std::shared_ptr<ClientSocket> socket = mSocket.lock();
    if (!socket)
        return;
    auto& writer = socket->GetSenderToPrimary();
    writer.WriteUInt16(static_cast<uint16_t>(StaticRoomId::Match));
    writer.WriteUInt8(static_cast<int32_t>(MatchCmd::C_Ping));
    writer.Dispose();
}

// Writes room id, command, account id, ticket and secret in that order. A ticket of 70000 goes out
// as 4464 (70000 - 65536), while mTicket keeps the full value. Without a socket nothing is sent.
void ClientMatchRoom::SendTicketDatagram(MatchCmd cmd)
{
    const std::shared_ptr<ClientSocket> socket = mSocket.lock();
    if (!socket)
        return;
    auto& writer = socket->GetSenderToPrimary();
    writer.WriteUInt16(static_cast<uint16_t>(StaticRoomId::Match));
    writer.WriteUInt8(static_cast<int32_t>(cmd));
    writer.WriteString(AccountIdText());
    // The ticket is held in 32 bits and travels in 16.
    writer.WriteInt16(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(mTicket) & 0xFFFFu)));
    writer.WriteInt(mSecret);
    writer.Dispose();
}

// Leaves mMatchEnterTime as it is, because OnMatchMaked still reads it after calling this.
void ClientMatchRoom::Reset()
{
    mStatus = Status::None;
    mNotAckedCount = 0;
    mRetryCount = 0;
    mPollingRoutine.Stop();
    mRetryRoutine.Stop();
}

void ClientMatchRoom::Stop(bool closeMatchUI)
{
    Reset();
    if (closeMatchUI)
        MatchUIHandler::LeaveMatch();
}

// The first poll goes out after one second. Without answers the eleventh poll raises the count to
// 11, and the check a second later, about 12 seconds after the start, gives up. The loop tests for
// None, so it keeps polling while Leaving.
Host::Routine ClientMatchRoom::PollingLoop()
{
    co_yield Host::Wait::Seconds(1);
    while (mStatus != Status::None) {
        SendCheckMatch();
        ++mNotAckedCount;
        co_yield Host::Wait::Seconds(1);
        if (mNotAckedCount > MaxNotAcked) {
            Stop(true);
            co_return;
        }
    }
}

void ClientMatchRoom::OnPacketReceived(OstrelLib::LBufferStream& stream)
{
    switch (static_cast<MatchCmd>(stream.ReadUInt8())) {
    case MatchCmd::S_KickOut:
        Stop(true);
        break;
    case MatchCmd::S_MatchWaiting:
        mNotAckedCount = 0;
        MatchUIHandler::WaitAIMode(false);
        break;
    case MatchCmd::S_MatchMaked:
        OnMatchMaked(stream);
        break;
    case MatchCmd::S_MatchNotFound:
        OnMatchNotFound();
        break;
    case MatchCmd::S_MatchWaitingAIMode:
        mNotAckedCount = 0;
        MatchUIHandler::WaitAIMode(true);
        break;
    case MatchCmd::S_Ping: {
        const auto rtt = static_cast<int64_t>((OstrelLib::LDateTime::PreciseNow() - mPingSendTime) * 1000);
        OstrelLib::Engine::LDevPanel::AddLog(fmt::format("UDP RTT: {} ms", rtt));
        break;
    }
    default:
        break;
    }
}

void ClientMatchRoom::OnMatchMaked(OstrelLib::LBufferStream& stream)
{
    const BattleRoomInfo info = LBufferStreamExt::ReadBattleRoomInfo(stream);
    const int8_t alarmOff = stream.ReadInt8();
    // A repeated announcement of the room already open is dropped here, before it can vibrate
    // again.
    if (ClientBattleRoom* room = mHub->BattleRoom(); room != nullptr && room->RoomId() == info.RoomId)
        return;
    mHub->StartBattleRoom(info, false);
    Reset();
    const auto& data = GameData();
    const int32_t alarmAfter = data && data->CommonData ? data->CommonData->matchAlarmStartTime : 0;
    // The wait runs from Enter, so retries count towards it. With matchAlarmStartTime 10, a match
    // made after 12 s vibrates and one after 8 s does not; without the table the limit is 0.
    if (alarmOff == 0 && OstrelLib::LDateTime::PreciseNow() - mMatchEnterTime > alarmAfter)
        Host::Device::Vibrate();
}

void ClientMatchRoom::OnMatchNotFound()
{
    Stop(true);
    if (ClientBattleRoom* room = mHub->BattleRoom())
        room->OnRoomNotFound();
}

}  // namespace Torka
