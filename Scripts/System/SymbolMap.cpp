/*
 * Reads the symbol map text line by line into the map used for JSON keys, while two side tables
 * remember which line took a name or symbol, so that a clash can name both lines.
 */
#include "Scripts/System/SymbolMap.h"

#include "Externals/OstrelLib/LErrors.h"

namespace Torka {

SymbolMap::SymbolMap(std::string_view text, std::string_view source)
{
    Parse(text, source);
}

void SymbolMap::Parse(std::string_view text, std::string_view source)
{
    // Counting restarts at 1 with every call and includes blank lines, but the tables persist, so
    // a second text can clash with a line of the first.
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without LF this passes the end: "a:b" has end 3 and start 4, which stops
        // the loop.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const std::size_t colon = line.find(':');
        const std::string name(line.substr(0, colon));
        // Without a colon the symbol is empty, and the empty symbol can be owned only once: a
        // second such line is refused.
        const std::string symbol(colon == std::string_view::npos ? std::string_view()
                                                                 : line.substr(colon + 1));
        const std::string where = std::string(source) + " line " + std::to_string(lineNumber) + ": ";
        if (const auto found = mNameLine.find(name); found != mNameLine.end())
            throw OstrelLib::FormatError(where + "name \"" + name + "\" is already mapped on line " +
                                         std::to_string(found->second));
        if (const auto found = mSymbolOwner.find(symbol); found != mSymbolOwner.end())
            throw OstrelLib::FormatError(where + "symbol \"" + symbol + "\" of \"" + name +
                                         "\" is already the symbol of \"" + found->second.first +
                                         "\" on line " + std::to_string(found->second.second));
        // Reached only after both checks, so a refused line leaves all three tables unchanged.
        mNameLine.emplace(name, lineNumber);
        mSymbolOwner.emplace(symbol, std::make_pair(name, lineNumber));
        mSymbolMap.emplace(name, symbol);
    }
}

}  // namespace Torka
