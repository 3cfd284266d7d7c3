// LExtenstion: generic operations whose first argument is the object they work on. This file holds
// the array and list operations, the dictionary and sequence operations and the string and number
// operations; the ordered searches live in LExtensionSearch.h.
//
// Mapping: a fixed-length array is a std::vector<T> whose length only the operations that return a
// new array change (the caller stores the result); a growable list is a std::vector<T> changed in
// place. Where both forms share a name and arguments (Resize, EnsureIndex), the growable-list form
// takes the list by pointer. Bad indices and ranges throw OutOfRangeError, a negative length for a
// new array OverflowError.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LTuple.h"

#include <tsl/ordered_set.h>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace OstrelLib::LExtenstion {

// `s` without the ASCII blanks (space, \t, \n, \v, \f, \r) at either end, as the runtime's number and
// key parsers skip them.
constexpr std::string_view TrimAsciiBlanks(std::string_view s)
{
    return LNumberParse::TrimBlanks(s);
}

namespace Detail {

template <class T> struct IsSharedPtr : std::false_type
{
};
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type
{
};
template <class T> struct IsUniquePtr : std::false_type
{
};
template <class U> struct IsUniquePtr<std::unique_ptr<U>> : std::true_type
{
};

// A newly constructed element: a fresh object for an owning pointer, the zero value otherwise.
template <class T> T NewElement()
{
    if constexpr (IsSharedPtr<T>::value)
        return std::make_shared<typename T::element_type>();
    else if constexpr (IsUniquePtr<T>::value)
        return std::make_unique<typename T::element_type>();
    else
        return T{};
}

template <class T> void CheckNotNull(const T& value, const char* name)
{
    if constexpr (std::is_pointer_v<T> || IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        if (value == nullptr)
            throw ArgumentError(std::string("Value cannot be null. (Parameter '") + name + "')");
    }
}

[[noreturn]] inline void ThrowIndex()
{
    throw OutOfRangeError("Index was outside the bounds of the array.");
}

[[noreturn]] inline void ThrowOverflow()
{
    throw OverflowError("Arithmetic operation resulted in an overflow.");
}

template <class C> int32_t Count(const C& c)
{
    return static_cast<int32_t>(std::size(c));
}

template <class C> void CheckIndex(const C& c, int64_t index)
{
    if (index < 0 || index >= static_cast<int64_t>(std::size(c)))
        ThrowIndex();
}

inline void CheckNewLength(int64_t length)
{
    if (length < 0 || length > INT32_MAX)
        ThrowOverflow();
}

template <class F> void CheckCallable(const F& fn)
{
    if constexpr (requires { static_cast<bool>(fn); }) {
        if (!static_cast<bool>(fn))
            throw NullReferenceError("Object reference not set to an instance of an object.");
    }
}

template <class C>
concept Indexable = requires(C& c, std::size_t i)
{
    std::size(c);
    c[i];
};

template <class C, class V>
concept ElementComparable = requires(const C& c, const V& v)
{
    {
        c[0] == v
        } -> std::convertible_to<bool>;
};

template <class C>
concept Dictionary = requires
{
    typename std::remove_cvref_t<C>::mapped_type;
};

}  // namespace Detail

// ---- Arrays and lists -------------------------------------------------------------------------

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
        Detail::ThrowIndex();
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
    Detail::CheckIndex(array, index);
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
    Detail::CheckIndex(array, index);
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
        Detail::ThrowIndex();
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
        Detail::ThrowIndex();
    std::move(array.begin() + count, array.end(), array.begin());
    std::fill(array.end() - count, array.end(), T{});
    return array;
}

// In place: elements move count places back, the first count slots become default.
template <class T> std::vector<T>& ShiftRight(std::vector<T>& array, int32_t count)
{
    if (count < 0 || count > Detail::Count(array))
        Detail::ThrowIndex();
    std::move_backward(array.begin(), array.end() - count, array.end());
    std::fill(array.begin(), array.begin() + count, T{});
    return array;
}

