// The one culture object through which culture-sensitive number forms go (separators and the percent,
// per-mille and currency symbols). It is invariant until start-up sets the device's culture; tests keep it
// invariant.
#pragma once

#include <string>

namespace OstrelLib {

struct LCulture
{
    std::string name;              // culture name, e.g. "en-US"; empty for the invariant culture
    std::string decimalSeparator;  // between the integral and fractional digits
    std::string groupSeparator;    // between groups of three integral digits
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\xE2\x80\xB0";  // U+2030
    std::string currencySymbol = "\xC2\xA4";      // U+00A4, the invariant culture's

    // The invariant culture: "." decimal, "," group separator, the symbols above.
    static const LCulture& Invariant();

    // The culture number forms use now; the invariant culture until SetCurrent is called.
    // Read and set it from the main thread only.
    static const LCulture& Current();

    // Replaces the current culture (start-up sets the device's culture once).
    static void SetCurrent(LCulture culture);
};

}  // namespace OstrelLib
