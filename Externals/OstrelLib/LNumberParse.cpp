/*
 * Turns a text into a float in two passes: a scan by hand accepts or rejects the whole text, then
 * std::from_chars converts it. The sign comes off before the scan and goes back on the result, so
 * everything between works on an unsigned text. The scan also notes where the first non-zero digit
 * and the point stand, which settles infinity or zero when from_chars reports a value out of
 * range.
 */
#include "Externals/OstrelLib/LNumberParse.h"

#include <charconv>
#include <cmath>
#include <string>

namespace OstrelLib::LNumberParse {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Only text is folded to lower case, and only its ASCII letters, so word must be given in lower
// case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text)
{
    text = TrimBlanks(text);
    // Tested before the sign comes off, so "-nan" goes on to the digit scan and is rejected there.
    if (EqualsIgnoringCase(text, "nan"))
        return NAN;
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoringCase(text, "infinity"))
        return negative ? -INFINITY : INFINITY;

    // digits [ '.' digits ] [ ('e' | 'E') [sign] digits ], with a digit before or after the point.
    std::size_t i = 0;
    std::size_t firstSignificant = std::string_view::npos;  // index of the first non-zero digit
    std::size_t point = std::string_view::npos;
    std::size_t digits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++digits;
            if (c != '0' && firstSignificant == std::string_view::npos)
                firstSignificant = i;
        } else if (c == '.' && point == std::string_view::npos) {
            point = i;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    const std::size_t mantissaEnd = i;
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        const std::size_t start = i;
        // The stored exponent stops growing once it reaches a million, so a long run of digits
        // cannot overflow it. from_chars reads the exponent from the text itself; this copy serves
        // only to compute order.
        for (; i < text.size() && IsDigit(text[i]); ++i)
            if (exponent < 1'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        // Rejects "1e" and "1e+", where from_chars alone would read the 1 and stop.
        if (i == start)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;

    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // The decimal order of the value (the power of ten just above its first significant digit)
        // tells an overflow from an underflow.
        const std::size_t integerEnd = point == std::string_view::npos ? mantissaEnd : point;
        // "1e39" gives 1 - 0 + 39 = 40, an overflow; "0.001e-50" gives -50 - (4 - 1 - 1) = -52, an
        // underflow.
        const int64_t order = firstSignificant < integerEnd
                                  ? static_cast<int64_t>(integerEnd - firstSignificant) + exponent
                                  : exponent - static_cast<int64_t>(firstSignificant - integerEnd - 1);
        value = order > 0 ? INFINITY : 0.0f;
    } else if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace OstrelLib::LNumberParse
