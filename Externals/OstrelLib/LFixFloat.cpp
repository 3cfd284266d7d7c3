#include "Externals/OstrelLib/LFixFloat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "Externals/OstrelLib/LErrors.h"

namespace OstrelLib {

namespace {

// Every fixfloat is raw / 2^16 exactly, so its decimal form is finite: at most 5 integral digits and
// exactly 16 fractional ones (frac / 2^16 = frac x 5^16 / 10^16). Scaled forms (percent, per mille,
// thousands) move the decimal point and keep every digit.
struct ExactDecimal
{
    bool negative = false;
    std::string integral;  // no leading zeros; "0" below one
    std::string fraction;  // 16 digits, more or fewer after a scaling
};

constexpr uint64_t kFive16 = 152587890625ull;  // 5^16

ExactDecimal Exact(int32_t raw)
{
    const int64_t magnitude = raw < 0 ? -static_cast<int64_t>(raw) : static_cast<int64_t>(raw);
    ExactDecimal d;
    d.negative = raw < 0;
    d.integral = std::to_string(magnitude >> 16);
    d.fraction = fmt::format("{:016}", static_cast<uint64_t>(magnitude & 0xFFFF) * kFive16);
    return d;
}

// The value times 10^power (the decimal point moved, no digit lost).
ExactDecimal Scaled(ExactDecimal d, int power)
{
    if (power > 0) {
        const auto n = static_cast<std::size_t>(power);
        if (d.fraction.size() < n) {
            d.fraction.append(n - d.fraction.size(), '0');
        }
        d.integral += d.fraction.substr(0, n);
        d.fraction.erase(0, n);
    } else if (power < 0) {
        const auto n = static_cast<std::size_t>(-power);
        if (d.integral.size() < n) {
            d.integral.insert(0, n - d.integral.size(), '0');
        }
        d.fraction.insert(0, d.integral.substr(d.integral.size() - n));
        d.integral.resize(d.integral.size() - n);
    }
    const std::size_t first = d.integral.find_first_not_of('0');
    d.integral = first == std::string::npos ? "0" : d.integral.substr(first);
    return d;
}

// Adds one in the last place; true when the string grew a digit ("999" -> "1000").
bool IncrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

bool AllZero(std::string_view digits)
{
    return digits.find_first_not_of('0') == std::string_view::npos;
}

std::string Grouped(const std::string& integral, const std::string& separator)
{
    std::string out;
    const std::size_t n = integral.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out += separator;
        }
        out += integral[i];
    }
    return out;
}

// The magnitude in fixed notation with `decimals` fractional digits, a half in the next digit rounded
// away from zero; `negative` tells whether a minus belongs to it (a result that rounds to zero has none).
std::string FixedMagnitude(const ExactDecimal& d, int decimals, const LCulture& culture, bool grouped,
                           bool& negative)
{
    const int available = static_cast<int>(d.fraction.size());
    const int kept = std::min(decimals, available);
    std::string digits = d.integral + d.fraction.substr(0, static_cast<std::size_t>(kept));
    if (kept < available && d.fraction[static_cast<std::size_t>(kept)] >= '5') {
        IncrementDigits(digits);
    }
    digits.append(static_cast<std::size_t>(decimals - kept), '0');
    const std::size_t split = digits.size() - static_cast<std::size_t>(decimals);
    const std::string integral = digits.substr(0, split);
    negative = d.negative && !AllZero(digits);
    std::string out = grouped ? Grouped(integral, culture.groupSeparator) : integral;
    if (decimals > 0) {
        out += culture.decimalSeparator;
        out += digits.substr(split);
    }
    return out;
}

std::string FormatFixed(const ExactDecimal& d, int decimals, const LCulture& culture, bool grouped)
{
    bool negative = false;
    std::string magnitude = FixedMagnitude(d, decimals, culture, grouped, negative);
    return negative ? "-" + magnitude : magnitude;
}

