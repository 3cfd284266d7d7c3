#include "Scripts/Share/MinMaxRange.h"

#include "Externals/OstrelLib/LExtension.h"

namespace Torka {

MinMaxRange MinMaxRange::Parse(std::string_view text)
{
    std::string low;
    std::string high;
    if (OstrelLib::LExtenstion::SplitWord(text, '~', low, high))
        return {OstrelLib::LExtenstion::ToIntSafe(low), OstrelLib::LExtenstion::ToIntSafe(high)};
    const int32_t both = OstrelLib::LExtenstion::ToIntSafe(low);
    return {both, both};
}

}  // namespace Torka
