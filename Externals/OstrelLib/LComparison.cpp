/*
 * Compares texts by code point after folding letters to lower case, and supplies the case mapping
 * this rests on. Both texts are decoded to UTF-32 first, so positions count code points and not
 * bytes. The mapping answers ASCII directly, then asks the C.UTF-8 locale, and falls back to
 * built-in ranges when that locale is missing. The case-sensitive comparison runs the case-blind
 * one first and looks at case only when that finds no difference.
 */
#include "Externals/OstrelLib/LComparison.h"

#include "Externals/OstrelLib/LUtf.h"

#include <locale.h>

#include <cwctype>

namespace OstrelLib {

namespace LCharCase {

namespace {

// Blocks where an upper-case letter at an even (or odd) code point has its lower-case form right
// after it.
struct PairBlock
{
    char32_t first;
    char32_t last;
    bool upperEven;
};

// Code points that break the alternation, such as 0x0130, 0x0131 and 0x0178, lie between the
// blocks and are mapped singly by the functions below.
constexpr PairBlock kPairBlocks[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true}, {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x0460, 0x0481, true}, {0x048A, 0x04BF, true},  {0x04C1, 0x04CE, false},
    {0x04D0, 0x052F, true},  {0x1E00, 0x1E95, true}, {0x1EA0, 0x1EFF, true},
};

const PairBlock* FindPairBlock(char32_t c)
{
    for (const auto& block : kPairBlocks)
        if (c >= block.first && c <= block.last)
            return &block;
    return nullptr;
}

bool IsUpperInBlock(const PairBlock& block, char32_t c)
{
    // 0x0139 is odd in a block with upperEven false, so false == false makes it upper case, and
    // its lower-case form is 0x013A.
    return ((c % 2) == 0) == block.upperEven;
}

// The simple Unicode case mapping of the C.UTF-8 locale; null when the host lacks that locale.
locale_t Utf8Locale()
{
    // Created once and kept for the life of the process; a failed creation is remembered as well.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// Fallback mapping of the Latin, Greek and Cyrillic letters, for a host without C.UTF-8. Where it
// maps a letter it agrees with the locale.
char32_t TableToLower(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    // The gaps are the multiplication sign 0xD7 and the unassigned 0x3A2, which have no lower-case
    // form.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 0x3F;
    if (c == 0x130)
        return 'i';
    if (const PairBlock* block = FindPairBlock(c))
        return IsUpperInBlock(*block, c) ? c + 1 : c;
    return c;
}

char32_t TableToUpper(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (c == 0xFF)
        return 0x178;
    if (c == 0xB5)
        return 0x39C;
    // Both small sigmas share one capital, so mapping 0x3C2 up and down again gives 0x3C3.
    if (c == 0x3C2)
        return 0x3A3;
    if (c == 0x3AC)
        return 0x386;
    if (c >= 0x3AD && c <= 0x3AF)
        return c - 0x25;
    if (c == 0x3CC)
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
        return c - 0x3F;
    if (c == 0x131)
        return 'I';
    if (const PairBlock* block = FindPairBlock(c))
        return IsUpperInBlock(*block, c) ? c : c - 1;
    return c;
}

}  // namespace

char32_t ToLower(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if (const locale_t locale = Utf8Locale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
    return TableToLower(c);
}

char32_t ToUpper(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    if (const locale_t locale = Utf8Locale())
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
    return TableToUpper(c);
}

}  // namespace LCharCase

namespace {

// The argument is signed and 64-bit so that a difference of unsigned code points or sizes can go
// below zero.
int32_t Sign(int64_t d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Letters compared by their lower-case forms, then by length.
int32_t ComparePrimary(const std::u32string& a, const std::u32string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folding down puts '_' (0x5F) before 'A', which compares as 0x61, although its own code
        // 0x41 is smaller.
        const char32_t la = LCharCase::ToLower(a[i]);
        const char32_t lb = LCharCase::ToLower(b[i]);
        if (la != lb)
            return Sign(int64_t(la) - int64_t(lb));
    }
    return Sign(int64_t(a.size()) - int64_t(b.size()));
}

}  // namespace

int32_t LCompare::StringCompare(std::string_view a, std::string_view b)
{
    const std::u32string ua = LUtf::ToUtf32(a);
    const std::u32string ub = LUtf::ToUtf32(b);
    if (const int32_t primary = ComparePrimary(ua, ub); primary != 0)
        return primary;
    // Same letters up to case (and the same length): the first case difference decides, the
    // lower-case form first.
    for (std::size_t i = 0; i < ua.size(); ++i) {
        if (ua[i] == ub[i])
            continue;
        // For aB against Ab the primary comparison is zero, position 0 differs in case, and the
        // result is -1 whatever follows.
        const bool aLower = LCharCase::ToLower(ua[i]) == ua[i];
        const bool bLower = LCharCase::ToLower(ub[i]) == ub[i];
        if (aLower != bLower)
            return aLower ? -1 : 1;
        return Sign(int64_t(ua[i]) - int64_t(ub[i]));
    }
    return 0;
}

int32_t LCompare::StringCompare(const std::string* a, const std::string* b)
{
    // Tested before b, so two null texts raise as well.
    if (a == nullptr)
        throw NullReferenceError("Object reference not set to an instance of an object.");
    if (b == nullptr)
        return 1;
    return StringCompare(std::string_view(*a), std::string_view(*b));
}

int32_t LCompare::StringCompareIgnoreCase(std::string_view a, std::string_view b)
{
    return ComparePrimary(LUtf::ToUtf32(a), LUtf::ToUtf32(b));
}

int32_t LCompare::StringCompareIgnoreCase(const std::string* a, const std::string* b)
{
    if (a == nullptr)
        return b == nullptr ? 0 : -1;
    if (b == nullptr)
        return 1;
    return StringCompareIgnoreCase(std::string_view(*a), std::string_view(*b));
}

}  // namespace OstrelLib
