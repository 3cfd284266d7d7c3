// The notification hub under room id 2: named notification sub-rooms (a corps channel is named after its
// corps id) share the room. A datagram reads u16 2, the sub-room name as a string, the i8 command, then
// the command's body; one for a name no sub-room holds is dropped.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Room/IClientRoom.h"

#include <tsl/ordered_map.h>

#include <memory>
#include <string>

namespace Torka {

// clang-format off
#define TORKA_NOTI_CMD_LIST(X) \
    X(None, 0) X(C_Ping, 1) X(S_Ping, 2) X(C_Leave, 3) X(C_ListMember, 4) X(S_ListMember, 5) \
    X(C_GetSecret, 6) X(S_GetSecret, 7) X(E_WrongSecret, 8) X(S_ChatMessage, 9) X(S_ChatTime, 10) \
    X(S_SupportTime, 11) X(C_ReplayPlay, 12) X(S_ReplayPlay, 13) X(C_SessionCheck, 14) X(S_SessionCheck, 15)
OSTREL_ENUM(NotiCmd, int8_t, TORKA_NOTI_CMD_LIST)
// clang-format on

struct NotiConst
{
    static constexpr int32_t QueryChatTime = 1;
    // The sub-room name of a corps channel: the corps id itself.
    static std::string ChatNotiRoom(const std::string& corpsId) { return corpsId; }
};

class IClientNotiRoom
{
public:
    virtual ~IClientNotiRoom() = default;
    virtual const std::string& RoomId() const = 0;
    virtual void SetRoomId(std::string roomId) = 0;
    // One datagram, positioned after its command byte.
    virtual void OnPacketReceived(NotiCmd cmd, OstrelLib::LBufferStream& stream) = 0;
    virtual void Update() = 0;
};

class ClientNotiRoom : public IClientRoom
{
public:
    explicit ClientNotiRoom(RoomSocket socket) : mSocket(std::move(socket)) {}

    int32_t RoomId() const override { return mRoomId; }
    void OnPacketReceived(OstrelLib::LBufferStream& stream) override;
    // Every sub-room's Update, in registration order.
    void Update() override;

    // Registers under the room's name, replacing a room of that name.
    void AddRoom(std::shared_ptr<IClientNotiRoom> room);
    void RemoveRoom(const IClientNotiRoom& room);
    // Null once the hub's socket is gone.
    ClientSocket* Socket() const { return mSocket.lock().get(); }

private:
    int32_t mRoomId = StaticRoomId::Notification;
    RoomSocket mSocket;
    tsl::ordered_map<std::string, std::shared_ptr<IClientNotiRoom>> mNotiRooms;
};

}  // namespace Torka
