#include "Externals/OstrelLib/LVersion.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace OstrelLib {

namespace {

// Stand-ins for LExtenstion::ParseCSV(s, false, '.') and LExtenstion::ToIntSafe(s, 0).
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> SplitKeepingEmpty(std::string_view s, char delim)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = s.find(delim, start);
        parts.push_back(Trim(s.substr(start, end - start)));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

int32_t ToIntOrZero(std::string_view s)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return 0;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc{} && end == s.data() + s.size() ? value : 0;
}

}  // namespace

LVersion LVersion::Parse(std::string_view fullName)
{
    const auto parts = SplitKeepingEmpty(fullName, '.');
    int32_t fields[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < 4 && i < parts.size(); ++i)
        fields[i] = ToIntOrZero(parts[i]);
    return LVersion(fields[0], fields[1], fields[2], fields[3]);
}

std::string LVersion::MainName() const
{
    return fmt::format("{}.{}", Major, Minor);
}

std::string LVersion::Name() const
{
    return fmt::format("{}.{}.{}", Major, Minor, Build);
}

std::string LVersion::FullName() const
{
    return Revision > 0 ? fmt::format("{}.{}.{}.{}", Major, Minor, Build, Revision) : Name();
}

}  // namespace OstrelLib
