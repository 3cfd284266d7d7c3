// Reading the battle tables from a data folder: one JSON file per table, named after the table
// ("UnitData.json", "WeaponData.json", ...), each holding exactly what the table's member of the
// datasheet holds (an object by id, a list, or a single record). The loader checks every file on its
// own first, so that an error names the file and the place in it, then loads and processes the whole
// datasheet and checks that the rows refer to one another consistently.
#pragma once

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

// A data file that cannot be used; what() names the file and what is wrong with it.
class DataFileError : public OstrelLib::FormatError
{
public:
    DataFileError(const std::filesystem::path& file, const std::string& what);
    const std::filesystem::path& File() const { return mFile; }

private:
    std::filesystem::path mFile;
};

namespace BattleDataLoader {

// The table files a data folder must hold, in load order.
const std::vector<std::string>& TableNames();

// Reads a whole text file; DataFileError when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);

// Checks that `text` is one well-formed JSON value; DataFileError naming `file` with the line and
// column of the first fault otherwise.
void CheckJsonSyntax(const std::filesystem::path& file, const std::string& text);

// The data version: the first eight bytes, little-endian, of the MD5 digest of the datasheet's JSON
// form written with Hash 0.
int64_t DataHash(const BattleDatasheet& sheet);

// Loads, processes and checks the tables of `dir`. DataFileError for a missing, unreadable or
// malformed file, for a cell of the wrong type, and for rows that name missing rows (a card's unit,
// a unit's weapon, a play style's cost) or lack a level entry up to the highest level (hp and all five attack
// arrays).
// Sets Hash to DataHash.
std::shared_ptr<BattleDatasheet> LoadFolder(const std::filesystem::path& dir);

}  // namespace BattleDataLoader
}  // namespace Torka
