/*
 * Checks the battle stream's small records in both directions: commands, positions, account ids,
 * skin lists, command codes and directions. Written bytes are compared with literals, and what is
 * read back is compared with the input, or with the coarser value the bytes can carry. The last
 * test feeds cut records and checks that the error names the field and its offset.
 */
#include "Scripts/Share/LBufferStreamExt.h"
#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LBufferStream;

std::vector<uint8_t> Written(const CmdData& cmd)
{
    // The buffer only has to be large enough; it is cut to the bytes really written, so the
    // comparison covers the record's length too.
    std::vector<uint8_t> bytes(16);
    LBufferStream out(bytes);
    LBufferStreamExt::WriteCmdData(out, cmd);
    bytes.resize(static_cast<std::size_t>(out.Pos()));
    return bytes;
}

CmdData Command(bool skill, int32_t item, int32_t entrance, int32_t mark, int32_t ext, int16_t dir)
{
    CmdData cmd;
    cmd.IsSkill = skill;
    cmd.ItemIndex = item;
    cmd.EntranceIndex = entrance;
    cmd.MarkActorIndex = mark;
    cmd.ExtData = ext;
    cmd.Dir = fixangle::FromValue(dir);
    // Bytes 0 to 255 span the field, so its exact centre would be 127.5. It is written as 128 and
    // reads back slightly off centre.
    return cmd;  // at the field's centre: position bytes 128, 128
}

// The command record byte for byte: the prefix only for extra data or a skill with a marked actor.
TEST(LBufferStreamExt, CommandRecordsByteForByte)
{
    // In the flag byte 0x80 marks a skill, 0x40 a marked actor, the next two bits hold the item
    // and the low four the entrance: item 2 at entrance 3 is 0x23. Both top bits set announce the
    // prefix, whose low 6 bits carry ExtData. A skill with a marked actor, as in 0xD1, would look
    // like a prefix itself, so it needs a real one in front. 70 is 64 + 6, hence 0xC6.
    const struct
    {
        const char* what;
        CmdData cmd;
        std::vector<uint8_t> bytes;
        int32_t extReadBack;
    } cases[] = {
        {"a card without extras is 5 bytes",
         Command(false, 2, 3, 0, 0, 0x4000),
         {0x23, 128, 128, 0x00, 0x40},
         0},
        {"a skill with a marked actor sits behind prefix 0xC0",
         Command(true, 1, 1, 65536, 0, -1),
         {0xC0, 0xD1, 128, 128, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF},
         0},
        {"ExtData 70 travels as its low 6 bits",
         Command(false, 0, 0, 0, 70, 0),
         {0xC6, 0x00, 128, 128, 0, 0},
         6},
        {"a card with a marked actor needs no prefix",
         Command(false, 3, 15, -5, 0, 0),
         {0x7F, 128, 128, 0xFB, 0xFF, 0xFF, 0xFF, 0, 0},
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written(c.cmd), c.bytes) << c.what;
        std::vector<uint8_t> bytes = c.bytes;
        LBufferStream in(bytes);
        // The low three bits of the second argument are the player index, here 2; the 40 above
        // them must not leak into it.
        const CmdData read = LBufferStreamExt::ReadCmdData(in, (40 << 3) | 2);
        EXPECT_EQ(in.Pos(), static_cast<int32_t>(bytes.size())) << c.what;
        EXPECT_EQ(read.IsSkill, c.cmd.IsSkill) << c.what;
        EXPECT_EQ(read.ItemIndex, c.cmd.ItemIndex) << c.what;
        EXPECT_EQ(read.EntranceIndex, c.cmd.EntranceIndex) << c.what;
        EXPECT_EQ(read.MarkActorIndex, c.cmd.MarkActorIndex) << c.what;
        EXPECT_EQ(read.Dir, c.cmd.Dir) << c.what;
        EXPECT_EQ(read.ExtData, c.extReadBack) << c.what;
        EXPECT_EQ(read.PlayerIndex, 2) << c.what;
        // Byte 128 reads as 26 x 128 and 48 x 128 raw units.
        EXPECT_EQ(read.TargetPos, DVector2(fixfloat::FromValue(3328), fixfloat::FromValue(6144))) << c.what;
    }
}

