/*
 * Pins the exact outputs and state changes of a seeded random generator, so that a change in its
 * arithmetic or in how many draws a call uses makes a test fail. Two helpers carry much of the
 * checking: one works the seeding backwards to build a generator with a chosen first output, the
 * other steps a copied generator forward until its state matches another. Mapping tests place
 * their value in the upper 32 bits of that output, because the expected results follow from those
 * bits.
 */
#include "Externals/OstrelLib/LRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include <tsl/ordered_map.h>

namespace {

using OstrelLib::fixfloat;
using OstrelLib::LFixRandom;
using OstrelLib::LRandom;
using Inst = LRandom::Inst;

// The multiplicative inverse of an odd number modulo 2^64 (Newton's iteration).
constexpr uint64_t InverseOdd(uint64_t a)
{
    // An odd a satisfies a * a = 1 modulo 8, so the starting guess is already right in its lowest
    // 3 bits. Each round doubles the number of right bits (3, 6, 12, 24, 48, 96), so five rounds
    // cover 64 bits and the sixth changes nothing. For a = 3 the first round gives 3 * (2 - 9) =
    // -21, and 3 * -21 = -63, which is 1 modulo 64. An even a has no inverse.
    uint64_t x = a;
    for (int i = 0; i < 6; ++i)
        x *= 2 - a * x;
    return x;
}

// A generator whose first output is `u`.
Inst WithFirstOutput(uint64_t u)
{
    const uint64_t s1 = 179418839ull;  // Seed's s1 for an argument of 0
    // The first output is s0 + s1 of the seeded state, and seeding turns the first argument n into
    // n * 63018038201 + 200614937. Solving for n needs the modular inverse, and unsigned
    // wraparound keeps the subtraction valid when u is below the constants. For u = 380033776 the
    // bracket is 0, so n is 0, as in the seed-zero test.
    const uint64_t s0 = (u - s1 - 200614937ull) * InverseOdd(63018038201ull);
    return Inst(s0, 0);
}

// How many steps `after` is ahead of `before` (up to `limit`); -1 when it is not on the sequence.
int DrawsBetween(Inst before, const Inst& after, int limit = 64)
{
    // The generator to step is a copy, so the caller's own does not move. States are compared
    // ahead of each step, so equal generators give 0.
    for (int n = 0; n <= limit; ++n) {
        if (before.State().s0 == after.State().s0 && before.State().s1 == after.State().s1)
            return n;
        before.RandUInt64();
    }
    return -1;
}

TEST(LRandom, SeedZeroStateAndFirstOutput)
{
    Inst rnd(0, 0);
    EXPECT_EQ(rnd.State().s0, 200614937u);
    EXPECT_EQ(rnd.State().s1, 179418839u);
    EXPECT_EQ(rnd.RandUInt64(), 380033776u);
}

TEST(LRandom, SeedOneOutputsAndDice)
{
    Inst rnd(1, 1);
    EXPECT_EQ(rnd.State().s0, 63218653138u);
    EXPECT_EQ(rnd.State().s1, 2700427726u);
    // This is 63218653138 + 2700427726: the output is the sum of the two state words before they
    // advance.
    EXPECT_EQ(rnd.RandUInt64(), 65919080864u);
    EXPECT_EQ(rnd.RandUInt64(), 2981660359297423327u);
    EXPECT_EQ(rnd.RandUInt64(), 13616539698560781178u);

    // The first roll comes from 65919080864 >> 32 = 15, and 15 mod 6 + 1 = 4.
    Inst dice(1, 1);
    std::vector<int32_t> rolls;
    for (int i = 0; i < 5; ++i)
        rolls.push_back(dice.RandInt(1, 6));
    EXPECT_EQ(rolls, (std::vector<int32_t>{4, 1, 5, 3, 2}));
}

TEST(LRandom, SharedGeneratorIsPerThreadAndReseedable)
{
    LRandom::Seed(1, 1);
    EXPECT_EQ(LRandom::RandUInt64(), 65919080864u);
    uint64_t other = 0;
    std::thread t([&other] {
        LRandom::Seed(1, 1);
        other = LRandom::RandUInt64();
    });
    // The join must come before other is read, since the thread writes it through a reference.
    t.join();
    EXPECT_EQ(other, 65919080864u);
    EXPECT_EQ(LRandom::RandUInt64(), 2981660359297423327u);  // this thread's sequence went on undisturbed
}

TEST(LRandom, OutputMappings)
{
    Inst top = WithFirstOutput(0xFFFFFFFF'12345678ull);
    EXPECT_EQ(top.RandFloat(), 1.0f);
    EXPECT_TRUE(WithFirstOutput(0xFFFFFFFF'00000000ull).Dice(1.0f));
    // Just below 2^32 floats are 256 apart, so 0xFFFFFF7F rounds down to 0xFFFFFF00 and gives 1 -
    // 2^-24, while 0xFFFFFFFF rounds up to 2^32 and gives exactly 1.
    EXPECT_EQ(WithFirstOutput(0xFFFFFF7F'00000000ull).RandFloat(), 0.99999994f);
    EXPECT_EQ(WithFirstOutput(0xFFFFFFFF'00000000ull).RandInt(), 0x7FFFFFFF);
    EXPECT_EQ(WithFirstOutput(0xFFFFFFFF'00000000ull).RandUInt(), 0xFFFFFFFFu);
    // A size of 0 does not divide by zero: the raw upper bits come back, negative here as a signed
    // number.
    EXPECT_EQ(WithFirstOutput(0x80000005'00000000ull).RandIndex(0), static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(WithFirstOutput(0x00000002'00000000ull).RandSign(), 1);
    EXPECT_EQ(WithFirstOutput(0x00000001'00000000ull).RandSign(), -1);
    EXPECT_EQ(WithFirstOutput(17ull << 32).RandIndex(5), 2);
    EXPECT_EQ(WithFirstOutput(17ull << 32).RandInt(-3, 1), -1);  // 17 mod 5 = 2, + (-3)
    // The full 32-bit range wraps to 0: the result is hi + min.
    EXPECT_EQ(WithFirstOutput(7ull << 32).RandInt(INT32_MIN, INT32_MAX), INT32_MIN + 7);

    // The fraction is the low 16 bits of the upper half, so 0x1234ABCD leaves 0xABCD. In the
    // ranged call below, 0x8000 is one half: 2 + 0.5 * (4 - 2) = 3.
    Inst fixed = WithFirstOutput(0x1234ABCD'00000000ull);
    EXPECT_EQ(LFixRandom::RandFixFloat(fixed).RawValue(), 0xABCD);
    Inst ranged = WithFirstOutput(0x00008000'00000000ull);  // r = 0.5
    EXPECT_EQ(LFixRandom::RandFixFloat(ranged, fixfloat(2), fixfloat(4)), fixfloat(3));
}

TEST(LRandom, RandIntOfOneValueStillDraws)
{
    Inst rnd(3, 4);
    // The copy keeps the position ahead of the draw. One step is used although 5 is the sole
    // possible result, so later values do not shift when a range shrinks to one value.
    const Inst before = rnd;
    EXPECT_EQ(rnd.RandInt(5, 5), 5);
    EXPECT_EQ(DrawsBetween(before, rnd), 1);
}

TEST(LRandom, DrawCounts)
{
    struct Row
    {
        const char* what;
        std::function<void(Inst&)> draw;
        int draws;
    };
    const std::vector<int> empty;
    // The rows capture these by reference and shuffle them in place, so later rows see them
    // reordered; the counts depend on length, not order. A full shuffle of n elements costs n - 1
    // draws, because the last position has no choice left.
    std::vector<int> one{1}, two{1, 2}, five{1, 2, 3, 4, 5};
    const std::vector<Row> rows{
        {"Dice(0)", [](Inst& r) { r.Dice(0.0f); }, 0},
        {"Dice(0.5)", [](Inst& r) { r.Dice(0.5f); }, 1},
        {"FixDice(Zero)", [](Inst& r) { LFixRandom::FixDice(r, fixfloat::Zero); }, 0},
        {"SelectAny(empty)", [&](Inst& r) { EXPECT_EQ(r.SelectAny(empty), 0); }, 0},
        {"SelectAny(five)", [&](Inst& r) { r.SelectAny(five); }, 1},
        {"SelectAny(\"\")", [](Inst& r) { EXPECT_EQ(r.SelectAny(""), u'\0'); }, 0},
        {"Shuffle(one)", [&](Inst& r) { r.Shuffle(one); }, 0},
        {"Shuffle(two)", [&](Inst& r) { r.Shuffle(two); }, 1},
        {"Shuffle(five)", [&](Inst& r) { r.Shuffle(five); }, 4},
        {"Shuffle(five, 1, 3)", [&](Inst& r) { r.Shuffle(five, 1, 3); }, 2},
        {"Shuffle(five, 3)", [&](Inst& r) { r.Shuffle(five, 3); }, 3},
        {"ShuffleIndices(6)", [](Inst& r) { r.ShuffleIndices(6); }, 5},
        {"SnakeIndices(0, 5)", [](Inst& r) { r.SnakeIndices(0, 5); }, 0},
        {"SelectOnWeight({})", [](Inst& r) { EXPECT_EQ(r.SelectOnWeight(std::vector<float>{}), 0); }, 1},
        {"RandString(4)", [](Inst& r) { r.RandString(4); }, 4},
        {"RandString(4, empty)", [](Inst& r) { EXPECT_EQ(r.RandString(4, ""), std::string(4, '\0')); }, 0},
        {"RandNumberString(3)", [](Inst& r) { r.RandNumberString(3); }, 3},
        {"NoiseInt", [](Inst& r) { r.NoiseInt(5); }, 0},
    };
    for (const Row& row : rows) {
        // A new generator for each row keeps one row's draws out of the next count. A result of -1
        // from DrawsBetween matches no row.
        Inst rnd(11, 12);
        const Inst before = rnd;
        row.draw(rnd);
        EXPECT_EQ(DrawsBetween(before, rnd), row.draws) << row.what;
    }
}

TEST(LRandom, FixDiceOfOneAlwaysSucceeds)
{
    Inst rnd(5, 6);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(LFixRandom::FixDice(rnd, fixfloat::One));
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(LFixRandom::FixDice(rnd, fixfloat::FromValue(-1)));
    // The drawn fraction is 0xFFFF, the largest that 16 bits hold, so a chance of 0xFFFE must fail
    // on it.
    Inst top = WithFirstOutput(0x0000FFFF'00000000ull);
    EXPECT_FALSE(LFixRandom::FixDice(top, fixfloat::FromValue(0xFFFE)));
}

TEST(LRandom, ShuffleSwapsForwardFromTheDrawnIndex)
{
    Inst rnd(1, 1);
    // A second generator with the same seed replays the draws: position i swaps with an index
    // drawn from i to 3, for i = 0, 1 and 2.
    Inst reference(1, 1);
    std::vector<int> list{10, 20, 30, 40};
    rnd.Shuffle(list);
    std::vector<int> expected{10, 20, 30, 40};
    for (int i = 0; i < 3; ++i)
        std::swap(expected[static_cast<std::size_t>(i)],
                  expected[static_cast<std::size_t>(reference.RandInt(i, 3))]);
    EXPECT_EQ(list, expected);

    std::vector<int> small{1, 2};
    EXPECT_THROW(rnd.Shuffle(small, 3), OstrelLib::OutOfRangeError);
}

TEST(LRandom, SnakeIndices)
{
    // The order starts at start + count / 2, then alternates one below and one above, moving
    // outwards.
    EXPECT_EQ(Inst::SnakeIndices(0, 5), (std::vector<int32_t>{2, 1, 3, 0, 4}));
    EXPECT_EQ(Inst::SnakeIndices(10, 4), (std::vector<int32_t>{12, 11, 13, 10}));
    EXPECT_TRUE(Inst::SnakeIndices(3, 0).empty());
}

TEST(LRandom, SelectOnWeight)
{
    const std::vector<float> weights{1.0f, 0.0f, 3.0f};
    // threshold = 4 x r: r = 0.2 falls in the first weight, r = 0.5 in the third.
    Inst low = WithFirstOutput(0x33333333'00000000ull);
    EXPECT_EQ(low.SelectOnWeight(weights), 0);
    // The threshold is 2 and the running totals are 1, 1, 4, so index 2 is the first to pass it.
    Inst mid = WithFirstOutput(0x80000000'00000000ull);
    EXPECT_EQ(mid.SelectOnWeight(weights), 2);
    // r = 1 reaches no running total: the first positive weight.
    Inst top = WithFirstOutput(0xFFFFFFFF'00000000ull);
    EXPECT_EQ(top.SelectOnWeight(std::vector<float>{0.0f, 2.0f, 2.0f}), 1);
    Inst zeros = WithFirstOutput(0);
    EXPECT_EQ(zeros.SelectOnWeight(std::vector<float>{0.0f, 0.0f}), 0);

    const std::vector<std::string> items{"a", "b", "c"};
    Inst pick = WithFirstOutput(0x80000000'00000000ull);
    EXPECT_EQ(pick.SelectOnWeight(items, weights), "c");
    Inst bySelector = WithFirstOutput(0x80000000'00000000ull);
    EXPECT_EQ(bySelector.SelectOnWeight(items, [](const std::string& s) { return s == "b" ? 1.0f : 0.0f; }),
              "b");
    // With no items there is nothing to return, so the call throws even though weights are given.
    Inst none = WithFirstOutput(0);
    EXPECT_THROW(none.SelectOnWeight(std::vector<std::string>{}, weights), OstrelLib::OutOfRangeError);

    tsl::ordered_map<std::string, float> dict{{"x", 0.0f}, {"y", 1.0f}, {"z", 1.0f}};
    // Running totals follow the map's insertion order: 0, 1, 2. The first above 1.5 belongs to z.
    Inst d = WithFirstOutput(0xC0000000'00000000ull);  // threshold 1.5
    EXPECT_EQ(d.SelectOnWeight(dict), "z");
    Inst dzero = WithFirstOutput(0);
    EXPECT_EQ(dzero.SelectOnWeight(tsl::ordered_map<std::string, float>{{"p", 0.0f}, {"q", 0.0f}}), "p");
    EXPECT_EQ(dzero.SelectOnWeight(std::map<std::string, float>{}), "");
}

TEST(LRandom, TextsAndNoise)
{
    Inst rnd(9, 9);
    for (int i = 0; i < 50; ++i) {
        const std::string digits = rnd.RandNumberString(3);
        ASSERT_EQ(digits.size(), 3u);
        EXPECT_NE(digits[0], '0');
    }
    EXPECT_EQ(Inst::RandCharSet.size(), 62u);
    EXPECT_EQ(Inst::RandCharSet.substr(52), "1234567890");
    const std::string word = rnd.RandString(8);
    EXPECT_EQ(word.size(), 8u);
    EXPECT_EQ(rnd.RandString(3, "\xC3\xA9"), "\xC3\xA9\xC3\xA9\xC3\xA9");  // one two-byte character

    // m = 1 ^ 0 = 1: 1 x (60493 + 19990303) + 1376312589.
    EXPECT_EQ(Inst::NoiseInt(1), 1396363385);
    EXPECT_EQ(Inst::NoiseInt(0), 1376312589);
    // Mask and divisor are the same number, 4194303, so the result lies between 0 and 1, both
    // included.
    EXPECT_FLOAT_EQ(Inst::NoiseFloat(0), static_cast<float>(1376312589 & 0x3FFFFF) / 4194303.0f);
    EXPECT_EQ(LRandom::NoiseInt(1), 1396363385);
}

// Index 0 is left by listing order, minus by signed order and middle by unsigned order, so the
// test tells the three apart.
#define SAMPLE_ENTRANCE_LIST(X) X(left, 2) X(minus, -1) X(middle, 0)
OSTREL_ENUM(SampleEntrance, int32_t, SAMPLE_ENTRANCE_LIST)

TEST(LRandom, RandEnumIndexesValuesInUnsignedOrder)
{
    // Ascending unsigned order: middle (0), left (2), minus (0xFFFFFFFF).
    EXPECT_EQ(WithFirstOutput(0ull << 32).RandEnum<SampleEntrance>(), SampleEntrance::middle);
    EXPECT_EQ(WithFirstOutput(1ull << 32).RandEnum<SampleEntrance>(), SampleEntrance::left);
    // 5 mod 3 = 2, the last index.
    EXPECT_EQ(WithFirstOutput(5ull << 32).RandEnum<SampleEntrance>(), SampleEntrance::minus);
}

}  // namespace
