// A UDP room of the room hub. Every datagram in both directions begins with the u16 room id (the six
// rooms that live for the whole run have the fixed ids of StaticRoomId); the hub reads it and hands the
// rest over.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/RoomWire.h"

#include <cstdint>
#include <memory>

namespace Torka {

class ClientSocket;

// A room's hold on the hub's socket. The hub closes and drops its socket before its rooms go (at the
// application's quit, or when it is destroyed); a room that finds it gone sends nothing.
using RoomSocket = std::weak_ptr<ClientSocket>;

class IClientRoom
{
public:
    virtual ~IClientRoom() = default;
    virtual int32_t RoomId() const = 0;
    // One datagram, positioned just after the room id.
    virtual void OnPacketReceived(OstrelLib::LBufferStream& stream) = 0;
    // Once per frame.
    virtual void Update() = 0;
};

}  // namespace Torka
