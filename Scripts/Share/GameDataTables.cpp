#include "Scripts/Share/GameDataTables.h"

#include <fmt/format.h>

namespace Torka {

std::string ContentsOpenData::Key(ContentsOpenCategory cat, std::string_view value)
{
    return fmt::format("{}_{}", OstrelLib::LEnum<ContentsOpenCategory>::ToString(cat), value);
}

}  // namespace Torka
