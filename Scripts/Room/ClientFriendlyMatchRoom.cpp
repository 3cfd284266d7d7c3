/*
 * Drives the friendly match from the request for a key to the start of the battle, around one
 * state that each step checks. TryEnter gets the key and OnEntered stores it, moves to Entered and
 * starts the ping loop, which lives until the state is Leaved. Pushes from the server then update
 * the opponent's data and the pop-up, start the battle through the hub, or end the stay through
 * OnQuit. Rematch brings the state back to Entered after a battle. The pop-up is optional: the
 * steps that use it check for it first, and the room's own state moves on without it.
 */
#include "Scripts/Room/ClientFriendlyMatchRoom.h"

#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"

#include <fmt/format.h>

#include <string>

namespace Torka {

namespace {

// One slot shared by all rooms of this type, empty until SetPopup fills it. The static sits inside
// the function, so it is built on first use.
std::shared_ptr<IFriendlyMatchPopup>& PopupSlot()
{
    static std::shared_ptr<IFriendlyMatchPopup> popup;
    return popup;
}

// The pop-up when it is open.
IFriendlyMatchPopup* Popup()
{
    // A pop-up that is set but closed counts as none, so pushes do not reach a closed layer.
    IFriendlyMatchPopup* popup = PopupSlot().get();
    return popup && popup->IsOpen() ? popup : nullptr;
}

void CloseAll()
{
    if (IFriendlyMatchPopup* popup = Popup())
        popup->CloseAll();
}

// A system message of the friendly battle ("System.Message.KEY"; the key itself without a string table)
// as a failure notice.
void Notify(std::string_view key)
{
    LobbyShell::Dialogs().ShowNotify(LobbyShell::Text("System.Message." + std::string(key), key), true);
}

}  // namespace

void ClientFriendlyMatchRoom::SetPopup(std::shared_ptr<IFriendlyMatchPopup> popup)
{
    PopupSlot() = std::move(popup);
}

void ClientFriendlyMatchRoom::Init()
{
    // Leaved also ends a ping loop that is still running, at its next check of the state.
    IsHost = false;
    IsReady = false;
    mState = State::Leaved;
    EnterKey = 0;
    mCmdrCategory.clear();
    mPresetIndex = -1;
}

std::string ClientFriendlyMatchRoom::CmdrCategory() const
{
    if (!mCmdrCategory.empty())
        return mCmdrCategory;
    const auto& account = GetAccount();
    return account ? AccountExt::GetCmdrCategory(*account) : std::string();
}

int32_t ClientFriendlyMatchRoom::PresetIndex() const
{
    // Any negative index means that none was chosen; 0 is a real choice and is returned as such.
    if (mPresetIndex >= 0)
        return mPresetIndex;
    const auto& account = GetAccount();
    return account ? AccountExt::GetCurrentPreset(*account) : 0;
}

void ClientFriendlyMatchRoom::TryEnter(C_EnterFriendlyMatch pkt, std::function<void()> onSuccess)
{
    TryEnter(std::move(pkt), std::move(onSuccess), 0);
}

void ClientFriendlyMatchRoom::TryEnter(C_EnterFriendlyMatch pkt, std::function<void()> onSuccess,
                                       int32_t refreshes)
{
    // Maintenance is checked before the pop-up opens, so a refused entry leaves the screen as it
    // was.
    if (class Maintenance* maintenance = Torka::GetMaintenance();
        maintenance && maintenance->CheckAndNotifyMaintenance())
        return;
    // The slot is read directly because Popup() gives null for a closed pop-up, the very case to
    // open here. One that is already open is not initialised again.
    if (IFriendlyMatchPopup* popup = PopupSlot().get(); popup && !popup->IsOpen())
        popup->Open(pkt.CreateNew, pkt.Faction);
    class ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        // Having no connection takes the same path as an error reply, so the notices and the
        // closing of the pop-up stay in one place.
        OnEnterError(static_cast<int32_t>(PacketError::NoNetwork), std::move(pkt), std::move(onSuccess),
                     refreshes);
        return;
    }
    LobbyShell::Dialogs().BlockUI(3);
    comm->Send<S_EnterFriendlyMatch>(
        "EnterFriendlyMatch", pkt,
        [this, onSuccess](const S_EnterFriendlyMatch& reply, const std::any&) {
            // An open pop-up calls OnEntered itself once it has the key, so the room calls it only
            // when there is none. Doing both would start the ping loop twice.
            if (IFriendlyMatchPopup* popup = Popup())
                popup->Enter(reply.EnterKey);
            else
                OnEntered(reply.EnterKey);
            // Calling an empty std::function throws, and callers may pass none.
            if (onSuccess)
                onSuccess();
        },
        [this, pkt, onSuccess, refreshes](int32_t code, const std::any&) {
            OnEnterError(code, pkt, onSuccess, refreshes);
        },
        [](const std::any&) { LobbyShell::Dialogs().UnblockUI(); });
}

