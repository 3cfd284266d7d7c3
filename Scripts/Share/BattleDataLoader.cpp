#include "Scripts/Share/BattleDataLoader.h"

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Battle/Const.h"

#include <boost/json/stream_parser.hpp>
#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace Torka {

DataFileError::DataFileError(const std::filesystem::path& file, const std::string& what)
    : OstrelLib::FormatError(file.string() + ": " + what), mFile(file)
{
}

namespace BattleDataLoader {

namespace {

// "line L, column C" (both from 1) of a byte offset into `text`.
std::string Position(const std::string& text, std::size_t offset)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// The checks that need the whole datasheet: every reference a battle follows by id names a row, and
// every per-level array reaches the highest level. Each fault names the table file of the row.
void CheckReferences(const std::filesystem::path& dir, const BattleDatasheet& sheet)
{
    const auto fail = [&dir](const char* table, const std::string& what) {
        throw DataFileError(dir / (std::string(table) + ".json"), what);
    };
    const auto levels = static_cast<std::size_t>(Const::MaxLevel);
    for (const auto& [id, unit] : sheet.UnitData) {
        if (!unit)
            fail("UnitData", "unit " + id + " is null");
        if (unit->id != id)
            fail("UnitData", fmt::format("unit {} has the id \"{}\"", id, unit->id));
        if (unit->hp.size() < levels)
            fail("UnitData", fmt::format("unit {}: hp has {} entries, levels 1 to {} need {}", id,
                                         unit->hp.size(), Const::MaxLevel, levels));
        for (const std::string* weapon : {&unit->weapon, &unit->secondWeapon, &unit->squadWeapon})
            if (!weapon->empty() && !sheet.WeaponData.contains(*weapon))
                fail("UnitData", fmt::format("unit {}: weapon \"{}\" is not in WeaponData", id, *weapon));
    }
    for (const auto& [id, weapon] : sheet.WeaponData) {
        if (!weapon)
            fail("WeaponData", "weapon " + id + " is null");
        const std::pair<const char*, const std::vector<int32_t>*> attacks[] = {
            {"infantry", &weapon->infantry}, {"light", &weapon->light},   {"heavy", &weapon->heavy},
            {"building", &weapon->building}, {"object", &weapon->object},
        };
        for (const auto& [name, values] : attacks)
            if (values->size() < levels)
                fail("WeaponData", fmt::format("weapon {}: {} has {} entries, levels 1 to {} need {}", id,
                                               name, values->size(), Const::MaxLevel, levels));
    }
    for (const auto& [id, card] : sheet.CardData) {
        if (!card)
            fail("CardData", "card " + id + " is null");
        if (!card->unitData)
            fail("CardData", fmt::format("card {}: unit \"{}\" names no unit of UnitData", id, card->unit));
    }
    for (const auto& [name, style] : sheet.BattlePlayStyle) {
        if (!style)
            fail("BattlePlayStyle", "style " + name + " is null");
        if (!sheet.CostData.contains(style->costId))
            fail("BattlePlayStyle",
                 fmt::format("style {}: costId \"{}\" is not in CostData", name, style->costId));
    }
    if (!sheet.BattlePlayStyle.contains("normal"))
        fail("BattlePlayStyle", "the default style \"normal\" is missing");
    if (!sheet.BattleCommonData)
        fail("BattleCommonData", "the record is missing");
    if (sheet.MapDesignData.empty())
        fail("MapDesignData", "the layout has no item");
}

}  // namespace

int64_t DataHash(const BattleDatasheet& sheet)
{
    BattleDatasheet copy = sheet;
    copy.Hash = 0;
    const OstrelLib::LUtil::MD5Digest digest = OstrelLib::LUtil::MD5Hash(OstrelLib::LJson::ToJson(copy));
    uint64_t hash = 0;
    for (int i = 7; i >= 0; --i)
        hash = (hash << 8) | digest[static_cast<std::size_t>(i)];
    return static_cast<int64_t>(hash);
}

const std::vector<std::string>& TableNames()
{
    static const std::vector<std::string> names = {
        "UnitData",         "WeaponData",    "CardData",        "CardSkillData", "CmdrCategoryData",
        "CmdrSkillData",    "EffectData",    "BattlePlayStyle", "CostData",      "TeamPlayData",
        "BattleCommonData", "MapDesignData", "UnitGroupData",
    };
    return names;
}

std::string ReadTextFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataFileError(file, "cannot be opened for reading (missing?)");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw DataFileError(file, "cannot be read");
    return text.str();
}

void CheckJsonSyntax(const std::filesystem::path& file, const std::string& text)
{
    boost::json::stream_parser parser;
    boost::system::error_code ec;
    const std::size_t used = parser.write_some(text.data(), text.size(), ec);
    if (!ec)
        parser.finish(ec);
    if (ec)
        throw DataFileError(file,
                            fmt::format("malformed JSON at {}: {}", Position(text, used), ec.message()));
}

std::shared_ptr<BattleDatasheet> LoadFolder(const std::filesystem::path& dir)
{
    // Each file is read into a datasheet of its own first: a cell of the wrong type then fails with
    // the name of its file. The whole text is read once more as one datasheet and processed.
    std::string whole = "{";
    for (const std::string& table : TableNames()) {
        const std::filesystem::path file = dir / (table + ".json");
        const std::string text = ReadTextFile(file);
        CheckJsonSyntax(file, text);
        const std::string wrapped = fmt::format("{{\"{}\":{}}}", table, text);
        try {
            (void)OstrelLib::LJson::FromJson<BattleDatasheet>(wrapped);
        } catch (const std::exception& e) {
            throw DataFileError(file, e.what());
        }
        if (whole.size() > 1)
            whole += ',';
        whole += wrapped.substr(1, wrapped.size() - 2);
    }
    whole += '}';

    std::shared_ptr<BattleDatasheet> sheet;
    try {
        sheet = BattleDatasheet::Load(whole);
    } catch (const std::exception& e) {
        throw DataFileError(dir, std::string("the tables do not fit together: ") + e.what());
    }
    CheckReferences(dir, *sheet);
    sheet->Hash = DataHash(*sheet);
    return sheet;
}

}  // namespace BattleDataLoader
}  // namespace Torka
