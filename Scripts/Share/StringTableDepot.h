// The texts of every language: the content of the string-table cache data6.dat, of the cooked string
// asset, and of the server's store. Each language's array holds, at 0, the language code, "|" and the
// table hash; then pairs of text id and text (id k at 2k - 1, its text at 2k). The ids are stored under
// their symbols when the installed symbol map has one.
//
// The table hash has two rounds: the MD5 digest of id1, text1, id2, text2, ... (UTF-8, no separators),
// then the MD5 digest of those 16 bytes, as Base64 (24 characters).
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LStringTable.h"

#include <tsl/ordered_map.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct StringTableDepot
{
    tsl::ordered_map<std::string, std::vector<std::string>> Tables;

    OSTREL_RECORD(StringTableDepot, (Tables))

    // Builds every language's array from a parsed sheet (entry 0 of the ids and of each language column
    // is the header: the language code).
    void Set(const OstrelLib::LStringTable::ParsedData& parsed);
    // The texts of `lang`, ids mapped back from their symbols, and the array's element 0 as `hash`; none
    // and the code itself as hash without an array for the language.
    std::shared_ptr<OstrelLib::LStringTable::Dictionary> GetStringTable(std::string_view lang,
                                                                        std::string& hash) const;
    // The server's side of the delta: the whole array of the language named before "|" in `hash` when
    // its element 0 differs from `hash`; none when equal or when the store has no such language.
    std::optional<std::vector<std::string>> GetLangValues(std::string_view hash) const;
    // Replaces the array of the language named before "|" in element 0. An empty array or one whose
    // element 0 names no language is ignored (false).
    bool ApplyLangValues(std::vector<std::string> values);
    // Element 0 of the language's array, or the code itself when missing.
    std::string GetLangHash(std::string_view lang) const;
    std::vector<std::string> GetAllLanguages() const;
    // Base64 of the MD5 digest of every language's element 0, in map order.
    std::string GetTotalHash() const;

    // The two-round hash of ids and texts fed in order (both lists of equal length).
    static std::string TableHash(const std::vector<std::string>& idsAndTexts);
    // The language code of an element 0 (the text before "|", all of it without one).
    static std::string_view LangOf(std::string_view element0);
    // A store from the text of a strings sheet in CSV: an id column, then one column per language code
    // (header row first). A sheet without ids, a row with more cells than the header or a repeated id
    // is an ArgumentError naming `name` and the line.
    static StringTableDepot FromCsv(const std::string& text, const std::string& name);
};

}  // namespace Torka
