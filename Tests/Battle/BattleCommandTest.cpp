/*
 * Checks how a byte stream of frame records turns into commands queued by tick, and how scripted
 * battle steps are laid out over ticks. The dispatch tests build their input with Frames, run it
 * through BattleCommand::DispatchFrame by way of Dispatch, and compare the reported verdicts with
 * the queue that was filled. An issue number packs the issue tick times 8 plus the player index,
 * so 17 * 8 + 1 = 137 is tick 17 of player 1. The sequence test drives a whole BattleMachine
 * instead and reads what its renderer recorded.
 */
#include "BattleTestFixture.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Battle/BattleCommand.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace Torka {
namespace {

using OstrelLib::LBufferStream;
using namespace Torka::Test;

// Frame records: u16 frame, u16 issue number, then a 5-byte card command for deck position 1.
std::vector<uint8_t> Frames(const std::vector<std::pair<int32_t, int32_t>>& records)
{
    // A full record takes 2 + 2 + 5 = 9 bytes, so this is an upper bound that is cut down after
    // writing.
    std::vector<uint8_t> bytes(records.size() * 9 + 4);
    LBufferStream stream(bytes);
    for (const auto& [frame, issue] : records) {
        stream.WriteUInt16(static_cast<uint16_t>(frame));
        stream.WriteUInt16(static_cast<uint16_t>(issue));
        // Issue number 0 makes an end record: four bytes with no command behind them.
        if (issue == 0)
            continue;
        for (int32_t b : {0x10, 128, 128, 0, 0})
            stream.WriteUInt8(b);
    }
    // The stream writes into this vector, so it may shrink only after the last write. Without the
    // cut the unused zero bytes would be dispatched as further input.
    bytes.resize(static_cast<std::size_t>(stream.Pos()));
    return bytes;
}

struct Dispatched
{
    std::vector<std::string> results;
    BattleCommand::CommandQueue queue;
};

// The default of -1 matches no frame, because frame numbers travel as unsigned 16-bit values.
Dispatched Dispatch(std::vector<uint8_t> bytes, int32_t alreadyReceivedFrame = -1)
{
    Dispatched out;
    LBufferStream stream(bytes);
    // The loop ends only when the input is used up, so it relies on DispatchFrame moving the
    // stream forward on every call.
    while (stream.HaveData())
        BattleCommand::DispatchFrame(
            stream, out.queue, [&](int32_t frame) { return frame == alreadyReceivedFrame; },
            [&](bool accepted, int32_t frame, int32_t issue) {
                out.results.push_back(
                    fmt::format("{} F{} N{}", accepted ? "accepted" : "refused", frame, issue));
            });
    return out;
}

// The issue tick is first held within its frame, 17 raised to 20 and 26 lowered to 24, and only
// then moved on by 10.
TEST(BattleCommandDispatchFrame, CommandsRunAtTheirClampedIssueTickPlusTen)
{
    // Frame 4 covers ticks 20 to 24: issue ticks 17, 22 and 26 run at 30, 32 and 34.
    const auto out = Dispatch(Frames({{4, 17 * 8 + 1}, {4, 22 * 8 + 2}, {4, 26 * 8 + 3}}));
    EXPECT_EQ(out.results,
              (std::vector<std::string>{"accepted F4 N137", "accepted F4 N178", "accepted F4 N211"}));
    ASSERT_EQ(out.queue.Count(), 3);
    const int32_t ticks[] = {30, 32, 34};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out.queue.GetKeyAt(i), ticks[i]);
        EXPECT_EQ(out.queue.GetValueAt(i).PlayerIndex, i + 1);
        EXPECT_EQ(out.queue.GetValueAt(i).ItemIndex, 1);
    }
}

// Lateness is counted in frames of five ticks: 15 / 5 = 3 lies seven frames before 10 and is
// refused, while 20 / 5 = 4 lies exactly six before and passes. The accepted command is clamped to
// tick 50, the start of frame 10, and so runs at 60.
TEST(BattleCommandDispatchFrame, CommandsMoreThanSixFramesLateAreRefused)
{
    // Frame 10: issue ticks 14 and 15 (issue frames 2 and 3) are late; 20 (issue frame 4) is not.
    const auto out = Dispatch(Frames({{10, 14 * 8}, {10, 15 * 8}, {10, 20 * 8}}));
    EXPECT_EQ(out.results,
              (std::vector<std::string>{"refused F10 N112", "refused F10 N120", "accepted F10 N160"}));
    ASSERT_EQ(out.queue.Count(), 1);
    EXPECT_EQ(out.queue.GetKeyAt(0), 60);
}

