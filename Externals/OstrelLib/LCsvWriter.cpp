#include "Externals/OstrelLib/LCsvWriter.h"

#include "Externals/OstrelLib/LUtil.h"

#include <utf8.h>

namespace OstrelLib {

namespace {

// Stand-in for LExtenstion::IsWhitespace: at least one character, all Unicode white space.
bool IsWhitespaceText(std::string_view s)
{
    if (s.empty())
        return false;
    auto it = s.begin();
    while (it != s.end()) {
        uint32_t cp = 0;
        try {
            cp = utf8::next(it, s.end());
        } catch (const utf8::exception&) {
            return false;  // malformed text is no white space
        }
        const bool white = cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 ||
                           cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
                           cp == 0x202F || cp == 0x205F || cp == 0x3000;
        if (!white)
            return false;
    }
    return true;
}

}  // namespace

void LCsvWriter::Add(std::string_view value)
{
    if (!mLineFirst)
        mBuilder += ',';
    mLineFirst = false;
    if (value.empty())
        return;
    const bool quote = value.find_first_of("\n,\"") != std::string_view::npos || IsWhitespaceText(value);
    if (!quote) {
        mBuilder.append(value);
        return;
    }
    mBuilder += '"';
    for (char c : value) {
        if (c == '"')
            mBuilder += '"';
        mBuilder += c;
    }
    mBuilder += '"';
}

void LCsvWriter::NewLine()
{
    mBuilder += "\r\n";
    mLineFirst = true;
}

void LCsvWriter::AddLine(std::span<const std::string> line)
{
    for (const std::string& value : line)
        Add(value);
    NewLine();
}

}  // namespace OstrelLib
