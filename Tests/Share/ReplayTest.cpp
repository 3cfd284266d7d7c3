/*
 * Builds replay blobs byte by byte and checks that reading, judging and writing them agree on the
 * layout. Blob joins a header, Result, MatchInfo, the tag byte 204 and kRecords; most tests pass
 * such a blob to PacketStream::ReadReplayData together with the fixture sheet and look at the
 * ReplayData that comes back. ReplayWriter goes the other way, and its bytes are compared with the
 * blob or read again. Two tests swap the global game data, so they save the previous value first
 * and put it back when done. Several expected numbers are byte offsets into these helpers' output,
 * so a field added to a helper moves them.
 */
#include "WireFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayWriter.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Torka {
namespace {

using namespace Torka::Test;

// clang-format off
// Match information of version 7 with two players on the fixture sheet.
std::vector<uint8_t> MatchInfo(std::string setting = "")
{
    // A string takes one length byte plus its text, which fixes the offsets the bad-blob test
    // patches: 6 bytes up to the seed and flag, 7 for "normal", so the player count sits at 13.
    // Player 0 starts at 14, and the last group of that player, at 31, holds a card count of 1 at
    // 32, the 16-bit card index at 33 and the level 5 at 35.
    return Bytes({{7, 0x2A, 0, 0, 0, 0}, Str("normal"), {2},
                  Str("acc0"), Str("Bo"), {0}, Str(""), Str(""), {0, 0, 6, 0, 0}, {0}, {0, 1, 0, 0, 5, 1, 1},
                  Str("acc1"), Str("Al"), {0}, Str(""), Str(""), {0, 0, 4, 0, 0}, {0}, {1, 0, 0},
                  Str(setting)});
}

// Two frame records: player 1's card sent at tick 40 in frame 8, and player 0's skill at tick 41.
const std::vector<uint8_t> kRecords{8, 0, 0x41, 0x01, 0x10, 128, 128, 0, 0,
                                    8, 0, 0x48, 0x01, 0x80, 10, 20, 0x00, 0x40};

// clang-format on

// Result block: scores 2 and 1, match points -3 and 4, finish time 144600, mode value 5, reserved bytes.
std::vector<uint8_t> Result(uint8_t reserved)
{
    // Multi-byte numbers are little endian: D8 34 02 00 is 0x000234D8, or 144600. The match points
    // are signed bytes, so 0xFD reads as -3.
    return {2, 1, 0xFD, 4, 0xD8, 0x34, 0x02, 0x00, 5, 0, 0, 0, reserved, reserved, reserved, reserved};
}

// Puts a whole replay together. With tag false both the tag byte and the records are left out, so
// the blob ends right after the match information.
std::vector<uint8_t> Blob(uint8_t version, uint8_t reserved = 0, bool tag = true)
{
    // The version and 45, the battle machine compatibility, take one byte each; the eight bytes of
    // the data hash follow, lowest byte first.
    std::vector<uint8_t> header{version, 45, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    // Version 3 alone has a four-byte mode hash here. It makes the header 14 bytes long instead of
    // 10 and moves everything behind it by four.
    if (version == 3)
        header.insert(header.end(), {0, 0, 0, 0});
    return Bytes({header, Result(reserved), MatchInfo(),
                  tag ? std::vector<uint8_t>{204} : std::vector<uint8_t>{},
                  tag ? kRecords : std::vector<uint8_t>{}});
}

// Checks the fields that come out the same for each supported version. The mode hash is 0 for
// version 3 because its bytes are zero, and for versions 1 and 2 although they store none. Finding
// the second player's name shows that the reader got through player 0's variable-length fields
// correctly.
void ExpectFields(const ReplayData& r, int32_t version)
{
    EXPECT_EQ(r.Version, version);
    EXPECT_EQ(r.BMCompat, 45);
    EXPECT_EQ(r.DataHash, 0x0123456789ABCDEF);
    EXPECT_EQ(r.ModeHash, 0);
    EXPECT_EQ(r.ReplayResult, (ReplayResult{2, 1, -3, 4, 144600, 5}));
    EXPECT_EQ(r.MatchInfo.RandSeed, 42);
    EXPECT_EQ(r.MatchInfo.Players.at(1).UserName, "Al");
}

TEST(PacketStream, ResultAndMatchInformationSitWhereTheVersionPutsThem)
{
    const auto sheet = WireSheet();
    // The match information starts 16 bytes after the result block, the size of that block: 14 +
    // 16 = 30 for version 3 and 10 + 16 = 26 for the older two.
    const struct
    {
        uint8_t version;
        int32_t resultAt, matchInfoAt;
    } cases[] = {{3, 14, 30}, {2, 10, 26}, {1, 10, 26}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> blob = Blob(c.version);
        // These two checks are on the test's own blob, so a wrong helper shows up here before the
        // reader is blamed for it.
        EXPECT_EQ(std::vector<uint8_t>(blob.begin() + c.resultAt, blob.begin() + c.resultAt + 16), Result(0));
        EXPECT_EQ(blob.at(static_cast<std::size_t>(c.matchInfoAt)), 7);
        const auto replay = PacketStream::ReadReplayData(blob, *sheet);
        ASSERT_TRUE(replay);
        ExpectFields(*replay, c.version);
        // The extra 1 is the tag byte: the position names the first frame record, not the tag.
        EXPECT_EQ(replay->FrameStartPos, c.matchInfoAt + static_cast<int32_t>(MatchInfo().size()) + 1);
        EXPECT_EQ(replay->OriginalData, blob);
        // The reserved bytes are skipped whatever they hold.
        const auto reserved = PacketStream::ReadReplayData(Blob(c.version, 0xFF), *sheet);
        ExpectFields(*reserved, c.version);
    }
    // An unsupported version gives an empty result and no exception, unlike a damaged blob of a
    // known version. As a signed byte 0xB6 is -74, so a check for too high a version would not be
    // enough to turn it away.
    EXPECT_FALSE(PacketStream::ReadReplayData(Blob(4), *sheet));
    EXPECT_FALSE(PacketStream::ReadReplayData(Blob(100), *sheet));
    EXPECT_FALSE(PacketStream::ReadReplayData(Blob(0), *sheet));
    EXPECT_FALSE(PacketStream::ReadReplayData(Blob(0xB6), *sheet));  // -74
}

TEST(PacketStream, WithoutTheTagThereAreNoFrameRecords)
{
    const auto sheet = WireSheet();
    const auto none = PacketStream::ReadReplayData(Blob(3, 0, false), *sheet);
    ASSERT_TRUE(none);
    // Position 0 stands for "no frame records". It cannot be mistaken for a real position, since
    // the header comes first.
    EXPECT_EQ(none->FrameStartPos, 0);
    // Another byte where the tag belongs, here 203, is treated like a missing tag: the bytes
    // behind it are not taken for records and cause no error.
    std::vector<uint8_t> other = Blob(3, 0, false);
    other.insert(other.end(), {203, 1, 2, 3});
    EXPECT_EQ(PacketStream::ReadReplayData(other, *sheet)->FrameStartPos, 0);
}

// The three tests against the loaded game data fail one by one.
TEST(ReplayData, PlayableNeedsTheDataTheBattleMachineAndTheModeToMatch)
{
    const auto sheet = WireSheet();
    // The game data is global to the test program, so what was there is kept and set again on the
    // last line.
    const auto previous = GetGameData();
    auto gameData = std::make_shared<TorkaGameData>();
    gameData->BattleDatasheet = sheet;
    SetGameData(gameData);
    const auto replay = PacketStream::ReadReplayData(Blob(3), *sheet);
    EXPECT_TRUE(replay->Playable());
    EXPECT_TRUE(replay->PlayableFailures(*sheet).empty());
    // Each case spoils one field of a good replay. Comparing the whole failure list with a single
    // message shows that the other two tests still pass and add nothing.
    const struct
    {
        const char* what;
        void (*change)(ReplayData&);
        const char* failure;
    } cases[] = {
        {"data", [](ReplayData& r) { r.DataHash = 5; },
         "data hash 0x0000000000000005 differs from this data's 0x0123456789abcdef"},
        {"machine", [](ReplayData& r) { r.BMCompat = 44; },
         "battle machine compatibility 44 differs from this program's 45"},
        {"mode", [](ReplayData& r) { r.ModeHash = 0x77; },
         "mode hash 0x00000077 differs from this match's 0x00000000"},
    };
    for (const auto& c : cases) {
        // The change is made to a copy, so one case cannot leak into the next.
        ReplayData changed = *replay;
        c.change(changed);
        EXPECT_FALSE(changed.Playable()) << c.what;
        EXPECT_EQ(changed.PlayableFailures(*sheet), std::vector<std::string>{c.failure}) << c.what;
    }
    // Without loaded game data there is nothing to compare with, so the replay is not playable.
    // The one-argument FromBase64 takes its sheet from there too and throws InvalidOperationError.
    SetGameData(nullptr);
    EXPECT_FALSE(replay->Playable());
    EXPECT_THROW(ReplayData::FromBase64(replay->ToBase64()), OstrelLib::InvalidOperationError);
    SetGameData(previous);
}

TEST(ReplayData, Base64AndTheWriterKeepEveryByteAndField)
{
    const auto sheet = WireSheet();
    const auto previous = GetGameData();
    auto gameData = std::make_shared<TorkaGameData>();
    gameData->BattleDatasheet = sheet;
    SetGameData(gameData);
    const std::vector<uint8_t> blob = Blob(3);
    const auto replay = PacketStream::ReadReplayData(blob, *sheet);
    // FromBase64 without a sheet depends on the SetGameData call above; the writer further down is
    // handed the sheet directly, so the previous data can be restored before it runs.
    const auto back = ReplayData::FromBase64(replay->ToBase64());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->OriginalData, blob);
    ExpectFields(*back, 3);
    EXPECT_EQ(back->FrameStartPos, replay->FrameStartPos);
    SetGameData(previous);

    // The writer makes the same blob from the same parts, closed by the end record: frame 289 of the
    // final tick 1446, issue number 0.
    ReplayWriter writer(*sheet, replay->MatchInfo, replay->DataHash, replay->ModeHash);
    writer.SetResult(replay->ReplayResult);
    writer.AddRecords(kRecords);
    const std::vector<uint8_t> whole = Bytes({blob, {0x21, 0x01, 0, 0}});
    EXPECT_EQ(writer.ToBytes(), whole);
}

// Where the records end against the result block's final tick 1446 (frame 289), and what lies after the
// end record.
TEST(ReplayData, RecordsMustReachTheFinalTick)
{
    const auto sheet = WireSheet();
    // A frame covers five ticks: frame 8 is ticks 40 to 44, and 1446 / 5 gives frame 289. An end
    // record for frame 288 stops at tick 1444, two ticks short, while one for 289 is enough.
    const struct
    {
        const char* what;
        std::vector<uint8_t> records;
        const char* early;  // EndsEarly's words; "" when the replay is whole
    } cases[] = {
        {"end record in the final frame", Bytes({kRecords, {0x21, 0x01, 0, 0}}), ""},
        {"no end record", kRecords,
         "its frame records end at frame 8 (ticks 40 to 44) without an end record, but its result block's "
         "finish time 144600 is tick 1446 (frame 289)"},
        {"end record before the final frame", Bytes({kRecords, {0x20, 0x01, 0, 0}}),
         "its frame records end at frame 288 (ticks 1440 to 1444), but"},
        {"no records", {}, "the replay ends early: it holds no frame records"},
    };
    std::vector<uint8_t> tagged = Blob(3);
    // Cutting off the records leaves the tag as the last byte, so each case appends its own
    // records at the right place.
    tagged.resize(tagged.size() - kRecords.size());
    for (const auto& c : cases) {
        const auto replay = PacketStream::ReadReplayData(Bytes({tagged, c.records}), *sheet);
        ASSERT_TRUE(replay) << c.what;
        const std::string early = replay->EndsEarly();
        if (*c.early == 0)
            EXPECT_EQ(early, "") << c.what;
        else
            EXPECT_NE(early.find(c.early), std::string::npos) << c.what << ": " << early;
    }
    try {
        // The end record closes the replay, so the two bytes after it are an error and not the
        // start of another record.
        PacketStream::ReadReplayData(Bytes({tagged, kRecords, {0x21, 0x01, 0, 0, 'x', 'y'}}), *sheet);
        ADD_FAILURE() << "bytes after the end record were read";
    } catch (const OstrelLib::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("2 bytes after the replay's end"), std::string::npos)
            << e.what();
    }
}

