/*
 * Pins the bit and byte layouts of two compact encodings: a battle state packed into one integer,
 * and player commands read from a byte stream. For a command, the player index comes from a number
 * passed in by the caller and the other checked fields from the stream, whose end position is
 * checked as well.
 */
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/StateHash.h"

#include <gtest/gtest.h>

#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LBufferStream;

TEST(StateHash, PacksHpSumFinishedAndScores)
{
    EXPECT_EQ(StateHash::Encode(1000, true, 1, 3), 32023);       // 1000 x 32 + 16 + 4 + 3
    EXPECT_EQ(StateHash::Encode(0, false, 5, 6), (1 << 2) | 2);  // scores keep their low two bits
    // Only the low 27 bits of the HP sum survive the shift.
    EXPECT_EQ(StateHash::Encode((1 << 27) + 7, false, 0, 0), 7 << 5);
    // The sign survives packing: -1 x 32 is -32.
    EXPECT_EQ(StateHash::Encode(-1, false, 0, 0), -32);

    const auto parts = StateHash::Decode(32023);
    EXPECT_EQ(parts.hpSum, 1000);
    EXPECT_TRUE(parts.finished);
    EXPECT_EQ(parts.score1, 1);
    EXPECT_EQ(parts.score2, 3);
    EXPECT_EQ(StateHash::Decode(-32).hpSum, -1);  // arithmetic shift
}

TEST(LBufferStreamExtReadCmdData, CardWithoutExtrasIsFiveBytes)
{
    std::vector<uint8_t> bytes = {0x23, 128, 255, 0x00, 0x40};  // item 2, entrance 3, x 0, y +24, dir 0x4000
    LBufferStream stream(bytes);
    // The low three bits of the number are the player index: 17 x 8 + 5 gives player 5.
    const CmdData cmd = LBufferStreamExt::ReadCmdData(stream, (17 << 3) | 5);
    EXPECT_EQ(stream.Pos(), 5);
    EXPECT_FALSE(cmd.IsSkill);
    EXPECT_EQ(cmd.PlayerIndex, 5);
    EXPECT_EQ(cmd.ItemIndex, 2);
    EXPECT_EQ(cmd.EntranceIndex, 3);
    // 128 / 255 is 32896 in 16.16 form; times the width 26, less 13 x 65536, that is raw 3328. No
    // byte therefore hits exactly 0.
    EXPECT_EQ(cmd.TargetPos, DVector2(fixfloat::FromValue(3328), fixfloat(24)));  // byte 128 reads as 0.0508
    EXPECT_EQ(cmd.MarkActorIndex, 0);
    EXPECT_EQ(cmd.Dir.RawValue(), 0x4000);
    EXPECT_EQ(cmd.ExtData, 0);
}

TEST(LBufferStreamExtReadCmdData, SkillWithMarkedActorBehindAPrefix)
{
    // The first byte is the prefix that yields ExtData 6. The marked actor takes four bytes, low
    // byte first, so 00 00 01 00 is 65536, and FF FF is a signed 16-bit -1.
    std::vector<uint8_t> bytes = {0xC6, 0xD1, 0, 128, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF};
    LBufferStream stream(bytes);
    const CmdData cmd = LBufferStreamExt::ReadCmdData(stream, 8);
    EXPECT_EQ(stream.Pos(), 10);
    EXPECT_EQ(cmd.ExtData, 6);
    EXPECT_TRUE(cmd.IsSkill);
    EXPECT_EQ(cmd.ItemIndex, 1);
    EXPECT_EQ(cmd.EntranceIndex, 1);
    EXPECT_EQ(cmd.TargetPos, DVector2(fixfloat(-13), fixfloat::FromValue(6144)));
    EXPECT_EQ(cmd.MarkActorIndex, 65536);
    EXPECT_EQ(cmd.Dir.RawValue(), -1);
    EXPECT_EQ(cmd.PlayerIndex, 0);
}

}  // namespace
}  // namespace Torka
