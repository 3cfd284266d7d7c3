/*
 * Passes each notification datagram to the sub-room registered under the name it carries, and
 * updates all sub-rooms.
 */
#include "Scripts/Room/ClientNotiRoom.h"

#include <vector>

namespace Torka {

void ClientNotiRoom::OnPacketReceived(OstrelLib::LBufferStream& stream)
{
    const std::string name = stream.ReadString();
    const auto cmd = static_cast<NotiCmd>(stream.ReadInt8());
    const auto it = mNotiRooms.find(name);
    if (it == mNotiRooms.end())
        return;
    // Held: the handler may remove its own room.
    const std::shared_ptr<IClientNotiRoom> room = it->second;
    room->OnPacketReceived(cmd, stream);
}

void ClientNotiRoom::Update()
{
    // Copies let a sub-room add or remove rooms during its Update without breaking the iteration.
    std::vector<std::shared_ptr<IClientNotiRoom>> rooms;
    rooms.reserve(mNotiRooms.size());
    for (const auto& [name, room] : mNotiRooms)
        rooms.push_back(room);
    for (const auto& room : rooms)
        room->Update();
}

void ClientNotiRoom::AddRoom(std::shared_ptr<IClientNotiRoom> room)
{
    // The key is a copy of the current name; a later rename does not move the entry.
    const std::string name = room->RoomId();
    mNotiRooms.insert_or_assign(name, std::move(room));
}

void ClientNotiRoom::RemoveRoom(const IClientNotiRoom& room)
{
    mNotiRooms.erase(room.RoomId());
}

}  // namespace Torka
