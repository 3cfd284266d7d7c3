/*
 * Decides whether a party room can start and converts rooms and members to and from their binary
 * form. The start conditions work on the member map, which ReadRoomData leaves empty, so members
 * have to be added separately before they mean anything. Each read method mirrors its write method
 * field by field; with no tags in the stream, a change of order or width must be made in both.
 * ConvertPartyMember builds a member from an account, and AllianceOf later resolves the commander
 * index stored there.
 */
#include "Scripts/Share/PartyRoomData.h"

#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DatasheetIndices.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

namespace {

// Goes from the member's commander index to its category row, then to that row's faction and its
// alliance. Empty when the game data is not loaded or the index has no row.
std::optional<Alliance> AllianceOf(const PartyMember& member)
{
    const auto& data = GetGameData();
    if (!data || !data->BattleDatasheet || !data->BattleDatasheet->Indices)
        return std::nullopt;
    const auto category = data->BattleDatasheet->Indices->GetCmdrCategoryData(member.CmdrIndex);
    if (!category)
        return std::nullopt;
    return BattleExtension::Alliance(category->faction);
}

}  // namespace

bool PartyRoomData::AllJoined() const
{
    return Members.size() > 1;
}

bool PartyRoomData::IsAllReady() const
{
    // A guest is ready when its ReadyIndex equals the room's: with the room at 4, a guest at 4 is
    // ready and one at 3 is not. Changing the room's index thus cancels every earlier ready at
    // once. The host is skipped, so a room holding only the host passes; AllJoined covers that
    // case.
    for (const auto& [id, member] : Members)
        if (member.AccountId != HostId && member.ReadyIndex != ReadyIndex)
            return false;
    return true;
}

bool PartyRoomData::AllSameAlliance() const
{
    // Guards the begin() below, which must not be dereferenced on an empty map.
    if (Members.empty())
        return false;
    const std::optional<Alliance> first = AllianceOf(Members.begin()->second);
    // A member without a known alliance differs from one that has one, so such a mix gives false.
    for (const auto& [id, member] : Members)
        if (AllianceOf(member) != first)
            return false;
    return true;
}

PartyRoomData PartySerializer::ReadRoomData(OstrelLib::LBufferStream& stream)
{
    PartyRoomData data;
    data.EnterCode = stream.ReadInt();
    data.HostId = LBufferStreamExt::ReadAccountId(stream);
    data.ReadyIndex = stream.ReadUInt16();
    data.UserData = stream.ReadString();
    return data;
}

void PartySerializer::WriteRoomData(OstrelLib::LBufferStream& ws, const PartyRoomData& data)
{
    ws.WriteInt(data.EnterCode);
    LBufferStreamExt::WriteAccountId(ws, data.HostId);
    // Only the low 16 bits travel: 65535 survives, 65536 arrives as 0.
    ws.WriteUInt16(static_cast<uint16_t>(data.ReadyIndex));
    ws.WriteString(data.UserData);
}

PartyMember PartySerializer::ReadPartyMember(OstrelLib::LBufferStream& stream)
{
    PartyMember member;
    member.AccountId = LBufferStreamExt::ReadAccountId(stream);
    member.Name = stream.ReadString();
    member.FactionLevel = stream.ReadInt8();
    member.CorpsName = stream.ReadString();
    member.HaveTorkaPass = stream.ReadBool();
    member.CmdrIndex = stream.ReadUInt8();
    member.ReadyIndex = stream.ReadUInt16();
    member.UserData = stream.ReadString();
    return member;
}

void PartySerializer::WritePartyMember(OstrelLib::LBufferStream& ws, const PartyMember& data)
{
    LBufferStreamExt::WriteAccountId(ws, data.AccountId);
    ws.WriteString(data.Name);
    ws.WriteInt8(data.FactionLevel & 0xFF);
    ws.WriteString(data.CorpsName);
    ws.WriteBool(data.HaveTorkaPass);
    // One byte on the wire, so only indices 0 to 255 come back unchanged.
    ws.WriteUInt8(data.CmdrIndex & 0xFF);
    ws.WriteUInt16(static_cast<uint16_t>(data.ReadyIndex));
    ws.WriteString(data.UserData);
}

std::optional<PartyMember> PartySerializer::ConvertPartyMember(const struct Account& account,
                                                               const std::string& category,
                                                               const std::string& corpsName)
{
    const auto& data = GetGameData();
    if (!data || !data->BattleDatasheet)
        return std::nullopt;
    const auto row = data->BattleDatasheet->CmdrCategoryData.find(category);
    if (row == data->BattleDatasheet->CmdrCategoryData.end() || !row->second)
        return std::nullopt;
    // The account must hold the part of the commander's own faction, since the level and the pass
    // are taken from it.
    const auto part = account.Factions.find(row->second->faction);
    if (part == account.Factions.end() || !part->second)
        return std::nullopt;
    PartyMember member;
    member.AccountId = account.Id;
    member.Name = account.UserName;
    member.FactionLevel = part->second->FactionLevel.Level;
    member.CorpsName = corpsName;
    member.HaveTorkaPass = part->second->HaveTorkaPass();
    member.CmdrIndex = row->second->_index;
    // UserData is not set here and keeps its default.
    member.ReadyIndex = 0;
    return member;
}

}  // namespace Torka
