/*
 * Groups the reward rows by event and arena range, sorts each group by step and compares every row
 * with the one before it. The first broken rule goes to the table's Fail, and the loops rely on
 * that call not returning. The groups hold only pointers into the game data, which must stay
 * unchanged while the check runs.
 */
#include "Scripts/Share/BoxEventDataCheck.h"

#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Torka::BoxEventDataCheck {

void Check(const std::filesystem::path& folder, const TorkaGameData& data)
{
    const DataCheck::Table table(folder, "BoxEventRewardData");
    struct Step
    {
        const std::string* key;
        const BoxEventRewardData* row;
    };
    // The steps of each event and arena range.
    std::map<std::tuple<std::string, int32_t, int32_t>, std::vector<Step>> groups;
    for (const auto& [key, row] : data.BoxEventRewardData) {
        if (!row)
            table.Fail("$." + key, {}, "null where a row is required");
        groups[{row->eventId, row->arena.min, row->arena.max}].push_back({&key, row.get()});
    }
    for (auto& [group, steps] : groups) {
        // Stable, so two rows of one step keep their order in the data and the later one is
        // reported as the repeat.
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Step& a, const Step& b) { return a.row->rewardStep < b.row->rewardStep; });
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const BoxEventRewardData& before = *steps[i - 1].row;
            const BoxEventRewardData& row = *steps[i].row;
            const std::string where = "$." + *steps[i].key;
            // Tested before the points, so steps 1, 1 are refused here even if their points rise;
            // a gap such as 1, 3 passes.
            if (row.rewardStep == before.rewardStep)
                table.Fail(
                    where, "rewardStep",
                    fmt::format("step {} of {} is repeated", row.rewardStep, DataCheck::Quoted(row.eventId)));
            if (row.eventPoint <= before.eventPoint)
                table.Fail(where, "eventPoint",
                           fmt::format("{} points for step {} of {} do not rise above step {}'s {}",
                                       row.eventPoint, row.rewardStep, DataCheck::Quoted(row.eventId),
                                       before.rewardStep, before.eventPoint));
        }
    }
}

}  // namespace Torka::BoxEventDataCheck