// Positions: x = 0 and y = 0 write 128, x = 20 writes 255; the edges read back exactly.
TEST(LBufferStreamExt, PositionsByTheByteFormula)
{
    // x runs from -13 to 13 and y from -24 to 24, each scaled to 0..255 and rounded, with values
    // outside held to the edge. For x = -7 that is 6 / 26 * 255 = 58.8, so 59; for y = 6 it is 30
    // / 48 * 255 = 159.4, so 159.
    const struct
    {
        float x, y;
        uint8_t bx, by;
    } cases[] = {{0, 0, 128, 128}, {20, -30, 255, 0}, {-13, 24, 0, 255}, {13, -24, 255, 0}, {-7, 6, 59, 159}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(2);
        LBufferStream out(bytes);
        LBufferStreamExt::WritePos(out, DVector2(fixfloat::FromFloat(c.x), fixfloat::FromFloat(c.y)));
        EXPECT_EQ(bytes, (std::vector<uint8_t>{c.bx, c.by})) << c.x << ", " << c.y;
    }
    std::vector<uint8_t> edges{0, 255, 255, 0};
    LBufferStream in(edges);
    EXPECT_EQ(LBufferStreamExt::ReadPos(in), DVector2(fixfloat(-13), fixfloat(24)));
    EXPECT_EQ(LBufferStreamExt::ReadPos(in), DVector2(fixfloat(13), fixfloat(-24)));
}

TEST(LBufferStreamExt, AccountIdsAreTenAsciiBytes)
{
    std::vector<uint8_t> bytes(12);
    LBufferStream out(bytes);
    LBufferStreamExt::WriteAccountId(out, "AB12cd34EF");
    // The id has no length in front and no terminator; the two spare bytes stay unused.
    EXPECT_EQ(out.Pos(), 10);
    LBufferStream in(bytes);
    EXPECT_EQ(LBufferStreamExt::ReadAccountId(in), "AB12cd34EF");
    // The third id has ten bytes, so only the non-ASCII pair can refuse it. Its literal is split
    // because the B would otherwise be read as part of the hex escape.
    for (const char* bad : {"short", "AB12cd34EF0",
                            "\xC3\x84"
                            "B12cd34E"}) {
        LBufferStream again(bytes);
        try {
            LBufferStreamExt::WriteAccountId(again, bad);
            ADD_FAILURE() << bad;
        } catch (const OstrelLib::ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

TEST(LBufferStreamExt, SkinListsAndCommandCodes)
{
    // A count comes first, then each skin in groups of 7 bits, high group first, with 0x80 set
    // while more follow: 300 = 2 * 128 + 44 gives 0x82, 0x2C. No list and an empty list are both
    // written as 0, so both read back as empty.
    const struct
    {
        std::optional<std::vector<int32_t>> skins;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {std::nullopt, {0}},
        {std::vector<int32_t>{}, {0}},
        {std::vector<int32_t>{5, 300}, {2, 5, 0x82, 0x2C}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(8);
        LBufferStream out(bytes);
        LBufferStreamExt::WriteSkinList(out, c.skins);
        bytes.resize(static_cast<std::size_t>(out.Pos()));
        EXPECT_EQ(bytes, c.bytes);
        LBufferStream in(bytes);
        EXPECT_EQ(LBufferStreamExt::ReadSkinList(in), c.skins.value_or(std::vector<int32_t>{}));
    }
    std::vector<uint8_t> bytes(3);
    LBufferStream out(bytes);
    LBufferStreamExt::WriteCmd(out, 17);
    LBufferStreamExt::WriteDir(out, fixangle::FromValue(-2));
    // One byte for the command code and two for the direction, low byte first, so -2 is 0xFE,
    // 0xFF.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{17, 0xFE, 0xFF}));
    LBufferStream in(bytes);
    EXPECT_EQ(LBufferStreamExt::ReadCmd(in), 17);
    EXPECT_EQ(LBufferStreamExt::ReadDir(in).RawValue(), -2);
}

// A record cut off names the field and the byte where it starts; nothing is read past the bytes.
TEST(LBufferStreamExt, CutRecordsNameTheFieldAndOffset)
{
    // The offset is that of the field, not of the end of the data: with 0x40 set, four bytes of
    // MarkActorIndex are due after the flags and the two position bytes, from byte 3. In the skin
    // case 0x81 promises another byte that never comes.
    const struct
    {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {{}, "command flags at byte 0: cut off: 1 byte needed, 0 left"},
        {{0xC0}, "command flags at byte 1: cut off"},
        {{0x23, 128}, "position at byte 1: cut off: 2 bytes needed, 1 left"},
        {{0x40, 1, 2, 9}, "MarkActorIndex at byte 3: cut off: 4 bytes needed, 1 left"},
        {{0x23, 1, 2, 9}, "Dir at byte 3: cut off"},
        {{3, 7, 0x81}, "skin 1 at byte 2: cut off"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        LBufferStream in(bytes);
        try {
            if (std::string(c.message).starts_with("skin"))
                LBufferStreamExt::ReadSkinList(in);
            else
                LBufferStreamExt::ReadCmdData(in, 8);
            ADD_FAILURE() << c.message;
        } catch (const OstrelLib::FormatError& e) {
            // Some expected texts stop after "cut off", so only that much of the message is
            // compared.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
        }
    }
    // One byte short of an account id.
    std::vector<uint8_t> nine(9);
    LBufferStream in(nine);
    EXPECT_THROW(LBufferStreamExt::ReadAccountId(in), OstrelLib::FormatError);
}

}  // namespace
}  // namespace Torka
