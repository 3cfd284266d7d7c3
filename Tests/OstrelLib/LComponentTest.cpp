#include "Externals/OstrelLib/LComponent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using OstrelLib::InvalidOperationError;
using OstrelLib::LComponent;
using OstrelLib::LComponentContainer;
using OstrelLib::NotImplementedError;
using ComponentMap = LComponentContainer::ComponentMap;

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

template <char Name> struct Recorder : LComponent
{
    void SetContainer(LComponentContainer* container) override
    {
        LComponent::SetContainer(container);
        Log().push_back(std::string("set ") + Name);
    }
    void Init() override { Log().push_back(std::string("init ") + Name); }
    void Close() override { Log().push_back(std::string("close ") + Name); }
    void Tick(float) override { Log().push_back(std::string("tick ") + Name); }
};
using A = Recorder<'A'>;
using B = Recorder<'B'>;

// Attaches a B the first time it ticks.
struct Spawner : LComponent
{
    void Tick(float) override
    {
        Log().push_back("tick S");
        GetOrAttach<B>();
    }
};

// Detaches itself while it ticks.
struct SelfDetacher : LComponent
{
    void Tick(float) override
    {
        Detach<SelfDetacher>();
        Log().push_back("detached");  // still alive until the pass ends
    }
};

struct Base : LComponent
{
};
struct Derived : Base
{
};

class ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { Log().clear(); }
};

TEST_F(ComponentTest, NewMapHoldsNothing)
{
    LComponentContainer container;
    EXPECT_EQ(container.Get<A>(), nullptr);
    EXPECT_FALSE(container.Have<A>());
    EXPECT_TRUE(container.IdToComp().IndexMap().empty());
    EXPECT_TRUE(container.IdToComp().Entries().empty());
    EXPECT_FALSE(container.Detach<A>());
}

TEST_F(ComponentTest, MapGrowsInChunksOfEight)
{
    ComponentMap map;
    A first;
    B second;
    map.Set(1, &first);
    EXPECT_EQ(map.IndexMap().size(), 8u);
    EXPECT_EQ(map.Entries().size(), 8u);
    map.Set(12, &second);
    EXPECT_EQ(map.IndexMap().size(), 16u);
    EXPECT_EQ(map.Entries().size(), 8u);
    EXPECT_EQ(map.IndexMap()[1], 1);
    EXPECT_EQ(map.IndexMap()[12], 2);
    EXPECT_EQ(map.Get(12), &second);
    EXPECT_EQ(map.Get(5), nullptr);
    EXPECT_EQ(map.Get(99), nullptr);
    EXPECT_EQ(map.Remove(12), &second);
    EXPECT_EQ(map.Get(12), nullptr);
    EXPECT_EQ(map.IndexMap()[12], 2);  // the slot stays reserved
}

TEST_F(ComponentTest, MapRefusesA256thSlot)
{
    ComponentMap map;
    A comp;
    for (int id = 0; id < 255; ++id)
        map.Set(id, &comp);
    EXPECT_THROW(map.Set(255, &comp), InvalidOperationError);
    EXPECT_EQ(map.Get(254), &comp);
    EXPECT_EQ(map.Get(255), nullptr);
}

TEST_F(ComponentTest, PendingInitRunsAfterAllAttachmentsInOrder)
{
    LComponentContainer container(nullptr, true);
    A* a = container.Attach<A>();
    container.Attach<B>();
    EXPECT_EQ(a->Container(), &container);
    EXPECT_EQ(Log(), (std::vector<std::string>{"set A", "set B"}));
    container.ResolvePendingInit();
    EXPECT_EQ(Log(), (std::vector<std::string>{"set A", "set B", "init A", "init B"}));
    EXPECT_FALSE(container.PendingInit());
}

TEST_F(ComponentTest, ImmediateInitAtAttachment)
{
    int owner = 7;
    LComponentContainer container(&owner, false);
    container.Attach<A>();
    container.Attach<B>();
    EXPECT_EQ(Log(), (std::vector<std::string>{"set A", "init A", "set B", "init B"}));
    EXPECT_EQ(container.OwnerAs<int>(), &owner);
}

TEST_F(ComponentTest, DetachClosesAndAttachReusesTheSlot)
{
    LComponentContainer container;
    container.Attach<A>();
    container.Attach<B>();
    const int32_t idA = LComponentContainer::GetTypeId<A>();
    const uint8_t slot = container.IdToComp().IndexMap()[static_cast<std::size_t>(idA)];
    Log().clear();
    EXPECT_TRUE(container.Detach<A>());
    EXPECT_EQ(Log(), (std::vector<std::string>{"close A"}));
    EXPECT_EQ(container.Get<A>(), nullptr);
    EXPECT_EQ(container.Components().size(), 1u);
    EXPECT_FALSE(container.Detach<A>());
    A* again = container.Attach<A>();
    EXPECT_EQ(container.IdToComp().IndexMap()[static_cast<std::size_t>(idA)], slot);
    EXPECT_EQ(container.Get<A>(), again);
}

TEST_F(ComponentTest, SecondComponentOfATypeReplacesItInTheMapOnly)
{
    LComponentContainer container;
    container.Attach<A>();
    A* second = container.Attach<A>();
    EXPECT_EQ(container.Get<A>(), second);
    Log().clear();
    container.Tick(0.1f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"tick A", "tick A"}));
}

TEST_F(ComponentTest, ComponentAttachedDuringTickWaitsForTheNextPass)
{
    LComponentContainer container;
    container.Attach<Spawner>();
    container.Tick(0.1f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"tick S", "set B", "init B"}));
    Log().clear();
    container.Tick(0.1f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"tick S", "tick B"}));
}

TEST_F(ComponentTest, DetachDuringTickKeepsTheComponentAliveAndReportsTheShortList)
{
    LComponentContainer container;
    container.Attach<SelfDetacher>();
    container.Attach<A>();
    Log().clear();
    EXPECT_THROW(container.Tick(0.1f), OstrelLib::OutOfRangeError);
    EXPECT_EQ(Log(), (std::vector<std::string>{"detached"}));
    container.Tick(0.1f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"detached", "tick A"}));
}

TEST_F(ComponentTest, LookupIsByExactType)
{
    LComponentContainer container;
    Derived* derived = container.Attach<Derived>();
    EXPECT_EQ(container.Get<Base>(), nullptr);
    EXPECT_EQ(container.Get<Derived>(), derived);
    EXPECT_EQ(derived->Get<Derived>(), derived);
    EXPECT_THROW(container.GetInterface<Base>(), NotImplementedError);
}

template <int N> struct Probe : LComponent
{
};

template <int... N> std::vector<int32_t> IdsOf(std::integer_sequence<int, N...>)
{
    return {LComponentContainer::GetTypeId<Probe<N>>()...};
}

TEST_F(ComponentTest, TypeIdsAreUniqueWhenThreadsMeetTypesTogether)
{
    EXPECT_EQ(LComponentContainer::ComponentType::GetTypeId(typeid(Probe<0>)), 0);
    std::vector<int32_t> first, second;
    std::thread t1([&first] { first = IdsOf(std::make_integer_sequence<int, 48>{}); });
    std::thread t2([&second] { second = IdsOf(std::make_integer_sequence<int, 48>{}); });
    t1.join();
    t2.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), first.size());
    EXPECT_GT(first[0], 0);
    EXPECT_EQ(LComponentContainer::ComponentType::GetTypeId(typeid(Probe<5>)), first[5]);
}

}  // namespace
