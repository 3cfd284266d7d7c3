/*
 * Turns a sheet into a list of strings: CanParse accepts just that one target type, and Parse
 * finds the column once, then copies its cells.
 */
#include "Scripts/Share/RewardBoxCycleParser.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LNumberParse.h"

#include <string>
#include <vector>

namespace Torka {

bool RewardBoxCycleParser::CanParse(const std::type_info& targetType) const
{
    return targetType == typeid(std::vector<std::string>);
}

std::any RewardBoxCycleParser::Parse(const OstrelLib::Table& table) const
{
    const int32_t column = table.FindColumnIndex("box");
    if (column < 0)
        throw OstrelLib::FormatError("RewardBoxCycle: the table has no column \"box\"");
    std::vector<std::string> grades;
    // No row is skipped, so entry i comes from row i.
    for (int32_t row = 0; row < table.Rows(); ++row)
        grades.emplace_back(OstrelLib::LNumberParse::TrimBlanks(table.GetValue(row, column)));
    return grades;
}

}  // namespace Torka