// The significant digits rounded half away from zero to `count` digits (at least one), with the decimal
// exponent of the first; zero gives `count` zeros and exponent 0.
std::string Significant(const ExactDecimal& d, int count, int& exponent)
{
    const std::string all = d.integral + d.fraction;
    const std::size_t first = all.find_first_not_of('0');
    const auto n = static_cast<std::size_t>(std::max(count, 1));
    if (first == std::string::npos) {
        exponent = 0;
        return std::string(n, '0');
    }
    exponent = static_cast<int>(d.integral.size()) - static_cast<int>(first) - 1;
    std::string sig = all.substr(first);
    if (sig.size() > n) {
        const bool up = sig[n] >= '5';
        sig.resize(n);
        if (up && IncrementDigits(sig)) {
            sig.pop_back();
            ++exponent;
        }
    }
    sig.append(n - sig.size(), '0');
    return sig;
}

// "E" followed by the exponent's sign ('-', or '+' when `plus`) and at least `minDigits` digits.
std::string Exponent(char exponentChar, int exponent, bool plus, int minDigits)
{
    std::string out(1, exponentChar);
    if (exponent < 0) {
        out += '-';
    } else if (plus) {
        out += '+';
    }
    out += fmt::format("{:0{}}", exponent < 0 ? -exponent : exponent, minDigits);
    return out;
}

// General notation with `precision` significant digits, trailing zeros dropped; scientific notation when
// the decimal exponent is below -4 or not below the precision, with a signed exponent of at least two digits.
std::string FormatGeneral(const ExactDecimal& d, int precision, char exponentChar, const LCulture& culture)
{
    int exponent = 0;
    std::string sig = Significant(d, precision, exponent);
    if (AllZero(sig)) {
        return "0";
    }
    sig.erase(sig.find_last_not_of('0') + 1);

    std::string out = d.negative ? "-" : "";
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            const std::size_t intLength = static_cast<std::size_t>(exponent) + 1;
            if (sig.size() <= intLength) {
                out += sig;
                out.append(intLength - sig.size(), '0');
            } else {
                out += sig.substr(0, intLength);
                out += culture.decimalSeparator;
                out += sig.substr(intLength);
            }
        } else {
            out += "0";
            out += culture.decimalSeparator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += sig;
        }
    } else {
        out += sig.substr(0, 1);
        if (sig.size() > 1) {
            out += culture.decimalSeparator;
            out += sig.substr(1);
        }
        out += Exponent(exponentChar, exponent, true, 2);
    }
    return out;
}

// Scientific notation: one digit, `decimals` more after the separator, an exponent of at least three digits
// ("1.234500E+003").
std::string FormatScientific(const ExactDecimal& d, int decimals, char exponentChar, const LCulture& culture)
{
    int exponent = 0;
    const std::string sig = Significant(d, decimals + 1, exponent);
    std::string out = d.negative && !AllZero(sig) ? "-" : "";
    out += sig.substr(0, 1);
    if (decimals > 0) {
        out += culture.decimalSeparator;
        out += sig.substr(1);
    }
    return out + Exponent(exponentChar, exponent, true, 3);
}

