/*
 * Turns placeholder values into text by a named format. Format cuts off a precision digit, then
 * looks the name up among the instance's own formatters and after that in the shared built-in
 * table. The built-in formatters bring the value to a float, an integer or a text, then build the
 * result from it. Both number forms in LNumberText start from the rounded decimal digits that
 * ToDigits gives and place the point and the separators themselves. A value that can't be read as
 * a number counts as 0, while a digit count out of range raises FormatError.
 */
#include "Externals/OstrelLib/LStringFormatter.h"

#include "Externals/OstrelLib/LComparison.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LUtf.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace OstrelLib {

namespace {

// The decimal digits of |value| rounded to `digits` significant digits, and the decimal exponent
// of the first one: |value| = 0.d1d2... x 10^(exponent + 1). Zero gives zeros and exponent 0.
struct DecimalDigits
{
    std::string digits;
    int32_t exponent = 0;
};

DecimalDigits ToDigits(double value, int32_t digits)
{
    // The scientific form has one digit before the point, hence digits - 1 decimals. 1234.5 with 7
    // digits gives "1.234500e+03", so the digits are "1234500" and the exponent is 3. The sign is
    // dropped here and put back by the callers.
    const std::string text = fmt::format("{:.{}e}", std::fabs(value), digits - 1);
    DecimalDigits result;
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            result.digits += text[i];
    // from_chars accepts a minus sign but no plus sign, so a '+' is skipped.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    result.exponent);
    return result;
}

std::string NonFinite(double value)
{
    // NaN has to be tested first: it compares false with 0 and would come out as "Infinity".
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// A float written with the culture's separators: blanks around it, a sign, digits with group
// separators after the first digit, a decimal separator and digits, an exponent. None when the text
// is no such number or out of float range.
std::optional<float> ParseCultureFloat(std::string_view text, const LCulture& culture)
{
    text = LExtenstion::TrimAsciiBlanks(text);
    // The number is rebuilt in the form from_chars reads: no plus sign, no group separators and
    // '.' as the decimal point. With ',' for groups and '.' for decimals, "+1,234.5" becomes
    // "1234.5".
    std::string clean;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            clean += '-';
        ++i;
    }
    const auto startsWith = [&](const std::string& sep) {
        // An empty separator must not match: it would match everywhere, and the group branch below
        // would then loop without moving on.
        return !sep.empty() && text.substr(i, sep.size()) == sep;
    };
    bool anyDigit = false;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            clean += text[i++];
            // When both separators are the same text, the decimal one wins. Group sizes are not
            // checked, so with ',' for groups "1,2,3" reads as 123.
            anyDigit = true;
        } else if (anyDigit && startsWith(culture.groupSeparator) && !startsWith(culture.decimalSeparator)) {
            i += culture.groupSeparator.size();
        } else {
            break;
        }
    }
    if (startsWith(culture.decimalSeparator)) {
        i += culture.decimalSeparator.size();
        clean += '.';
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            clean += text[i++];
            anyDigit = true;
        }
    }
    // A lone sign or decimal separator is no number, but digits on just one side of the separator
    // are enough.
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            clean += text[i++];
        const auto expStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            clean += text[i++];
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (i == expStart)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // This is where a well-formed number beyond the float range, such as "1e50", is turned away.
    if (ec != std::errc{} || end != clean.data() + clean.size())
        return std::nullopt;
    return value;
}

