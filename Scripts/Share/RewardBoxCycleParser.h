// Reads the victory-crate cycle (TorkaGameData.RewardBoxCycle) from its sheet: the grades of the column
// "box", one per row, in row order.
#pragma once

#include "Externals/OstrelLib/Table/Table.h"

namespace Torka {

class RewardBoxCycleParser : public OstrelLib::ITableParser
{
public:
    // Only a list of strings.
    bool CanParse(const std::type_info& targetType) const override;
    // A std::vector<std::string> of the trimmed cells of "box"; a table without that column is a
    // FormatError naming it.
    std::any Parse(const OstrelLib::Table& table) const override;
};

}  // namespace Torka