// Issue ticks 20 and 18 both clamp to 20 and share key 30. Player 3 arrived first and stays first,
// so neither the lower player index nor the earlier issue tick may reorder them.
TEST(BattleCommandDispatchFrame, EqualTicksKeepTheirOrderOfArrival)
{
    const auto out = Dispatch(Frames({{4, 20 * 8 + 3}, {4, 18 * 8 + 1}}));
    ASSERT_EQ(out.queue.Count(), 2);
    EXPECT_EQ(out.queue.GetKeyAt(0), 30);
    EXPECT_EQ(out.queue.GetValueAt(0).PlayerIndex, 3);
    EXPECT_EQ(out.queue.GetValueAt(1).PlayerIndex, 1);
}

TEST(BattleCommandDispatchFrame, EndOfStreamAndFramesAlreadyReceived)
{
    // Frame 3 counts as already received, so its command is dropped without a verdict, neither
    // accepted nor refused.
    auto bytes = Frames({{3, 15 * 8}, {4, 0}});
    bytes.insert(bytes.end(), {1, 2, 3});  // whatever follows the end record is skipped
    const auto out = Dispatch(bytes, 3);
    EXPECT_TRUE(out.results.empty());
    EXPECT_EQ(out.queue.Count(), 0);

    std::vector<uint8_t> record = Frames({{3, 15 * 8}});
    LBufferStream stream(record);
    BattleCommand::CommandQueue queue;
    BattleCommand::DispatchFrame(
        stream, queue, [](int32_t) { return true; }, [](bool, int32_t, int32_t) { FAIL(); });
    // Had the five command bytes been left unread, the next record would start in the middle of
    // this one.
    EXPECT_EQ(stream.Pos(), 9);  // the dropped command was consumed
}

class BattleSequenceTest : public ::testing::Test
{
protected:
    // Declared before bm, because members are initialised in order of declaration and bm is built
    // from it.
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    BattleMachine bm{sheet};
    RecordingRenderer renderer;

    std::shared_ptr<BattleSequence> Step(int32_t step, SequenceActionType action, float duration = 0)
    {
        auto seq = std::make_shared<BattleSequence>();
        seq->step = step;
        seq->action = action;
        seq->value = "C_Rifle";
        seq->duration = duration;
        seq->position = "1.5, 2";
        return seq;
    }
};

TEST_F(BattleSequenceTest, StepsAfterAWaitComeAfterItsDuration)
{
    bm.SetMatchInfo(MakeMatch(*sheet));
    bm.SetTutorialMode(true);
    bm.SetRenderer(&renderer);
    bm.StartBattle();
    std::vector<int32_t> raised;
    bm.Command().OnBattleSequence.Add([&](const BattleSequence& seq) { raised.push_back(seq.step); });
    bm.Command().SetBattleSequences({Step(1, SequenceActionType::card),
                                     Step(2, SequenceActionType::wait, 2.0f),
                                     Step(3, SequenceActionType::card)},
                                    100);
    ASSERT_NE(bm.Command().Sequences(), nullptr);
    // The third step lands at 100 + 20 = 120: a wait of 2 s is 20 ticks at ten per second. The
    // wait step itself stays at tick 100 and delays only what follows it.
    EXPECT_EQ(bm.Command().Sequences()->GetKeyAt(2), 120);

    // Drops what the start of the battle recorded, so that only the ticks below are judged.
    renderer.events.clear();
    for (int32_t t = 1; t <= 121; ++t)
        bm.Tick(t, {});
    std::vector<std::string> steps;
    for (const auto& e : renderer.events)
        if (e.rfind("Sequence", 0) == 0)
            steps.push_back(e);
    EXPECT_EQ(steps, (std::vector<std::string>{"Sequence 100 step 1", "Sequence 100 step 2",
                                               "Sequence 120 step 3"}));
    EXPECT_EQ(raised, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(bm.Stat().ExecutedCommands, 0);  // scripted cards are not commands
}

}  // namespace
}  // namespace Torka
