/*
 * Parses "low~high" cells into integer or real ranges and draws random values from such ranges.
 */
#include "Scripts/Share/MinMaxRange.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LRandom.h"

#include <string>

namespace Torka {

MinMaxRange MinMaxRange::Parse(std::string_view text)
{
    std::string low;
    std::string high;
    if (OstrelLib::LExtenstion::SplitWord(text, '~', low, high))
        return {OstrelLib::LExtenstion::ToIntSafe(low), OstrelLib::LExtenstion::ToIntSafe(high)};
    // Without a "~" the whole text is left in low, so it serves as both ends. The ends are not
    // sorted: "7~3" stays (7, 3), and IsInRange then accepts nothing.
    const int32_t both = OstrelLib::LExtenstion::ToIntSafe(low);
    return {both, both};
}

int32_t MinMaxRange::SelectRandom() const
{
    return OstrelLib::LRandom::RandInt(min, max);
}

float MinMaxRangeFloat::SelectRandom() const
{
    // For a single value the span is 0, so the result is min whatever is drawn.
    return min + (max - min) * OstrelLib::LRandom::RandFloat();
}

MinMaxRangeFloat MinMaxRangeFloat::MinMaxRangeFloatParser::ParseValue(std::string_view value)
{
    std::string low;
    std::string high;
    // Each part falls back on its own: "x~2.5" gives (0, 2.5).
    if (OstrelLib::LExtenstion::SplitWord(value, '~', low, high))
        return {OstrelLib::LNumberParse::ParseFloat(low).value_or(0.0f),
                OstrelLib::LNumberParse::ParseFloat(high).value_or(0.0f)};
    const float both = OstrelLib::LNumberParse::ParseFloat(low).value_or(0.0f);
    return {both, both};
}

}  // namespace Torka
