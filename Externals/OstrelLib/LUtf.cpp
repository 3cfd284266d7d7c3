/*
 * Converts between UTF-8, UTF-16 and UTF-32, substituting U+FFFD for what cannot be decoded. The
 * decoders repair their input with SanitizeUtf8 first, and the encoders send each code point
 * through AppendPoint.
 */
#include "Externals/OstrelLib/LUtf.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace OstrelLib::LUtf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendPoint(std::string& out, char32_t cp)
{
    // The check comes first because utf8::append throws on a surrogate or a value above U+10FFFF.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = kReplacement;
    utf8::append(static_cast<uint32_t>(cp), std::back_inserter(out));
}

}  // namespace

std::string SanitizeUtf8(std::string_view text)
{
    std::string out;
    if (utf8::is_valid(text.begin(), text.end())) {
        out.assign(text);
        return out;
    }
    out.reserve(text.size() + 8);
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(out), kReplacement);
    return out;
}

std::u16string ToUtf16(std::string_view text)
{
    // utf8to16 throws on malformed input, so it is given the repaired copy.
    const std::string valid = SanitizeUtf8(text);
    std::u16string units;
    // A UTF-8 text never has more UTF-16 units than bytes, so this reserve is enough.
    units.reserve(valid.size());
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    return units;
}

std::u32string ToUtf32(std::string_view text)
{
    const std::string valid = SanitizeUtf8(text);
    std::u32string points;
    points.reserve(valid.size());
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(points));
    return points;
}

std::string FromUtf16(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // A high surrogate joins only a low one right after it: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendPoint(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendPoint(out, u);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::string FromUtf32(std::u32string_view points)
{
    std::string out;
    out.reserve(points.size());
    for (char32_t cp : points)
        AppendPoint(out, cp);
    return out;
}

}  // namespace OstrelLib::LUtf
