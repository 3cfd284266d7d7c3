/*
 * Reads and writes the battle wire format: account ids, room info, command codes, commands and
 * skin lists. The stream carries no field tags, so each reader must take the same fields in the
 * same order and widths as its writer. Positions are squeezed into one byte per axis and lose
 * precision, and a command's flag bytes decide which optional fields follow.
 */
#include "Scripts/Share/LBufferStreamExt.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/CheckedRead.h"

#include <fmt/format.h>

namespace Torka::LBufferStreamExt {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LBufferStream;

namespace {

constexpr int32_t kAccountIdLength = 10;

// Raw coordinate of a position byte on an axis `extent` field units long: extent x (byte / 255 - 1/2)
// in 16.16. At most 48 x 32768, so no overflow.
fixfloat ReadAxis(uint8_t byte, int32_t extent)
{
    // Byte 0 gives -extent/2 and byte 255 gives +extent/2. No byte gives exactly 0: 127 yields
    // -129 x extent and 128 yields 128 x extent in raw units.
    return fixfloat::FromValue(extent * ((int32_t{byte} * 65536) / 255 - 32768));
}

// The byte of a raw coordinate; the sums and the product wrap in 32 bits and the shift is arithmetic.
uint8_t WriteAxis(fixfloat value, int32_t extent)
{
    const int32_t q = value.RawValue() / extent;
    // Adding 32768 here moves the centre to the middle of the byte range; the one added before the
    // shift rounds to the nearest byte. A raw 0 becomes 8388608 >> 16 = 128.
    const uint32_t r = (static_cast<uint32_t>(q) + 32768u) * 255u;
    const int32_t b = static_cast<int32_t>(r + 32768u) >> 16;
    // Pins a position slightly outside the field to its edge.
    return static_cast<uint8_t>(b < 0 ? 0 : b > 255 ? 255 : b);
}

}  // namespace

std::string ReadAccountId(LBufferStream& stream)
{
    CheckedRead::Need(stream, kAccountIdLength, "account id");
    return stream.ReadAsciiString(kAccountIdLength);
}

void WriteAccountId(LBufferStream& stream, std::string_view id)
{
    // No length is sent and the reader takes exactly ten bytes, so an id of another size would
    // shift everything after it.
    bool ascii = id.size() == static_cast<std::size_t>(kAccountIdLength);
    for (const char c : id)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii)
        throw OstrelLib::ArgumentError(
            fmt::format("account id \"{}\" is not {} ASCII characters", id, kAccountIdLength));
    stream.WriteAsciiString(id);
}

BattleRoomInfo ReadBattleRoomInfo(LBufferStream& stream)
{
    BattleRoomInfo info;
    info.RoomId = stream.ReadInt();
    info.UdpAddr = stream.ReadInt64();
    info.StartTime = stream.ReadInt();
    info.PlayerIndex = stream.ReadInt8();
    info.Secret = stream.ReadUInt16();
    info.MatchInfo.Data = stream.ReadByteArray();
    return info;
}

// Must mirror ReadBattleRoomInfo field by field, in order and width.
void WriteBattleRoomInfo(LBufferStream& stream, const BattleRoomInfo& info)
{
    stream.WriteInt(info.RoomId);
    stream.WriteInt64(info.UdpAddr);
    stream.WriteInt(info.StartTime);
    stream.WriteInt8(info.PlayerIndex);
    stream.WriteUInt16(info.Secret);
    stream.WriteByteArray(info.MatchInfo.Data);
}

uint8_t ReadCmd(LBufferStream& stream)
{
    return CheckedRead::U8(stream, "command code");
}

void WriteCmd(LBufferStream& stream, uint8_t cmd)
{
    stream.WriteUInt8(cmd);
}

DVector2 ReadPos(LBufferStream& stream)
{
    CheckedRead::Need(stream, 2, "position");
    // Read into locals because C++ leaves the evaluation order of constructor arguments open, and
    // x must leave the stream first.
    const uint8_t x = stream.ReadUInt8();
    const uint8_t y = stream.ReadUInt8();
    return DVector2(ReadAxis(x, 26), ReadAxis(y, 48));
}

