// The binary form of a 2v2 party room's record and of its members' (PartySerializer); the records and
// their start conditions are in SystemRecords.h. The member map is not part of the binary record.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/SystemRecords.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

struct Account;

// The commands of the party gateway's datagrams (room 4), both ways; 100 and up are the room screens' own.
enum class PartyCmd : uint8_t
{
    None = 0,
    C_Ping = 1,
    C_UpdateMember = 2,
    S_MemberUpdated = 3,
    C_ExitRoom = 4,
    S_MemberLeave = 5,
    C_RequestUpdate = 6,
    S_RoomUpdate = 7,
    S_RoomClosed = 8,
    C_Ready = 9,
    S_BattleStarted = 10,
    Custom = 100,
};

class PartySerializer
{
public:
    PartySerializer() = delete;

    // EnterCode i32, HostId 10 ASCII bytes, ReadyIndex u16, UserData string; read back without members.
    static PartyRoomData ReadRoomData(OstrelLib::LBufferStream& stream);
    static void WriteRoomData(OstrelLib::LBufferStream& ws, const PartyRoomData& data);
    // AccountId 10 bytes, Name, FactionLevel i8, CorpsName, HaveTorkaPass, CmdrIndex u8, ReadyIndex u16,
    // UserData.
    static PartyMember ReadPartyMember(OstrelLib::LBufferStream& stream);
    static void WritePartyMember(OstrelLib::LBufferStream& ws, const PartyMember& data);
    // The member an account makes with that commander category; none without the category's record or
    // the account's part of its faction.
    static std::optional<PartyMember> ConvertPartyMember(const struct Account& account,
                                                         const std::string& category,
                                                         const std::string& corpsName);
};

}  // namespace Torka
