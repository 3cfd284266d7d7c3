/*
 * Merges the reply into a copy of the caller's bag and builds game data from it apart from the
 * current one, so neither early return has touched either.
 */
#include "Scripts/System/DatasheetSync.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaGameDataProcess.h"
#include "Scripts/System/TorkaUtil.h"

#include <memory>

namespace Torka::DatasheetSync {

PropertyBag LoadBag()
{
    return TorkaUtil::LoadDatasheet();
}

std::optional<std::string> ApplyReply(PropertyBag& bag, const PropertyBag* changed, bool applyAlways)
{
    const bool hasChange = changed != nullptr && changed->IsValid();
    if (!hasChange && !applyAlways)
        return std::nullopt;
    PropertyBag merged = bag;
    merged.Merge(changed);

    // Into a new object: the current one stays whole until the new one is processed.
    auto next = std::make_shared<TorkaGameData>();
    const auto failures = merged.ApplyToObject(*next);
    // Runs before Process, which then sees the previous contents for the tables that failed; on
    // the first load there is nothing to copy from.
    if (const auto& current = GetGameData(); current && !failures.empty())
        DatasheetCook::CopyTables(*current, *next, failures);
    try {
        TorkaGameDataProcess::Process(*next);
    } catch (const std::exception& e) {
        OstrelLib::LDebug::Warn("data sheets: not applied, the tables stay as they were ({})", e.what());
        return std::string(e.what());
    }
    // Comes before the move below, which leaves `merged` unusable. A reply without changes writes
    // nothing.
    if (hasChange)
        TorkaUtil::SaveDatasheet(merged);
    SetGameData(std::move(next));
    bag = std::move(merged);
    return std::nullopt;
}

}  // namespace Torka::DatasheetSync