// An executed command becomes the record that replays it at the tick it ran; the writer refuses those
// that no record can carry.
TEST(ReplayWriter, ExecutedCommandsReplayAtTheirTick)
{
    const auto sheet = WireSheet();
    const MatchInfoData info = MatchInfoSerializer::Deserialize(MatchInfo(), *sheet);
    ReplayWriter writer(*sheet, info, 1, 0);
    CmdData cmd;
    cmd.ItemIndex = 2;
    // Ticks 10 and 11 are the earliest run ticks accepted for players 1 and 0; the refusals below
    // try the tick just before each.
    const int32_t ticks[][2] = {{10, 1}, {11, 0}, {57, 1}, {8201, 3}};  // tick, player, in tick order
    for (const auto& [tick, player] : ticks) {
        cmd.PlayerIndex = player;
        writer.AddExecuted(tick, cmd);
    }
    const auto replay = PacketStream::ReadReplayData(writer.ToBytes(), *sheet);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->Version, 3);
    EXPECT_EQ(replay->BMCompat, 45);
    std::vector<uint8_t> records(replay->OriginalData.begin() + replay->FrameStartPos,
                                 replay->OriginalData.end());
    OstrelLib::LBufferStream stream(records);
    BattleCommand::CommandQueue queue;
    int32_t refused = 0;
    // Each call consumes part of the stream, so the loop runs until the writer's bytes are used
    // up. The callback counts commands reported as not accepted, which would otherwise be missing
    // without a word.
    while (stream.HaveData())
        BattleCommand::DispatchFrame(stream, queue, {},
                                     [&](bool ok, int32_t, int32_t) { refused += ok ? 0 : 1; });
    EXPECT_EQ(refused, 0);
    ASSERT_EQ(queue.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        // The queue's key is the tick at which the command runs, so equality here means that the
        // record's send tick and the delay added on reading lead back to the original run tick.
        EXPECT_EQ(queue.GetKeyAt(i), ticks[i][0]);
        EXPECT_EQ(queue.GetValueAt(i).PlayerIndex, ticks[i][1]);
        EXPECT_EQ(queue.GetValueAt(i).ItemIndex, 2);
    }

    // The send tick is worked out backwards from the run tick. For player 0 it lies ten ticks
    // earlier, so 8202 gives 8192, which is one more than 13 bits can hold.
    const struct
    {
        int32_t tick, player;
        const char* message;
    } refusals[] = {
        {10, 0, "replay: the card of player 0 run at tick 10 (slot 2): it cannot have been sent"},
        {9, 1, "replay: the card of player 1 run at tick 9 (slot 2): it cannot have been sent"},
        {8202, 0, "replay: the card of player 0 run at tick 8202 (slot 2): its send tick 8192 does not fit"},
    };
    for (const auto& r : refusals) {
        cmd.PlayerIndex = r.player;
        try {
            writer.AddExecuted(r.tick, cmd);
            ADD_FAILURE() << r.message;
        } catch (const OstrelLib::ArgumentError& e) {
            // Just the beginning is compared, so the message may go on with more detail.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(r.message).size()), r.message);
        }
    }
}