// Every element moves one place back (the last is dropped); newValue goes to index 0.
template <class T> void PushLeft(std::vector<T>& array, T newValue)
{
    if (array.empty())
        Detail::ThrowIndex();
    std::move_backward(array.begin(), array.end() - 1, array.end());
    array.front() = std::move(newValue);
}

// Every element moves one place forward (the first is dropped); newValue goes to the last index.
template <class T> void PushRight(std::vector<T>& array, T newValue)
{
    if (array.empty())
        Detail::ThrowIndex();
    std::move(array.begin() + 1, array.end(), array.begin());
    array.back() = std::move(newValue);
}

// The element at length - 1; an empty array is an OutOfRangeError.
template <Detail::Indexable C> decltype(auto) Last(C& array)
{
    if (std::size(array) == 0)
        Detail::ThrowIndex();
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
    Detail::CheckIndex(list, from);
    Detail::CheckIndex(list, to);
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

// ---- Dictionaries ------------------------------------------------------------------------------

// The value stored under key, or the value type's default; never inserts.
template <Detail::Dictionary D, class K> typename D::mapped_type TryGet(const D& dic, const K& key)
{
    Detail::CheckNotNull(key, "key");
    const auto it = dic.find(key);
    return it == dic.end() ? typename D::mapped_type{} : it->second;
}

// The same as TryGet.
template <Detail::Dictionary D, class K> typename D::mapped_type Get(const D& dic, const K& key)
{
    return TryGet(dic, key);
}

// The stored value, or creator() added under key (creator is called only for a missing key).
template <Detail::Dictionary D, class K, class Creator>
typename D::mapped_type GetOrAdd(D& dic, const K& key, Creator&& creator)
{
    Detail::CheckNotNull(key, "key");
    if (const auto it = dic.find(key); it != dic.end())
        return it->second;
    Detail::CheckCallable(creator);
    typename D::mapped_type value = creator();
    dic.emplace(key, value);
    return value;
}

// When key is absent, adds a newly constructed value (a fresh object for an owning pointer).
template <Detail::Dictionary D, class K> void EnsureKey(D& dic, const K& key)
{
    Detail::CheckNotNull(key, "key");
    if (dic.find(key) == dic.end())
        dic.emplace(key, Detail::NewElement<typename D::mapped_type>());
}

// Collects, in enumeration order, every entry for which predicate(entry) holds, then for each:
// onRemove(entry) when given, then removal of its key. Returns the number collected. A failing
// onRemove leaves the entries before it removed and the rest in place.
template <class D, class Pred, class OnRemove = std::nullptr_t>
int32_t RemoveWhere(D& dic, Pred&& predicate, OnRemove&& onRemove = nullptr)
{
    using Entry = std::remove_cvref_t<decltype(*std::begin(dic))>;
    std::vector<Entry> collected;
    for (const auto& entry : dic)
        if (predicate(entry))
            collected.push_back(entry);
    for (const auto& entry : collected) {
        if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<OnRemove>>) {
            if constexpr (requires { static_cast<bool>(onRemove); }) {
                if (static_cast<bool>(onRemove))
                    onRemove(entry);
            } else {
                onRemove(entry);
            }
        }
        if constexpr (requires { dic.erase(entry.first); })
            dic.erase(entry.first);
        else
            dic.Remove(entry.first);
    }
    return static_cast<int32_t>(collected.size());
}

// ---- Visiting ----------------------------------------------------------------------------------

// Indexable list: action(e[i]) or action(i, e[i]) for i below the count read once. Dictionary:
// action(value) in enumeration order. Other sequences: action(element) in order.
template <class E, class Action> void ForEach(E& e, Action&& action)
{
    if constexpr (Detail::Dictionary<E>) {
        for (auto& entry : e)
            action(entry.second);
    } else if constexpr (Detail::Indexable<E>) {
        const std::size_t count = std::size(e);
        for (std::size_t i = 0; i < count; ++i) {
            Detail::CheckIndex(e, static_cast<int64_t>(i));
            if constexpr (std::is_invocable_v<Action&, int32_t, decltype(e[i])>)
                action(static_cast<int32_t>(i), e[i]);
            else
                action(e[i]);
        }
    } else {
        for (auto&& element : e)
            action(element);
    }
}

