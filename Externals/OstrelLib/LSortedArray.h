// LSortedArray: a growable array of values kept in ascending order of a comparison, with bisection
// lookups and an indexed view. Equal elements keep the order in which they were added: Add inserts at
// the upper bound, lookups answer the first of a run, and an element put back in order (Reorder, the
// indexer's store) lands behind every element that orders equal to it.
//
// Every comparison passes the stored element first and the probe second.
#pragma once

#include "Externals/OstrelLib/LComparison.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionSearch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace OstrelLib {

template <class T> class LSortedArray
{
public:
    using Comparison = LComparison<T, T>;

    // Walks the elements in ascending order; any change of the array makes its next step raise
    // InvalidOperationError.
    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = T;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const LSortedArray* owner, int index)
            : mOwner(owner), mIndex(index), mVersion(owner->mVersion)
        {
        }
        reference operator*() const { return mOwner->mArray[static_cast<size_t>(mIndex)]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            if (mVersion != mOwner->mVersion) {
                throw InvalidOperationError(
                    "Collection was modified; enumeration operation may not execute.");
            }
            ++mIndex;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return mIndex >= mOwner->Count(); }

    private:
        const LSortedArray* mOwner = nullptr;
        int mIndex = 0;
        uint32_t mVersion = 0;
    };

    // Construction: room reserved for a positive capacity; T's natural order unless a comparison is
    // given. A comparer is a three-way callable on two elements or an object with Compare(a, b).
    LSortedArray() { Init(0, nullptr); }
    explicit LSortedArray(int capacity) { Init(capacity, nullptr); }
    template <class Comparer>
    requires(!std::is_convertible_v<Comparer, int>) explicit LSortedArray(Comparer comparer)
    {
        Init(0, Wrap(std::move(comparer)));
    }
    template <class Comparer>
    requires(!std::is_convertible_v<Comparer, int>) LSortedArray(int capacity, Comparer comparer)
    {
        Init(capacity, Wrap(std::move(comparer)));
    }

    // --- Searches ---

    // First index whose element does not order before item; Count() when every element does.
    int LowerBound(const T& item) const { return LExtenstion::LowerBound(mArray, item, mComparison); }
    // First index whose element orders after item; Count() when none does.
    int UpperBound(const T& item) const { return LExtenstion::UpperBound(mArray, item, mComparison); }
    // True when some element orders equal to item; [lowerBound, upperBound) is then their run, else both
    // are the insertion point.
    bool EqualRange(const T& item, int& lowerBound, int& upperBound) const
    {
        return LExtenstion::EqualRange(mArray, item, mComparison, lowerBound, upperBound);
    }
    // The same for a key of another type; compare(element, key) is three-way.
    template <class TKey, class Compare>
    bool EqualRange(const TKey& key, Compare&& compare, int& lowerBound, int& upperBound) const
    {
        return LExtenstion::EqualRange(mArray, key, std::forward<Compare>(compare), lowerBound, upperBound);
    }
    // Index of the first element that orders equal to item, else -1. Equality is by the comparison only.
    int IndexOf(const T& item) const
    {
        const int index = LowerBound(item);
        if (index < Count() && mComparison(mArray[static_cast<size_t>(index)], item) == 0) {
            return index;
        }
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) != -1; }
    // Index of the first element by position (not by order) for which pred holds, else -1.
    template <class Predicate> int Search(Predicate&& pred) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (pred(mArray[static_cast<size_t>(i)])) {
                return i;
            }
        }
        return -1;
    }

    // --- Changes ---

    // Inserts behind every element that orders equal to item; returns the index.
    int Add(T item)
    {
        const int index = UpperBound(item);
        mArray.insert(mArray.begin() + index, std::move(item));
        ++mVersion;
        return index;
    }
    // Removes the first element that orders equal to item (not necessarily item itself).
    bool Remove(const T& item)
    {
        const int index = IndexOf(item);
        if (index < 0) {
            return false;
        }
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int index)
    {
        CheckIndex(index);
        mArray.erase(mArray.begin() + index);
        ++mVersion;
    }
    // Removes count elements from index: OutOfRangeError for a negative index or count, ArgumentError when
    // the range reaches past the end.
    void RemoveRange(int index, int count)
    {
        if (index < 0 || count < 0) {
            throw OutOfRangeError("LSortedArray.RemoveRange: negative index or count");
        }
        if (int64_t{index} + count > Count()) {
            throw ArgumentError("LSortedArray.RemoveRange: index " + std::to_string(index) + " and count " +
                                std::to_string(count) + " reach past the " + std::to_string(Count()) +
                                " elements");
        }
        mArray.erase(mArray.begin() + index, mArray.begin() + index + count);
        ++mVersion;
    }
    // Takes the element out of oldIndex and puts it at newIndex, the elements between shifting one place
    // towards oldIndex. Both indices must lie inside the elements (OutOfRangeError, no change). It does
    // not keep the order: it is the step Reorder uses.
    void Move(int oldIndex, int newIndex)
    {
        CheckIndex(oldIndex);
        CheckIndex(newIndex);
        auto at = [this](int i) { return mArray.begin() + i; };
        if (oldIndex < newIndex) {
            std::rotate(at(oldIndex), at(oldIndex + 1), at(newIndex + 1));
        } else if (newIndex < oldIndex) {
            std::rotate(at(newIndex), at(oldIndex), at(oldIndex + 1));
        }
        ++mVersion;
    }
    // Puts the element at index back in order, behind every other element that orders equal to it;
    // returns its new index. A failing comparison leaves the array unchanged.
    int Reorder(int index)
    {
        CheckIndex(index);
        const SkipView others{&mArray, static_cast<size_t>(index)};
        const int target = LExtenstion::UpperBound(others, mArray[static_cast<size_t>(index)], mComparison);
        Move(index, target);
        return target;
    }

    // --- Positional access ---

    const T& operator[](int index) const
    {
        CheckIndex(index);
        return mArray[static_cast<size_t>(index)];
    }
    // The indexer's store: value at index, then Reorder(index); returns the new index.
    int Set(int index, T value)
    {
        CheckIndex(index);
        mArray[static_cast<size_t>(index)] = std::move(value);
        ++mVersion;
        return Reorder(index);
    }
    int Count() const { return static_cast<int>(mArray.size()); }
    bool IsReadOnly() const { return false; }
    // Positions are decided by the order alone: always InvalidOperationError.
    [[noreturn]] void Insert(int index, const T& item)
    {
        (void)index;
        (void)item;
        throw InvalidOperationError("LSortedArray does not insert at a position; use Add");
    }
    // Removes every element; the room stays.
    void Clear()
    {
        mArray.clear();
        ++mVersion;
    }
    // Copies the elements in order into array from arrayIndex on; ArgumentError, copying nothing, when the
    // room from there is too small.
    void CopyTo(std::span<T> array, int arrayIndex) const
    {
        if (arrayIndex < 0) {
            throw OutOfRangeError("LSortedArray.CopyTo: negative array index");
        }
        if (int64_t{arrayIndex} + Count() > static_cast<int64_t>(array.size())) {
            throw ArgumentError("LSortedArray.CopyTo: the destination array is too small");
        }
        std::copy(mArray.begin(), mArray.end(), array.begin() + arrayIndex);
    }

    const_iterator begin() const { return const_iterator(this, 0); }
    std::default_sentinel_t end() const { return {}; }

private:
    // The elements without the one at skip, for the search of its new place.
    struct SkipView
    {
        const std::vector<T>* array;
        size_t skip;
        size_t size() const { return array->size() - 1; }
        const T& operator[](size_t i) const { return (*array)[i < skip ? i : i + 1]; }
    };

    void Init(int capacity, Comparison comparison)
    {
        if (capacity > 0) {
            mArray.reserve(static_cast<size_t>(capacity));
        }
        mComparison = comparison ? std::move(comparison) : LCompare::Natural<T>();
    }

    template <class Comparer> static Comparison Wrap(Comparer comparer)
    {
        if constexpr (std::is_convertible_v<Comparer, Comparison>) {
            return Comparison(std::move(comparer));
        } else {
            return [c = std::move(comparer)](const T& a, const T& b) mutable {
                return static_cast<int32_t>(c.Compare(a, b));
            };
        }
    }

    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count()) {
            ThrowIndex("LSortedArray", index, Count());
        }
    }

    std::vector<T> mArray;
    Comparison mComparison;
    uint32_t mVersion = 0;
};

}  // namespace OstrelLib