// Bad blobs, one table: a clear FormatError naming field and offset, never a read outside the bytes (the
// sanitizer build checks that). A blob cut at a frame-record boundary or right before the tag is whole.
TEST(PacketStream, BadBlobsFailWithFieldAndOffset)
{
    const auto sheet = WireSheet();
    const std::vector<uint8_t> blob = Blob(3);
    const int32_t tagAt = 30 + static_cast<int32_t>(MatchInfo().size());
    // The three lengths at which a cut blob is still complete: before the tag, after the tag with
    // no records, and after the first record of 9 bytes. The full length is not among them because
    // the loop stops one byte earlier.
    const std::set<int32_t> whole{tagAt, tagAt + 1, tagAt + 1 + 9};
    for (int32_t cut = 0; cut < static_cast<int32_t>(blob.size()); ++cut) {
        // Each part is copied into a vector of its own, so a read past the cut leaves the
        // allocation and the sanitizer can notice it.
        const std::vector<uint8_t> part(blob.begin(), blob.begin() + cut);
        if (whole.contains(cut)) {
            EXPECT_TRUE(PacketStream::ReadReplayData(part, *sheet)) << cut;
            continue;
        }
        EXPECT_THROW(PacketStream::ReadReplayData(part, *sheet), OstrelLib::FormatError) << cut;
    }

    std::vector<uint8_t> players = blob;
    // 30 is where version 3 puts the match information; the second number is the offset within it.
    // The messages below name the sums, such as 30 + 13 = 43.
    players[30 + 13] = 200;
    std::vector<uint8_t> index = blob;
    index[30 + 33] = 0xE7;  // player 0's first card index, 999
    index[30 + 34] = 0x03;
    std::vector<uint8_t> level0 = blob;
    level0[30 + 35] = 0;
    std::vector<uint8_t> level16 = blob;
    level16[30 + 35] = 16;
    // Levels 0 and 16 lie just outside the range on either side. The last case loses one byte of
    // the second record, which the message calls 1 because records are counted from 0.
    const struct
    {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {players, "player count at byte 43: 200 players, not 2 to 4"},
        {index, "Players[0].DeckData.Cards[0] at byte 63: index 999 names no card"},
        {level0, "Players[0].DeckData.CardLevels[0] at byte 65: level 0 is outside 1..15"},
        {level16, "Players[0].DeckData.CardLevels[0] at byte 65: level 16 is outside 1..15"},
        {std::vector<uint8_t>(blob.begin(), blob.end() - 1), "frame record 1 at byte"},
    };
    for (const auto& c : cases) {
        try {
            PacketStream::ReadReplayData(c.bytes, *sheet);
            ADD_FAILURE() << c.message;
        } catch (const OstrelLib::FormatError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
        }
    }
    // The sheet is passed in, so this failure does not depend on which game data happens to be
    // loaded.
    EXPECT_THROW(ReplayData::FromBase64("not Base64 at all!", *sheet), OstrelLib::FormatError);
}

}  // namespace
}  // namespace Torka
