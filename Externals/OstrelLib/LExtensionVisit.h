// LExtenstion: visiting the elements of lists, dictionaries and other sequences.
#pragma once

#include "Externals/OstrelLib/LExtensionDetail.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace OstrelLib::LExtenstion {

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
            Detail::CheckIndex(e, static_cast<int64_t>(i), "ForEach");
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
            Detail::CheckIndex(e, static_cast<int64_t>(i), "ForEachWithPrev");
            action(prev, e[i]);
            Detail::CheckIndex(e, static_cast<int64_t>(i), "ForEachWithPrev");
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

}  // namespace OstrelLib::LExtenstion
