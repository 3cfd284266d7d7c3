/*
 * Cuts a text into lines of values in one forward pass, with mPos as the cursor shared by each
 * read. GetLine calls ReadLine, which calls ReadValue until a value reports that it ended the
 * line. The values gather in mBuffer, which the next line overwrites, so callers get copies. Load
 * prepares a file's bytes before they reach the constructor, while Parse takes its text as it is.
 */
#include "Externals/OstrelLib/LCsvReader.h"

#include "Externals/OstrelLib/LUtf.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace OstrelLib {

namespace {

// Works in place: `out` never passes `i`, so no character is overwritten before it is read. For
// a""b the result is a"b, cut to three characters.
void CollapseDoubledQuotes(std::string& value)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < value.size(); ++i, ++out) {
        value[out] = value[i];
        if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"')
            ++i;
    }
    value.resize(out);
}

}  // namespace

// mLength may read mText.size() after the move because mText is declared first and so is
// initialized first.
LCsvReader::LCsvReader(std::string text) : mText(std::move(text)), mLength(mText.size())
{
    mBuffer.reserve(4);
}

LCsvReader LCsvReader::Load(const std::string& filePath)
{
    std::ifstream file(filePath, std::ios::binary);
    if (!file)
        throw std::filesystem::filesystem_error("LCsvReader: cannot open the file", filePath,
                                                std::error_code(errno, std::generic_category()));
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Left in place, the mark would join the first value and hide a quote that opens it.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    return LCsvReader(LUtf::SanitizeUtf8(text));
}

LCsvReader LCsvReader::Parse(std::string text)
{
    return LCsvReader(std::move(text));
}

bool LCsvReader::ReadValue(std::string& value)
{
    while (mPos < mLength && (mText[mPos] == ' ' || mText[mPos] == '\t'))
        ++mPos;
    const bool quoted = mPos < mLength && mText[mPos] == '"';
    if (quoted)
        ++mPos;
    const std::size_t start = mPos;
    // Reached after a trailing comma: "a," yields "a" and then an empty second value here.
    if (mPos >= mLength) {
        value.clear();
        return true;
    }
    if (quoted) {
        bool doubled = false;
        while (mPos < mLength) {
            if (mText[mPos] != '"') {
                ++mPos;
                continue;
            }
            if (mPos + 1 < mLength && mText[mPos + 1] == '"') {
                doubled = true;
                mPos += 2;
                continue;
            }
            // mPos stands on the closing quote, which the length leaves out.
            value.assign(mText, start, mPos - start);
            if (doubled)
                CollapseDoubledQuotes(value);
            // Whatever follows the closing quote up to the next comma or line feed is ignored.
            ++mPos;
            while (mPos < mLength && mText[mPos] != ',' && mText[mPos] != '\n')
                ++mPos;
            if (mPos >= mLength)
                return true;
            return mText[mPos++] == '\n';
        }
        // Unterminated quotes run to the end of the text.
        mUnterminatedAt = start - 1;
        value.assign(mText, start, mLength - start);
        if (doubled)
            CollapseDoubledQuotes(value);
        return true;
    }
    std::size_t end = start;  // after the last character that is not a trailing blank
    while (mPos < mLength) {
        const char c = mText[mPos];
        if (c == ',' || c == '\n') {
            value.assign(mText, start, end - start);
            ++mPos;
            return c == '\n';
        }
        ++mPos;
        // Blanks inside a value survive because `end` jumps past them at the next other character:
        // "a b ," gives "a b". The same test drops the "\r" of a "\r\n" line end.
        if (c != ' ' && c != '\t' && c != '\r')
            end = mPos;
    }
    value.assign(mText, start, end - start);
    return true;
}

std::optional<std::size_t> LCsvReader::UnterminatedQuoteLine() const
{
    if (!mUnterminatedAt)
        return std::nullopt;
    const auto before = std::string_view(mText).substr(0, *mUnterminatedAt);
    return static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
}

bool LCsvReader::ReadLine()
{
    if (mPos >= mLength)
        return false;
    std::size_t count = 0;
    bool endsLine = false;
    while (!endsLine) {
        if (count == mBuffer.size())
            mBuffer.emplace_back();
        endsLine = ReadValue(mBuffer[count++]);
    }
    // A single empty value means a blank line and leaves no values. Otherwise the resize drops
    // strings left over from a longer earlier line.
    mBuffer.resize(count == 1 && mBuffer[0].empty() ? 0 : count);
    return true;
}

std::optional<LCsvReader::Line> LCsvReader::GetLine()
{
    if (!ReadLine())
        return std::nullopt;
    return mBuffer;
}

std::optional<LCsvReader::Line> LCsvReader::GetLine(std::span<std::string> frontValue)
{
    if (!ReadLine())
        return std::nullopt;
    // With two front values, "a,b,c" fills "a" and "b" and returns "c"; "a" alone fills "a" and ""
    // and returns an empty line.
    for (std::size_t i = 0; i < frontValue.size(); ++i)
        frontValue[i] = i < mBuffer.size() ? mBuffer[i] : std::string();
    if (mBuffer.size() <= frontValue.size())
        return Line();
    return Line(mBuffer.begin() + static_cast<std::ptrdiff_t>(frontValue.size()), mBuffer.end());
}

}  // namespace OstrelLib
