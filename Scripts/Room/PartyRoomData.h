// The records of a 2v2 party room and of its members, their binary form (PartySerializer) and the room's
// start conditions. The member map is the party screen's own and not part of the binary record.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

struct Account;

struct PartyMember
{
    std::string AccountId;
    std::string Name;
    int32_t FactionLevel = 0;  // carried as 8 bits
    std::string CorpsName;
    bool HaveTorkaPass = false;
    int32_t CmdrIndex = 0;   // the commander category's data-sheet index, carried as 8 bits
    int32_t ReadyIndex = 0;  // the ready check confirmed, carried as 16 bits
    std::string UserData;  // empty: none

    bool operator==(const PartyMember&) const = default;
};

struct PartyRoomData
{
    int32_t EnterCode = 0;  // also the party room id
    std::string HostId;
    int32_t ReadyIndex = 0;  // carried as 16 bits
    std::string UserData;  // empty: none
    std::optional<tsl::ordered_map<std::string, PartyMember>> Members;

    // More than one member.
    bool AllJoined() const;
    // Every member but the host confirmed the room's ready check (true for the host alone).
    bool IsAllReady() const;
    // Every member's commander is of the first member's alliance (false without members).
    bool AllSameAlliance() const;
    bool IsStartable() const { return AllJoined() && IsAllReady() && AllSameAlliance(); }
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
    static std::optional<PartyMember> ConvertPartyMember(const struct Account& account, const std::string& category,
                                                         const std::string& corpsName);
};

}  // namespace Torka
