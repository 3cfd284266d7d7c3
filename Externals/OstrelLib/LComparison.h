// Orderings and equalities as callable values, and LCompare: ready-made comparisons, chained
// comparisons and set differences. Sorted containers and ordered searches take their order in
// these forms.
#pragma once

#include "Externals/OstrelLib/LErrors.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace OstrelLib {

// Three-way comparison of a stored element x with y (an element, or a search key of another type):
// negative when x orders before y, zero when they order the same, positive after. Only the sign
// carries meaning. A comparison bound to an object's operation holds that object (capture a
// shared_ptr to keep it alive).
template <class T1, class T2 = T1> using LComparison = std::function<int32_t(const T1& x, const T2& y)>;

// True when x equals y.
template <class T1, class T2 = T1> using LEqualityComparison = std::function<bool(const T1& x, const T2& y)>;

// Deprecated code elements are marked with the standard [[deprecated("...")]] attribute.

namespace LCompareDetail {

template <class T>
concept ThreeWay = requires(const T& a, const T& b)
{
    {a <=> b};
};

template <class F> decltype(auto) Required(F& fn)
{
    if constexpr (requires { static_cast<bool>(fn); }) {
        if (!static_cast<bool>(fn))
            throw NullReferenceError("Object reference not set to an instance of an object.");
    }
    return (fn);
}

template <class C, class K> bool Holds(const C& container, const K& key)
{
    if constexpr (requires { container.find(key) != container.end(); })
        return container.find(key) != container.end();
    else
        return std::find(std::begin(container), std::end(container), key) != std::end(container);
}

inline void CheckUnchanged(std::size_t before, std::size_t after)
{
    if (before != after)
        throw InvalidOperationError("Collection was modified; enumeration operation may not execute.");
}

}  // namespace LCompareDetail

class LCompare
{
public:
    LCompare() = default;

    // a1 compared with b1 by T1's natural order: numeric order for numbers (a NaN orders before
    // every number and equals another NaN), underlying values for enumerations, the type's own
    // three-way or less-than order otherwise (texts: ordinal code-point order).
    template <class T1> static int32_t CompareTo(const T1& a1, const T1& b1)
    {
        if constexpr (std::is_enum_v<T1>) {
            using U = std::underlying_type_t<T1>;
            return CompareTo(static_cast<U>(a1), static_cast<U>(b1));
        } else if constexpr (std::is_floating_point_v<T1>) {
            if (a1 < b1)
                return -1;
            if (a1 > b1)
                return 1;
            if (a1 == b1)
                return 0;
            if (std::isnan(a1))
                return std::isnan(b1) ? 0 : -1;
            return 1;
        } else if constexpr (LCompareDetail::ThreeWay<T1>) {
            const auto c = a1 <=> b1;
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        } else {
            return a1 < b1 ? -1 : (b1 < a1 ? 1 : 0);
        }
    }

    // The comparison of a1 with b1; when it is zero, the comparison of a2 with b2.
    template <class T1, class T2>
    static int32_t CompareTo(const T1& a1, const T1& b1, const T2& a2, const T2& b2)
    {
        const int32_t c = CompareTo(a1, b1);
        return c != 0 ? c : CompareTo(a2, b2);
    }

    // The first non-zero of the three level comparisons, else zero.
    template <class T1, class T2, class T3>
    static int32_t CompareTo(const T1& a1, const T1& b1, const T2& a2, const T2& b2, const T3& a3,
                             const T3& b3)
    {
        int32_t c = CompareTo(a1, b1);
        if (c != 0)
            return c;
        c = CompareTo(a2, b2);
        return c != 0 ? c : CompareTo(a3, b3);
    }

    // cmp(a1, b1).
    template <class T1> static int32_t CompareTo(const T1& a1, const T1& b1, const LComparison<T1>& cmp)
    {
        return LCompareDetail::Required(cmp)(a1, b1);
    }

    // T's natural order (as CompareTo) as a comparison value: the order a container uses when it
    // is given none.
    template <class T> static LComparison<T> Natural()
    {
        return [](const T& x, const T& y) { return CompareTo(x, y); };
    }

    // Culture-aware, case-sensitive comparison: letters compare case-insensitively first, then a
    // lower-case letter orders before its upper-case form, then code points decide.
    static int32_t StringCompare(std::string_view a, std::string_view b);
    // A null first text is a null-reference error.
    static int32_t StringCompare(const std::string* a, const std::string* b);

    // The same comparison ignoring case. A null text orders before any text; two nulls are equal.
    static int32_t StringCompareIgnoreCase(std::string_view a, std::string_view b);
    static int32_t StringCompareIgnoreCase(const std::string* a, const std::string* b);

