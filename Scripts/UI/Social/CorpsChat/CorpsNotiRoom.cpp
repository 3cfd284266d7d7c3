/*
 * Keeps a presence channel going with small packets over the hub's socket and passes the server's
 * pushes to callbacks. Enter registers the room, pings and hooks the network switch; OnHeartBeat
 * then repeats the ping and the session check by elapsed time, and Exit undoes what Enter set up.
 * The code received in OnGetSecret is kept in mSecret and goes into each packet that Send writes
 * afterwards.
 */
#include "Scripts/UI/Social/CorpsChat/CorpsNotiRoom.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LUtf.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/Torka.h"

#include <exception>

namespace Torka {

CorpsNotiRoom::CorpsNotiRoom(std::string corpsId, HubSource hub, Pushes pushes, PassEnd passEnd)
    : mRoomId(NotiConst::ChatNotiRoom(corpsId)), mHub(std::move(hub)), mPushes(std::move(pushes)),
      mPassEnd(std::move(passEnd))
{
}

// The hub may have closed its socket already; the switch handler checks that the channel still lives.
CorpsNotiRoom::~CorpsNotiRoom() = default;

// The object must already be owned by a shared_ptr, since shared_from_this throws otherwise; this
// work therefore can't move into the constructor.
void CorpsNotiRoom::Enter()
{
    if (ClientNotiRoom* hub = Hub())
        hub->AddRoom(shared_from_this());
    UpdateStatus();
    ClientSocket* socket = Hub() != nullptr ? Hub()->Socket() : nullptr;
    // A token of 0 means no handler is registered, so a second Enter without an Exit does not ping
    // twice per switch. The handler captures a bare this and relies on the weak mAlive to tell
    // whether it is still valid.
    if (socket && mSwitchToken == 0)
        mSwitchToken = socket->OnNetworkSwitch().Add([this, alive = std::weak_ptr<int>(mAlive)] {
            if (alive.lock())
                UpdateStatus();
        });
}

void CorpsNotiRoom::Exit()
{
    if (ClientSocket* socket = Hub() != nullptr ? Hub()->Socket() : nullptr)
        socket->OnNetworkSwitch().Remove(mSwitchToken);
    // Back to 0 so that a later Enter registers the handler again.
    mSwitchToken = 0;
    // Sent while the room is still registered; RemoveRoom comes last, and nothing of this object
    // is used after it.
    Send(NotiCmd::C_Leave, {});
    if (ClientNotiRoom* hub = Hub())
        hub->RemoveRoom(*this);
}

void CorpsNotiRoom::OnHeartBeat(int32_t beat)
{
    const int32_t now = OstrelLib::LDateTime::Now();
    // The comparison is strict: with an interval of 30, a beat 30 seconds after the last ping
    // sends nothing and one at 31 does.
    if (beat == 0 || now - mLastStatusTime > SharedConst::NotiRoomPingSec)
        UpdateStatus();
    if (now - mLastLoginTime > SharedConst::NotiRoomSessionUpdateSec)
        UpdateLoginTime();
}

void CorpsNotiRoom::UpdateStatus()
{
    Send(NotiCmd::C_Ping, [](OstrelLib::LBufferStream& w) { w.WriteInt8(0); });
    // Stamped whether or not the packet went out, so after a failed send the next ping waits for
    // the interval, beat 0 or a network switch.
    mLastStatusTime = OstrelLib::LDateTime::Now();
}

void CorpsNotiRoom::UpdateLoginTime()
{
    Send(NotiCmd::C_SessionCheck,
         [this](OstrelLib::LBufferStream& w) { w.WriteInt(mPassEnd ? mPassEnd() : 0); });
    mLastLoginTime = OstrelLib::LDateTime::Now();
}

// A failure to build or send is swallowed: presence is best effort and the next beat tries again.
void CorpsNotiRoom::Send(NotiCmd cmd, const std::function<void(OstrelLib::LBufferStream&)>& body)
{
    try {
        ClientSocket* socket = Hub() != nullptr ? Hub()->Socket() : nullptr;
        if (!socket)
            return;
        const auto& account = GetAccount();
        auto& writer = socket->GetSenderToServer();
        // The server reads these fields by position, so their order and widths are part of the
        // protocol.
        writer.WriteUInt16(static_cast<uint16_t>(StaticRoomId::Notification));
        writer.WriteString(mRoomId);
        LBufferStreamExt::WriteAccountId(writer,
                                         account ? std::string_view(account->Id) : std::string_view());
        writer.WriteInt8(static_cast<int8_t>(cmd));
        writer.WriteUInt16(mSecret);
        // C_Leave passes an empty function and ends after the room code.
        if (body)
            body(writer);
        writer.Dispose();
    } catch (const std::exception&) {
    }
}

void CorpsNotiRoom::OnPacketReceived(NotiCmd cmd, OstrelLib::LBufferStream& stream)
{
    // Each push is read from the stream before its callback is tested, so the body is consumed
    // even when nobody listens. Commands without a case are ignored with their body unread.
    switch (cmd) {
    case NotiCmd::S_GetSecret:
        OnGetSecret(stream);
        break;
    case NotiCmd::S_ChatMessage:
        OnChatMessage(stream);
        break;
    case NotiCmd::S_ChatTime: {
        const double time = stream.ReadDouble();
        if (mPushes.OnChatTime)
            mPushes.OnChatTime(time);
        break;
    }
    case NotiCmd::S_SupportTime: {
        const double time = stream.ReadDouble();
        if (mPushes.OnSupportTime)
            mPushes.OnSupportTime(time);
        break;
    }
    case NotiCmd::S_ReplayPlay: {
        const double time = stream.ReadDouble();
        const int32_t views = stream.ReadInt();
        if (mPushes.OnReplayViewCount)
            mPushes.OnReplayViewCount(time, views);
        break;
    }
    default:
        break;
    }
}

void CorpsNotiRoom::OnGetSecret(OstrelLib::LBufferStream& stream)
{
    mSecret = stream.ReadUInt16();
}

// Double send time, i8 kind, the account id in 10 bytes, the message as a byte array (UTF-8), double
// the previous line's time; the whole body is read before the chat sees any of it, and malformed UTF-8
// shows as U+FFFD.
void CorpsNotiRoom::OnChatMessage(OstrelLib::LBufferStream& stream)
{
    CorpsChatItem item;
    item.SendTime = stream.ReadDouble();
    // The byte is cast unchecked; ChatUtil::MakesItem later refuses a kind it does not list.
    item.ChatType = static_cast<CorpsChatType2>(stream.ReadInt8());
    item.AccountId = LBufferStreamExt::ReadAccountId(stream);
    const std::vector<uint8_t> message = stream.ReadByteArray();
    item.Message = OstrelLib::LUtf::SanitizeUtf8(
        std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
    // Last on the wire but first in the callback's arguments.
    const double lastChatTime = stream.ReadDouble();
    if (mPushes.OnChatMessage)
        mPushes.OnChatMessage(lastChatTime, item);
}

}  // namespace Torka
