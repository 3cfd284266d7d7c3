// What of a record the server lets a client see: the fields only the server keeps (marked HideOnClient)
// are blanked on every way out, so a reply never carries them: `CardShopInfo.CardCycle`,
// `BattleStat.BoxCycle` and the four server-only fields of `RankingCommonData`, also inside a data-sheet bag.
// The server-only tables themselves never enter the client's bag (DatasheetCook::ClientBag).
#pragma once

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/PropertyBag.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/ShopInfo.h"

#include <tsl/ordered_map.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace TorkaServer::ClientView {

// Blanks the server-only fields of `value` and of everything it holds; whether any was filled. A shared
// record is copied before it is changed, so the objects it was shared with (a stored account, the
// server's tables) keep their values.
template <class T> bool Withhold(T& value);

// The bag's own entries: the server-only fields of the "RankingCommonData" table blanked (its hash
// follows its text); whether that entry changed.
bool WithholdBag(Torka::PropertyBag& bag);
// Whether the bag holds an entry that WithholdBag would change.
bool BagHoldsServerFields(const Torka::PropertyBag& bag);

namespace detail {

template <class T> struct IsShared : std::false_type
{
};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type
{
};
template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
};
template <class T> struct IsVector : std::false_type
{
};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type
{
};
template <class T> struct IsOrderedMap : std::false_type
{
};
template <class K, class V, class H, class E, class A, class C, class I>
struct IsOrderedMap<tsl::ordered_map<K, V, H, E, A, C, I>> : std::true_type
{
};

// The server-only fields of one record (not of what it holds).
template <class T> bool WithholdOwn(T& record)
{
    if constexpr (std::is_same_v<T, Torka::CardShopInfo>) {
        const bool filled = !record.CardCycle.empty();
        record.CardCycle.clear();
        return filled;
    } else if constexpr (std::is_same_v<T, Torka::BattleStat>) {
        // A client sees the empty cycle a new battle record starts with.
        if (!record.BoxCycle || OstrelLib::LJsonTraits<Torka::BoxCycle>::IsDefault(*record.BoxCycle))
            return false;
        record.BoxCycle = std::make_shared<Torka::BoxCycle>();
        return true;
    } else if constexpr (std::is_same_v<T, Torka::RankingCommonData>) {
        const bool filled = record.refreshIntervalMin != 0 || record.anonymousUserRankingCount != 0 ||
                            record.anonymousCorpsRankingCount != 0 || record.resetIntervalMin != 0;
        record.refreshIntervalMin = 0;
        record.anonymousUserRankingCount = 0;
        record.anonymousCorpsRankingCount = 0;
        record.resetIntervalMin = 0;
        return filled;
    } else if constexpr (std::is_same_v<T, Torka::PropertyBag>) {
        return WithholdBag(record);
    } else {
        return false;
    }
}

}  // namespace detail

template <class T> bool Withhold(T& value)
{
    if constexpr (detail::IsShared<T>::value) {
        using Plain = std::remove_const_t<typename T::element_type>;
        if (!value)
            return false;
        if constexpr (std::is_same_v<Plain, Torka::PropertyBag>) {
            if (!BagHoldsServerFields(*value))
                return false;  // no copy of a whole bag for nothing
        }
        Plain copy = *value;
        if (!Withhold(copy))
            return false;
        value = std::make_shared<Plain>(std::move(copy));
        return true;
    } else if constexpr (detail::IsOptional<T>::value) {
        return value && Withhold(*value);
    } else if constexpr (detail::IsVector<T>::value) {
        bool changed = false;
        if constexpr (std::is_class_v<typename T::value_type>)
            for (auto& item : value)
                changed = Withhold(item) || changed;
        return changed;
    } else if constexpr (detail::IsOrderedMap<T>::value) {
        bool changed = false;
        for (auto it = value.begin(); it != value.end(); ++it)
            changed = Withhold(it.value()) || changed;
        return changed;
    } else if constexpr (OstrelLib::ListedRecord<T>) {
        bool changed = detail::WithholdOwn(value);
        OstrelLib::LRecord<T>::ForEachMember(
            [&](auto member) { changed = Withhold(member.Get(value)) || changed; });
        return changed;
    } else {
        return false;
    }
}

}  // namespace TorkaServer::ClientView