// The round-trip form: the general form with 15 digits when it reads back as the same double, else with 17.
std::string FormatRoundTrip(int32_t raw, const LCulture& culture)
{
    const ExactDecimal d = Exact(raw);
    const std::string invariant = FormatGeneral(d, 15, 'E', LCulture::Invariant());
    double back = 0;
    std::from_chars(invariant.data(), invariant.data() + invariant.size(), back);
    const bool exact = back == static_cast<double>(raw) / 65536.0;
    return FormatGeneral(d, exact ? 15 : 17, 'E', culture);
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030, UTF-8

// The length of the quoted text or escape at format[i] ('...', "..." or \x), 0 for another character.
std::size_t LiteralLength(std::string_view format, std::size_t i)
{
    const char c = format[i];
    if (c == '\\') {
        return std::min<std::size_t>(2, format.size() - i);
    }
    if (c == '\'' || c == '"') {
        const std::size_t close = format.find(c, i + 1);
        return close == std::string_view::npos ? format.size() - i : close - i + 1;
    }
    return 0;
}

// The text of a quoted literal or escape.
std::string_view LiteralText(std::string_view literal)
{
    if (literal[0] == '\\') {
        return literal.substr(1);
    }
    const bool closed = literal.size() >= 2 && literal.back() == literal[0];
    return literal.substr(1, literal.size() - (closed ? 2 : 1));
}

// The picture's sections split at ';' (up to three: positive, negative, zero); quotes and escapes kept.
std::vector<std::string_view> Sections(std::string_view format)
{
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size();) {
        if (const std::size_t n = LiteralLength(format, i)) {
            i += n;
        } else if (format[i] == ';') {
            sections.push_back(format.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    sections.push_back(format.substr(start));
    if (sections.size() > 3) {
        sections.resize(3);
    }
    return sections;
}

// The significant digits of a value (no leading or trailing zeros) and the place of its decimal point:
// value = 0.digits x 10^scale. Zero has no digits and scale 0.
struct DigitString
{
    std::string digits;
    int scale = 0;
};

DigitString Digits(const ExactDecimal& d)
{
    const std::string all = d.integral + d.fraction;
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        return {};
    }
    DigitString n;
    n.scale = static_cast<int>(d.integral.size()) - static_cast<int>(first);
    n.digits = all.substr(first);
    n.digits.erase(n.digits.find_last_not_of('0') + 1);
    return n;
}

// Keeps `count` significant digits, a half in the next one rounded away from zero (0.5 kept to no digit
// gives 1); a value rounded away entirely becomes zero.
void RoundDigits(DigitString& n, int count)
{
    if (count < 0 || n.digits.empty()) {
        n = {};
        return;
    }
    const auto keep = static_cast<std::size_t>(count);
    if (n.digits.size() > keep) {
        const bool up = n.digits[keep] >= '5';
        n.digits.resize(keep);
        if (up && IncrementDigits(n.digits)) {
            n.digits.pop_back();
            ++n.scale;
        }
    }
    n.digits.erase(n.digits.find_last_not_of('0') + 1);
    if (n.digits.empty()) {
        n.scale = 0;
    }
}

// What a picture section asks for, read in one pass over it.
struct Picture
{
    int digitCount = 0;         // '0' and '#' placeholders
    int decimalPos = -1;        // placeholders before the decimal point
    int firstZero = INT32_MAX;  // placeholders before the first '0'
    int lastZero = 0;           // placeholders up to and including the last '0'
    int scaleAdjust = 0;        // powers of ten: +2 per '%', +3 per per-mille sign, -3 per scaling comma
    bool grouped = false;       // a ',' between integral placeholders
    bool scientific = false;    // an exponent part: E0, E+0, E-0 (or e)
};

// True, with the exponent's sign mark and digit count, when format[i] ('E' or 'e') starts an exponent.
bool ExponentAt(std::string_view format, std::size_t i, bool& plus, int& digits, std::size_t& length)
{
    std::size_t j = i + 1;
    plus = false;
    if (j < format.size() && (format[j] == '+' || format[j] == '-')) {
        plus = format[j] == '+';
        ++j;
    }
    const std::size_t zeros = j;
    while (j < format.size() && format[j] == '0') {
        ++j;
    }
    if (j == zeros) {
        return false;
    }
    digits = static_cast<int>(j - zeros);
    length = j - i;
    return true;
}

Picture ReadPicture(std::string_view section)
{
    Picture p;
    int thousandPos = -1;
    int thousandCount = 0;
    for (std::size_t i = 0; i < section.size();) {
        if (const std::size_t n = LiteralLength(section, i)) {
            i += n;
            continue;
        }
        const char c = section[i];
        if (c == '#') {
            ++p.digitCount;
        } else if (c == '0') {
            if (p.firstZero == INT32_MAX) {
                p.firstZero = p.digitCount;
            }
            ++p.digitCount;
            p.lastZero = p.digitCount;
        } else if (c == '.') {
            if (p.decimalPos < 0) {
                p.decimalPos = p.digitCount;
            }
        } else if (c == ',') {
            if (p.digitCount > 0 && p.decimalPos < 0) {
                if (thousandPos >= 0) {
                    if (thousandPos == p.digitCount) {
                        ++thousandCount;
                        ++i;
                        continue;
                    }
                    p.grouped = true;
                }
                thousandPos = p.digitCount;
                thousandCount = 1;
            }
        } else if (c == '%') {
            p.scaleAdjust += 2;
        } else if (section.substr(i, kPerMille.size()) == kPerMille) {
            p.scaleAdjust += 3;
            i += kPerMille.size();
            continue;
        } else if (c == 'E' || c == 'e') {
            bool plus = false;
            int digits = 0;
            std::size_t length = 0;
            if (ExponentAt(section, i, plus, digits, length)) {
                p.scientific = true;
                i += length;
                continue;
            }
        }
        ++i;
    }
    if (p.decimalPos < 0) {
        p.decimalPos = p.digitCount;
    }
    if (thousandPos >= 0) {
        if (thousandPos == p.decimalPos) {
            p.scaleAdjust -= thousandCount * 3;
        } else {
            p.grouped = true;
        }
    }
    return p;
}

// A picture format such as "0.00", "#,##0.#", "0.0%", "0.00E+00" or "#,##0;(#,##0);-": '0' a digit or
// zero, '#' a digit if any, '.' the decimal separator, ',' grouping between placeholders or, right of
// them, a division by 1000, '%' and the per-mille sign scale and print the culture's symbol, E0 / E+0 an
// exponent, quotes and '\' literal text. Digits are rounded half away from zero on the exact value. A
// negative value takes the second section without a minus, or the first with one; a value that rounds to
// zero takes the third.
std::string FormatPicture(const ExactDecimal& value, std::string_view format, const LCulture& culture)
{
    const std::vector<std::string_view> sections = Sections(format);
    const auto find = [&](std::size_t wanted) {
        return wanted < sections.size() && !sections[wanted].empty() ? wanted : std::size_t{0};
    };
    DigitString n = Digits(value);
    std::size_t section = find(n.digits.empty() ? 2 : value.negative ? 1 : 0);
    Picture p;
    while (true) {
        p = ReadPicture(sections[section]);
        if (n.digits.empty()) {
            break;
        }
        n.scale += p.scaleAdjust;
        RoundDigits(n, p.scientific ? p.digitCount : n.scale + p.digitCount - p.decimalPos);
        if (!n.digits.empty()) {
            break;
        }
        const std::size_t zero = find(2);
        if (zero == section) {
            break;
        }
        section = zero;
    }
    const std::string_view text = sections[section];

    const int firstZero = p.firstZero < p.decimalPos ? p.decimalPos - p.firstZero : 0;
    const int lastZero = p.lastZero > p.decimalPos ? p.decimalPos - p.lastZero : 0;
    int digPos = p.decimalPos;
    int adjust = 0;
    if (!p.scientific) {
        digPos = std::max(n.scale, p.decimalPos);
        adjust = n.scale - p.decimalPos;
    }
    std::size_t next = 0;  // the next digit of n to write
    const auto digitAvailable = [&] { return next < n.digits.size(); };
    const auto group = [&](std::string& out) {
        if (p.grouped && digPos > 1 && (digPos - 1) % 3 == 0) {
            out += culture.groupSeparator;
        }
    };

    std::string out = value.negative && section == 0 && !n.digits.empty() ? "-" : "";
    bool decimalWritten = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            // The integral digits beyond the placeholders go before the first of them.
            while (adjust > 0) {
                out += digitAvailable() ? n.digits[next++] : '0';
                group(out);
                --digPos;
                --adjust;
            }
        }
        if (const std::size_t length = LiteralLength(text, i)) {
            out += LiteralText(text.substr(i, length));
            i += length;
            continue;
        }
        if (text.substr(i, kPerMille.size()) == kPerMille) {
            out += culture.perMilleSymbol;
            i += kPerMille.size();
            continue;
        }
        switch (c) {
        case '#':
        case '0': {
            char digit = '\0';
            if (adjust < 0) {
                ++adjust;
                digit = digPos <= firstZero ? '0' : '\0';
            } else if (digitAvailable()) {
                digit = n.digits[next++];
            } else {
                digit = digPos > lastZero ? '0' : '\0';
            }
            if (digit != '\0') {
                out += digit;
                group(out);
            }
            --digPos;
            break;
        }
        case '.':
            if (digPos == 0 && !decimalWritten &&
                (lastZero < 0 || (p.decimalPos < p.digitCount && digitAvailable()))) {
                out += culture.decimalSeparator;
                decimalWritten = true;
            }
            break;
        case ',':
            break;
        case '%':
            out += culture.percentSymbol;
            break;
        case 'E':
        case 'e': {
            bool plus = false;
            int digits = 0;
            std::size_t length = 0;
            if (p.scientific && ExponentAt(text, i, plus, digits, length)) {
                out += Exponent(c, n.digits.empty() ? 0 : n.scale - p.decimalPos, plus, digits);
                i += length;
                continue;
            }
            out += c;
            break;
        }
        default:
            out += c;
            break;
        }
        ++i;
    }
    return out;
}

