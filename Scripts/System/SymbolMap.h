// The symbol map: member name -> the short symbol under which the member travels in all JSON the client
// exchanges or stores. Its asset is UTF-8 text, one entry per line (ending at LF or CRLF): the name, a
// colon, the symbol, split at the first ':' without trimming ("a:b:c" maps a to "b:c"); a line without
// ':' maps the whole line to the empty symbol; blank lines are skipped. A repeated name, or two names
// sharing one symbol, would make two members collide in the JSON: the asset is refused, naming both
// lines.
#pragma once

#include "Externals/OstrelLib/LJson.h"

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

namespace Torka {

class SymbolMap
{
public:
    SymbolMap() = default;
    // Parses `text`; `source` names the asset in error messages.
    explicit SymbolMap(std::string_view text, std::string_view source = "SymbolMap.txt");

    // Adds one entry per line, in order. A refused line is a FormatError
    // "<source> line N: name "X" is already mapped on line M" (or symbol "s" is already the symbol of
    // "Y" on line M); the map then keeps the entries before that line.
    void Parse(std::string_view text, std::string_view source = "SymbolMap.txt");

    const OstrelLib::LJsonSymbolMap& Map() const { return mSymbolMap; }

private:
    OstrelLib::LJsonSymbolMap mSymbolMap;
    tsl::ordered_map<std::string, int> mNameLine;                             // name -> its line
    tsl::ordered_map<std::string, std::pair<std::string, int>> mSymbolOwner;  // symbol -> (name, line)
};

}  // namespace Torka