void ClientFriendlyMatchRoom::OnEnterError(int32_t code, C_EnterFriendlyMatch pkt,
                                           std::function<void()> onSuccess, int32_t refreshes)
{
    // The code may be a friendly match error or a general one; values without a case of their own
    // go to the default.
    switch (static_cast<E_FriendlyMatch>(code)) {
    case E_FriendlyMatch::WrongKey:
        Notify("FriendlyBattleError_3");
        break;
    case E_FriendlyMatch::AlreadyFull:
        Notify("FriendlyBattleError_4");
        break;
    case E_FriendlyMatch::Datasheet:
        // Another data sheet on the server: refresh and try again with the new hash, a limited number
        // of times, so that a server that keeps answering 2 does not keep the client looping.
        if (refreshes < MaxDatasheetRefreshes) {
            CloseAll();
            // The lambda is mutable because it changes its packet and then moves it out, so it is
            // good for one call.
            auto retry = [this, pkt, onSuccess, refreshes](bool ok) mutable {
                // After a failed refresh nothing is retried and this handler shows no notice; the
                // pop-up was told to close before the refresh began.
                if (!ok)
                    return;
                if (const auto& data = GameData(); data && data->BattleDatasheet)
                    pkt.DatasheetHash = data->BattleDatasheet->Hash;
                // The count travels with the retry. With a limit of 2, the attempts with 0 and 1
                // refresh and the one with 2 gives the generic error, so at most three requests go
                // out.
                TryEnter(std::move(pkt), std::move(onSuccess), refreshes + 1);
            };
            if (TorkaSession* session = Session())
                session->RefreshDatasheet(retry, false);
            else
                retry(true);
            // Returning skips the CloseAll at the end. Without a session the retry has already run
            // by now and may have opened the pop-up again, which CloseAll would shut.
            return;
        }
        LobbyShell::Dialogs().ShowGenericError();
        break;
    default:
        // Negative codes close the pop-up without a notice from here.
        if (code >= 0)
            LobbyShell::Dialogs().ShowGenericError();
        break;
    }
    CloseAll();
}

void ClientFriendlyMatchRoom::OnEntered(int32_t enterKey)
{
    // The key and the state come before the start: each message carries the key, and PingLoop ends
    // at once if it finds Leaved.
    EnterKey = enterKey;
    mState = State::Entered;
    SendPingRoutine.Start(mHub, PingLoop());
}

void ClientFriendlyMatchRoom::OnQuit()
{
    mState = State::Leaved;
    SendPingRoutine.Stop();
    CloseAll();
}

void ClientFriendlyMatchRoom::Rematch()
{
    // With Entered restored, pings carry true again and the next S_BattleStart is taken as a new
    // battle, not as a repeat.
    mState = State::Entered;
    if (IFriendlyMatchPopup* popup = Popup())
        popup->FadeIn();
}

void ClientFriendlyMatchRoom::StopPing()
{
    // The state is left alone, so ResumePing can tell a pause from having left.
    SendPingRoutine.Stop();
}

// The loop holds no position but the next ping, so resuming starts it again.
void ClientFriendlyMatchRoom::ResumePing()
{
    if (mState != State::Leaved)
        SendPingRoutine.Start(mHub, PingLoop());
}

Host::Routine ClientFriendlyMatchRoom::PingLoop()
{
    // The first ping goes out before any wait. The state is checked again after each wait, so no
    // ping follows once the room is left, while a running battle keeps the loop going.
    while (mState != State::Leaved) {
        SendPing();
        co_yield Host::Wait::Seconds(PingSeconds);
    }
}

// u16 room id, i32 enter key, the account id (10 bytes), the command, then the body.
template <class F> void ClientFriendlyMatchRoom::Send(FriendlyMatchCmd cmd, F&& body)
{
    const auto& account = GetAccount();
    // The lock holds the socket for the whole message. Once the socket is gone the message is
    // dropped, not queued.
    const std::shared_ptr<ClientSocket> socket = mSocket.lock();
    if (!socket)
        return;
    auto& writer = socket->GetSenderToPrimary();
    writer.WriteUInt16(static_cast<uint16_t>(RoomId()));
    writer.WriteInt(EnterKey);
    LBufferStreamExt::WriteAccountId(writer, account ? std::string_view(account->Id) : std::string_view());
    writer.WriteInt8(static_cast<int32_t>(cmd));
    body(writer);
    // The body must be written before this call, which ends the use of the writer.
    writer.Dispose();
}

void ClientFriendlyMatchRoom::SendPing()
{
    const bool inRoom = mState == State::Entered;
    Send(FriendlyMatchCmd::C_Ping, [inRoom](OstrelLib::LBufferStream& w) { w.WriteBool(inRoom); });
}

void ClientFriendlyMatchRoom::SendBattleStarted()
{
    Send(FriendlyMatchCmd::C_BattleStarted, [](OstrelLib::LBufferStream&) {});
}