[[noreturn]] void BadFormat(std::string_view format)
{
    throw FormatError(fmt::format("Format specifier was invalid: \"{}\"", format));
}

}  // namespace

fixfloat fixfloat::FromFloat(std::optional<float> f)
{
    if (!f.has_value()) {
        throw InvalidOperationError("Nullable object must have a value.");
    }
    return FromFloat(*f);
}

std::string fixfloat::ToString() const
{
    return FormatGeneral(Exact(v), 15, 'E', LCulture::Current());
}

std::string fixfloat::ToString(std::string_view format, const LCulture& provider) const
{
    if (format.empty()) {
        format = "F2";
    }
    const char kind = format[0];
    const std::string_view digits = format.substr(1);
    const bool letter = (kind >= 'A' && kind <= 'Z') || (kind >= 'a' && kind <= 'z');
    if (!letter || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return FormatPicture(Exact(v), format, provider);
    }
    int precision = -1;
    if (!digits.empty()) {
        if (digits.size() > 2) {
            BadFormat(format);
        }
        precision = std::stoi(std::string(digits));
    }
    const ExactDecimal d = Exact(v);
    bool negative = false;
    switch (kind) {
    case 'C':
    case 'c': {
        // The invariant patterns: "<symbol>n", negative "(<symbol>n)".
        const std::string n = FixedMagnitude(d, precision < 0 ? 2 : precision, provider, true, negative);
        return negative ? "(" + provider.currencySymbol + n + ")" : provider.currencySymbol + n;
    }
    case 'E':
    case 'e':
        return FormatScientific(d, precision < 0 ? 6 : precision, kind, provider);
    case 'F':
    case 'f':
        return FormatFixed(d, precision < 0 ? 2 : precision, provider, false);
    case 'N':
    case 'n':
        return FormatFixed(d, precision < 0 ? 2 : precision, provider, true);
    case 'G':
    case 'g':
        return FormatGeneral(d, precision <= 0 ? 15 : precision, kind == 'G' ? 'E' : 'e', provider);
    case 'P':
    case 'p': {
        // The invariant patterns: "n %", negative "-n %".
        const std::string n =
            FixedMagnitude(Scaled(d, 2), precision < 0 ? 2 : precision, provider, true, negative);
        return (negative ? "-" : "") + n + " " + provider.percentSymbol;
    }
    case 'R':
    case 'r':
        return FormatRoundTrip(v, provider);
    default:
        BadFormat(format);
    }
}

std::ostream& operator<<(std::ostream& os, fixfloat f)
{
    return os << f.ToString();
}

}  // namespace OstrelLib
