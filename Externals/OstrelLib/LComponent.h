// Component model: battle objects are containers of components, one class each.
//
// A container created with pending initialisation lets every component be attached (and find its
// siblings) before any of them runs Init; ResolvePendingInit then initialises them in attach order.
// Tick runs the components in attach order, so the order of work inside an object is the same on
// every client. Lookup by type goes through a process-wide integer id per component type and a small
// per-container byte map: one static read, one bounds test, one byte read, one array read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Externals/OstrelLib/LErrors.h"

namespace OstrelLib {

class LComponentContainer;

// Base of every component. The virtual operations do nothing unless overridden.
class LComponent
{
public:
    LComponent() = default;
    LComponent(const LComponent&) = delete;
    LComponent& operator=(const LComponent&) = delete;
    virtual ~LComponent() = default;

    LComponentContainer* Container() const { return mContainer; }

    // Called once at attachment, before Init.
    virtual void SetContainer(LComponentContainer* container) { mContainer = container; }
    virtual void Init() {}
    virtual void Close() {}
    virtual void Tick(float deltaTime) { (void)deltaTime; }

    // Forwarded to the container, so a component can find and add its siblings.
    template <class T> T* Get() const;
    template <class T> bool Have() const;
    template <class T> T* Attach();
    template <class T> T* GetOrAttach();
    template <class T> bool Detach();

protected:
    LComponentContainer* mContainer = nullptr;

private:
    LComponentContainer& OwnContainer() const;
};

class LComponentContainer
{
public:
    // Process-wide ids of component types, handed out 1, 2, 3 ... in the order types are first asked for.
    class ComponentType
    {
    public:
        template <class T> struct TypeIdCache
        {
            // Assigned once, on first use; thread-safe.
            static int32_t TypeId()
            {
                static const int32_t id = Register(typeid(T));
                return id;
            }
        };

        template <class T> static int32_t GetTypeId() { return TypeIdCache<T>::TypeId(); }
        // The id registered for `type`, or 0 when it has none yet.
        static int32_t GetTypeId(std::type_index type);

    private:
        static int32_t Register(std::type_index type);
    };

    // Type id -> component, through a byte index of slots. Slot 0 is never used and means none, so a
    // container holds at most 255 component types.
    class ComponentMap
    {
    public:
        static constexpr int32_t MaxComponentPerObject = 256;
        static constexpr int32_t ChunkSize = 8;

        // Stores `comp` under `compId` (>= 0), growing the index and the entries in steps of 8.
        // InvalidOperationError when a 256th type would need a slot.
        void Set(int32_t compId, LComponent* comp);
        // The component stored under `compId`, or null (also for an id beyond the index).
        LComponent* Get(int32_t compId) const
        {
            if (compId < 0 || static_cast<std::size_t>(compId) >= mIndexMap.size())
                return nullptr;
            return mEntries[mIndexMap[static_cast<std::size_t>(compId)]];
        }
        // Empties the entry and returns what was there, or null; the slot stays reserved for the id.
        LComponent* Remove(int32_t compId);

        std::span<const uint8_t> IndexMap() const { return mIndexMap; }
        std::span<LComponent* const> Entries() const { return mEntries; }

    private:
        std::vector<uint8_t> mIndexMap;     // no room until the first Set
        std::vector<LComponent*> mEntries;  // by slot; slot 0 stays empty
        int32_t mCount = 1;                 // next slot to hand out
    };

    // `owner` is the object the container belongs to (not owned; may be null).
    explicit LComponentContainer(void* owner = nullptr, bool pendingInit = false)
        : mOwner(owner), mPendingInit(pendingInit)
    {
    }
    LComponentContainer(const LComponentContainer&) = delete;
    LComponentContainer& operator=(const LComponentContainer&) = delete;
    ~LComponentContainer() = default;

    void* Owner() const { return mOwner; }
    template <class T> T* OwnerAs() const { return static_cast<T*>(mOwner); }
    bool PendingInit() const { return mPendingInit; }
    // The tick list, in attach order.
    const std::vector<std::unique_ptr<LComponent>>& Components() const { return mComponents; }

    template <class T> static int32_t GetTypeId() { return ComponentType::GetTypeId<T>(); }

    // Creates a T, appends it to the tick list, stores it under T's id (replacing an earlier T in the
    // map; both stay in the tick list), calls SetContainer, then Init unless initialisation is pending.
    template <class T> T* Attach()
    {
        static_assert(std::is_base_of_v<LComponent, T>, "components derive from LComponent");
        auto owned = std::make_unique<T>();
        T* comp = owned.get();
        mComponents.push_back(std::move(owned));
        mIdToComp.Set(GetTypeId<T>(), comp);
        comp->SetContainer(this);
        if (!mPendingInit)
            comp->Init();
        return comp;
    }
    // The component stored under T's own id, or null; a subclass of T is not found under T.
    template <class T> T* Get() const { return static_cast<T*>(mIdToComp.Get(GetTypeId<T>())); }
    template <class T> bool Have() const { return Get<T>() != nullptr; }
    template <class T> T* GetOrAttach()
    {
        T* comp = Get<T>();
        return comp != nullptr ? comp : Attach<T>();
    }
    // Takes the component stored under T's id out of the map, runs its Close, removes it from the tick
    // list and destroys it; false when there is none.
    template <class T> bool Detach() { return DetachById(GetTypeId<T>()); }

    // Ticks every component in attach order; one attached during the pass is ticked from the next pass.
    void Tick(float deltaTime);
    // Clears the pending flag, then runs Init of every component in attach order.
    void ResolvePendingInit();

    template <class T> [[noreturn]] T* GetInterface() const { ThrowInterfaceLookup(); }
    template <class T> [[noreturn]] std::vector<T*> GetInterfaces() const { ThrowInterfaceLookup(); }

    const ComponentMap& IdToComp() const { return mIdToComp; }

private:
    bool DetachById(int32_t typeId);
    [[noreturn]] static void ThrowInterfaceLookup();

    std::vector<std::unique_ptr<LComponent>> mComponents;
    ComponentMap mIdToComp;
    void* mOwner;
    bool mPendingInit;
    // A component detached during a pass is destroyed only when the pass ends, since it may be running.
    int32_t mPassDepth = 0;
    std::vector<std::unique_ptr<LComponent>> mDetachedInPass;
};

template <class T> T* LComponent::Get() const
{
    return OwnContainer().Get<T>();
}
template <class T> bool LComponent::Have() const
{
    return OwnContainer().Have<T>();
}
template <class T> T* LComponent::Attach()
{
    return OwnContainer().Attach<T>();
}
template <class T> T* LComponent::GetOrAttach()
{
    return OwnContainer().GetOrAttach<T>();
}
template <class T> bool LComponent::Detach()
{
    return OwnContainer().Detach<T>();
}

}  // namespace OstrelLib