void ClientFriendlyMatchRoom::OnPacketReceived(OstrelLib::LBufferStream& stream)
{
    IFriendlyMatchPopup* popup = Popup();
    switch (static_cast<FriendlyMatchCmd>(stream.ReadUInt8())) {
    case FriendlyMatchCmd::S_GuestLeave:
        if (popup)
            popup->ClearEnemyInfo();
        break;
    case FriendlyMatchCmd::S_InvalidRoom:
        OnInvalidRoom(stream);
        break;
    case FriendlyMatchCmd::S_MatchInfo: {
        const std::string name = stream.ReadString();
        const std::string corps = stream.ReadString();
        const int32_t level = stream.ReadInt();
        const bool ready = stream.ReadBool();
        const int32_t faction = stream.ReadUInt8();
        const bool sameLevel = stream.ReadBool();
        const std::string style = stream.ReadString();
        // The stream has sameLevel before pass, but SetEnemyInfo takes pass first. Both are bool,
        // so a swap would still compile.
        const bool pass = stream.ReadBool();
        // Kept even when no pop-up is open, because IsAllReady depends on it.
        IsEnemyReady = ready;
        if (popup)
            popup->SetEnemyInfo(name, corps, level, ready, faction, pass, sameLevel, style);
        break;
    }
    case FriendlyMatchCmd::S_ChangeSetting: {
        const bool sameLevel = stream.ReadBool();
        if (popup)
            popup->SetSameLevelUI(sameLevel);
        break;
    }
    case FriendlyMatchCmd::S_BattleReady:
        IsEnemyReady = stream.ReadBool();
        if (popup)
            popup->SetEnemyReady(IsEnemyReady);
        break;
    case FriendlyMatchCmd::S_BattleStart:
        OnBattleStart(stream);
        break;
    case FriendlyMatchCmd::S_BattleError:
        OnBattleError(stream);
        break;
    case FriendlyMatchCmd::S_SelectFaction: {
        const int32_t faction = stream.ReadUInt8();
        const std::string corps = stream.ReadString();
        const int32_t level = stream.ReadInt();
        if (popup)
            popup->ChangeEnemyFaction(faction, corps, level);
        break;
    }
    default:
        break;
    }
}

void ClientFriendlyMatchRoom::OnBattleStart(OstrelLib::LBufferStream& stream)
{
    // The first start sends no answer from here; it moves the state to BattleStarted, after which
    // pings carry false.
    if (mState != State::Entered) {
        // The start arrived again: the server hears it did.
        SendBattleStarted();
        return;
    }
    const BattleRoomInfo info = LBufferStreamExt::ReadBattleRoomInfo(stream);
    // The hub already holds this battle, so it is not started a second time and the pop-up is left
    // alone.
    if (ClientBattleRoom* room = mHub->BattleRoom(); room != nullptr && room->RoomId() == info.RoomId)
        return;
    // The pop-up is faded out, not closed, so Rematch can fade it in again.
    if (IFriendlyMatchPopup* popup = Popup()) {
        popup->ClearReady();
        popup->FadeOut(0.3f);
    }
    mHub->StartBattleRoom(info, false);
    // The lobby's battle tab shows the battle's map under the friendly battle's title.
    if (ClientBattleRoom* room = mHub->BattleRoom())
        LobbyShell::OverrideLobbyBgMap(
            room->Renderer().MapIndex,
            LobbyShell::Text("FriendlyBattle.Text.Title", "FriendlyBattle.Text.Title"));
    // From here on, another start counts as a repeat until Rematch.
    mState = State::BattleStarted;
}

void ClientFriendlyMatchRoom::OnInvalidRoom(OstrelLib::LBufferStream& stream)
{
    // A push that arrives after leaving shows no notice for a room the player has already quit.
    if (mState == State::Leaved)
        return;
    const auto reason = static_cast<E_FriendlyMatch>(stream.ReadUInt8());
    if (reason == E_FriendlyMatch::WrongKey)
        Notify("FriendlyBattleError_3");
    else if (reason == E_FriendlyMatch::RoomRemoved)
        Notify("FriendlyBattleError_5");
    else
        LobbyShell::Dialogs().ShowGenericError();
    OnQuit();
}

void ClientFriendlyMatchRoom::OnBattleError(OstrelLib::LBufferStream& stream)
{
    const auto error = static_cast<E_FriendlyMatch>(stream.ReadUInt8());
    // This error does not end the room: the state, the pings and the pop-up stay as they are, and
    // the players can still get ready.
    if (error == E_FriendlyMatch::NotAllReady)
        return;
    if (error == E_FriendlyMatch::RoomRemoved)
        Notify("FriendlyBattleError_5");
    else
        LobbyShell::Dialogs().ShowGenericError();
    OnQuit();
}

}  // namespace Torka
