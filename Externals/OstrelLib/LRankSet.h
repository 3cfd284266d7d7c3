// Leaderboards: LRankSet keeps one score per key, LRankSet2 one shared object per key scored by a
// callable, highest score first. Each pairs a dictionary with a sorted list of (score, key or object)
// whose rule for equal keys gives the tie order: among equal scores, entries stand in the order in which
// they were added or last re-scored.
//
// The index of an entry is its position in score order; its rank is the number of entries whose score
// orders strictly before it, so equal scores share a rank and the next score's rank skips over them.
// Entries are only added and re-scored, never removed.
#pragma once

#include "Externals/OstrelLib/LComparison.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LSortedList.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace OstrelLib {

namespace LRankSetDetail {

[[noreturn]] inline void ThrowDuplicateKey()
{
    throw DuplicateKeyError("An item with the same key has already been added.");
}

}  // namespace LRankSetDetail

// Scores in ascending order of the score comparison (TScore's natural order unless a comparer is given).
template <class TKey, class TScore> class LRankSet
{
public:
    using Entry = std::pair<TScore, TKey>;

    LRankSet() = default;
    explicit LRankSet(int capacity) : mValues(capacity) { Reserve(capacity); }
    // comparer: a three-way callable on two scores or an object with Compare(a, b).
    template <class Comparer>
    requires(!std::is_convertible_v<Comparer, int>) explicit LRankSet(Comparer comparer)
        : mValues(std::move(comparer))
    {
    }
    template <class Comparer>
    requires(!std::is_convertible_v<Comparer, int>) LRankSet(int capacity, Comparer comparer)
        : mValues(capacity, std::move(comparer))
    {
        Reserve(capacity);
    }

    // Adds the key with its score; returns the entry's index. A present key raises DuplicateKeyError
    // and changes nothing.
    int Add(const TKey& key, const TScore& score)
    {
        const auto [it, added] = mDic.try_emplace(key, score);
        if (!added) {
            LRankSetDetail::ThrowDuplicateKey();
        }
        try {
            return mValues.Add(score, key);
        } catch (...) {
            mDic.erase(it);  // a failing comparer leaves the set as it was
            throw;
        }
    }

    // A present key takes the new score and its entry moves behind the entries whose score orders equal
    // to it (also when the score did not change); an absent key is added. Returns the entry's index.
    int Set(const TKey& key, const TScore& score)
    {
        int index = -1;
        int rank = -1;
        if (!GetRank(key, index, rank)) {
            return Add(key, score);
        }
        // The entry moves first, so a failure leaves dictionary and list in step.
        const int moved = mValues.ChangeKey(index, score);
        mDic.find(key)->second = score;
        return moved;
    }

    // index and rank of the key, both -1 first. False when the key is absent; true with both -1 when its
    // score has no entries (only possible with an inconsistent comparer).
    bool GetRank(const TKey& key, int& index, int& rank) const
    {
        index = -1;
        rank = -1;
        const auto it = mDic.find(key);
        if (it == mDic.end()) {
            return false;
        }
        int lower = 0;
        int upper = 0;
        if (!mValues.EqualRange(it->second, lower, upper)) {
            return true;
        }
        for (int i = lower; i < upper; ++i) {
            if (mValues.GetValueAt(i) == key) {
                index = i;
                break;
            }
        }
        rank = lower;
        return true;
    }

    TScore GetScore(const TKey& key, const TScore& defaultValue) const
    {
        const auto it = mDic.find(key);
        return it == mDic.end() ? defaultValue : it->second;
    }
    bool ContainsKey(const TKey& key) const { return mDic.contains(key); }
    int Count() const { return mValues.Count(); }
    // Each raises OutOfRangeError for an index outside the entries.
    const Entry& GetAt(int index) const { return mValues.GetAt(index); }
    const TKey& KeyAt(int index) const { return mValues.GetValueAt(index); }
    const TScore& ScoreAt(int index) const { return mValues.GetKeyAt(index); }

private:
    void Reserve(int capacity)
    {
        if (capacity > 0) {
            mDic.reserve(static_cast<size_t>(capacity));
        }
    }

    std::unordered_map<TKey, TScore> mDic;
    LSortedList<TScore, TKey> mValues;
};

