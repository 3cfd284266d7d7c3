/*
 * Turns a bag of tables into processed game data and copies chosen tables from one game-data
 * object to another. LoadGameData cooks a folder and hands the bag to GameDataFromBag, so local
 * tables take the same path as a delivered bag.
 */
#include "Scripts/Share/DatasheetCook.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/TorkaGameDataProcess.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Torka {
// Pairs with the extern template in DatasheetCook.h; without this definition the users of that
// header would not link.
template std::vector<PropApplyFailure> PropertyBag::ApplyToObject<TorkaGameData>(TorkaGameData&) const;
}  // namespace Torka

namespace Torka::DatasheetCook {

namespace fs = std::filesystem;

void CopyTables(const TorkaGameData& from, TorkaGameData& to, std::span<const PropApplyFailure> keys)
{
    // Writes nothing: it only maps field names to bag keys, the form in which each failure holds
    // its Key.
    OstrelLib::LJsonWriter names(false, OstrelLib::LJson::SymbolMap());
    OstrelLib::LRecord<TorkaGameData>::ForEachMember([&](auto member) {
        const std::string_view key = names.MemberName(member.name);
        if (std::ranges::any_of(keys, [&](const PropApplyFailure& f) { return f.Key == key; }))
            member.Get(to) = member.Get(from);
    });
}

std::shared_ptr<TorkaGameData> GameDataFromBag(const PropertyBag& bag)
{
    auto data = std::make_shared<TorkaGameData>();
    const auto failures = bag.ApplyToObject(*data);
    // One failed table rejects the whole bag, and only the first failure is reported. Processing
    // therefore never sees a partly applied object.
    if (!failures.empty())
        throw std::runtime_error(
            fmt::format("data sheet {}: {}", failures.front().Key, failures.front().Reason));
    TorkaGameDataProcess::Process(*data);
    return data;
}

std::shared_ptr<TorkaGameData> LoadGameData(const fs::path& dataDir)
{
    return GameDataFromBag(Cook(dataDir));
}

}  // namespace Torka::DatasheetCook
