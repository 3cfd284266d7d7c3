/*
 * Turns dotted version text into four integers and formats them back at three lengths.
 */
#include "Externals/OstrelLib/LVersion.h"

#include "Externals/OstrelLib/LExtension.h"

#include <fmt/format.h>

#include <vector>

namespace OstrelLib {

LVersion LVersion::Parse(std::string_view fullName)
{
    const std::vector<std::string> parts = LExtenstion::ParseCSV(fullName, false, '.');
    int32_t fields[4] = {0, 0, 0, 0};
    // "1.4" gives 1, 4, 0, 0, while "1.2.3.4.5" stops before the 5.
    for (std::size_t i = 0; i < 4 && i < parts.size(); ++i)
        fields[i] = LExtenstion::ToIntSafe(parts[i], 0);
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
    // A negative Revision is left out just like 0, so Parse reads it back as 0.
    return Revision > 0 ? fmt::format("{}.{}.{}.{}", Major, Minor, Build, Revision) : Name();
}

}  // namespace OstrelLib
