#include "Scripts/Share/LBufferStreamExt.h"

namespace Torka::LBufferStreamExt {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {
// Raw coordinate of a position byte on an axis `extent` field units long: extent x (byte / 255 - 1/2)
// in 16.16. At most 48 x 32768, so no overflow.
fixfloat ReadAxis(uint8_t byte, int32_t extent)
{
    return fixfloat::FromValue(extent * ((int32_t{byte} * 65536) / 255 - 32768));
}
}  // namespace

DVector2 ReadPos(OstrelLib::LBufferStream& stream)
{
    const uint8_t x = stream.ReadUInt8();
    const uint8_t y = stream.ReadUInt8();
    return DVector2(ReadAxis(x, 26), ReadAxis(y, 48));
}

fixangle ReadDir(OstrelLib::LBufferStream& stream)
{
    return fixangle::FromValue(stream.ReadInt16());
}

CmdData ReadCmdData(OstrelLib::LBufferStream& stream, int32_t issueNum)
{
    CmdData cmd;
    cmd.PlayerIndex = issueNum & 7;
    uint8_t flags = stream.ReadUInt8();
    if (flags >= 0xC0) {
        cmd.ExtData = flags & 0x3F;
        flags = stream.ReadUInt8();
    }
    cmd.IsSkill = (flags & 0x80) != 0;
    cmd.ItemIndex = (flags >> 4) & 3;
    cmd.EntranceIndex = flags & 15;
    cmd.TargetPos = ReadPos(stream);
    if ((flags & 0x40) != 0)
        cmd.MarkActorIndex = stream.ReadInt();
    cmd.Dir = ReadDir(stream);
    return cmd;
}

}  // namespace Torka::LBufferStreamExt