// action(previous, current): previous is the default value for the first call. An indexable list
// is read by index with the count read once; a dictionary passes its values.
template <class E, class Action> void ForEachWithPrev(E& e, Action&& action)
{
    if constexpr (Detail::Dictionary<E>) {
        typename E::mapped_type prev{};
        for (auto& entry : e) {
            action(prev, entry.second);
            prev = entry.second;
        }
    } else if constexpr (Detail::Indexable<E>) {
        using T = std::remove_cvref_t<decltype(e[0])>;
        T prev{};
        const std::size_t count = std::size(e);
        for (std::size_t i = 0; i < count; ++i) {
            Detail::CheckIndex(e, static_cast<int64_t>(i));
            action(prev, e[i]);
            Detail::CheckIndex(e, static_cast<int64_t>(i));
            prev = e[i];
        }
    } else {
        std::ranges::range_value_t<E> prev{};
        for (auto&& element : e) {
            action(prev, element);
            prev = element;
        }
    }
}

// action(element, i) with i counting from 0.
template <class E, class Action> void ForEachWithIndex(E& e, Action&& action)
{
    int32_t i = 0;
    for (auto&& element : e)
        action(element, i++);
}

// The element that occurs most often (on a tie the one that reached the highest count first), its
// count in frequent; the default value with 0 for an empty sequence.
template <std::ranges::input_range R>
std::ranges::range_value_t<R> FindMostFrequentItem(R&& list, int32_t& frequent)
{
    using T = std::ranges::range_value_t<R>;
    std::unordered_map<T, int32_t> counts;
    int32_t best = 0;
    T bestItem{};
    for (auto&& element : list) {
        Detail::CheckNotNull(element, "key");
        const int32_t c = ++counts[element];
        if (c > best) {
            best = c;
            bestItem = element;
        }
    }
    frequent = best;
    return bestItem;
}

template <std::ranges::input_range R> std::ranges::range_value_t<R> FindMostFrequentItem(R&& list)
{
    int32_t frequent = 0;
    return FindMostFrequentItem(std::forward<R>(list), frequent);
}

// ---- Partition ---------------------------------------------------------------------------------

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

// ---- Strings -----------------------------------------------------------------------------------
//
// Texts are UTF-8; positions and lengths count UTF-16 code units, as the game's strings do everywhere.
// White space is the Unicode set of LUtil::IsWhiteSpace. Operations that read characters (trimming,
// the white-space test, substrings, case, Contains) read them through LUtf: a malformed sequence is
// one U+FFFD, and a text they rebuild carries U+FFFD in its place. Splitting at an ASCII delimiter
// cuts the bytes as given. Operations that take a std::string_view need a present string; the TextArg
// ones also take an absent (null) one.

// A text that may be absent: from a string, a view, a C string (nullptr is absent) or an optional.
struct TextArg
{
    std::string_view text;
    bool isNull = false;

    TextArg(std::nullptr_t) : isNull(true) {}
    TextArg(const char* s) : text(s ? std::string_view(s) : std::string_view()), isNull(s == nullptr) {}
    TextArg(std::string_view s) : text(s) {}
    TextArg(const std::string& s) : text(s) {}
    TextArg(const std::optional<std::string>& s)
        : text(s ? std::string_view(*s) : std::string_view()), isNull(!s)
    {
    }
};

// Neither null nor empty.
bool IsValid(TextArg s);
// Null or empty.
bool IsEmpty(TextArg s);
// At least one character, all of them white space.
bool IsWhitespace(TextArg s);
// s, or newStr when s is null or empty (a null newStr gives "").
std::string OnEmpty(TextArg s, TextArg newStr);
// s, or "" when s is null.
std::string ToStringSafe(TextArg s);

// The slice of s inside [startIndex, startIndex + length), clipped to the string; s itself when
// startIndex is 0 and length reaches its end. A cut through a surrogate pair gives U+FFFD.
std::string SubstringSafe(std::string_view s, int32_t startIndex, int32_t length);
// The first character upper-cased, the rest unchanged (malformed sequences as U+FFFD).
std::string FirstCharToUpper(std::string_view s);
// value occurs in s, compared ordinally as decoded; with ignoreCase both are compared upper-cased.
bool Contains(std::string_view s, std::string_view value, bool ignoreCase);

