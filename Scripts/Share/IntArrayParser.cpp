/*
 * Turns a comma list into integers, one entry per piece. ParseCSV splits and trims, and ParseInt
 * replaces an unreadable piece by 0 instead of dropping it, so later entries keep their positions.
 */
#include "Scripts/Share/IntArrayParser.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"

namespace Torka {

std::vector<int32_t> IntArrayParser::ParseCSV(std::string_view value)
{
    std::vector<int32_t> result;
    for (const std::string_view part : OstrelLib::LExtenstion::Split(value, ','))
        result.push_back(ParseInt(OstrelLib::LExtenstion::TrimAsciiBlanks(part)));
    return result;
}

int32_t IntArrayParser::ParseInt(std::string_view value)
{
    const auto read = [](std::string_view s) {
        return OstrelLib::LNumberParse::ParseInt<int32_t>(s).value_or(0);
    };
    // The star must be the last character; a lone "*" leaves an empty number and gives 0.
    if (!value.empty() && value.back() == '*') {
        // Negated through unsigned: the negative of INT32_MIN wraps to itself.
        const auto n = static_cast<uint32_t>(read(value.substr(0, value.size() - 1)));
        return static_cast<int32_t>(0u - n);
    }
    return read(value);
}

}  // namespace Torka
