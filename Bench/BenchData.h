// The project's data for the benchmark programs. Run them from the source root, or set TORKA_DATA to the
// data folder.
#pragma once

#include "Scripts/Share/BattleDataLoader.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Torka::Bench {

inline std::filesystem::path DataDir()
{
    const char* dir = std::getenv("TORKA_DATA");
    return dir ? dir : "Data";
}

// The authored tables, and the battle tables among them.
inline std::filesystem::path DatasheetDir()
{
    return DataDir() / "Datasheet";
}
inline std::filesystem::path BattleDataDir()
{
    return DatasheetDir() / "BattleDatasheet";
}

// The battle tables, loaded once.
inline std::shared_ptr<BattleDatasheet> ProjectData()
{
    static const auto sheet = BattleDataLoader::LoadFolder(BattleDataDir());
    return sheet;
}

}  // namespace Torka::Bench
