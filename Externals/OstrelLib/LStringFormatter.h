// Named formats of placeholders ("{value:PCT1}") and the culture-sensitive number texts behind them.
#pragma once

#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LStringParam.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace OstrelLib {

// Number texts in the device's forms, with the separators of a culture.
namespace LNumberText {

// The general form: up to `significantDigits` significant digits (1 to 17), trailing zeros dropped,
// scientific ("1.5E+07", "1E-05") when the decimal exponent is -5 or less, or not below the digit
// count; "NaN", "Infinity", "-Infinity"; zero of either sign is "0".
std::string General(double value, int32_t significantDigits, const LCulture& culture);

// Exactly `decimals` decimals (0 to 99, else FormatError), no group separators. The float is first
// taken to 7 significant digits, which are then rounded half away from zero, so 2.675f with 2
// decimals gives 2.68. A result whose digits are all zero has no minus sign.
std::string Fixed(float value, int32_t decimals, const LCulture& culture);

}  // namespace LNumberText

class LStringFormatter
{
public:
    // A named format: the text of `value` with the precision cut from the end of the format name.
    using FormatValueDelegate = std::function<std::string(const LStringValue& value, int32_t precision)>;

    // Formats `value` by `fmt`: a last digit of `fmt` is the precision (else 0); the rest,
    // upper-cased, names a formatter of this instance or a built-in one. A null value, an empty
    // `fmt` or an unknown name gives `value` unchanged.
    LStringValue Format(const LStringValue& value, std::string_view fmt) const;
    // True when `fmt` (its last digit cut off, upper-cased) names a formatter that Format would use.
    bool Knows(std::string_view fmt) const;

    // Registers `formatter` under the upper-cased `formatName`, replacing one of that name.
    void Add(std::string_view formatName, FormatValueDelegate formatter);

    // Built-in formatters, registered as F, N, A, PCT, AP, IAP, LOWER and UPPER.
    static std::string F(const LStringValue& value, int32_t precision);  // SafeToFloat, `precision` decimals
    static std::string N(const LStringValue& value, int32_t precision);  // SafeToInt, ',' groups, always
    static std::string Abs(const LStringValue& value, int32_t precision);  // |SafeToFloat| in general form
    static std::string Pct(const LStringValue& value,
                           int32_t precision);  // SafeToFloat x 100 (float product)
    static std::string AbsPct(const LStringValue& value, int32_t precision);  // |x| x 100; text cut at '|'
    static std::string InverseAbsPct(const LStringValue& value, int32_t precision);  // (1 - |x|) x 100
    static std::string Lower(const LStringValue& value, int32_t precision);          // culture-independent
    static std::string Upper(const LStringValue& value, int32_t precision);

    // A text is read as a float in the invariant culture when it holds '.', else in the current one;
    // numbers convert to float, none and every failure give 0.
    static float SafeToFloat(const LStringValue& value);
    // Numbers round to the nearest int32 (halves to even); a text must hold a whole number; none,
    // a value outside int32 and every failure give 0.
    static int32_t SafeToInt(const LStringValue& value);

private:
    std::unordered_map<std::string, FormatValueDelegate> mFormatters;
};

}  // namespace OstrelLib
