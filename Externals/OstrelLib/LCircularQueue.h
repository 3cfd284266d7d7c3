// A first-in first-out queue over one ring of slots, indexed in queue order. A fixed queue never
// changes its capacity and drops its oldest element to make room; a growable one doubles its ring.
#pragma once

#include "Externals/OstrelLib/LErrors.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace OstrelLib {

// Slots outside the elements hold T{}: a dequeued slot is reset at once, so the queue keeps nothing it
// has handed out.
template <class T> class LCircularQueue
{
public:
    // A light enumerator by queue position: it does not notice changes to the queue, and a step after an
    // Enqueue or Dequeue reads by position from the queue as it then is.
    class Enumerator
    {
    public:
        Enumerator() = default;
        explicit Enumerator(const LCircularQueue* queue) : mQueue(queue) {}

        const T& Current() const { return (*mQueue)[mIndex]; }
        void Dispose() {}
        bool MoveNext() { return ++mIndex < mQueue->Count(); }
        void Reset() { mIndex = -1; }

    private:
        const LCircularQueue* mQueue = nullptr;
        int32_t mIndex = -1;
    };

    // Forward iterator by queue position, oldest first.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = T;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const LCircularQueue* queue, int32_t index) : mQueue(queue), mIndex(index) {}
        reference operator*() const { return (*mQueue)[mIndex]; }
        pointer operator->() const { return &(*mQueue)[mIndex]; }
        const_iterator& operator++()
        {
            ++mIndex;
            return *this;
        }
        const_iterator operator++(int)
        {
            auto old = *this;
            ++mIndex;
            return old;
        }
        bool operator==(const const_iterator& other) const { return mIndex == other.mIndex; }

    private:
        const LCircularQueue* mQueue = nullptr;
        int32_t mIndex = 0;
    };

    // Capacity 0, growable.
    LCircularQueue() = default;
    // A ring of capacity slots; a negative capacity raises OverflowError.
    explicit LCircularQueue(int32_t capacity, bool fixedCapacity = false)
        : mArray(CheckedCapacity(capacity)), mFixedCapacity(fixedCapacity)
    {
    }

    // Appends at the back. A full fixed queue first drops its oldest element; a full growable one grows
    // to 4 slots from 0, else to twice its count. A fixed queue of capacity 0 raises OutOfRangeError.
    void Enqueue(T item)
    {
        if (mCount == Capacity()) {
            if (mFixedCapacity) {
                if (Capacity() == 0) {
                    throw OutOfRangeError("LCircularQueue: a fixed queue of capacity 0 holds nothing");
                }
                Dequeue();
            } else {
                Grow(mCount == 0 ? 4 : static_cast<size_t>(mCount) * 2);
            }
        }
        mArray[SlotOf(mCount)] = std::move(item);
        ++mCount;
    }

    // Removes and answers the oldest element; T{} on an empty queue, which stays as it is.
    T Dequeue()
    {
        if (mCount == 0) {
            return T{};
        }
        T item = std::exchange(mArray[static_cast<size_t>(mHead)], T{});
        mHead = mHead + 1 == Capacity() ? 0 : mHead + 1;
        --mCount;
        return item;
    }

    // The element at queue position index (0 = oldest). The position is checked against the ring, not
    // against Count: positions from Count up to the capacity name free slots. A position whose slot falls
    // before or past the ring raises OutOfRangeError.
    const T& operator[](int32_t index) const { return mArray[SlotOf(index)]; }
    T& operator[](int32_t index) { return mArray[SlotOf(index)]; }

    int32_t Count() const { return mCount; }
    bool Empty() const { return mCount == 0; }
    int32_t Capacity() const { return static_cast<int32_t>(mArray.size()); }
    // Grows a growable ring to a larger capacity and ignores a smaller one; any write on a fixed queue
    // raises InvalidOperationError.
    void SetCapacity(int32_t capacity)
    {
        if (mFixedCapacity) {
            throw InvalidOperationError("LCircularQueue: the capacity of a fixed queue cannot change");
        }
        if (capacity > Capacity()) {
            Grow(static_cast<size_t>(capacity));
        }
    }

    // Head and count to 0 and every slot to T{}; the capacity stays.
    void Clear()
    {
        for (auto& slot : mArray) {
            slot = T{};
        }
        mHead = 0;
        mCount = 0;
    }

    // The ring itself in slot order (not queue order).
    std::span<T> RawArray() { return mArray; }
    std::span<const T> RawArray() const { return mArray; }

    Enumerator GetEnumerator() const { return Enumerator(this); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, mCount); }

private:
    static size_t CheckedCapacity(int32_t capacity)
    {
        if (capacity < 0) {
            throw OverflowError("LCircularQueue: negative capacity " + std::to_string(capacity));
        }
        return static_cast<size_t>(capacity);
    }

    size_t SlotOf(int32_t index) const
    {
        int64_t slot = static_cast<int64_t>(mHead) + index;
        if (slot >= Capacity()) {
            slot -= Capacity();
        }
        if (slot < 0 || slot >= Capacity()) {
            throw OutOfRangeError("LCircularQueue: position " + std::to_string(index) +
                                  " is outside the ring of " + std::to_string(Capacity()) + " slots");
        }
        return static_cast<size_t>(slot);
    }

    // Copies the elements in queue order into the start of a new ring; the head becomes 0.
    void Grow(size_t newLength)
    {
        if (newLength > static_cast<size_t>(INT32_MAX)) {
            throw OverflowError("LCircularQueue: capacity past the 32-bit limit");
        }
        std::vector<T> ring(newLength);
        for (int32_t i = 0; i < mCount; ++i) {
            ring[static_cast<size_t>(i)] = std::move(mArray[SlotOf(i)]);
        }
        mArray = std::move(ring);
        mHead = 0;
    }

    std::vector<T> mArray;
    int32_t mHead = 0;
    int32_t mCount = 0;
    bool mFixedCapacity = false;
};

}  // namespace OstrelLib
