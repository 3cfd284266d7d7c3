// LSortedList: an ordered multimap kept in one contiguous array of (key, value) pairs.
//
// Pairs with equal keys stay in the order they were added: Add inserts at the upper bound of its
// key, lookups answer the first pair of a run, and ChangeKey moves a pair behind every pair whose key
// equals its new key. The battle's tick-keyed queues rely on that order.
//
// Every comparison passes the stored key first and the searched key second. Comparisons, equality
// tests and predicates run before the list changes, so a failing callback leaves the list as it was.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Externals/OstrelLib/LComparison.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionSearch.h"

namespace OstrelLib {

template <class TKey, class TValue> class LSortedList
{
public:
    using Pair = std::pair<TKey, TValue>;
    using Comparison = LComparison<TKey>;

    class EqualRangeEnumerator;
    class GroupSequence;
    class Enumerator;

    // Construction: no room reserved (or exactly `capacity` slots when positive); the keys' natural
    // order unless a comparison is given. A comparer is either a three-way callable on two keys or an
    // object with a Compare(a, b) operation.
    LSortedList() { Init(0, nullptr); }
    explicit LSortedList(int capacity) { Init(capacity, nullptr); }
    template <class Comparer>
    requires(!std::is_convertible_v<Comparer, int>) explicit LSortedList(Comparer comparer)
    {
        Init(0, Wrap(std::move(comparer)));
    }
    template <class Comparer>
    requires(!std::is_convertible_v<Comparer, int>) LSortedList(int capacity, Comparer comparer)
    {
        Init(capacity, Wrap(std::move(comparer)));
    }

    // --- Searches ---

    // First index whose key is not less than `key`; Count() when there is none.
    int LowerBound(const TKey& key) const { return LExtenstion::LowerBound(mArray, key, CompareKeyFn()); }
    // First index whose key is greater than `key`; Count() when there is none.
    int UpperBound(const TKey& key) const { return LExtenstion::UpperBound(mArray, key, CompareKeyFn()); }
    // True when `key` is present; [lowerBound, upperBound) is then its run, else both are the insertion
    // point.
    bool EqualRange(const TKey& key, int& lowerBound, int& upperBound) const
    {
        return LExtenstion::EqualRange(mArray, key, CompareKeyFn(), lowerBound, upperBound);
    }
    // Index of the last pair whose key is not greater than `key`; -1 when none.
    int LookupIndex(const TKey& key) const { return UpperBound(key) - 1; }
    // Index of the first pair with an equal key; -1 when none.
    int IndexOf(const TKey& key) const
    {
        const int index = LowerBound(key);
        if (index < Count() && CompareKey(mArray[static_cast<std::size_t>(index)], key) == 0)
            return index;
        return -1;
    }
    // Within the run of `key`, the lowest index whose value satisfies equal(stored, value); -1 when none.
    template <class Equal> int IndexOf(const TKey& key, const TValue& value, Equal&& equal) const
    {
        int lower = 0;
        int upper = 0;
        if (!EqualRange(key, lower, upper))
            return -1;
        for (int i = lower; i < upper; ++i) {
            if (equal(mArray[static_cast<std::size_t>(i)].second, value))
                return i;
        }
        return -1;
    }
    // The same with the value type's own equality (identity for pointers).
    int IndexOf(const TKey& key, const TValue& value) const
    {
        return IndexOf(key, value, [](const TValue& a, const TValue& b) { return a == b; });
    }
    bool ContainsKey(const TKey& key) const { return IndexOf(key) != -1; }
    bool Contains(const Pair& pair) const { return IndexOf(pair.first, pair.second) != -1; }

    // The value of the first pair of the run of `key`, or the value type's default when absent.
    TValue Get(const TKey& key) const
    {
        const int index = IndexOf(key);
        return index < 0 ? TValue{} : mArray[static_cast<std::size_t>(index)].second;
    }
    TValue TryGet(const TKey& key) const { return Get(key); }
    bool TryGetValue(const TKey& key, TValue& value) const
    {
        const int index = IndexOf(key);
        value = index < 0 ? TValue{} : mArray[static_cast<std::size_t>(index)].second;
        return index >= 0;
    }

    // An enumerator over the values of the run of `key` (empty when absent).
    EqualRangeEnumerator EqualRange(const TKey& key) const
    {
        int lower = 0;
        int upper = 0;
        if (EqualRange(key, lower, upper))
            return EqualRangeEnumerator(*this, lower, upper);
        return EqualRangeEnumerator(*this, 0, 0);
    }
    // Appends the values of the run of `key` to `result` (not cleared); whether the key was found.
    bool EqualRange(const TKey& key, std::vector<TValue>& result) const
    {
        int lower = 0;
        int upper = 0;
        if (!EqualRange(key, lower, upper))
            return false;
        for (int i = lower; i < upper; ++i)
            result.push_back(mArray[static_cast<std::size_t>(i)].second);
        return true;
    }
    // The values at [lowerBound, upperBound); empty when upperBound - lowerBound <= 0.
    std::vector<TValue> GetRange(int lowerBound, int upperBound) const
    {
        std::vector<TValue> result;
        if (int64_t{upperBound} - lowerBound <= 0)
            return result;
        CheckIndex(lowerBound);
        CheckIndex(upperBound - 1);
        result.reserve(static_cast<std::size_t>(upperBound - lowerBound));
        for (int i = lowerBound; i < upperBound; ++i)
            result.push_back(mArray[static_cast<std::size_t>(i)].second);
        return result;
    }

    // --- Positional access ---

    int Count() const { return static_cast<int>(mArray.size()); }
    // Room for pairs before the array grows (4 when it first grows, then doubling).
    int Capacity() const { return static_cast<int>(mArray.capacity()); }
    // Each throws OutOfRangeError for an index outside [0, Count()). References stay valid until the
    // next change of the list.
    const Pair& GetAt(int index) const
    {
        CheckIndex(index);
        return mArray[static_cast<std::size_t>(index)];
    }
    const TKey& GetKeyAt(int index) const { return GetAt(index).first; }
    const TValue& GetValueAt(int index) const { return GetAt(index).second; }
    // The first and last pair; the default pair when the list is empty.
    Pair First() const { return mArray.empty() ? Pair{} : mArray.front(); }
    Pair Last() const { return mArray.empty() ? Pair{} : mArray.back(); }

    // --- Changes ---

    // Inserts behind every pair with an equal key; returns the index.
    int Add(const TKey& key, TValue value)
    {
        const int index = UpperBound(key);
        InsertAt(index, Pair(key, std::move(value)));
        return index;
    }
    // Adds a pair at its key's place, like Add.
    void Add(const Pair& pair) { Add(pair.first, pair.second); }
    // Overwrites the first pair of the run of `key`, or inserts at the insertion point; returns the index.
    int Set(const TKey& key, TValue value)
    {
        int lower = 0;
        int upper = 0;
        if (EqualRange(key, lower, upper)) {
            mArray[static_cast<std::size_t>(lower)] = Pair(key, std::move(value));
            ++mVersion;
        } else {
            InsertAt(lower, Pair(key, std::move(value)));
        }
        return lower;
    }
    // Removes the first pair of the run of `key`; false when absent.
    bool Remove(const TKey& key)
    {
        const int index = IndexOf(key);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    // Removes the whole run of `key`; returns how many pairs it held.
    int RemoveAll(const TKey& key)
    {
        int lower = 0;
        int upper = 0;
        if (!EqualRange(key, lower, upper))
            return 0;
        RemoveRange(lower, upper - lower);
        return upper - lower;
    }
    // Within the run of `key`, removes the first pair whose value equals `value`; false when none.
    bool Remove(const TKey& key, const TValue& value)
    {
        const int index = IndexOf(key, value);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    // Removes the first pair (from index 0 up) that satisfies `predicate`; false when none.
    template <class Predicate>
    requires std::is_invocable_r_v<bool, Predicate&, const Pair&>
    bool Remove(Predicate&& predicate)
    {
        for (int i = 0; i < Count(); ++i) {
            if (predicate(mArray[static_cast<std::size_t>(i)])) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    void RemoveAt(int index)
    {
        CheckIndex(index);
        mArray.erase(mArray.begin() + index);
        ++mVersion;
    }
    // Removes `count` pairs from `index`: OutOfRangeError for a negative index or count, ArgumentError
    // when the range reaches past the end.
    void RemoveRange(int index, int count)
    {
        if (index < 0 || count < 0)
            throw OutOfRangeError("LSortedList.RemoveRange: negative index or count");
        if (int64_t{index} + count > Count())
            throw ArgumentError("LSortedList.RemoveRange: index " + std::to_string(index) + " and count " +
                                std::to_string(count) + " reach past the " + std::to_string(Count()) +
                                " pairs");
        mArray.erase(mArray.begin() + index, mArray.begin() + index + count);
        ++mVersion;
    }
    // Removes every pair; the room stays.
    void Clear()
    {
        mArray.clear();
        ++mVersion;
    }
    // Gives the pair at `index` the key `newKey` and moves it behind every other pair whose key equals
    // `newKey`; returns its new index. OutOfRangeError, with no change, for a bad index.
    int ChangeKey(int index, const TKey& newKey)
    {
        CheckIndex(index);
        const int upper = UpperBound(newKey);
        int target = index;
        auto at = [this](int i) { return mArray.begin() + i; };
        if (index < upper) {
            std::rotate(at(index), at(index + 1), at(upper));
            target = upper - 1;
        } else if (upper < index) {
            std::rotate(at(upper), at(index), at(index + 1));
            target = upper;
        }
        mArray[static_cast<std::size_t>(target)].first = newKey;
        ++mVersion;
        return target;
    }
    // ChangeKey of the first pair of the run of `oldKey`; -1, with no change, when absent.
    int ChangeKeyByKey(const TKey& oldKey, const TKey& newKey)
    {
        const int index = IndexOf(oldKey);
        return index < 0 ? -1 : ChangeKey(index, newKey);
    }

    // --- Collection surface ---

    bool IsReadOnly() const { return false; }
    // Copies every pair in index order into `array` from `arrayIndex` on; ArgumentError, copying
    // nothing, when the room from there is too small.
    void CopyTo(std::span<Pair> array, int arrayIndex) const
    {
        if (arrayIndex < 0)
            throw OutOfRangeError("LSortedList.CopyTo: negative array index");
        if (int64_t{arrayIndex} + Count() > static_cast<int64_t>(array.size()))
            throw ArgumentError("LSortedList.CopyTo: the destination array is too small");
        std::copy(mArray.begin(), mArray.end(), array.begin() + arrayIndex);
    }
    // The key view, the value view and removal of a pair are not offered.
    [[noreturn]] void Keys() const { throw NotSupportedError("LSortedList does not offer a key view"); }
    [[noreturn]] void Values() const { throw NotSupportedError("LSortedList does not offer a value view"); }
    [[noreturn]] void RemovePair(const Pair&)
    {
        throw NotSupportedError("LSortedList does not offer removal of a pair");
    }

    // --- Enumeration ---

    // A walk over the pairs in index order; any change of the list makes its next advance throw
    // InvalidOperationError.
    Enumerator GetEnumerator() const { return Enumerator(*this); }
    typename Enumerator::iterator begin() const { return GetEnumerator().begin(); }
    typename Enumerator::sentinel end() const { return {}; }

    // The maximal runs of equal keys, each as (key, values); values sorted by `sortGroup` when given.
    GroupSequence GroupByKey(LComparison<TValue> sortGroup = nullptr) const
    {
        return GroupSequence(*this, std::move(sortGroup));
    }

    // --- Companions ---

    // Walks the values of one run of keys by index. It does not notice changes of the list: it reads
    // whatever value stands at its index when Current() is called.
    class EqualRangeEnumerator
    {
    public:
        EqualRangeEnumerator(const LSortedList& owner, int lb, int ub)
            : mOwner(&owner), mLower(lb), mUpper(ub), mCurrent(lb - 1)
        {
        }
        bool MoveNext() { return ++mCurrent < mUpper; }
        TValue Current() const { return mOwner->GetValueAt(mCurrent); }
        void Reset() { mCurrent = mLower - 1; }
        bool HasElements() const { return mLower < mUpper; }
        void Dispose() {}
        EqualRangeEnumerator GetEnumerator() const { return *this; }

        struct sentinel
        {
        };
        class iterator
        {
        public:
            explicit iterator(EqualRangeEnumerator e) : mEnum(e), mValid(mEnum.MoveNext()) {}
            TValue operator*() const { return mEnum.Current(); }
            iterator& operator++()
            {
                mValid = mEnum.MoveNext();
                return *this;
            }
            bool operator==(sentinel) const { return !mValid; }

        private:
            EqualRangeEnumerator mEnum;
            bool mValid;
        };
        // A range loop walks a copy in the enumerator's present state.
        iterator begin() const { return iterator(*this); }
        sentinel end() const { return {}; }

    private:
        const LSortedList* mOwner;
        int mLower;
        int mUpper;
        int mCurrent;
    };

    // The whole-list walk.
    class Enumerator
    {
    public:
        explicit Enumerator(const LSortedList& owner) : mOwner(&owner), mVersion(owner.mVersion) {}
        bool MoveNext()
        {
            if (mVersion != mOwner->mVersion)
                throw InvalidOperationError(
                    "Collection was modified; enumeration operation may not execute.");
            return ++mIndex < mOwner->Count();
        }
        const Pair& Current() const { return mOwner->GetAt(mIndex); }

        struct sentinel
        {
        };
        class iterator
        {
        public:
            explicit iterator(Enumerator e) : mEnum(e), mValid(mEnum.MoveNext()) {}
            const Pair& operator*() const { return mEnum.Current(); }
            iterator& operator++()
            {
                mValid = mEnum.MoveNext();
                return *this;
            }
            bool operator==(sentinel) const { return !mValid; }

        private:
            Enumerator mEnum;
            bool mValid;
        };
        iterator begin() const { return iterator(*this); }
        sentinel end() const { return {}; }

    private:
        const LSortedList* mOwner;
        uint32_t mVersion;
        int mIndex = -1;
    };

    // The sequence of GroupByKey. Each walk starts again from the first pair and reads the live list
    // up to the count taken when it starts.
    class GroupSequence
    {
    public:
        using Group = std::pair<TKey, std::vector<TValue>>;

        GroupSequence(const LSortedList& owner, LComparison<TValue> sortGroup)
            : mOwner(&owner), mSortGroup(std::move(sortGroup))
        {
        }

        class Walk
        {
        public:
            explicit Walk(const GroupSequence& seq) : mOwner(seq.mOwner), mSortGroup(seq.mSortGroup) {}
            bool MoveNext()
            {
                switch (mState) {
                case State::NotStarted:
                    mCount = mOwner->Count();
                    if (mCount == 0) {
                        mState = State::Finished;
                        return false;
                    }
                    StartGroup(mOwner->GetAt(0));
                    mPos = 1;
                    return Collect();
                case State::BetweenGroups:
                    mValues.clear();
                    StartGroup(mPending);
                    ++mPos;
                    return Collect();
                case State::AfterLastGroup:
                case State::Finished:
                    mState = State::Finished;
                    return false;
                }
                return false;
            }
            const Group& Current() const { return mCurrent; }
            [[noreturn]] void Reset() { throw NotSupportedError("A group walk cannot be reset"); }

        private:
            enum class State
            {
                NotStarted,
                BetweenGroups,
                AfterLastGroup,
                Finished
            };

            void StartGroup(const Pair& pair)
            {
                mKey = pair.first;
                mValues.push_back(pair.second);
            }
            bool Collect()
            {
                const LSortedList& list = *mOwner;
                while (mPos < mCount) {
                    const Pair& pair = list.GetAt(mPos);
                    if (list.CompareKey(pair, mKey) != 0) {
                        mPending = pair;
                        mState = State::BetweenGroups;
                        CloseGroup();
                        return true;
                    }
                    mValues.push_back(pair.second);
                    ++mPos;
                }
                mState = State::AfterLastGroup;
                CloseGroup();
                return true;
            }
            void CloseGroup()
            {
                if (mSortGroup)
                    LExtenstion::InsertionSort(mValues, 0, static_cast<int>(mValues.size()), mSortGroup);
                mCurrent = Group(mKey, std::vector<TValue>(mValues.begin(), mValues.end()));
            }

            // A walk outlives the sequence object that made it; it reads only the list.
            const LSortedList* mOwner;
            LComparison<TValue> mSortGroup;
            State mState = State::NotStarted;
            int mCount = 0;
            int mPos = 0;
            std::vector<TValue> mValues;
            Pair mPending{};
            TKey mKey{};
            Group mCurrent{};
        };

        struct sentinel
        {
        };
        class iterator
        {
        public:
            explicit iterator(const GroupSequence& seq) : mWalk(seq), mValid(mWalk.MoveNext()) {}
            const Group& operator*() const { return mWalk.Current(); }
            iterator& operator++()
            {
                mValid = mWalk.MoveNext();
                return *this;
            }
            bool operator==(sentinel) const { return !mValid; }

        private:
            Walk mWalk;
            bool mValid;
        };
        Walk GetEnumerator() const { return Walk(*this); }
        iterator begin() const { return iterator(*this); }
        sentinel end() const { return {}; }

    private:
        const LSortedList* mOwner;
        LComparison<TValue> mSortGroup;
    };

private:
    void Init(int capacity, Comparison comparison)
    {
        if (capacity > 0)
            mArray.reserve(static_cast<std::size_t>(capacity));
        mComparison = std::move(comparison);
    }

    template <class Comparer> static Comparison Wrap(Comparer comparer)
    {
        if constexpr (std::is_convertible_v<Comparer, Comparison>) {
            return Comparison(std::move(comparer));
        } else {
            return [c = std::move(comparer)](const TKey& a, const TKey& b) mutable {
                return static_cast<int32_t>(c.Compare(a, b));
            };
        }
    }

    // The stored key compared with the searched key; the natural order when no comparison was given.
    int32_t CompareKey(const Pair& pair, const TKey& key) const
    {
        return mComparison ? mComparison(pair.first, key) : LCompare::CompareTo(pair.first, key);
    }
    auto CompareKeyFn() const
    {
        return [this](const Pair& pair, const TKey& key) { return CompareKey(pair, key); };
    }

    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            ThrowIndex("LSortedList", index, Count());
    }

    // Grows the room to 4, then by doubling, so capacities are fixed independently of the library.
    void InsertAt(int index, Pair pair)
    {
        if (mArray.size() == mArray.capacity())
            mArray.reserve(mArray.capacity() == 0 ? 4 : mArray.capacity() * 2);
        mArray.insert(mArray.begin() + index, std::move(pair));
        ++mVersion;
    }

    std::vector<Pair> mArray;
    Comparison mComparison;
    uint32_t mVersion = 0;
};

}  // namespace OstrelLib
