// LExtenstion: operations on arrays and lists.
//
// Mapping: a fixed-length array is a std::vector<T> whose length only the operations that return a
// new array change (the caller stores the result); a growable list is a std::vector<T> changed in
// place. Where both forms share a name and arguments (Resize, EnsureIndex), the growable-list form
// takes the list by pointer. Bad indices and ranges throw OutOfRangeError, a negative length for a
// new array OverflowError.
#pragma once

#include "Externals/OstrelLib/LExtensionDetail.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace OstrelLib::LExtenstion {

// A copy when newLength equals the length; otherwise a new array of newLength holding the first
// min(length, newLength) elements, the rest default. Negative newLength: OverflowError.
template <class T> std::vector<T> Resize(const std::vector<T>& array, int32_t newLength)
{
    Detail::CheckNewLength(newLength);
    std::vector<T> result(array.begin(), array.begin() + std::min<std::size_t>(array.size(), newLength));
    result.resize(static_cast<std::size_t>(newLength));
    return result;
}

// Growable list: appends default values until the count reaches count; never shrinks.
template <class T> void Resize(std::vector<T>* list, int32_t count)
{
    if (list == nullptr)
        throw NullReferenceError("Object reference not set to an instance of an object.");
    while (Detail::Count(*list) < count)
        list->push_back(T{});
}

// Appends newly constructed elements (a fresh object for an owning pointer) until the count is count.
template <class T> void ResizeWithNew(std::vector<T>& list, int32_t count)
{
    while (Detail::Count(list) < count)
        list.push_back(Detail::NewElement<T>());
}

// The array itself (a copy) when index < length, a negative index included; else Resize(index + 1).
template <class T> std::vector<T> EnsureIndex(const std::vector<T>& list, int32_t index)
{
    if (index < Detail::Count(list))
        return list;
    const int64_t length = int64_t(index) + 1;
    Detail::CheckNewLength(length);
    return Resize(list, static_cast<int32_t>(length));
}

// Growable list: Resize(list, index + 1).
template <class T> void EnsureIndex(std::vector<T>* list, int32_t index)
{
    Resize(list, static_cast<int32_t>(static_cast<uint32_t>(index) + 1u));
}

// A new array one longer, item in the last slot.
template <class T> std::vector<T> Append(const std::vector<T>& array, T item)
{
    Detail::CheckNewLength(int64_t(array.size()) + 1);
    std::vector<T> result;
    result.reserve(array.size() + 1);
    result.insert(result.end(), array.begin(), array.end());
    result.push_back(std::move(item));
    return result;
}

// A new array one longer: elements before index, item, the rest. Needs 0 <= index <= length.
template <class T> std::vector<T> InsertWithResize(const std::vector<T>& array, int32_t index, T item)
{
    if (index < 0 || index > Detail::Count(array))
        ThrowIndex("InsertWithResize", index, Detail::Count(array));
    std::vector<T> result;
    result.reserve(array.size() + 1);
    result.insert(result.end(), array.begin(), array.begin() + index);
    result.push_back(std::move(item));
    result.insert(result.end(), array.begin() + index, array.end());
    return result;
}

// A new array one shorter, without the element at index. Needs 0 <= index < length.
template <class T> std::vector<T> RemoveWithResize(const std::vector<T>& array, int32_t index)
{
    Detail::CheckIndex(array, index, "RemoveWithResize");
    std::vector<T> result;
    result.reserve(array.size() - 1);
    result.insert(result.end(), array.begin(), array.begin() + index);
    result.insert(result.end(), array.begin() + index + 1, array.end());
    return result;
}

// In place: the elements after index move one place forward and the last slot becomes default.
// Needs 0 <= index < length.
template <class T> void Remove(std::vector<T>& array, int32_t index)
{
    Detail::CheckIndex(array, index, "Remove");
    std::move(array.begin() + index + 1, array.end(), array.begin() + index);
    array.back() = T{};
}

// Removes the first element equal to item as Remove by index does; false when there is none.
// On an array of int32_t, Remove(array, n) is always the index form.
template <class T>
requires(!std::is_same_v<T, int32_t>) bool Remove(std::vector<T>& array, const T& item)
{
    for (int32_t i = 0; i < Detail::Count(array); ++i) {
        if (array[static_cast<std::size_t>(i)] == item) {
            Remove(array, i);
            return true;
        }
    }
    return false;
}

// A new array of the count elements from start. Needs start, count >= 0 and start + count <= length.
template <class T> std::vector<T> Slice(const std::vector<T>& array, int32_t start, int32_t count)
{
    Detail::CheckNewLength(count);
    if (start < 0 || int64_t(start) + count > int64_t(array.size()))
        ThrowIndex("Slice", start < 0 || count == 0 ? start : int64_t(start) + count - 1,
                   Detail::Count(array));
    return std::vector<T>(array.begin() + start, array.begin() + start + count);
}

