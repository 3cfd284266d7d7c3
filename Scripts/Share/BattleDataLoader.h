// Reading the battle tables from a data folder: one JSON file per table, named after the table's
// member of the datasheet ("UnitData.json", "WeaponData.json", ...) and holding exactly what that
// member holds (an object by id, a list, or a single record). The project's files are read strictly:
// an unknown member, an enum text that names no member, a row that names a missing row and a negative
// speed, range or count are errors naming the file, the row and the field.
#pragma once

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

// A data file that cannot be used; what() is "<file>: <what is wrong>", with the JSON path of the
// place in the file where there is one ("$.US_Rifleman.weapon: ...").
class DataFileError : public OstrelLib::FormatError
{
public:
    DataFileError(const std::filesystem::path& file, const std::string& what);
    const std::filesystem::path& File() const { return mFile; }

private:
    std::filesystem::path mFile;
};

namespace BattleDataLoader {

// Upper bounds of the counts that size a battle's work, far above every value of the project's data
// (squads of at most 4 units, one projectile a shot, at most 4 drops or shots of a skill); a larger count
// is refused at load, as the battle would spend minutes on it.
inline constexpr int32_t MaxSpawnUnitCount = 100;    // the units of one item of a spawn expression
inline constexpr int32_t MaxProjectileCount = 100;   // a weapon's projectiles a shot
inline constexpr int32_t MaxSkillRepeatCount = 100;  // drops of deployUnitRnd, shots of weaponAttackTarget

// The table files a data folder holds, in load order: the datasheet's listed tables (every listed
// member but Hash).
const std::vector<std::string>& TableNames();

// Reads a whole text file; DataFileError when it is missing, a folder or cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);

// The data version of a copy of `sheet` (TorkaGameDataProcess::ProcessBattleDataHash).
int64_t DataHash(const BattleDatasheet& sheet);

// Loads the tables of `dir` (each file parsed once, strictly, into its member), fills the derived
// fields, checks the rows against one another (CheckTables) and builds the indices. DataFileError for
// any fault. Sets Hash (ProcessBattleDataHash): this loader is the cook's reader of the battle tables.
std::shared_ptr<BattleDatasheet> LoadFolder(const std::filesystem::path& dir);

// The checks of a filled and processed datasheet, each fault a DataFileError naming the table file in
// `dir`, the row and the field: every row present and keyed by its own id; datasheet indices not
// negative and not taken twice; every id column naming a row of its table (weapons, spawn expressions,
// effects, card skills, commanders, unit groups, play styles, costs, mapping expressions, the effect ids
// that effect kinds and conditions name); every effect of a type with a kind and a condition with a
// class; the enumeration names, units and unit groups of condition values; a demolition's chance;
// per-level arrays reaching the highest level; speeds, ranges and counts not negative, and the counts
// above within their bounds; the default
// style, the common record and the map layout present.
void CheckTables(const std::filesystem::path& dir, const BattleDatasheet& sheet);

}  // namespace BattleDataLoader
}  // namespace Torka
