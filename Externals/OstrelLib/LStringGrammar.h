// English grammar helpers of the text tables.
#pragma once

#include <cstdint>

namespace OstrelLib {

// English ordinal suffixes.
class LStringGrammar
{
public:
    // "th" when the tens digit is 1 (11th, 112th), else "st", "nd", "rd" for a last digit 1, 2, 3,
    // else "th"; every negative number gives "th".
    static const char* GetOrdinalPostfix(int32_t m);
};

}  // namespace OstrelLib
