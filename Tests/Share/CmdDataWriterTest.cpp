/*
 * Checks that commands packed into bytes by the writer are read back unchanged by the reader, and
 * pins down the byte layout they share. Positions shrink to one byte per axis, so the round trip
 * starts from positions already on that grid, and a separate test bounds the rounding error. The
 * last test covers issue numbers, which join a sequence number and a player index in 16 bits, and
 * the complete frame record. Values that do not fit their bits are refused with an exception.
 */
#include "Scripts/Share/CmdDataWriter.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/LBufferStreamExt.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LBufferStream;

// A position on the byte grid, which is what survives the packing.
DVector2 GridPos(int32_t bx, int32_t by)
{
    // The casts keep the low 8 bits, so pass 0 to 255.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(bx), static_cast<uint8_t>(by)};
    LBufferStream stream(bytes);
    return LBufferStreamExt::ReadPos(stream);
}

TEST(CmdDataWriter, CommandsReadBackAsWritten)
{
    const struct
    {
        bool skill;
        int32_t item, entrance, mark, ext;
        DVector2 pos;
        int16_t dir;
    } cases[] = {
        {false, 1, 8, 0, 0, GridPos(128, 128), 0},
        {false, 3, 15, 0, 5, GridPos(0, 255), -16384},
        {true, 2, 0, 0, 0, GridPos(255, 0), 12345},
        {true, 0, 3, 0x010203, 0, GridPos(17, 200), 1},  // flags 0xC3: needs the prefix
        {false, 0, 0, -5, 63, GridPos(1, 2), -1},
    };
    for (const auto& c : cases) {
        CmdData cmd;
        cmd.IsSkill = c.skill;
        cmd.PlayerIndex = 5;
        cmd.ItemIndex = c.item;
        cmd.EntranceIndex = c.entrance;
        cmd.MarkActorIndex = c.mark;
        cmd.ExtData = c.ext;
        cmd.TargetPos = c.pos;
        cmd.Dir = fixangle::FromValue(c.dir);
        std::vector<uint8_t> bytes(16);
        LBufferStream out(bytes);
        LBufferStreamExt::WriteCmdData(out, cmd);
        const int32_t written = out.Pos();
        LBufferStream in(bytes);
        // The player index is not in the command's bytes: it comes from the low three bits of the
        // issue number, here 5.
        EXPECT_EQ(LBufferStreamExt::ReadCmdData(in, 8 * 100 + 5), cmd) << "item " << c.item;
        // Reading must consume exactly what was written, or the next record in a stream would
        // start at the wrong byte.
        EXPECT_EQ(in.Pos(), written);
    }
}

TEST(CmdDataWriter, PositionsGoToTheNearestByteAndClampToTheField)
{
    const DVector2 wanted(fixfloat::FromFloat(-7.0f), fixfloat::FromFloat(6.0f));
    std::vector<uint8_t> bytes(2);
    LBufferStream out(bytes);
    LBufferStreamExt::WritePos(out, wanted);
    LBufferStream in(bytes);
    const DVector2 got = LBufferStreamExt::ReadPos(in);
    // One byte step is 26/255 across and 48/255 along the field.
    EXPECT_LE(static_cast<float>((got.X - wanted.X).Abs()), 26.0f / 255 / 2 + 0.001f);
    // Rounding to the nearest byte is off by half a step at most, about 0.094 here; the 0.001
    // allows for fixed-point error.
    EXPECT_LE(static_cast<float>((got.Y - wanted.Y).Abs()), 48.0f / 255 / 2 + 0.001f);

    std::vector<uint8_t> far(2);
    LBufferStream farOut(far);
    LBufferStreamExt::WritePos(farOut, DVector2(fixfloat::FromFloat(-100.0f), fixfloat::FromFloat(100.0f)));
    EXPECT_EQ(far, (std::vector<uint8_t>{0, 255}));
}

TEST(CmdDataWriter, IssueNumbersAndFrameRecords)
{
    // 17 * 8 + 1 = 137. The largest pair, 8191 * 8 + 7, fills all 16 bits, so 8192 is refused.
    EXPECT_EQ(CmdDataWriter::IssueNumber(17, 1), 137);
    EXPECT_EQ(CmdDataWriter::IssueNumber(8191, 7), 0xFFFF);
    EXPECT_THROW(CmdDataWriter::IssueNumber(0, 0), OstrelLib::ArgumentError);  // would end the stream
    EXPECT_THROW(CmdDataWriter::IssueNumber(8192, 0), OstrelLib::ArgumentError);
    EXPECT_THROW(CmdDataWriter::IssueNumber(5, 8), OstrelLib::ArgumentError);

    CmdData cmd;
    cmd.ItemIndex = 1;
    cmd.TargetPos = GridPos(128, 128);
    const auto record = CmdDataWriter::FrameRecord(4, 137, cmd);
    // Frame 4 and issue 137, low byte first, then item 1 in the upper half of 0x10, two position
    // bytes and two for the direction.
    EXPECT_EQ(record, (std::vector<uint8_t>{4, 0, 137, 0, 0x10, 128, 128, 0, 0}));

    // The entrance has the low four bits; 16 would spill into the item.
    cmd.EntranceIndex = 16;
    EXPECT_THROW(CmdDataWriter::FrameRecord(4, 137, cmd), OstrelLib::ArgumentError);
}

}  // namespace
}  // namespace Torka
