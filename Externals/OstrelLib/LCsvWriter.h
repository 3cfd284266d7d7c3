// Builds comma-separated text that LCsvReader reads back: lines end in CR LF, and a value is quoted
// (with its quotes doubled) when it holds a line feed, a comma or a quote, or is all white space.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace OstrelLib {

class LCsvWriter
{
public:
    // Appends one value, after a comma unless the line is new; an empty value adds nothing more.
    void Add(std::string_view value);
    // Ends the line with "\r\n".
    void NewLine();
    // Appends each value, then ends the line.
    void AddLine(std::span<const std::string> line);
    std::string ToString() const { return mBuilder; }

private:
    std::string mBuilder;
    bool mLineFirst = true;
};

}  // namespace OstrelLib
