// LExtenstion: a sequence cut into arrays of a given size.
#pragma once

#include "Externals/OstrelLib/LErrors.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace OstrelLib::LExtenstion {

// The lazily produced arrays of Partition. Each begin() starts again from the source.
template <std::ranges::view V> class LPartition
{
public:
    using Chunk = std::vector<std::ranges::range_value_t<V>>;

    LPartition(V source, int32_t size) : mSource(std::move(source)), mSize(size) {}

    class iterator
    {
    public:
        using value_type = Chunk;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        const Chunk& operator*() const { return mChunk; }
        const Chunk* operator->() const { return &mChunk; }
        iterator& operator++()
        {
            Fetch();
            return *this;
        }
        void operator++(int) { Fetch(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.mDone; }

    private:
        friend class LPartition;

        iterator(V* source, int32_t size) : mSource(source), mIt(std::ranges::begin(*source)), mSize(size)
        {
            if constexpr (std::ranges::sized_range<V>) {
                if (std::ranges::size(*source) <= static_cast<std::size_t>(size)) {
                    for (const auto end = std::ranges::end(*source); mIt != end; ++mIt)
                        mChunk.push_back(*mIt);
                    mWholeTaken = true;
                    return;
                }
            }
            Fetch();
        }

        void Fetch()
        {
            mChunk.clear();
            if (mWholeTaken) {
                mDone = true;
                return;
            }
            const auto end = std::ranges::end(*mSource);
            while (mIt != end) {
                mChunk.push_back(*mIt);
                ++mIt;
                if (mChunk.size() == static_cast<std::size_t>(mSize))
                    return;
            }
            if (mChunk.empty())
                mDone = true;
        }

        V* mSource = nullptr;
        std::ranges::iterator_t<V> mIt{};
        int32_t mSize = 0;
        Chunk mChunk;
        bool mWholeTaken = false;
        bool mDone = false;
    };

    // A negative size is an ArgumentError here, when the first array is requested.
    iterator begin()
    {
        if (mSize < 0)
            throw ArgumentError("size must not be negative");
        return iterator(&mSource, mSize);
    }
    std::default_sentinel_t end() const { return {}; }

private:
    V mSource;
    int32_t mSize;
};

// The elements of list in order, size per array, the last array holding the rest. A sized source
// of at most size elements gives one copy of itself (an empty one too); size 0 gives everything in
// one array. An lvalue source is referenced and must outlive the result.
template <std::ranges::viewable_range R> auto Partition(R&& list, int32_t size)
{
    return LPartition<std::views::all_t<R>>(std::views::all(std::forward<R>(list)), size);
}

}  // namespace OstrelLib::LExtenstion
