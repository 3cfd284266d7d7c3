/*
 * Appends values and line ends to one growing string. A flag, not the text so far, decides on the
 * comma, because an empty first value leaves no trace in the text yet must still be followed by
 * one.
 */
#include "Externals/OstrelLib/LCsvWriter.h"

#include "Externals/OstrelLib/LExtension.h"

namespace OstrelLib {

void LCsvWriter::Add(std::string_view value)
{
    if (!mLineFirst)
        mBuilder += ',';
    mLineFirst = false;
    if (value.empty())
        return;
    // Quoting an all-blank value keeps its blanks, which the reader would otherwise drop.
    const bool quote =
        value.find_first_of("\n,\"") != std::string_view::npos || LExtenstion::IsWhitespace(value);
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