template <class T> std::vector<T> Slice(const std::vector<T>& array, int32_t start)
{
    return Slice(array, start, static_cast<int32_t>(int64_t(array.size()) - start));
}

// In place: elements move count places forward, the last count slots become default.
// Needs 0 <= count <= length. Returns the array.
template <class T> std::vector<T>& ShiftLeft(std::vector<T>& array, int32_t count)
{
    if (count < 0 || count > Detail::Count(array))
        ThrowIndex("ShiftLeft", count, Detail::Count(array));
    std::move(array.begin() + count, array.end(), array.begin());
    std::fill(array.end() - count, array.end(), T{});
    return array;
}

// In place: elements move count places back, the first count slots become default.
template <class T> std::vector<T>& ShiftRight(std::vector<T>& array, int32_t count)
{
    if (count < 0 || count > Detail::Count(array))
        ThrowIndex("ShiftRight", count, Detail::Count(array));
    std::move_backward(array.begin(), array.end() - count, array.end());
    std::fill(array.begin(), array.begin() + count, T{});
    return array;
}

// Every element moves one place back (the last is dropped); newValue goes to index 0.
template <class T> void PushLeft(std::vector<T>& array, T newValue)
{
    if (array.empty())
        ThrowIndex("PushLeft", 0, 0);
    std::move_backward(array.begin(), array.end() - 1, array.end());
    array.front() = std::move(newValue);
}

// Every element moves one place forward (the first is dropped); newValue goes to the last index.
template <class T> void PushRight(std::vector<T>& array, T newValue)
{
    if (array.empty())
        ThrowIndex("PushRight", 0, 0);
    std::move(array.begin() + 1, array.end(), array.begin());
    array.back() = std::move(newValue);
}

// The element at length - 1; an empty array is an OutOfRangeError.
template <Detail::Indexable C> decltype(auto) Last(C& array)
{
    if (std::size(array) == 0)
        ThrowIndex("Last", -1, 0);
    return (array[std::size(array) - 1]);
}

// The lowest index whose element equals item, -1 when none.
template <Detail::Indexable C, class V>
requires Detail::ElementComparable<C, V> int32_t IndexOf(const C& list, const V& item)
{
    for (int32_t i = 0; i < Detail::Count(list); ++i)
        if (list[static_cast<std::size_t>(i)] == item)
            return i;
    return -1;
}

// The highest index whose element equals item, -1 when none.
template <Detail::Indexable C, class V>
requires Detail::ElementComparable<C, V> int32_t LastIndexOf(const C& list, const V& item)
{
    for (int32_t i = Detail::Count(list) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)] == item)
            return i;
    return -1;
}

// True when pred is true for some element, tested in index order; the count is read before every
// test.
template <Detail::Indexable C, class Pred>
requires std::predicate<Pred&, decltype(std::declval<C&>()[0])>
bool Contains(C& array, Pred pred)
{
    Detail::CheckCallable(pred);
    for (std::size_t i = 0; i < std::size(array); ++i)
        if (pred(array[i]))
            return true;
    return false;
}

// True when some element equals value.
template <Detail::Indexable C, class V>
requires(Detail::ElementComparable<C, V> &&
         !std::predicate<V&, decltype(std::declval<const C&>()[0])>) bool Contains(const C& array,
                                                                                   const V& value)
{
    return IndexOf(array, value) >= 0;
}

// 0 <= index < count.
template <class C> bool IsValidIndex(const C& list, int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < std::size(list);
}

// Takes the element out of position from and puts it at position to, the elements in between
// closing the gap. Nothing happens when from == to.
template <Detail::Indexable C> void Move(C& list, int32_t from, int32_t to)
{
    if (from == to)
        return;
    Detail::CheckIndex(list, from, "Move");
    Detail::CheckIndex(list, to, "Move");
    auto kept = std::move(list[static_cast<std::size_t>(from)]);
    if (from < to) {
        for (int32_t i = from; i < to; ++i)
            list[static_cast<std::size_t>(i)] = std::move(list[static_cast<std::size_t>(i + 1)]);
    } else {
        for (int32_t i = from; i > to; --i)
            list[static_cast<std::size_t>(i)] = std::move(list[static_cast<std::size_t>(i - 1)]);
    }
    list[static_cast<std::size_t>(to)] = std::move(kept);
}

// Removes and returns the element at index 0; the default value for an empty list.
template <class T> T PopFirst(std::vector<T>& list)
{
    if (list.empty())
        return T{};
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
}

}  // namespace OstrelLib::LExtenstion
