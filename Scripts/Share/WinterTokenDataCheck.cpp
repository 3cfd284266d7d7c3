/*
 * Walks the reward steps once, comparing each with its predecessor, which is enough to prove that
 * the whole list rises.
 */
#include "Scripts/Share/WinterTokenDataCheck.h"

#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

namespace Torka::WinterTokenDataCheck {

void Check(const std::filesystem::path& folder, const TorkaGameData& data)
{
    const DataCheck::Table steps(folder, "WinterTokenRewardData");
    const auto& rows = data.WinterTokenRewardData;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = fmt::format("$[{}]", i);
        if (!rows[i])
            steps.Fail(row, {}, "null where a row is required");
        // Equal counts fail too: 0, 5, 5 is refused at $[2]. The first row has no predecessor, so
        // its count is not compared.
        if (i > 0 && rows[i - 1] && rows[i]->takeTokenCount <= rows[i - 1]->takeTokenCount)
            steps.Fail(row, "takeTokenCount",
                       fmt::format("{} does not rise above the step before ({}); the steps are claimed in "
                                   "order",
                                   rows[i]->takeTokenCount, rows[i - 1]->takeTokenCount));
    }
}

}  // namespace Torka::WinterTokenDataCheck
