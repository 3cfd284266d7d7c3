// A UDP room of the room hub, and the fixed ids of the six rooms that live for the whole run. Every
// datagram in both directions begins with the u16 room id; the hub reads it and hands the rest over.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"

#include <cstdint>

namespace Torka {

class ClientSocket;

struct StaticRoomId
{
    static constexpr int32_t None = 0;
    static constexpr int32_t Match = 1;
    static constexpr int32_t Notification = 2;
    static constexpr int32_t FriendlyMatch = 3;
    static constexpr int32_t PartyGateway = 4;
    static constexpr int32_t Analysis = 5;
    static constexpr int32_t Lobby = 6;
    // Ids up to this one are the hub's own; a server room never takes one.
    static constexpr int32_t LastStatic = Lobby;
};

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
