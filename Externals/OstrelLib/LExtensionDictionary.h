// LExtenstion: operations on dictionaries.
#pragma once

#include "Externals/OstrelLib/LExtensionDetail.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace OstrelLib::LExtenstion {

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

}  // namespace OstrelLib::LExtenstion
