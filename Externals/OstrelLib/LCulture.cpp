/*
 * Keeps the process's current culture in one static slot and serves the known cultures from a
 * constant table built at the first lookup. Current returns a reference to the slot, so a
 * reference taken earlier shows the new values after SetCurrent.
 */
#include "Externals/OstrelLib/LCulture.h"

#include <array>
#include <string>
#include <utility>

namespace OstrelLib {

namespace {

LCulture& CurrentSlot()
{
    // A copy, so that SetCurrent leaves Invariant() unchanged.
    static LCulture current = LCulture::Invariant();
    return current;
}

}  // namespace

const LCulture& LCulture::Invariant()
{
    static const LCulture invariant{"", ".", ","};
    return invariant;
}

const LCulture& LCulture::Get(std::string_view name)
{
    // Separators and short date patterns as the platform's culture data gives them.
    static const std::array<LCulture, 11> known = [] {
        const auto make = [](const char* culture, const char* decimal, const char* group, const char* date) {
            // The symbols not listed here keep the defaults of their member initializers, so each
            // known culture has the same percent, per-mille and currency symbols.
            LCulture c{culture, decimal, group};
            c.shortDatePattern = date;
            return c;
        };
        // Two bytes in UTF-8, so a group separator cannot be handled as a single char.
        const char* nbsp = "\xC2\xA0";  // U+00A0
        return std::array<LCulture, 11>{
            make("en-US", ".", ",", "M/d/yyyy"),    make("fr-FR", ",", nbsp, "dd/MM/yyyy"),
            make("de-DE", ",", ".", "dd.MM.yyyy"),  make("zh-HK", ".", ",", "d/M/yyyy"),
            make("zh-CN", ".", ",", "yyyy/M/d"),    make("ja-JP", ".", ",", "yyyy/MM/dd"),
            make("ru-RU", ",", nbsp, "dd.MM.yyyy"), make("ko-KR", ".", ",", "yyyy-MM-dd"),
            make("it-IT", ",", ".", "dd/MM/yyyy"),  make("pt-PT", ",", nbsp, "dd/MM/yyyy"),
            make("es-ES", ",", ".", "dd/MM/yyyy"),
        };
    }();
    // The match is exact, including upper and lower case.
    for (const LCulture& culture : known)
        if (culture.name == name)
            return culture;
    return Invariant();
}

std::string LCulture::FormatShortDate(int32_t year, int32_t month, int32_t day) const
{
    const auto padded = [](int32_t value, std::size_t width) {
        std::string digits = std::to_string(value < 0 ? -value : value);
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        return digits;
    };
    std::string out;
    const std::string_view pattern = shortDatePattern;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // Each run of one repeated character is a unit: for 5 March 2024, "dd/MM/yyyy" gives
        // "05/03/2024" and "M/d/yyyy" gives "3/5/2024". The run length is a minimum width, so
        // longer numbers are not cut, except that a year run of one or two letters takes the year
        // modulo 100.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == 'd')
            out += padded(day, run);
        else if (c == 'M')
            out += padded(month, run);
        else if (c == 'y')
            out += run <= 2 ? padded(year % 100, run) : padded(year, run);
        else
            out.append(run, c);
        i += run;
    }
    return out;
}

const LCulture& LCulture::Current()
{
    return CurrentSlot();
}

void LCulture::SetCurrent(LCulture culture)
{
    CurrentSlot() = std::move(culture);
}

}  // namespace OstrelLib
