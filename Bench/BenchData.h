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

// The battle tables, loaded once.
inline std::shared_ptr<BattleDatasheet> ProjectData()
{
    static const auto sheet = BattleDataLoader::LoadFolder(DataDir() / "Battle");
    return sheet;
}

}  // namespace Torka::Bench
