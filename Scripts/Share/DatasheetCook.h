// The project's data as the server delivers it: the authored tables of a data folder's "Datasheet/"
// (the battle tables in "BattleDatasheet/", one file per battle table; every other table in "<Field>.json",
// named after its field of TorkaGameData; the unit-info documents in "<Field>.xml") cooked into a
// data-sheet bag, and that bag enciphered as the cooked asset. The authored files are read strictly: a
// fault names the file, and where there is one the line and column or the row and field.
#pragma once

#include "Scripts/Share/PropertyBag.h"
#include "Scripts/Share/TorkaGameData.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torka::DatasheetCook {

// The built-in cooked-asset key (a setting of the client and of the cook, with this default). It
// scrambles, it does not protect: it is built into every client.
inline constexpr std::array<uint8_t, 15> DefaultCookedAssetKey = {
    0x3B, 0x91, 0x6E, 0x0D, 0xC4, 0x57, 0xA8, 0x22, 0xF3, 0x1C, 0x85, 0x69, 0xBE, 0x40, 0x7A};
// The file name of the cooked asset (beside the program, or in a data folder).
inline constexpr std::string_view AssetFileName = "CookedDatasheet.bytes";

// "Datasheet", the folder of the tables in a data folder, and "BattleDatasheet" the battle tables' within it.
std::filesystem::path Folder(const std::filesystem::path& dataDir);
std::filesystem::path BattleFolder(const std::filesystem::path& dataDir);

// Reads every table of `dataDir`'s Datasheet/ into a new game-data object: the battle tables through the
// battle data loader (which checks them and sets the battle data hash), the AI tables through their loader,
// every other field from its file when the file exists (the text fields UnitInfoXml, AceUnitInfoXml and
// CmdrSkillInfoXml from "<Field>.xml", kept as text once well-formed), then the tank-ace tables checked
// against the battle tables (ArcadeDataCheck), the crate rows against their grades (RewardBoxDataCheck), the
// challenge rows (ChallengeDataCheck), the shop rows against their crates and store ids (ShopDataCheck) and
// the attendance programmes against their reward rows (AttendanceDataCheck) and the box-event steps
// against each other (BoxEventDataCheck). DataFileError for any fault.
std::shared_ptr<TorkaGameData> ReadTables(const std::filesystem::path& dataDir);

// The bag of every table that `data` holds (null and empty tables are left out), keyed by field (through
// the symbol map), each JSON through the key map with defaults left out.
PropertyBag MakeBag(const TorkaGameData& data);

// ReadTables, then the processing as a check (its error named after the folder), then MakeBag.
PropertyBag Cook(const std::filesystem::path& dataDir);

// The bag without the tables the server keeps from clients.
PropertyBag ClientBag(const PropertyBag& bag);

// The cooked asset of `bag`: its JSON, compressed, shuffled and enciphered with `key`.
std::vector<uint8_t> EncodeAsset(const PropertyBag& bag, std::span<const uint8_t> key);
// The bag of a cooked asset; FormatError saying what is wrong (damaged compression, not a bag, ...).
PropertyBag DecodeAsset(std::span<const uint8_t> bytes, std::span<const uint8_t> key);

// Copies the tables that `keys` name (their keys in a bag) from `from` into `to`.
void CopyTables(const TorkaGameData& from, TorkaGameData& to, std::span<const PropApplyFailure> keys);

// What a client does with a delivered bag: a new game-data object, the bag applied to it, processed.
// Throws when a table cannot be applied or the processing refuses a row.
std::shared_ptr<TorkaGameData> GameDataFromBag(const PropertyBag& bag);

// Cook and GameDataFromBag: the tables of a data folder as a client holds them.
std::shared_ptr<TorkaGameData> LoadGameData(const std::filesystem::path& dataDir);

}  // namespace Torka::DatasheetCook

namespace Torka {
// The readers of every table are instantiated once, in DatasheetApply.cpp: together they make one of the
// heaviest compiles of the tree.
extern template std::vector<PropApplyFailure> PropertyBag::ApplyToObject<TorkaGameData>(TorkaGameData&) const;
}  // namespace Torka
