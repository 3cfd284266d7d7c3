// The one culture object through which culture-sensitive number and date forms go (separators, the
// percent, per-mille and currency symbols, the short date pattern). It is invariant until start-up sets
// the device's culture; tests keep it invariant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace OstrelLib {

struct LCulture
{
    std::string name;              // culture name, e.g. "en-US"; empty for the invariant culture
    std::string decimalSeparator;  // between the integral and fractional digits
    std::string groupSeparator;    // between groups of three integral digits
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\xE2\x80\xB0";  // U+2030
    std::string currencySymbol = "\xC2\xA4";      // U+00A4, the invariant culture's
    // The short date pattern ("d"): "d"/"dd" day, "M"/"MM" month, "yy" two-digit and "yyyy" full year
    // (a letter run pads to its length); any other character stands for itself.
    std::string shortDatePattern = "MM/dd/yyyy";

    // The invariant culture: "." decimal, "," group separator, the symbols above, "MM/dd/yyyy".
    static const LCulture& Invariant();
    // The culture of that name among those the client knows (en-US, fr-FR, de-DE, zh-HK, zh-CN, ja-JP,
    // ru-RU, ko-KR, it-IT, pt-PT, es-ES); the invariant culture for any other name.
    static const LCulture& Get(std::string_view name);

    // The date written in shortDatePattern. The caller passes a valid calendar date (year 1 to 9999).
    std::string FormatShortDate(int32_t year, int32_t month, int32_t day) const;

    // The culture number forms use now; the invariant culture until SetCurrent is called.
    // Read and set it from the main thread only.
    static const LCulture& Current();

    // Replaces the current culture (start-up sets the device's culture once).
    static void SetCurrent(LCulture culture);
};

}  // namespace OstrelLib
