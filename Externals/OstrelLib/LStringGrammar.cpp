/*
 * Picks an ordinal suffix from the last two decimal digits.
 */
#include "Externals/OstrelLib/LStringGrammar.h"

namespace OstrelLib {

const char* LStringGrammar::GetOrdinalPostfix(int32_t m)
{
    // For 112 this is 11 - 10 = 1.
    if (m / 10 - (m / 100) * 10 == 1)
        return "th";
    switch (m % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

}  // namespace OstrelLib
