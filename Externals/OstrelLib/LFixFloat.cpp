#include "Externals/OstrelLib/LFixFloat.h"

#include <ostream>

#include <fmt/format.h>

#include "Externals/OstrelLib/LErrors.h"

namespace OstrelLib {

namespace {

// Every fixfloat is raw / 2^16 exactly, so its decimal form is finite: at most 5 integral digits and
// exactly 16 fractional ones (frac / 2^16 = frac x 5^16 / 10^16).
struct ExactDecimal
{
    bool negative = false;
    std::string integral;  // no leading zeros; "0" below one
    std::string fraction;  // always 16 digits
};

constexpr int kFractionDigits = 16;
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

// Fixed notation with `decimals` fractional digits, a half in the next digit rounded away from zero. A
// result that rounds to zero carries no minus sign.
std::string FormatFixed(const ExactDecimal& d, int decimals, const LCulture& culture, bool grouped)
{
    const int kept = std::min(decimals, kFractionDigits);
    std::string digits = d.integral + d.fraction.substr(0, static_cast<std::size_t>(kept));
    if (kept < kFractionDigits && d.fraction[static_cast<std::size_t>(kept)] >= '5') {
        IncrementDigits(digits);
    }
    digits.append(static_cast<std::size_t>(decimals - kept), '0');
    const std::size_t split = digits.size() - static_cast<std::size_t>(decimals);
    const std::string integral = digits.substr(0, split);
    std::string out = d.negative && !AllZero(digits) ? "-" : "";
    out += grouped ? Grouped(integral, culture.groupSeparator) : integral;
    if (decimals > 0) {
        out += culture.decimalSeparator;
        out += digits.substr(split);
    }
    return out;
}

// General notation with `precision` significant digits, trailing zeros dropped; scientific notation when
// the decimal exponent is below -4 or not below the precision, with a signed exponent of at least two digits.
std::string FormatGeneral(const ExactDecimal& d, int precision, char exponentChar, const LCulture& culture)
{
    const std::string all = d.integral + d.fraction;
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        return "0";
    }
    int exponent = static_cast<int>(d.integral.size()) - static_cast<int>(first) - 1;
    std::string sig = all.substr(first);
    if (sig.size() > static_cast<std::size_t>(precision)) {
        const bool up = sig[static_cast<std::size_t>(precision)] >= '5';
        sig.resize(static_cast<std::size_t>(precision));
        if (up && IncrementDigits(sig)) {
            sig.pop_back();
            ++exponent;
        }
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
        out += fmt::format("{}{}{:02}", exponentChar, exponent < 0 ? '-' : '+',
                           exponent < 0 ? -exponent : exponent);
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
    int precision = -1;
    if (!digits.empty()) {
        if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
            BadFormat(format);
        }
        precision = std::stoi(std::string(digits));
    }
    const ExactDecimal d = Exact(v);
    switch (kind) {
    case 'F':
    case 'f':
        return FormatFixed(d, precision < 0 ? 2 : precision, provider, false);
    case 'N':
    case 'n':
        return FormatFixed(d, precision < 0 ? 2 : precision, provider, true);
    case 'G':
    case 'g':
        return FormatGeneral(d, precision <= 0 ? 15 : precision, kind == 'G' ? 'E' : 'e', provider);
    default:
        BadFormat(format);
    }
}

std::ostream& operator<<(std::ostream& os, fixfloat f)
{
    return os << f.ToString();
}

}  // namespace OstrelLib
