// Ordered operations on indexable lists: bound searches, a stable insertion sort, selector
// minimum/maximum searches and quickselect. Every result is fixed by the rules below, so the
// battle can rely on them bit for bit as long as comparisons and selectors are pure.
//
// A list is anything with std::size and operator[] by zero-based index (std::vector, std::array,
// std::span, C arrays). Every element access is range-checked: an index outside the list throws
// OutOfRangeError, and elements moved before that stay moved.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "Externals/OstrelLib/LComparison.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandom.h"

namespace OstrelLib {

namespace LExtenstion {
namespace SearchDetail {

// The natural order of the item type (LCompare::CompareTo) as a stateless callable.
struct Natural
{
    template <class T> int32_t operator()(const T& x, const T& y) const { return LCompare::CompareTo(x, y); }
};

template <class List> int Count(const List& list)
{
    return static_cast<int>(std::size(list));
}

// Checked element access: an index outside the list is the list's out-of-range error.
template <class List> decltype(auto) At(List& list, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(list))
        throw OutOfRangeError("Index " + std::to_string(index) + " is out of range of a list of " +
                              std::to_string(std::size(list)) + " elements");
    return (list[static_cast<std::size_t>(index)]);
}

template <class List> using Element = std::remove_cvref_t<decltype(std::declval<List&>()[std::size_t{0}])>;

// A comparer object with a Compare(a, b) operation, or a plain callable.
template <class Comparer, class A, class B> int32_t CallComparer(Comparer& comparer, const A& a, const B& b)
{
    if constexpr (requires { comparer.Compare(a, b); })
        return static_cast<int32_t>(comparer.Compare(a, b));
    else
        return static_cast<int32_t>(comparer(a, b));
}

}  // namespace SearchDetail

// The first index in [first, first + count) whose element does not order before key;
// first + count when there is none. compare(element, key) is three-way. A count <= 0 returns first.
template <class List, class Key, class Compare>
int LowerBound(const List& list, const Key& key, int first, int count, Compare&& compare)
{
    while (count > 0) {
        const int half = count / 2;
        const int mid = first + half;
        if (compare(SearchDetail::At(list, mid), key) < 0) {
            first = mid + 1;
            count = count - half - 1;
        } else {
            count = half;
        }
    }
    return first;
}

template <class List, class Key, class Compare>
int LowerBound(const List& list, const Key& key, Compare&& compare)
{
    return LowerBound(list, key, 0, SearchDetail::Count(list), std::forward<Compare>(compare));
}

template <class List>
int LowerBound(const List& list, const SearchDetail::Element<const List>& key, int first, int count)
{
    return LowerBound(list, key, first, count, SearchDetail::Natural{});
}

template <class List> int LowerBound(const List& list, const SearchDetail::Element<const List>& key)
{
    return LowerBound(list, key, 0, SearchDetail::Count(list), SearchDetail::Natural{});
}

// The first index in [first, first + count) whose element orders after key; first + count when
// there is none.
template <class List, class Key, class Compare>
int UpperBound(const List& list, const Key& key, int first, int count, Compare&& compare)
{
    while (count > 0) {
        const int half = count / 2;
        const int mid = first + half;
        if (compare(SearchDetail::At(list, mid), key) > 0) {
            count = half;
        } else {
            first = mid + 1;
            count = count - half - 1;
        }
    }
    return first;
}

template <class List, class Key, class Compare>
int UpperBound(const List& list, const Key& key, Compare&& compare)
{
    return UpperBound(list, key, 0, SearchDetail::Count(list), std::forward<Compare>(compare));
}

template <class List>
int UpperBound(const List& list, const SearchDetail::Element<const List>& key, int first, int count)
{
    return UpperBound(list, key, first, count, SearchDetail::Natural{});
}

template <class List> int UpperBound(const List& list, const SearchDetail::Element<const List>& key)
{
    return UpperBound(list, key, 0, SearchDetail::Count(list), SearchDetail::Natural{});
}

// True when an element equal to key exists in [first, first + count). lowerBound and upperBound
// always receive the half-open run of equal elements; without one, both are the insertion point.
template <class List, class Key, class Compare>
bool EqualRange(const List& list, const Key& key, int first, int count, Compare&& compare, int& lowerBound,
                int& upperBound)
{
    while (count > 0) {
        const int half = count / 2;
        const int mid = first + half;
        const int32_t c = compare(SearchDetail::At(list, mid), key);
        if (c < 0) {
            first = mid + 1;
            count = count - half - 1;
        } else if (c > 0) {
            count = half;
        } else {
            lowerBound = LowerBound(list, key, first, half, compare);
            upperBound = UpperBound(list, key, mid + 1, count - half - 1, compare);
            return true;
        }
    }
    lowerBound = first;
    upperBound = first;
    return false;
}

template <class List, class Key, class Compare>
bool EqualRange(const List& list, const Key& key, Compare&& compare, int& lowerBound, int& upperBound)
{
    return EqualRange(list, key, 0, SearchDetail::Count(list), std::forward<Compare>(compare), lowerBound,
                      upperBound);
}

template <class List>
bool EqualRange(const List& list, const SearchDetail::Element<const List>& key, int first, int count,
                int& lowerBound, int& upperBound)
{
    return EqualRange(list, key, first, count, SearchDetail::Natural{}, lowerBound, upperBound);
}

template <class List>
bool EqualRange(const List& list, const SearchDetail::Element<const List>& key, int& lowerBound,
                int& upperBound)
{
    return EqualRange(list, key, 0, SearchDetail::Count(list), SearchDetail::Natural{}, lowerBound,
                      upperBound);
}

// Sorts [start, start + count) ascending by comparer (an object with Compare(a, b), or a three-way
// callable); stable: an element never passes one that compares equal. Count below 2 touches nothing.
// A failure of the comparer leaves the range a permutation of its input.
template <class List, class Comparer>
void InsertionSort(List& list, int start, int count, Comparer&& comparer)
{
    for (int i = start + 1; i <= start + count - 1; ++i) {
        auto item = std::move(SearchDetail::At(list, i));
        int j = i - 1;
        // The slot at j + 1 is free while the loop runs; a throwing comparer gets the item put back there.
        try {
            while (j >= start && SearchDetail::CallComparer(comparer, SearchDetail::At(list, j), item) > 0) {
                SearchDetail::At(list, j + 1) = std::move(SearchDetail::At(list, j));
                --j;
            }
        } catch (...) {
            SearchDetail::At(list, j + 1) = std::move(item);
            throw;
        }
        SearchDetail::At(list, j + 1) = std::move(item);
    }
}

template <class List> void InsertionSort(List& list, int start, int count)
{
    InsertionSort(list, start, count, SearchDetail::Natural{});
}

// Sorts the whole list ascending by selector(element) under the key's natural order; stable. Keys
// are not cached: the selector is called again for every comparison, so it must be pure.
template <class List, class Selector>
requires std::invocable < Selector&, const SearchDetail::Element<List>
& > void InsertionSort(List& list, Selector&& selector)
{
    const int count = SearchDetail::Count(list);
    InsertionSort(list, 0, count, [&selector](const auto& a, const auto& b) {
        return SearchDetail::Natural{}(selector(a), selector(b));
    });
}

// Index of the element with the smallest selected key (the first of equal minima); -1 for an empty
// list; 0 for a one-element list without calling the selector.
template <class List, class Selector> int FindMinIndex(const List& array, Selector&& selector)
{
    const int count = SearchDetail::Count(array);
    if (count == 0)
        return -1;
    if (count == 1)
        return 0;
    auto best = selector(SearchDetail::At(array, 0));
    int result = 0;
    for (int i = 1; i < count; ++i) {
        auto k = selector(SearchDetail::At(array, i));
        if (SearchDetail::Natural{}(k, best) < 0) {
            best = std::move(k);
            result = i;
        }
    }
    return result;
}

// Index of the element with the largest selected key (the first of equal maxima); -1 when empty.
template <class List, class Selector> int FindMaxIndex(const List& array, Selector&& selector)
{
    const int count = SearchDetail::Count(array);
    if (count == 0)
        return -1;
    if (count == 1)
        return 0;
    auto best = selector(SearchDetail::At(array, 0));
    int result = 0;
    for (int i = 1; i < count; ++i) {
        auto k = selector(SearchDetail::At(array, i));
        if (SearchDetail::Natural{}(k, best) > 0) {
            best = std::move(k);
            result = i;
        }
    }
    return result;
}

// The element with the smallest selected key; the element type's default value when empty.
template <class List, class Selector>
SearchDetail::Element<const List> FindMin(const List& array, Selector&& selector)
{
    const int index = FindMinIndex(array, std::forward<Selector>(selector));
    return index < 0 ? SearchDetail::Element<const List>{} : SearchDetail::At(array, index);
}

// The element with the largest selected key; the element type's default value when empty.
template <class List, class Selector>
SearchDetail::Element<const List> FindMax(const List& array, Selector&& selector)
{
    const int index = FindMaxIndex(array, std::forward<Selector>(selector));
    return index < 0 ? SearchDetail::Element<const List>{} : SearchDetail::At(array, index);
}

namespace SearchDetail {

// Partition of the inclusive range [startIndex, endIndex] around the element at pivotIndex: afterwards
// the elements before the returned index compare <= the pivot and those after it > the pivot.
template <class List, class Compare>
int QuickSelectPartition(List& array, int startIndex, int endIndex, int pivotIndex, Compare& compare)
{
    using std::swap;
    const auto pivot = At(array, pivotIndex);
    swap(At(array, pivotIndex), At(array, endIndex));
    int store = startIndex;
    for (int i = startIndex; i <= endIndex - 1; ++i) {
        if (compare(At(array, i), pivot) <= 0) {
            if (i != store)
                swap(At(array, i), At(array, store));
            ++store;
        }
    }
    swap(At(array, endIndex), At(array, store));
    return store;
}

// Reorders the list so that the element at n stands where it would in ascending order, with the
// elements before it <= it and those after it >= it. Every partition after the first draws its pivot
// from the calling thread's shared generator, never from a battle's.
template <class List, class Compare> void QuickSelectSmallest(List& input, int n, Compare& compare)
{
    int left = 0;
    int right = Count(input) - 1;
    int pivotIndex = n;
    while (true) {
        const int p = QuickSelectPartition(input, left, right, pivotIndex, compare);
        if (p == n)
            return;
        if (p > n)
            right = p - 1;
        else
            left = p + 1;
        if (left >= right)
            return;
        pivotIndex = LRandom::RandInt(left, right - 1);
    }
}

}  // namespace SearchDetail

// The element that would stand at index n (clamped to the last index) in ascending order; the default
// value for an empty list. The list is left reordered. A negative n raises OutOfRangeError.
template <class List, class Compare>
SearchDetail::Element<List> NthSmallest(List& array, int n, Compare&& compare)
{
    const int count = SearchDetail::Count(array);
    if (count == 0)
        return SearchDetail::Element<List>{};
    if (count == 1)
        return SearchDetail::At(array, 0);
    n = std::min(n, count - 1);
    SearchDetail::QuickSelectSmallest(array, n, compare);
    return SearchDetail::At(array, n);
}

// The n smallest elements, in no particular order, as a view of the list's first n positions (the
// list is reordered). n = 0 or an empty list gives an empty view; n >= count the whole list untouched.
template <class List, class Compare>
requires std::ranges::contiguous_range<List> std::span<std::ranges::range_value_t<List>>
TakeSmallest(List& array, int n, Compare&& compare)
{
    const int count = SearchDetail::Count(array);
    std::span<std::ranges::range_value_t<List>> all(std::ranges::data(array), std::size(array));
    if (n == 0 || count == 0)
        return all.first(0);
    if (n >= count)
        return all;
    SearchDetail::QuickSelectSmallest(array, n, compare);
    return all.first(static_cast<std::size_t>(n));
}

}  // namespace LExtenstion
}  // namespace OstrelLib
