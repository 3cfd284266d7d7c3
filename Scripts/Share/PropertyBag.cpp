/*
 * Keeps game-data tables in step between two sides by comparing short hashes instead of the
 * tables' text. The output of GetPropHashes on one side feeds GetDifference on the other, and its
 * result goes into Merge, which accepts the null that stands for no change. This holds as long as
 * each stored hash was made by GetPropertyHash from the JSON stored beside it, as Set does.
 */
#include "Scripts/Share/PropertyBag.h"

#include "Externals/OstrelLib/LUtilHash.h"

#include <span>

namespace Torka {

std::optional<StringMap> PropertyBag::GetPropHashes() const
{
    if (IsEmpty())
        return std::nullopt;
    StringMap hashes;
    for (const auto& [key, value] : Bag)
        hashes.emplace(key, value.Hash);
    return hashes;
}

std::shared_ptr<PropertyBag> PropertyBag::GetDifference(const std::optional<StringMap>& fieldHashes) const
{
    // Without hashes an empty bag still gives a non-null, empty result; null is kept for a
    // comparison that found nothing.
    if (!fieldHashes)
        return std::make_shared<PropertyBag>(Bag);
    auto difference = std::make_shared<PropertyBag>();
    // Only this bag's keys are walked, so a key that fieldHashes alone knows is not reported.
    for (const auto& [key, value] : Bag) {
        const auto known = fieldHashes->find(key);
        if (known == fieldHashes->end() || known->second != value.Hash)
            difference->Bag.emplace(key, value);
    }
    if (difference->IsEmpty())
        return nullptr;
    return difference;
}

std::string PropertyBag::GetPropertyHash(std::string_view json)
{
    const OstrelLib::LUtil::MD5Digest digest = OstrelLib::LUtil::MD5Hash(json);
    // 9 bytes are 12 Base64 characters without padding.
    return OstrelLib::LUtil::ToBase64(std::span<const uint8_t>(digest.data(), 9));
}

void PropertyBag::Set(const std::string& key, std::string json)
{
    // The hash must be taken before json is moved into the entry.
    std::string hash = GetPropertyHash(json);
    Bag.insert_or_assign(key, PropValue{std::move(hash), std::move(json)});
}

void PropertyBag::Merge(const PropertyBag* differences)
{
    if (differences == nullptr)
        return;
    for (const auto& [key, value] : differences->Bag)
        if (!value.Hash.empty() && !value.Json.empty())
            Bag.insert_or_assign(key, value);
}

void PropertyBag::DropEmptyEntries()
{
    for (auto it = Bag.begin(); it != Bag.end();)
        it = it->second.Hash.empty() || it->second.Json.empty() ? Bag.erase(it) : std::next(it);
}

}  // namespace Torka