    // cmp1(x, y) when non-zero, else cmp2(x, y). The result holds both comparisons.
    template <class T> static LComparison<T> Chain(LComparison<T> cmp1, LComparison<T> cmp2)
    {
        return [cmp1 = std::move(cmp1), cmp2 = std::move(cmp2)](const T& x, const T& y) {
            const int32_t c = LCompareDetail::Required(cmp1)(x, y);
            return c != 0 ? c : LCompareDetail::Required(cmp2)(x, y);
        };
    }

    // cmp1, then cmp2, then cmp3: the first non-zero result wins.
    template <class T>
    static LComparison<T> Chain(LComparison<T> cmp1, LComparison<T> cmp2, LComparison<T> cmp3)
    {
        return
            [cmp1 = std::move(cmp1), cmp2 = std::move(cmp2), cmp3 = std::move(cmp3)](const T& x, const T& y) {
                int32_t c = LCompareDetail::Required(cmp1)(x, y);
                if (c != 0)
                    return c;
                c = LCompareDetail::Required(cmp2)(x, y);
                return c != 0 ? c : LCompareDetail::Required(cmp3)(x, y);
            };
    }

    // Set difference of two hash sets: actionOnAdded for each element of `to` missing from `from`
    // (in `to`'s order), then actionOnRemoved for each element of `from` missing from `to`. Neither
    // set changes; an action that changes either set's size raises InvalidOperationError.
    template <class Set, class Added, class Removed>
    requires(!requires { typename Set::mapped_type; }) static void SetCompare(const Set& from, const Set& to,
                                                                              Added&& actionOnAdded,
                                                                              Removed&& actionOnRemoved)
    {
        const std::size_t fromSize = from.size();
        const std::size_t toSize = to.size();
        for (const auto& element : to) {
            if (!LCompareDetail::Holds(from, element)) {
                LCompareDetail::Required(actionOnAdded)(element);
                LCompareDetail::CheckUnchanged(fromSize, from.size());
                LCompareDetail::CheckUnchanged(toSize, to.size());
            }
        }
        for (const auto& element : from) {
            if (!LCompareDetail::Holds(to, element)) {
                LCompareDetail::Required(actionOnRemoved)(element);
                LCompareDetail::CheckUnchanged(fromSize, from.size());
                LCompareDetail::CheckUnchanged(toSize, to.size());
            }
        }
    }

    // Difference of a dictionary's keys and a key collection: actionRemove(entry) for each entry
    // of `dic` whose key is not in `newKeys` (in `dic`'s order), then actionAdded(key) for each key
    // of `newKeys` that `dic` lacks. Removals come first, the reverse of the set form.
    template <class Dic, class Keys, class Remove, class Added>
    requires requires { typename Dic::mapped_type; }
    static void SetCompare(const Dic& dic, const Keys& newKeys, Remove&& actionRemove, Added&& actionAdded)
    {
        const std::size_t dicSize = dic.size();
        const std::size_t keysSize = std::size(newKeys);
        for (const auto& entry : dic) {
            if (!LCompareDetail::Holds(newKeys, entry.first)) {
                LCompareDetail::Required(actionRemove)(entry);
                LCompareDetail::CheckUnchanged(dicSize, dic.size());
                LCompareDetail::CheckUnchanged(keysSize, std::size(newKeys));
            }
        }
        for (const auto& key : newKeys) {
            if (dic.find(key) == dic.end()) {
                LCompareDetail::Required(actionAdded)(key);
                LCompareDetail::CheckUnchanged(dicSize, dic.size());
                LCompareDetail::CheckUnchanged(keysSize, std::size(newKeys));
            }
        }
    }

    // True when the two dictionaries hold exactly the same set of keys.
    template <class Dic1, class Dic2> static bool KeyCompare(const Dic1& dic1, const Dic2& dic2)
    {
        using Key = typename Dic1::key_type;
        std::unordered_set<Key> keys;
        for (const auto& entry : dic1)
            keys.insert(entry.first);
        for (const auto& entry : dic2)
            if (keys.erase(entry.first) == 0)
                return false;
        return keys.empty();
    }
};

// Simple (one-to-one) Unicode case mapping, used by the culture-aware text comparisons, the text
// helpers and the case formats. It is the C.UTF-8 locale's; a host without that locale maps only the
// Latin, Greek and Cyrillic letters.
namespace LCharCase {
char32_t ToLower(char32_t c);
char32_t ToUpper(char32_t c);
}  // namespace LCharCase

}  // namespace OstrelLib