// One object per key, highest score first. TData is a handle to a shared object (a pointer or a
// shared_ptr): an entry is found by the identity of its object (the handle's ==), never by value. A score
// changes only through Update; until then the object is ordered by the score last computed.
template <class TKey, class TData, class TScore> class LRankSet2
{
public:
    struct Pair
    {
        TData Data;
        TScore Score;
    };
    using ScoreFunc = std::function<TScore(const TData&)>;

    LRankSet2(ScoreFunc getScoreFunc, int capacity)
        : mValues(capacity, &LRankSet2::CompareScore), mGetScoreFunc(std::move(getScoreFunc))
    {
        if (capacity > 0) {
            mDic.reserve(static_cast<size_t>(capacity));
        }
    }

    // The natural order reversed (b compared with a), so higher scores come first.
    static int32_t CompareScore(const TScore& a, const TScore& b) { return LCompare::CompareTo(b, a); }

    // Scores the object and adds it under the key; returns the entry's index. A present key raises
    // DuplicateKeyError after the one call of the scoring callable, and changes nothing.
    int Add(const TKey& key, const TData& data)
    {
        const TScore score = Score(data);
        const auto [it, added] = mDic.try_emplace(key, Pair{data, score});
        if (!added) {
            LRankSetDetail::ThrowDuplicateKey();
        }
        try {
            return mValues.Add(score, data);
        } catch (...) {
            mDic.erase(it);
            throw;
        }
    }

    // Scores the key's object again and moves its entry behind the entries of equal score; returns the
    // new index and gives the old one in prevIndex. -1 (and prevIndex -1) for an absent key.
    int Update(const TKey& key, int& prevIndex)
    {
        prevIndex = -1;
        const auto it = mDic.find(key);
        if (it == mDic.end()) {
            return -1;
        }
        const TScore oldScore = it->second.Score;
        const TScore newScore = Score(it->second.Data);
        it->second.Score = newScore;
        const int index = FindEntry(oldScore, it->second.Data, nullptr);
        if (index < 0) {
            return -1;
        }
        prevIndex = index;
        return mValues.ChangeKey(index, newScore);
    }
    int Update(const TKey& key)
    {
        int prevIndex = -1;
        return Update(key, prevIndex);
    }

    // index, rank and object of the key; false, with -1, -1 and no object, when the key is absent or its
    // entry cannot be found.
    bool GetRank(const TKey& key, int& index, int& rank, TData& data) const
    {
        index = -1;
        rank = -1;
        data = TData{};
        const auto it = mDic.find(key);
        if (it == mDic.end()) {
            return false;
        }
        int lower = -1;
        const int found = FindEntry(it->second.Score, it->second.Data, &lower);
        if (found < 0) {
            return false;
        }
        index = found;
        rank = lower;
        data = it->second.Data;
        return true;
    }

    // The key's object, or no object (TData{}) when absent.
    TData GetData(const TKey& key) const
    {
        const auto it = mDic.find(key);
        return it == mDic.end() ? TData{} : it->second.Data;
    }
    // The score as last computed (no new computation), or defaultValue.
    TScore GetScore(const TKey& key, const TScore& defaultValue) const
    {
        const auto it = mDic.find(key);
        return it == mDic.end() ? defaultValue : it->second.Score;
    }
    bool ContainsKey(const TKey& key) const { return mDic.contains(key); }
    int Count() const { return mValues.Count(); }
    // Each raises OutOfRangeError for an index outside the entries.
    const TData& DataAt(int index) const { return mValues.GetValueAt(index); }
    const TScore& ScoreAt(int index) const { return mValues.GetKeyAt(index); }

    // The objects of the entries from index on, at most count of them; no list at all (not an empty one)
    // when index is not below Count(). A negative index or count raises OutOfRangeError.
    std::optional<std::vector<TData>> GetDataRange(int index, int count) const
    {
        if (index >= Count()) {
            return std::nullopt;
        }
        if (count < 0) {
            throw OutOfRangeError("LRankSet2.GetDataRange: negative count " + std::to_string(count));
        }
        if (index < 0) {
            ThrowIndex("Rank set", index, Count());
        }
        const int end = static_cast<int>(std::min<int64_t>(int64_t{index} + count, Count()));
        std::vector<TData> result;
        result.reserve(static_cast<size_t>(end - index));
        for (int i = index; i < end; ++i) {
            result.push_back(mValues.GetValueAt(i));
        }
        return result;
    }

private:
    TScore Score(const TData& data) const
    {
        if (!mGetScoreFunc) {
            throw NullReferenceError("LRankSet2: no scoring function");
        }
        return mGetScoreFunc(data);
    }

    // Index of the entry holding data within the run of score, -1 when none; lower receives the run's
    // lower bound when the run exists.
    int FindEntry(const TScore& score, const TData& data, int* lower) const
    {
        int lo = 0;
        int hi = 0;
        if (!mValues.EqualRange(score, lo, hi)) {
            return -1;
        }
        if (lower != nullptr) {
            *lower = lo;
        }
        for (int i = lo; i < hi; ++i) {
            if (mValues.GetValueAt(i) == data) {
                return i;
            }
        }
        return -1;
    }

    std::unordered_map<TKey, Pair> mDic;
    LSortedList<TScore, TData> mValues;
    ScoreFunc mGetScoreFunc;
};

}  // namespace OstrelLib
