/*
 * Checks two ranked collections that look entries up by key and by position. In the first the
 * caller supplies each score; in the second a function computes it from the stored object, and the
 * score is kept until an update asks for it again. Both tell an entry's index, its place in the
 * order, from its rank, which is the index of the first entry with the same score. The fixture for
 * the second adds its objects out of order, so the order seen comes from the scores.
 */
#include "Externals/OstrelLib/LRankSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using OstrelLib::LRankSet;
using OstrelLib::LRankSet2;

struct Rank
{
    int index, rank;
    bool operator==(const Rank&) const = default;
};

template <class Set> Rank RankOf(const Set& set, const std::string& key)
{
    // GetRank writes through references. Starting at -2, a value it does not produce here, shows
    // up a call that leaves them unset.
    Rank r{-2, -2};
    set.GetRank(key, r.index, r.rank);
    return r;
}

TEST(LRankSet, EqualScoresShareARank)
{
    LRankSet<std::string, int> set;
    EXPECT_EQ(set.Add("a", 10), 0);
    EXPECT_EQ(set.Add("b", 20), 1);
    EXPECT_EQ(set.Add("c", 20), 2);
    EXPECT_EQ(set.Add("d", 30), 3);
    std::vector<Rank> ranks;
    for (const char* key : {"a", "b", "c", "d"}) {
        ranks.push_back(RankOf(set, key));
    }
    // c stands at index 2 but shares rank 1 with b, and d takes rank 3: a tie uses up the ranks
    // behind it.
    EXPECT_EQ(ranks, (std::vector<Rank>{{0, 0}, {1, 1}, {2, 1}, {3, 3}}));
    EXPECT_EQ(set.KeyAt(1), "b");
    EXPECT_EQ(set.ScoreAt(3), 30);
    EXPECT_EQ(set.GetAt(2), (std::pair<int, std::string>{20, "c"}));
    EXPECT_EQ(set.Count(), 4);
}

TEST(LRankSet, SetMovesToEndOfItsScore)
{
    LRankSet<std::string, int> set;
    for (auto [key, score] : {std::pair{"a", 10}, {"b", 20}, {"c", 20}, {"d", 30}}) {
        set.Add(key, score);
    }
    EXPECT_EQ(set.Set("b", 20), 2);  // same score: same rank, end of its group
    EXPECT_EQ(RankOf(set, "b"), (Rank{2, 1}));
    EXPECT_EQ(RankOf(set, "c"), (Rank{1, 1}));
    // The order is now c, b, d, a: the entry is taken out before its new index is counted, so the
    // result is 3 and not 4.
    EXPECT_EQ(set.Set("a", 40), 3);
    EXPECT_EQ(set.GetScore("a", -1), 40);
    EXPECT_EQ(RankOf(set, "a"), (Rank{3, 3}));
    // 15 is below the lowest remaining score, 20, so the new entry lands at index 0.
    EXPECT_EQ(set.Set("e", 15), 0);  // absent: added
    EXPECT_TRUE(set.ContainsKey("e"));
    EXPECT_EQ(set.Count(), 5);
}

TEST(LRankSet, AbsentAndDuplicateKeys)
{
    LRankSet<std::string, int> set(4, [](int a, int b) { return b - a; });  // highest first
    set.Add("a", 1);
    set.Add("b", 2);
    EXPECT_EQ(set.KeyAt(0), "b");
    // Starting at 5 proves that a failed lookup overwrites both outputs with -1.
    Rank r{5, 5};
    EXPECT_FALSE(set.GetRank("x", r.index, r.rank));
    EXPECT_EQ(r, (Rank{-1, -1}));
    EXPECT_EQ(set.GetScore("x", 99), 99);
    // The throw must leave the set as it was: the old score 1 stays, and so does the count.
    EXPECT_THROW(set.Add("a", 7), OstrelLib::DuplicateKeyError);
    EXPECT_EQ(set.GetScore("a", 0), 1);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_THROW((void)set.KeyAt(2), OstrelLib::OutOfRangeError);
}

struct Player
{
    int score;
};
using PlayerPtr = std::shared_ptr<Player>;

