/*
 * Numbers component types for the whole process and maps those numbers to components inside each
 * container. The container's list owns a component while the map holds a bare pointer to it, so
 * detaching must clear both. Tick and initialisation passes walk the list under a depth count, and
 * a component detached meanwhile is parked until the outermost pass ends.
 */
#include "Externals/OstrelLib/LComponent.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Externals/OstrelLib/LMath.h"

namespace OstrelLib {

namespace {

// The counter is constant-initialised, so ids are safe to hand out during static initialisation.
constinit std::atomic<int32_t> gUniqueTypeId{0};

// The type -> id table. Two threads may meet two new types at the same moment, so it is locked.
struct TypeTable
{
    std::mutex lock;
    std::unordered_map<std::type_index, int32_t> typeToId;
};

TypeTable& Types()
{
    static TypeTable table;
    return table;
}

// Rounds up to a multiple of ChunkSize.
int32_t AlignToChunk(int32_t value)
{
    return LMath::Align(value, LComponentContainer::ComponentMap::ChunkSize);
}

}  // namespace

LComponentContainer& LComponent::OwnContainer() const
{
    if (mContainer == nullptr)
        throw NullReferenceError("The component is not attached to a container");
    return *mContainer;
}

int32_t LComponentContainer::ComponentType::GetTypeId(std::type_index type)
{
    TypeTable& table = Types();
    std::lock_guard guard(table.lock);
    const auto found = table.typeToId.find(type);
    return found == table.typeToId.end() ? 0 : found->second;
}

int32_t LComponentContainer::ComponentType::Register(std::type_index type)
{
    TypeTable& table = Types();
    std::lock_guard guard(table.lock);
    // Lookup and insertion share one lock, so two threads asking for the same type get one id.
    const auto found = table.typeToId.find(type);
    if (found != table.typeToId.end())
        return found->second;
    // fetch_add answers the old value; adding 1 makes the first id 1 and leaves 0 to mean
    // unregistered.
    const int32_t id = gUniqueTypeId.fetch_add(1) + 1;
    table.typeToId.emplace(type, id);
    return id;
}

void LComponentContainer::ComponentMap::Set(int32_t compId, LComponent* comp)
{
    if (compId < 0)
        throw OutOfRangeError("Component type id " + std::to_string(compId) + " is negative");
    // An id needs an index of at least id + 1 bytes: id 8 asks for 9 and gets 16. New bytes are 0,
    // meaning no slot.
    if (static_cast<std::size_t>(compId) >= mIndexMap.size())
        mIndexMap.resize(static_cast<std::size_t>(AlignToChunk(compId + 1)), 0);
    uint8_t slot = mIndexMap[static_cast<std::size_t>(compId)];
    if (slot == 0) {
        // Slots are single bytes: a 256th slot would alias slot 0 and lose the component.
        if (mCount >= MaxComponentPerObject)
            throw InvalidOperationError("A component container holds at most 255 component types");
        if (static_cast<std::size_t>(mCount) >= mEntries.size())
            mEntries.resize(static_cast<std::size_t>(AlignToChunk(mCount + 1)), nullptr);
        slot = static_cast<uint8_t>(mCount);
        mIndexMap[static_cast<std::size_t>(compId)] = slot;
        ++mCount;
    }
    mEntries[slot] = comp;
}

LComponent* LComponentContainer::ComponentMap::Remove(int32_t compId)
{
    if (compId < 0 || static_cast<std::size_t>(compId) >= mIndexMap.size())
        return nullptr;
    const uint8_t slot = mIndexMap[static_cast<std::size_t>(compId)];
    if (slot == 0)
        return nullptr;
    LComponent* comp = mEntries[slot];
    // The index byte stays, so attaching and detaching one type repeatedly does not use up slots.
    mEntries[slot] = nullptr;
    return comp;
}

bool LComponentContainer::DetachById(int32_t typeId)
{
    LComponent* comp = mIdToComp.Remove(typeId);
    if (comp == nullptr)
        return false;
    // The map entry is already empty, so a lookup or a second Detach of this type from Close finds
    // nothing.
    comp->Close();
    // Searched after Close, which may attach or detach siblings and so move the list.
    const auto it = std::find_if(mComponents.begin(), mComponents.end(),
                                 [comp](const std::unique_ptr<LComponent>& c) { return c.get() == comp; });
    if (it != mComponents.end()) {
        std::unique_ptr<LComponent> owned = std::move(*it);
        mComponents.erase(it);
        if (mPassDepth > 0)
            mDetachedInPass.push_back(std::move(owned));
    }
    return true;
}

namespace {

// Counts a running pass; components detached during it are freed when the outermost pass ends.
struct PassScope
{
    int32_t& depth;
    std::vector<std::unique_ptr<LComponent>>& detached;
    PassScope(int32_t& d, std::vector<std::unique_ptr<LComponent>>& list) : depth(d), detached(list)
    {
        ++depth;
    }
    // Runs on an exception too, so a throwing pass still restores the depth.
    ~PassScope()
    {
        if (--depth == 0)
            detached.clear();
    }
};

}  // namespace

void LComponentContainer::Tick(float deltaTime)
{
    PassScope pass(mPassDepth, mDetachedInPass);
    const std::size_t count = mComponents.size();
    // Walked by index because an Attach may reallocate the list. With three components, the second
    // detaching itself leaves size 2 at i = 2 and raises.
    for (std::size_t i = 0; i < count; ++i) {
        // A component detached during the pass shortens the list: that is the list's index error.
        if (i >= mComponents.size())
            throw OutOfRangeError("A component was detached during the container's tick");
        mComponents[i]->Tick(deltaTime);
    }
}

void LComponentContainer::ResolvePendingInit()
{
    // Cleared first, so a component attached from an Init is initialised by Attach itself; count,
    // taken before the loop, keeps it from a second Init.
    mPendingInit = false;
    PassScope pass(mPassDepth, mDetachedInPass);
    const std::size_t count = mComponents.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= mComponents.size())
            throw OutOfRangeError("A component was detached during the container's initialisation");
        mComponents[i]->Init();
    }
}

void LComponentContainer::ThrowInterfaceLookup()
{
    throw NotImplementedError("Lookup of components by interface is not supported");
}

}  // namespace OstrelLib
