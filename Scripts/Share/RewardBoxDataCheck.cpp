/*
 * Checks each crate row against the grade table and its own card total, and reports a fault with
 * the row's path and field.
 */
#include "Scripts/Share/RewardBoxDataCheck.h"

#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

namespace Torka::RewardBoxDataCheck {

void Check(const std::filesystem::path& folder, const TorkaGameData& data)
{
    const DataCheck::Table table(folder, "RewardBoxList");
    for (const auto& [key, ptr] : data.RewardBoxList) {
        const std::string row = "$." + key;
        // Must come before the dereference below, which relies on Fail throwing.
        if (!ptr)
            table.Fail(row, {}, "null where a row is required");
        const RewardBoxData& box = *ptr;
        if (!data.BoxGradeData.contains(box.grade))
            table.Fail(row, "grade", fmt::format("{} is not in BoxGradeData", DataCheck::Quoted(box.grade)));
        // Summed in 64 bits so large minimums don't wrap; 3, 2 and 1 pass with totalCardCount 6
        // and fail with 5.
        int64_t minimums = 0;
        for (const MinMaxRange& range : box.fixOpen)
            minimums += range.min;
        if (minimums > box.totalCardCount)
            table.Fail(row, "fixOpen",
                       fmt::format("the minimums add up to {}, more than totalCardCount {}", minimums,
                                   box.totalCardCount));
    }
}

}  // namespace Torka::RewardBoxDataCheck
