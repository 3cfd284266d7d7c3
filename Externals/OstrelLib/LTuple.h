// LTuple: a small value record of two to five public items; LTupleList: a growable list of them.
#pragma once

#include "Externals/OstrelLib/LErrors.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace OstrelLib {

template <class... Ts> struct LTuple;

// LTuple<>::Create(a, b [, c [, d [, e]]]): the tuple of the given items, its types deduced.
template <> struct LTuple<>
{
    template <class... Us>
    requires(sizeof...(Us) >= 2 &&
             sizeof...(Us) <= 5) static LTuple<std::decay_t<Us>...> Create(Us&&... items)
    {
        return LTuple<std::decay_t<Us>...>(std::forward<Us>(items)...);
    }
};

// Tuples compare equal when their items are pairwise equal (defined only where every item has ==).
template <class T1, class T2> struct LTuple<T1, T2>
{
    T1 Item1{};
    T2 Item2{};

    LTuple() = default;
    LTuple(T1 a, T2 b) : Item1(std::move(a)), Item2(std::move(b)) {}
    bool operator==(const LTuple&) const = default;
};

template <class T1, class T2, class T3> struct LTuple<T1, T2, T3>
{
    T1 Item1{};
    T2 Item2{};
    T3 Item3{};

    LTuple() = default;
    LTuple(T1 a, T2 b, T3 c) : Item1(std::move(a)), Item2(std::move(b)), Item3(std::move(c)) {}
    bool operator==(const LTuple&) const = default;
};

template <class T1, class T2, class T3, class T4> struct LTuple<T1, T2, T3, T4>
{
    T1 Item1{};
    T2 Item2{};
    T3 Item3{};
    T4 Item4{};

    LTuple() = default;
    LTuple(T1 a, T2 b, T3 c, T4 d)
        : Item1(std::move(a)), Item2(std::move(b)), Item3(std::move(c)), Item4(std::move(d))
    {
    }
    bool operator==(const LTuple&) const = default;
};

template <class T1, class T2, class T3, class T4, class T5> struct LTuple<T1, T2, T3, T4, T5>
{
    T1 Item1{};
    T2 Item2{};
    T3 Item3{};
    T4 Item4{};
    T5 Item5{};

    LTuple() = default;
    LTuple(T1 a, T2 b, T3 c, T4 d, T5 e)
        : Item1(std::move(a)), Item2(std::move(b)), Item3(std::move(c)), Item4(std::move(d)),
          Item5(std::move(e))
    {
    }
    bool operator==(const LTuple&) const = default;
};

template <class... Us> LTuple(Us...) -> LTuple<Us...>;

// A growable list of two- to four-item tuples (every std::vector operation), with Add taking the
// items directly.
template <class... Ts>
requires(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 4) class LTupleList : public std::vector<LTuple<Ts...>>
{
    using Base = std::vector<LTuple<Ts...>>;

public:
    LTupleList() = default;
    // An empty list with room for `capacity` tuples; a negative capacity is an OutOfRangeError.
    explicit LTupleList(int32_t capacity)
    {
        if (capacity < 0)
            throw OutOfRangeError("capacity: Non-negative number required.");
        Base::reserve(static_cast<std::size_t>(capacity));
    }
    LTupleList(std::initializer_list<LTuple<Ts...>> items) : Base(items) {}

    // Appends LTuple(items...) at the end.
    void Add(Ts... items) { Base::emplace_back(std::move(items)...); }

    int32_t Count() const { return static_cast<int32_t>(Base::size()); }
};

}  // namespace OstrelLib
