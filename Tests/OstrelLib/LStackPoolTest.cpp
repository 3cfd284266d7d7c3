/*
 * Checks the order, the creation count and the hook calls of the pools, where the object released
 * last is handed out first. The stack pool fills itself when built and calls its creator again
 * once it is empty, while the free list has no creator and answers a default value. The hooks here
 * log or throw, which shows when they run relative to the stacking.
 */
#include "Externals/OstrelLib/LStackPool.h"
#include "Externals/OstrelLib/LFreeList.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using OstrelLib::LFreeList;
using OstrelLib::LStackPool;

TEST(LStackPool, FifthAcquireOfAPoolOfFourCallsTheCreator)
{
    int made = 0;
    LStackPool<std::shared_ptr<int>> pool(4, [&made] { return std::make_shared<int>(++made); });
    EXPECT_EQ(made, 4);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(*pool.Acquire());
    EXPECT_EQ(made, 4);
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));  // reverse of the order made
    EXPECT_EQ(*pool.Acquire(), 5);
    EXPECT_EQ(made, 5);
}

TEST(LStackPool, ReleasedObjectIsHandedOutNext)
{
    LStackPool<std::shared_ptr<int>> pool(2, [] { return std::make_shared<int>(0); });
    auto x = std::make_shared<int>(42);  // the pool never made it, and takes it all the same
    pool.Release(x);
    EXPECT_EQ(pool.Acquire(), x);
}

TEST(LStackPool, DefaultCreatorAndHooks)
{
    std::vector<std::string> log;
    // With no creator, an empty pool hands out a default-built vector, and the acquire hook runs
    // on that new object too.
    LStackPool<std::vector<int>> pool(
        0, nullptr, [&log](std::vector<int>& v) { log.push_back("acquire " + std::to_string(v.size())); },
        [&log](std::vector<int>& v) {
            log.push_back("release " + std::to_string(v.size()));
            v.clear();
        });
    std::vector<int> list = pool.Acquire();
    list.reserve(32);
    list.assign({1, 2, 3});
    const int* storage = list.data();
    // The list has to be moved all the way through: clear() empties it but keeps its buffer, and a
    // copy would show up as a different data pointer below.
    pool.Release(std::move(list));
    std::vector<int> again = pool.Acquire();
    EXPECT_TRUE(again.empty());  // returned full, handed out empty
    EXPECT_EQ(again.data(), storage);
    EXPECT_EQ(log, (std::vector<std::string>{"acquire 0", "release 3", "acquire 0"}));
}

TEST(LStackPool, FailingReleaseHookDoesNotStackTheObject)
{
    int made = 0;
    LStackPool<int> pool(
        0, [&made] { return ++made; }, nullptr, [](int&) { throw std::runtime_error("refused"); });
    // The hook runs before the object is stacked, so 99 is lost and the next Acquire has to call
    // the creator, which gives 1.
    EXPECT_THROW(pool.Release(99), std::runtime_error);
    EXPECT_EQ(pool.Acquire(), 1);
}

TEST(LFreeList, EmptyListAnswersTheDefault)
{
    LFreeList<std::shared_ptr<int>> list;
    EXPECT_EQ(list.Acquire(), nullptr);
    LFreeList<int> ints;
    EXPECT_EQ(ints.Acquire(), 0);
    EXPECT_EQ(LFreeList<int>::SpinCount, 1024);
}

}  // namespace