// The float nearest to a double; beyond the float range it is an infinity (the plain conversion
// would be undefined there).
float DoubleToFloat(double value)
{
    // Infinities and NaN skip this branch, since the cast below keeps them as they are.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Rounds to the nearest integer, halves to even; none outside int32 or for NaN.
std::optional<int32_t> RoundToInt32(double value)
{
    // nearbyint follows the current rounding mode, which by default takes halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // The test is written as a negated range so that NaN, which fails both comparisons, is refused
    // as well.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::string MapCase(std::string_view text, bool upper)
{
    // Case is mapped per code point, because a character may take several bytes in the text.
    std::u32string points = LUtf::ToUtf32(text);
    for (auto& cp : points)
        cp = upper ? LCharCase::ToUpper(cp) : LCharCase::ToLower(cp);
    return LUtf::FromUtf32(points);
}

// Changes a to z only, so a format name matches the same way in every locale.
std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

const std::unordered_map<std::string, LStringFormatter::FormatValueDelegate>& DefaultFormatters()
{
    // The keys must be in upper case, because Format and Knows upper-case a name before the
    // lookup.
    static const std::unordered_map<std::string, LStringFormatter::FormatValueDelegate> formatters{
        {"F", &LStringFormatter::F},         {"N", &LStringFormatter::N},
        {"A", &LStringFormatter::Abs},       {"PCT", &LStringFormatter::Pct},
        {"AP", &LStringFormatter::AbsPct},   {"IAP", &LStringFormatter::InverseAbsPct},
        {"LOWER", &LStringFormatter::Lower}, {"UPPER", &LStringFormatter::Upper},
    };
    return formatters;
}

}  // namespace

namespace LNumberText {

std::string General(double value, int32_t significantDigits, const LCulture& culture)
{
    // Below 1, ToDigits would pass a negative precision to fmt.
    if (significantDigits < 1 || significantDigits > 17)
        throw FormatError("General number form: " + std::to_string(significantDigits) +
                          " significant digits is outside 1 to 17");
    if (!std::isfinite(value))
        return NonFinite(value);
    if (value == 0)
        return "0";
    auto [digits, exponent] = ToDigits(value, significantDigits);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    // With 7 digits, 12345678 has exponent 7 and becomes "1.234568E+07" with a '.' separator,
    // while 0.0001 has exponent -4 and stays "0.0001".
    if (exponent < -4 || exponent >= significantDigits) {
        out += digits[0];
        if (digits.size() > 1)
            out += culture.decimalSeparator + digits.substr(1);
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    } else if (exponent >= 0) {
        const auto integral = static_cast<std::size_t>(exponent) + 1;
        // 1500 is left with the digits "15" and exponent 3, so two zeros fill up the four integral
        // places; 12.5 has "125" and exponent 1 and is split after "12".
        if (digits.size() <= integral) {
            out += digits + std::string(integral - digits.size(), '0');
        } else {
            out += digits.substr(0, integral) + culture.decimalSeparator + digits.substr(integral);
        }
    } else {
        // 0.05 has the digit "5" and exponent -2, so one zero goes between the separator and the
        // digit.
        out += "0" + culture.decimalSeparator + std::string(static_cast<std::size_t>(-exponent - 1), '0') +
               digits;
    }
    return out;
}

std::string Fixed(float value, int32_t decimals, const LCulture& culture)
{
    if (decimals < 0 || decimals > 99)
        throw FormatError("Fixed number form: " + std::to_string(decimals) + " decimals is outside 0 to 99");
    if (!std::isfinite(value))
        return NonFinite(value);
    constexpr int32_t kFloatDigits = 7;
    auto [digits, exponent] = ToDigits(value, kFloatDigits);
    int32_t pointPos = exponent + 1;  // digits before the decimal point
    // How many of the seven digits survive. At seven or more nothing is rounded, and digitAt
    // supplies zeros for the places beyond them.
    const int32_t keep = pointPos + decimals;
    if (keep < kFloatDigits) {
        // The value is less than a tenth of the last place shown, so it becomes zero: 0.004 with 1
        // decimal has keep = -1.
        if (keep < 0) {
            digits.clear();
        } else {
            // With keep = 0 the first digit alone decides: 0.06 with 1 decimal rounds up to "0.1".
            const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
            digits.resize(static_cast<std::size_t>(keep));
            if (up) {
                int32_t i = keep - 1;
                while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                    digits[static_cast<std::size_t>(i--)] = '0';
                // The carry ran past the first digit. 9.996 with 2 decimals keeps "999", which
                // turns to "000" and then "1000"; the point moves one place right, giving "10.00".
                if (i < 0) {
                    digits.insert(digits.begin(), '1');
                    ++pointPos;
                } else {
                    ++digits[static_cast<std::size_t>(i)];
                }
            }
        }
    }
    // Places outside the digits read as '0'. For 0.05 with 2 decimals pointPos is -1, so the first
    // decimal comes from index -1 and the second is the '5'.
    const auto digitAt = [&digits = digits](int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < digits.size()
                   ? digits[static_cast<std::size_t>(index)]
                   : '0';
    };
    std::string number;
    if (pointPos <= 0)
        number += '0';
    for (int32_t i = 0; i < pointPos; ++i)
        number += digitAt(i);
    if (decimals > 0) {
        number += culture.decimalSeparator;
        for (int32_t j = 0; j < decimals; ++j)
            number += digitAt(pointPos + j);
    }
    // Tested after rounding, so that -0.004 with 2 decimals gives "0.00" without a sign.
    const bool nonZero = digits.find_first_not_of('0') != std::string::npos;
    return (value < 0 && nonZero ? "-" : "") + number;
}

}  // namespace LNumberText

LStringValue LStringFormatter::Format(const LStringValue& value, std::string_view fmt) const
{
    if (value.IsNull() || fmt.empty())
        return value;
    int32_t precision = 0;
    // Just one digit is cut: "F12" asks for the name "F1" with precision 2, not for F with 12
    // decimals.
    if (fmt.back() >= '0' && fmt.back() <= '9') {
        precision = fmt.back() - '0';
        fmt.remove_suffix(1);
    }
    const std::string name = AsciiUpper(fmt);
    // The instance's formatters come first, so Add can replace a built-in format for this instance
    // alone.
    if (auto it = mFormatters.find(name); it != mFormatters.end())
        return it->second(value, precision);
    const auto& defaults = DefaultFormatters();
    if (auto it = defaults.find(name); it != defaults.end())
        return it->second(value, precision);
    return value;
}

bool LStringFormatter::Knows(std::string_view fmt) const
{
    if (fmt.empty())
        return false;
    // The cut must stay the same as in Format, or the two would disagree about a name.
    if (fmt.back() >= '0' && fmt.back() <= '9')
        fmt.remove_suffix(1);
    const std::string name = AsciiUpper(fmt);
    return mFormatters.contains(name) || DefaultFormatters().contains(name);
}

void LStringFormatter::Add(std::string_view formatName, FormatValueDelegate formatter)
{
    // A name that itself ends in a digit is reached only with a further digit behind it, since
    // Format cuts the last one.
    mFormatters.insert_or_assign(AsciiUpper(formatName), std::move(formatter));
}

std::string LStringFormatter::F(const LStringValue& value, int32_t precision)
{
    return LNumberText::Fixed(SafeToFloat(value), precision, LCulture::Current());
}

std::string LStringFormatter::N(const LStringValue& value, int32_t)
{
    return LExtenstion::ToCommaString(SafeToInt(value));
}

std::string LStringFormatter::Abs(const LStringValue& value, int32_t)
{
    return LNumberText::General(std::fabs(SafeToFloat(value)), 7, LCulture::Current());
}

std::string LStringFormatter::Pct(const LStringValue& value, int32_t precision)
{
    // No percent sign is added: 0.125 with precision 1 gives "12.5".
    const float percent = SafeToFloat(value) * 100.0f;
    return LNumberText::Fixed(percent, precision, LCulture::Current());
}

std::string LStringFormatter::AbsPct(const LStringValue& value, int32_t precision)
{
    float number = 0;
    // Only the part before the first '|' counts, so "-0.25|0.5" gives 25.
    if (const std::string* text = value.Text(); text && text->find('|') != std::string::npos)
        number = SafeToFloat(LStringValue(text->substr(0, text->find('|'))));
    else
        number = SafeToFloat(value);
    const float percent = std::fabs(number) * 100.0f;
    return LNumberText::Fixed(percent, precision, LCulture::Current());
}

std::string LStringFormatter::InverseAbsPct(const LStringValue& value, int32_t precision)
{
    // The result is negative when the size of the value exceeds 1: 1.5 gives -50.
    const float rest = 1.0f - std::fabs(SafeToFloat(value));
    const float percent = rest * 100.0f;
    return LNumberText::Fixed(percent, precision, LCulture::Current());
}

std::string LStringFormatter::Lower(const LStringValue& value, int32_t)
{
    return MapCase(value.ToString(), false);
}

std::string LStringFormatter::Upper(const LStringValue& value, int32_t)
{
    return MapCase(value.ToString(), true);
}

float LStringFormatter::SafeToFloat(const LStringValue& value)
{
    return std::visit(
        [](const auto& v) -> float {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0.0f;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? 1.0f : 0.0f;
            } else if constexpr (std::is_same_v<T, std::string>) {
                // A text with '.' reads the same whatever the current culture is; one such as
                // "0,5" depends on it.
                const LCulture& culture =
                    v.find('.') != std::string::npos ? LCulture::Invariant() : LCulture::Current();
                return ParseCultureFloat(v, culture).value_or(0.0f);
            } else if constexpr (std::is_same_v<T, double>) {
                return DoubleToFloat(v);
            } else {
                return static_cast<float>(v);
            }
        },
        value.Value());
}

int32_t LStringFormatter::SafeToInt(const LStringValue& value)
{
    return std::visit(
        [](const auto& v) -> int32_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? 1 : 0;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return LExtenstion::ToIntSafe(v, 0);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                // Values out of range give 0; they are not clamped to the nearest limit.
                return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                return v <= static_cast<uint64_t>(INT32_MAX) ? static_cast<int32_t>(v) : 0;
            } else {
                return RoundToInt32(static_cast<double>(v)).value_or(0);
            }
        },
        value.Value());
}

}  // namespace OstrelLib
