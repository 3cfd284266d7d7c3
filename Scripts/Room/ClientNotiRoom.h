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