void WritePos(LBufferStream& stream, const DVector2& pos)
{
    stream.WriteUInt8(WriteAxis(pos.X, 26));
    stream.WriteUInt8(WriteAxis(pos.Y, 48));
}

fixangle ReadDir(LBufferStream& stream)
{
    return fixangle::FromValue(CheckedRead::I16(stream, "Dir"));
}

void WriteDir(LBufferStream& stream, fixangle dir)
{
    // Only the low 16 bits of the raw angle travel.
    stream.WriteInt16(static_cast<int16_t>(dir.RawValue()));
}

CmdData ReadCmdData(LBufferStream& stream, int32_t issueNum)
{
    CmdData cmd;
    // The player index is not in the command bytes; it is the low three bits of the issue number,
    // so 13 gives player 5.
    cmd.PlayerIndex = issueNum & 7;
    uint8_t flags = CheckedRead::U8(stream, "command flags");
    // Two set top bits mark a prefix byte with six bits of ExtData. The byte after it is taken as
    // the real flags without this test, so there both bits may be set.
    if (flags >= 0xC0) {
        cmd.ExtData = flags & 0x3F;
        flags = CheckedRead::U8(stream, "command flags");
    }
    cmd.IsSkill = (flags & 0x80) != 0;
    cmd.ItemIndex = (flags >> 4) & 3;
    cmd.EntranceIndex = flags & 15;
    cmd.TargetPos = ReadPos(stream);
    if ((flags & 0x40) != 0)
        cmd.MarkActorIndex = CheckedRead::I32(stream, "MarkActorIndex");
    cmd.Dir = ReadDir(stream);
    return cmd;
}

void WriteCmdData(LBufferStream& stream, const CmdData& data)
{
    // The masks keep ItemIndex to 0..3 and EntranceIndex to 0..15; higher bits would spill into
    // the other flags.
    int32_t flags = ((data.ItemIndex & 3) << 4) | (data.EntranceIndex & 15);
    if (data.IsSkill)
        flags |= 0x80;
    if (data.MarkActorIndex != 0)
        flags |= 0x40;
    // A marked skill needs the prefix even when ExtData is 0. With item 1 and entrance 2 its flags
    // are 0xD2, which alone would be read as a prefix holding 18; it goes out as 0xC0 0xD2.
    if (data.ExtData != 0 || (data.IsSkill && data.MarkActorIndex != 0))
        stream.WriteUInt8(0xC0 | (data.ExtData & 0x3F));
    stream.WriteUInt8(flags);
    WritePos(stream, data.TargetPos);
    // A zero MarkActorIndex stands for no mark and is left out; bit 0x40 tells the reader whether
    // to expect it.
    if (data.MarkActorIndex != 0)
        stream.WriteInt(data.MarkActorIndex);
    WriteDir(stream, data.Dir);
}

std::vector<int32_t> ReadSkinList(LBufferStream& stream)
{
    const int32_t count = CheckedRead::U8(stream, "skin count");
    std::vector<int32_t> skins;
    skins.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        skins.push_back(static_cast<int32_t>(CheckedRead::VarUInt(stream, fmt::format("skin {}", i))));
    return skins;
}

void WriteSkinList(LBufferStream& stream, const std::vector<int32_t>& skinList)
{
    // Tested before anything is written, so a refused list leaves the stream untouched.
    if (skinList.size() > 255)
        throw OstrelLib::ArgumentError(
            fmt::format("a skin list of {} skins does not fit its count byte", skinList.size()));
    stream.WriteUInt8(static_cast<int32_t>(skinList.size()));
    // A skin id travels as the VarUInt of its 32 bits.
    for (const int32_t skin : skinList)
        stream.WriteVarUInt(static_cast<uint32_t>(skin));
}

void WriteSkinList(LBufferStream& stream, const std::optional<std::vector<int32_t>>& skinList)
{
    // An absent list goes out as a single 0 count byte, so the reader can't tell it from an empty
    // one.
    WriteSkinList(stream, skinList ? *skinList : std::vector<int32_t>{});
}

}  // namespace Torka::LBufferStreamExt
