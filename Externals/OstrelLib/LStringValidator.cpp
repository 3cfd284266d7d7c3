#include "Externals/OstrelLib/LStringValidator.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtf.h"

#include <string>

namespace OstrelLib {

namespace {

// Surrogates and the private use area (so every character outside the basic plane goes with both
// halves), enclosed and compatibility forms, letterlike symbols to miscellaneous symbols and
// arrows, C0 controls, and DEL to the no-break space.
bool IsSymbolOrControl(char16_t c)
{
    return (c >= 0xD800 && c <= 0xF8FF) || (c >= 0x3200 && c <= 0x33FF) || (c >= 0x2100 && c <= 0x2BFF) ||
           c <= 0x001F || (c >= 0x007F && c <= 0x00A0);
}

bool IsNamePunctuation(char16_t c)
{
    switch (c) {
    case u'`':
    case u'^':
    case u'\\':
    case u'|':
    case u';':
    case u':':
    case u'\'':
    case u'"':
    case u'/':
        return true;
    default:
        return false;
    }
}

bool IsWideSpace(char16_t c)
{
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0x3164;
}

bool IsLineControl(char16_t c)
{
    return c == u'\t' || c == u'\b' || c == u'\r' || c == u'\n';
}

std::string Clean(std::string_view str, int32_t maxLength, bool name)
{
    if (maxLength < 0)
        throw OutOfRangeError("LStringValidator: maxLength " + std::to_string(maxLength) + " is negative");
    if (str.empty())
        return {};
    std::u16string kept;
    for (char16_t c : LUtf::ToUtf16(str)) {
        if (IsSymbolOrControl(c) || IsLineControl(c))
            continue;
        if (name && (IsNamePunctuation(c) || IsWideSpace(c)))
            continue;
        if (c == u' ' && !kept.empty() && kept.back() == u' ')
            continue;
        kept += c;
    }
    if (kept.size() > static_cast<std::size_t>(maxLength))
        kept.resize(static_cast<std::size_t>(maxLength));
    // Every surrogate is gone, so the text converts back whole.
    return LUtf::FromUtf16(kept);
}

}  // namespace

std::string LStringValidator::ValidateName(std::string_view str, int32_t maxLength)
{
    return Clean(str, maxLength, true);
}

std::string LStringValidator::ValidateExceptName(std::string_view str, int32_t maxLength)
{
    return Clean(str, maxLength, false);
}

std::string LStringValidator::ValidateAccountId(std::string_view str)
{
    std::string id;
    for (char c : str) {
        if (id.size() == 10)
            break;
        if (c >= 'a' && c <= 'z')
            id += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            id += c;
    }
    return id;
}

}  // namespace OstrelLib
