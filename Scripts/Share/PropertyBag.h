// The data-sheet bag: one entry per game-data table, keyed by the table's field name after the symbol map,
// holding the table's JSON and a short hash of it. The server answers a client's hashes with the entries
// that differ; the client merges them, caches the bag and applies it to the game data field by field.
#pragma once

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LReflect.h"

#include <tsl/ordered_map.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

using StringMap = tsl::ordered_map<std::string, std::string>;

// One data-sheet table: its short hash and its JSON.
struct PropValue
{
    std::string Hash;
    std::string Json;
    OSTREL_RECORD(PropValue, (Hash)(Json))
};

// A bag entry that could not be applied: its key and why.
struct PropApplyFailure
{
    std::string Key;
    std::string Reason;
};

// Data-sheet table key -> (hash, JSON).
struct PropertyBag
{
    tsl::ordered_map<std::string, PropValue> Bag;

    PropertyBag() = default;
    explicit PropertyBag(tsl::ordered_map<std::string, PropValue> bag) : Bag(std::move(bag)) {}

    bool IsEmpty() const { return Bag.empty(); }
    bool IsValid() const { return !IsEmpty(); }

    // Key -> Hash of every entry; none when the bag is empty (an empty bag sends no hashes).
    std::optional<StringMap> GetPropHashes() const;
    // The server's side of the delta: without hashes the whole bag; otherwise the entries whose hash differs
    // from fieldHashes[key] (a missing key counts as different), or null when none differs.
    std::shared_ptr<PropertyBag> GetDifference(const std::optional<StringMap>& fieldHashes) const;
    // Base64 (no padding) of the first 9 bytes of the MD5 digest of the UTF-8 bytes of json: 12
    // characters; "abc" gives kAFQmDzST7DW.
    static std::string GetPropertyHash(std::string_view json);
    // The entry of `json` under `key`, with its hash.
    void Set(const std::string& key, std::string json);
    // Every entry of `differences` whose Hash and Json are both non-empty replaces or adds the entry of its
    // key; nothing for none or an empty bag. Entries are never removed.
    void Merge(const PropertyBag* differences);
    // Drops the entries whose Hash or Json is empty.
    void DropEmptyEntries();

    // Applies every entry to the field of `destination` of its key (GetFieldMap), replacing the whole
    // table: unknown keys are skipped; an entry that cannot be read as its field's type leaves that field
    // as it was, logs a warning naming the key and is returned; the other entries still apply.
    template <OstrelLib::ListedRecord T> std::vector<PropApplyFailure> ApplyToObject(T& destination) const;

    // The public fields of T keyed by their symbol (or name), each as a setter from JSON text.
    template <OstrelLib::ListedRecord T>
    using FieldSetter = std::function<void(T& destination, std::string_view json)>;
    template <OstrelLib::ListedRecord T> static tsl::ordered_map<std::string, FieldSetter<T>> GetFieldMap();

    OSTREL_RECORD(PropertyBag, (Bag))
};

template <OstrelLib::ListedRecord T>
tsl::ordered_map<std::string, PropertyBag::FieldSetter<T>> PropertyBag::GetFieldMap()
{
    tsl::ordered_map<std::string, FieldSetter<T>> fields;
    OstrelLib::LJsonWriter names(false, OstrelLib::LJson::SymbolMap());
    OstrelLib::LRecord<T>::ForEachMember([&](auto member) {
        using Type = typename decltype(member)::Type;
        fields.emplace(std::string(names.MemberName(member.name)),
                       [member](T& destination, std::string_view json) {
                           // Read first, store after: a misfit leaves the field as it was.
                           Type value = OstrelLib::LJson::FromJson<Type>(json);
                           member.Get(destination) = std::move(value);
                       });
    });
    return fields;
}

template <OstrelLib::ListedRecord T>
std::vector<PropApplyFailure> PropertyBag::ApplyToObject(T& destination) const
{
    std::vector<PropApplyFailure> failures;
    if (IsEmpty())
        return failures;
    const auto fields = GetFieldMap<T>();
    for (const auto& [key, value] : Bag) {
        const auto field = fields.find(key);
        if (field == fields.end())
            continue;
        try {
            field->second(destination, value.Json);
        } catch (const std::exception& e) {
            OstrelLib::LDebug::Warn("data sheet {}: not applied, the table keeps its value ({})", key,
                                    e.what());
            failures.push_back({key, e.what()});
        }
    }
    return failures;
}

}  // namespace Torka