struct RankSet2 : ::testing::Test
{
    PlayerPtr p10 = std::make_shared<Player>(Player{10});
    PlayerPtr p30 = std::make_shared<Player>(Player{30});
    PlayerPtr p20 = std::make_shared<Player>(Player{20});
    // Counts calls of the scoring function. It is declared ahead of the set, whose function writes
    // to it, so it is initialised first.
    int scored = 0;
    LRankSet2<std::string, PlayerPtr, int> set{[this](const PlayerPtr& p) {
                                                   ++scored;
                                                   return p->score;
                                               },
                                               0};

    void SetUp() override
    {
        set.Add("p10", p10);
        set.Add("p30", p30);
        set.Add("p20", p20);
    }
};

TEST_F(RankSet2, HighestScoreFirst)
{
    EXPECT_EQ(set.DataAt(0), p30);
    EXPECT_EQ(set.ScoreAt(2), 10);
    int index = -2, rank = -2;
    PlayerPtr data;
    EXPECT_TRUE(set.GetRank("p10", index, rank, data));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(data, p10);
    EXPECT_EQ(set.GetData("p20"), p20);
    EXPECT_EQ(set.GetData("none"), nullptr);
}

TEST_F(RankSet2, UpdateRescores)
{
    // The set shares the object, so this changes the score behind its back. The stored score, and
    // with it the order, stays until Update.
    p10->score = 50;
    EXPECT_EQ(set.GetScore("p10", -1), 10);  // no re-scoring without Update
    int prev = -2;
    EXPECT_EQ(set.Update("p10", prev), 0);
    EXPECT_EQ(prev, 2);
    EXPECT_EQ(set.GetScore("p10", -1), 50);
    EXPECT_EQ(set.DataAt(0), p10);
    EXPECT_EQ(set.Update("none", prev), -1);
    EXPECT_EQ(prev, -1);

    // A tie keeps add order; an equal-score object found by identity, not by value.
    auto twin = std::make_shared<Player>(Player{30});
    set.Add("twin", twin);
    EXPECT_EQ(set.DataAt(2), twin);
    // The score has not changed, yet the entry moves behind twin, to the end of its tie, from
    // index 1 to 2.
    EXPECT_EQ(set.Update("p30", prev), 2);
    EXPECT_EQ(prev, 1);
    EXPECT_EQ(set.DataAt(1), twin);
}

TEST_F(RankSet2, AbsentDuplicateAndRanges)
{
    int index = 7, rank = 7;
    PlayerPtr data = p10;
    EXPECT_FALSE(set.GetRank("none", index, rank, data));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(rank, -1);
    EXPECT_EQ(data, nullptr);

    // SetUp has already scored three objects. The duplicate Add scores its object once before it
    // throws, and stores nothing.
    scored = 0;
    EXPECT_THROW(set.Add("p10", p20), OstrelLib::DuplicateKeyError);
    EXPECT_EQ(scored, 1);
    EXPECT_EQ(set.Count(), 3);
    EXPECT_EQ(set.GetData("p10"), p10);

    // A start equal to the count gives no value at all, whereas a zero length inside the set gives
    // an empty vector. Lengths beyond the end are cut short.
    EXPECT_FALSE(set.GetDataRange(set.Count(), 5).has_value());
    EXPECT_EQ(*set.GetDataRange(set.Count() - 1, 5), (std::vector<PlayerPtr>{p10}));
    EXPECT_EQ(*set.GetDataRange(0, 2), (std::vector<PlayerPtr>{p30, p20}));
    EXPECT_TRUE(set.GetDataRange(1, 0)->empty());
    EXPECT_THROW(set.GetDataRange(-1, 2), OstrelLib::OutOfRangeError);
    EXPECT_THROW(set.GetDataRange(0, -1), OstrelLib::OutOfRangeError);
    // 1 + INT32_MAX does not fit in an int32_t, so the end must be clipped without forming that
    // sum.
    EXPECT_EQ(set.GetDataRange(1, INT32_MAX)->size(), 2u);
    EXPECT_THROW((void)set.DataAt(3), OstrelLib::OutOfRangeError);
}

}  // namespace
