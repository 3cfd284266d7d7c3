/*
 * Turns a parsed strings sheet into one flat array per language and answers lookups and hash
 * comparisons from those arrays. FromCsv checks the rows and hands them to Set, which swaps ids
 * for symbols and stamps element 0 with a hash of the rest. GetLangHash, GetLangValues and
 * ApplyLangValues carry one side's array to another, with element 0 as the version. Symbols are
 * mapped back to ids only in GetStringTable, so the same symbol map must be installed then as when
 * the array was built.
 */
#include "Scripts/Share/StringTableDepot.h"

#include "Externals/OstrelLib/LCsvReader.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtilHash.h"

#include <unordered_map>
#include <unordered_set>

namespace Torka {

namespace {

// An id under its symbol when the symbol map has one.
std::string ToSymbol(const std::string& id)
{
    // Without an installed map, or for an id it lacks, the id itself is kept.
    if (const OstrelLib::LJsonSymbolMap* map = OstrelLib::LJson::SymbolMap())
        if (const auto found = map->find(id); found != map->end())
            return found->second;
    return id;
}

// Symbol -> id of the installed symbol map.
std::unordered_map<std::string, std::string> InverseSymbols()
{
    // emplace keeps the first name met when two names share a symbol.
    std::unordered_map<std::string, std::string> inverse;
    if (const OstrelLib::LJsonSymbolMap* map = OstrelLib::LJson::SymbolMap())
        for (const auto& [name, symbol] : *map)
            inverse.emplace(symbol, name);
    return inverse;
}

}  // namespace

std::string StringTableDepot::TableHash(const std::vector<std::string>& idsAndTexts)
{
    OstrelLib::LUtil::MD5Hasher first;
    for (const std::string& text : idsAndTexts)
        first.Feed(std::string_view(text));
    const OstrelLib::LUtil::MD5Digest digest = first.Finalize();
    // The second MD5 round happens inside this call; GetTotalHash uses plain ToBase64 and so has
    // one round.
    return OstrelLib::LUtil::MD5AsBase64(std::span<const uint8_t>(digest.data(), digest.size()));
}

std::string_view StringTableDepot::LangOf(std::string_view element0)
{
    // Without a "|" find gives npos, and substr then returns the whole text.
    return element0.substr(0, element0.find('|'));
}

void StringTableDepot::Set(const OstrelLib::LStringTable::ParsedData& parsed)
{
    Tables.clear();
    const std::size_t ids = parsed.IdValues.size();
    std::vector<std::string> symbols(ids);
    // Entry 0 is the header, so its symbol stays empty and unused.
    for (std::size_t k = 1; k < ids; ++k)
        symbols[k] = ToSymbol(parsed.IdValues[k]);
    for (const std::vector<std::string>& column : parsed.LangValues) {
        if (column.empty())
            continue;
        // A header and two ids give 2 * 3 - 1 = 5 elements: element 0, then two pairs.
        std::vector<std::string> array(ids == 0 ? 1 : 2 * ids - 1);
        for (std::size_t k = 1; k < ids; ++k) {
            array[2 * k - 1] = symbols[k];
            // A column shorter than the id list gets empty texts, which keeps the pairs aligned.
            array[2 * k] = k < column.size() ? column[k] : std::string();
        }
        // The hash covers the symbols, not the raw ids, so a different symbol map changes it even
        // when the texts are equal.
        const std::vector<std::string> body(array.begin() + 1, array.end());
        array[0] = column[0] + "|" + TableHash(body);
        Tables[column[0]] = std::move(array);
    }
}

std::shared_ptr<OstrelLib::LStringTable::Dictionary> StringTableDepot::GetStringTable(std::string_view lang,
                                                                                      std::string& hash) const
{
    const auto found = Tables.find(std::string(lang));
    if (found == Tables.end() || found->second.empty()) {
        hash = std::string(lang);
        return nullptr;
    }
    const std::vector<std::string>& array = found->second;
    hash = array[0];
    const auto inverse = InverseSymbols();
    auto table = std::make_shared<OstrelLib::LStringTable::Dictionary>();
    // The bound i + 1 < size leaves out a last id that has no text after it.
    for (std::size_t i = 1; i + 1 < array.size(); i += 2) {
        const auto name = inverse.find(array[i]);
        (*table)[name != inverse.end() ? name->second : array[i]] = array[i + 1];
    }
    return table;
}

std::optional<std::vector<std::string>> StringTableDepot::GetLangValues(std::string_view hash) const
{
    const auto found = Tables.find(std::string(LangOf(hash)));
    // The whole element is compared, so a bare "en", as GetLangHash gives for a missing language,
    // differs from "en|" plus a hash and fetches the full array.
    if (found == Tables.end() || found->second.empty() || found->second[0] == hash)
        return std::nullopt;
    return found->second;
}

bool StringTableDepot::ApplyLangValues(std::vector<std::string> values)
{
    if (values.empty())
        return false;
    // Copied to a string because LangOf returns a view into values, which is moved from below.
    const std::string lang(LangOf(values[0]));
    if (lang.empty())
        return false;
    Tables[lang] = std::move(values);
    return true;
}

std::string StringTableDepot::GetLangHash(std::string_view lang) const
{
    const auto found = Tables.find(std::string(lang));
    if (found == Tables.end() || found->second.empty())
        return std::string(lang);
    return found->second[0];
}

std::vector<std::string> StringTableDepot::GetAllLanguages() const
{
    std::vector<std::string> languages;
    for (const auto& [lang, array] : Tables)
        languages.push_back(lang);
    return languages;
}

std::string StringTableDepot::GetTotalHash() const
{
    OstrelLib::LUtil::MD5Hasher hasher;
    // The map iterates in insertion order, so the same languages added in another order give
    // another total.
    for (const auto& [lang, array] : Tables)
        if (!array.empty())
            hasher.Feed(std::string_view(array[0]));
    const OstrelLib::LUtil::MD5Digest digest = hasher.Finalize();
    return OstrelLib::LUtil::ToBase64(std::span<const uint8_t>(digest.data(), digest.size()));
}

StringTableDepot StringTableDepot::FromCsv(const std::string& text, const std::string& name)
{
    OstrelLib::LCsvReader reader = OstrelLib::LCsvReader::Parse(text);
    std::vector<std::vector<std::string>> rows;
    std::unordered_set<std::string> seen;
    int32_t line = 0;
    while (std::optional<OstrelLib::LCsvReader::Line> cells = reader.GetLine()) {
        // Blank rows are counted too, so the number in a message is not an index into rows.
        ++line;
        if (const std::optional<std::size_t> open = reader.UnterminatedQuoteLine())
            throw OstrelLib::ArgumentError(
                name + ": line " + std::to_string(*open) +
                ": a quoted value is never closed (its quote runs to the end of the text)");
        if (cells->empty())
            continue;
        // The first row with cells is the header and skips these checks. Later rows may be shorter
        // than it, but not longer.
        if (!rows.empty()) {
            if (cells->size() > rows.front().size())
                throw OstrelLib::ArgumentError(name + ": line " + std::to_string(line) + " has " +
                                               std::to_string(cells->size()) + " cells, the header " +
                                               std::to_string(rows.front().size()));
            if ((*cells)[0].empty())
                throw OstrelLib::ArgumentError(name + ": line " + std::to_string(line) + " has no id");
            if (!seen.insert((*cells)[0]).second)
                throw OstrelLib::ArgumentError(name + ": line " + std::to_string(line) +
                                               " repeats the id \"" + (*cells)[0] + "\"");
        }
        // Moved only after the checks, which still read the cells.
        rows.push_back(std::move(*cells));
    }
    // A header alone counts as one row and is refused here.
    if (rows.size() < 2)
        throw OstrelLib::ArgumentError(name + ": the sheet holds no ids");
    std::vector<OstrelLib::SheetData> sheets;
    sheets.emplace_back(OstrelLib::SheetGrid(rows));
    StringTableDepot depot;
    depot.Set(OstrelLib::LStringTable::ParseSheet(sheets, 0, 1, 1));
    return depot;
}

}  // namespace Torka
