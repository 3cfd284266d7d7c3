#include "Scripts/Share/IntArrayParser.h"

#include "Externals/OstrelLib/LExtension.h"

#include <charconv>

namespace Torka {

namespace {

// A whole 32-bit integer with an optional sign, or 0.
int32_t ReadInt(std::string_view s)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() ? value : 0;
}

}  // namespace

std::vector<int32_t> IntArrayParser::ParseCSV(std::string_view value)
{
    std::vector<int32_t> result;
    std::size_t start = 0;
    while (true) {
        const auto comma = value.find(',', start);
        result.push_back(ParseInt(OstrelLib::LExtenstion::TrimAsciiBlanks(
            value.substr(start, comma == std::string_view::npos ? comma : comma - start))));
        if (comma == std::string_view::npos)
            return result;
        start = comma + 1;
    }
}

int32_t IntArrayParser::ParseInt(std::string_view value)
{
    if (!value.empty() && value.back() == '*') {
        // Negated through unsigned: the negative of INT32_MIN wraps to itself.
        const auto n = static_cast<uint32_t>(ReadInt(value.substr(0, value.size() - 1)));
        return static_cast<int32_t>(0u - n);
    }
    return ReadInt(value);
}

}  // namespace Torka
