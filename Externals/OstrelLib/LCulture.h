// The one culture object through which culture-sensitive number forms go (decimal and group
// separators). It is invariant until start-up sets the device's culture; tests keep it invariant.
#pragma once

#include <string>

namespace OstrelLib {

struct LCulture
{
    std::string name;              // culture name, e.g. "en-US"; empty for the invariant culture
    std::string decimalSeparator;  // between the integral and fractional digits
    std::string groupSeparator;    // between groups of three integral digits

    // The invariant culture: "." decimal, "," group separator.
    static const LCulture& Invariant();

    // The culture number forms use now; the invariant culture until SetCurrent is called.
    // Read and set it from the main thread only.
    static const LCulture& Current();

    // Replaces the current culture (start-up sets the device's culture once).
    static void SetCurrent(LCulture culture);
};

}  // namespace OstrelLib