// The slash operations read the first or last character: an empty s is an OutOfRangeError.
std::string EnsureStartSlash(std::string_view s, char slash = '/');
std::string EnsureEndSlash(std::string_view s, char slash = '/');
// At most one character is removed.
std::string TrimStartSlash(std::string_view s, char slash = '/');
std::string TrimEndSlash(std::string_view s, char slash = '/');

// (before, after) the first (fromLast: the last) delim; without one (s, "") and false. With trim
// both parts (or the whole of s) are trimmed.
bool SplitWord(std::string_view s, char delim, std::string& first, std::string& second, bool trim = true,
               bool fromLast = false);
LTuple<std::string, std::string> SplitWord(std::string_view s, char delim, bool trim = true,
                                           bool fromLast = false);
// Splits at the first 2, 3, 4 delims in turn; missing parts are "", the last part keeps any
// further delims. Not trimmed unless asked.
LTuple<std::string, std::string, std::string> SplitWord3(std::string_view s, char delim, bool trim = false);
LTuple<std::string, std::string, std::string, std::string> SplitWord4(std::string_view s, char delim,
                                                                      bool trim = false);
LTuple<std::string, std::string, std::string, std::string, std::string>
SplitWord5(std::string_view s, char delim, bool trim = false);
// (head, inner) around the first (fromLast: the last) openParen and the next closeParen after it;
// anything after closeParen is dropped. Without both: (s, "").
LTuple<std::string, std::string> SplitParen(std::string_view s, char openParen = '(', char closeParen = ')',
                                            bool trim = true, bool fromLast = false);
// s split at every delim (no quoting), every part trimmed; with removeEmpty empty parts dropped.
std::vector<std::string> ParseCSV(std::string_view s, bool removeEmpty = true, char delim = ',');
tsl::ordered_set<std::string> ParseCSVToHashSet(std::string_view s, bool removeEmpty = true,
                                                char delim = ',');

// An integer of the width: white space (tab to carriage return, space) around, an optional sign,
// ASCII digits. Empty, malformed or out-of-range text gives defaultValue.
int32_t ToIntSafe(std::string_view s, int32_t defaultValue = 0);
int64_t ToInt64Safe(std::string_view s, int64_t defaultValue = 0);
// LUtil::ParseFloat(s, defaultValue).
float ToFloatSafe(std::string_view s, float defaultValue = 0);

// The member named exactly s (case-sensitive), else defaultValue; numbers and padded names too.
template <ListedEnum E> E ToEnumOrDefault(std::string_view s, E defaultValue = E{})
{
    if (const auto value = LEnum<E>::FromName(s))
        return *value;
    return defaultValue;
}

// Digits grouped by three with ',' and a leading '-' ("N0" of the invariant culture).
std::string ToCommaString(int32_t value);
// "+5", "-5", "0".
std::string ToSignString(int32_t value);

// Everything from the stream's position to its end. A stream in a failed state after reading
// raises std::ios_base::failure.
std::vector<uint8_t> ReadAll(std::istream& stream);

// ---- Numbers -----------------------------------------------------------------------------------

// min when value < min, else max when value > max, else value (min wins when min > max).
inline int32_t Clamp(int32_t value, int32_t min, int32_t max)
{
    return value < min ? min : (value > max ? max : value);
}
inline int32_t Min(int32_t value, int32_t arg)
{
    return arg < value ? arg : value;
}
inline int32_t Max(int32_t value, int32_t arg)
{
    return value < arg ? arg : value;
}
inline int32_t ClampZero(int32_t value)
{
    return value < 0 ? 0 : value;
}
inline float Clamp(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}
inline float Saturate(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}
inline float Min(float value, float arg)
{
    return value > arg ? arg : value;
}
inline float Max(float value, float arg)
{
    return value < arg ? arg : value;
}
// LMath::Floor: saturating.
int32_t Floor(float value);
// LMath::Round: halves to the even neighbour, saturating.
int32_t Round(float value);

}  // namespace OstrelLib::LExtenstion
