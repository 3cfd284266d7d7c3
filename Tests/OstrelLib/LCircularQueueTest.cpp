#include "Externals/OstrelLib/LCircularQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using OstrelLib::LCircularQueue;

template <class T> std::vector<T> Items(const LCircularQueue<T>& queue)
{
    return std::vector<T>(queue.begin(), queue.end());
}

template <class T> std::vector<T> Ring(const LCircularQueue<T>& queue)
{
    auto raw = queue.RawArray();
    return std::vector<T>(raw.begin(), raw.end());
}

TEST(LCircularQueue, GrowsByDoubling)
{
    LCircularQueue<int> queue;
    std::vector<int> capacities;
    for (int i = 0; i < 17; ++i) {
        queue.Enqueue(i);
        capacities.push_back(queue.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));

    LCircularQueue<int> three(3);
    std::vector<int> grown;
    for (int i = 0; i < 7; ++i) {
        three.Enqueue(i);
        grown.push_back(three.Capacity());
    }
    EXPECT_EQ(grown, (std::vector<int>{3, 3, 3, 6, 6, 6, 12}));
}

TEST(LCircularQueue, FixedQueueDropsOldest)
{
    LCircularQueue<int> queue(3, true);
    for (int i = 1; i <= 5; ++i) {
        queue.Enqueue(i);
    }
    EXPECT_EQ(Items(queue), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(queue.Capacity(), 3);
    EXPECT_EQ(queue.Dequeue(), 3);
    EXPECT_EQ(Items(queue), (std::vector<int>{4, 5}));

    LCircularQueue<int> none(0, true);
    EXPECT_THROW(none.Enqueue(1), OstrelLib::OutOfRangeError);
    EXPECT_TRUE(none.Empty());
}

TEST(LCircularQueue, GrowingAWrappedRingKeepsOrder)
{
    LCircularQueue<int> queue(4);
    queue.Enqueue(-1);
    queue.Enqueue(-2);
    queue.Dequeue();
    queue.Dequeue();
    for (int i = 1; i <= 4; ++i) {
        queue.Enqueue(i);  // slots 2, 3, 0, 1
    }
    EXPECT_EQ(Ring(queue), (std::vector<int>{3, 4, 1, 2}));
    queue.Enqueue(5);
    EXPECT_EQ(Ring(queue), (std::vector<int>{1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(queue[0], 1);  // head at slot 0
    EXPECT_EQ(Items(queue), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(LCircularQueue, DequeueResetsSlots)
{
    LCircularQueue<std::shared_ptr<int>> queue;
    EXPECT_EQ(queue.Dequeue(), nullptr);
    EXPECT_EQ(queue.Count(), 0);

    auto item = std::make_shared<int>(7);
    queue.Enqueue(item);
    EXPECT_EQ(item.use_count(), 2);
    EXPECT_EQ(*queue.Dequeue(), 7);
    EXPECT_EQ(item.use_count(), 1);  // the queue keeps nothing it handed out
    EXPECT_TRUE(queue.Empty());
}

TEST(LCircularQueue, Capacity)
{
    LCircularQueue<int> queue(8);
    queue.SetCapacity(2);
    EXPECT_EQ(queue.Capacity(), 8);
    queue.Enqueue(1);
    queue.SetCapacity(10);
    EXPECT_EQ(queue.Capacity(), 10);
    EXPECT_EQ(Items(queue), (std::vector<int>{1}));

    LCircularQueue<int> fixed(3, true);
    EXPECT_THROW(fixed.SetCapacity(3), OstrelLib::InvalidOperationError);
    EXPECT_THROW(fixed.SetCapacity(5), OstrelLib::InvalidOperationError);
    EXPECT_THROW(LCircularQueue<int>(-1), OstrelLib::OverflowError);
}

TEST(LCircularQueue, ClearKeepsCapacity)
{
    LCircularQueue<int> queue(4);
    for (int i = 1; i <= 3; ++i) {
        queue.Enqueue(i);
    }
    queue.Dequeue();
    queue.Clear();
    EXPECT_EQ(queue.Capacity(), 4);
    EXPECT_EQ(queue.Count(), 0);
    queue.Enqueue(9);
    EXPECT_EQ(Ring(queue), (std::vector<int>{9, 0, 0, 0}));
}

TEST(LCircularQueue, IndexCheckedAgainstTheRing)
{
    LCircularQueue<int> queue(4);
    queue.Enqueue(0);
    queue.Enqueue(0);
    queue.Dequeue();  // head at slot 1
    queue.Enqueue(2);
    queue[0] = 10;
    EXPECT_EQ(Items(queue), (std::vector<int>{10, 2}));
    EXPECT_EQ(queue[3], 0);  // a free slot: wraps to slot 0
    queue[2] = 5;            // overwrites a free slot, Count unchanged
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue[-1], 0);  // slot 0
    EXPECT_THROW((void)queue[-2], OstrelLib::OutOfRangeError);
    EXPECT_THROW((void)queue[7], OstrelLib::OutOfRangeError);
    EXPECT_THROW((void)LCircularQueue<int>()[0], OstrelLib::OutOfRangeError);
}

TEST(LCircularQueue, EnumeratorReadsByPosition)
{
    LCircularQueue<int> queue;
    queue.Enqueue(1);
    queue.Enqueue(2);
    auto e = queue.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 1);
    queue.Dequeue();
    ASSERT_FALSE(e.MoveNext());  // position 1 is past the new count
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 2);
}

}  // namespace
