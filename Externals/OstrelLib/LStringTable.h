// Text tables: an id -> text dictionary of the active language whose texts hold placeholders that
// are filled at display time:
//   {name}         the value of `name` from the parameter set, in its ordinary text form
//   {name:FMT2}    the value through the named format FMT with precision 2
//   {@id}          the text of `id` with its own references expanded (no parameters passed on)
// A placeholder whose value is missing stays as written, braces included.
#pragma once

#include "Externals/OstrelLib/LStringFormatter.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Externals/OstrelLib/Table/SheetData.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib {

class LStringTable
{
public:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Text id -> text, in the order the texts were added.
    using Dictionary = tsl::ordered_map<std::string, std::string, TextHash, std::equal_to<>>;

    // The per-language text lists of a set of sheets: entry i of every language list is the text of
    // IdValues[i]. Entry 0 is the header row: IdValues[0] is empty, each language's entry 0 is its
    // column header.
    struct ParsedData
    {
        std::vector<std::string> IdValues;
        std::vector<std::vector<std::string>> LangValues;
    };

    // References nest at most this deep; a deeper one stays as written.
    static constexpr int32_t kMaxReferenceDepth = 8;

    LStringTable() = default;
    explicit LStringTable(std::shared_ptr<const Dictionary> data) : mData(std::move(data)) {}

    const std::shared_ptr<const Dictionary>& Data() const { return mData; }
    void SetData(std::shared_ptr<const Dictionary> data) { mData = std::move(data); }
    LStringFormatter& Formatter() { return mFormatter; }
    const LStringFormatter& Formatter() const { return mFormatter; }

    // The text of `id` with its placeholders expanded from `param` (may be null); the empty text
    // when there is no dictionary, no entry or an empty entry.
    std::string GetString(std::string_view id, const IStringParam* param = nullptr) const;

    // Expands the placeholders of `str` from `param` (may be null). A reference to a text already
    // being expanded, or one nested deeper than kMaxReferenceDepth, stays as written.
    std::string ApplyParam(std::string str, const IStringParam* param) const;

    // For each row r below rowCount whose cell (r, beginColumn) is not empty: the cell (r, column)
    // joined by "." with the cells of the next columnCount - 1 columns. Cells outside the grid are
    // a range error.
    static std::vector<std::string> ReadRows(const SheetGrid& data, int32_t rowCount, int32_t beginColumn,
                                             int32_t column, int32_t columnCount);

    // The ids (idCount cells from column idStart, joined by ".") and the language columns (from
    // languageStart to the first empty header) of every sheet, appended in order. No ids at all is a
    // range error.
    static ParsedData ParseSheet(const std::vector<SheetData>& datas, int32_t idStart, int32_t idCount,
                                 int32_t languageStart);

private:
    struct Expansion;

    const std::string* Find(std::string_view id) const;
    std::string Expand(std::string_view str, const IStringParam* param, Expansion& expansion) const;

    std::shared_ptr<const Dictionary> mData;
    LStringFormatter mFormatter;
};

// Text helpers of the base library have no members of their own here.
class LStringUtility
{
};

}  // namespace OstrelLib
