/*
 * Looks up a text in the shared dictionary and replaces its brace placeholders, or turns sheet
 * rows into the parallel id and text lists. GetString and ApplyParam both end in Expand, which
 * scans left to right and calls itself for references. One Expansion passes through the whole
 * recursion, so cycles and depth are judged along the current chain of references. ParseSheet
 * relies on ReadRows applying the same row filter to ids and texts.
 */
#include "Externals/OstrelLib/LStringTable.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LStringBuilderPool.h"

#include <algorithm>
#include <string>
#include <utility>

namespace OstrelLib {

// The ids whose texts are being expanded, outermost first, and the count of nested references.
struct LStringTable::Expansion
{
    std::vector<std::string> ids;
    int32_t depth = 0;
};

const std::string* LStringTable::Find(std::string_view id) const
{
    if (!mData)
        return nullptr;
    auto it = mData->find(id);
    return it == mData->end() ? nullptr : &it->second;
}

std::string LStringTable::GetString(std::string_view id, const IStringParam* param) const
{
    const std::string* text = Find(id);
    if (!text || text->empty())
        return {};
    // Text without '{' has nothing to expand, so it skips the scan and the pooled builder.
    if (text->find('{') == std::string::npos)
        return *text;
    Expansion expansion;
    // The starting id counts as being expanded, so a text that refers to itself is caught at its
    // first reference.
    expansion.ids.emplace_back(id);
    return Expand(*text, param, expansion);
}

std::string LStringTable::ApplyParam(std::string str, const IStringParam* param) const
{
    if (str.find('{') == std::string::npos)
        return str;
    // A bare string has no id, so the chain starts empty and grows with the first reference.
    Expansion expansion;
    return Expand(str, param, expansion);
}

std::string LStringTable::Expand(std::string_view str, const IStringParam* param, Expansion& expansion) const
{
    // Output is only appended and never scanned again, so braces inside a parameter value are not
    // expanded.
    std::string sb = LStringBuilderPool::Acquire();
    std::size_t pos = 0;
    while (pos < str.size()) {
        const std::size_t open = str.find('{', pos);
        if (open == std::string_view::npos) {
            sb.append(str.substr(pos));
            break;
        }
        sb.append(str.substr(pos, open - pos));
        const std::size_t close = str.find('}', open + 1);
        if (close == std::string_view::npos) {
            // A '{' without '}' after it is plain text.
            sb.append(str.substr(open));
            break;
        }
        // Moving past the '}' before any branch lets each continue below resume after this
        // placeholder.
        pos = close + 1;
        const std::string_view placeholder = str.substr(open, pos - open);
        const std::string_view hole = str.substr(open + 1, close - open - 1);
        if (hole.empty()) {
            sb.append(placeholder);
            continue;
        }
        // Without a colon, find gives npos and the whole hole is the name. "{hp:N2}" splits into
        // name "hp" and format "N2".
        const std::size_t colon = hole.find(':');
        const std::string_view name = hole.substr(0, colon);
        if (!name.empty() && name.front() == '@') {
            const std::string_view id = name.substr(1);
            // Only ids on the current chain count, so the same reference may appear twice side by
            // side in one text.
            const bool cycle =
                std::find(expansion.ids.begin(), expansion.ids.end(), id) != expansion.ids.end();
            if (cycle || expansion.depth >= kMaxReferenceDepth) {
                sb.append(placeholder);
                continue;
            }
            const std::string* text = Find(id);
            // A reference to an unknown id adds nothing to the output, unlike a missing parameter,
            // which keeps its braces.
            if (!text)
                continue;
            if (text->find('{') == std::string::npos) {
                sb.append(*text);
                continue;
            }
            // The id and depth are pushed for the nested call and popped after it, so the next
            // sibling sees the same chain.
            expansion.ids.emplace_back(id);
            ++expansion.depth;
            sb.append(Expand(*text, nullptr, expansion));
            --expansion.depth;
            expansion.ids.pop_back();
            continue;
        }
        if (param) {
            const LStringValue value = param->Get(name);
            if (!value.IsNull()) {
                const std::string_view format =
                    colon == std::string_view::npos ? std::string_view() : hole.substr(colon + 1);
                sb.append(mFormatter.Format(value, format).ToString());
                continue;
            }
        }
        sb.append(placeholder);
    }
    return LStringBuilderPool::GetStringAndRelease(std::move(sb));
}

std::vector<std::string> LStringTable::ReadRows(const SheetGrid& data, int32_t rowCount, int32_t beginColumn,
                                                int32_t column, int32_t columnCount)
{
    std::vector<std::string> rows;
    for (int32_t r = 0; r < rowCount; ++r) {
        if (data.At(r, beginColumn).empty())
            continue;
        std::string text = data.At(r, column);
        // The 64-bit counter keeps column + columnCount from overflowing. Cells "ui" and "ok" with
        // columnCount 2 give "ui.ok"; a columnCount of 1 reads just the first cell.
        for (int64_t c = static_cast<int64_t>(column) + 1; c < static_cast<int64_t>(column) + columnCount;
             ++c) {
            if (c > INT32_MAX)
                throw OutOfRangeError("ReadRows: column " + std::to_string(c) + " is outside the grid");
            text += '.';
            text += data.At(r, static_cast<int32_t>(c));
        }
        rows.push_back(std::move(text));
    }
    return rows;
}

LStringTable::ParsedData LStringTable::ParseSheet(const std::vector<SheetData>& datas, int32_t idStart,
                                                  int32_t idCount, int32_t languageStart)
{
    ParsedData parsed;
    for (const SheetData& sheet : datas) {
        const SheetGrid& grid = sheet.Data();
        const int32_t rows = grid.Rows();
        auto ids = ReadRows(grid, rows, idStart, idStart, idCount);
        parsed.IdValues.insert(parsed.IdValues.end(), std::make_move_iterator(ids.begin()),
                               std::make_move_iterator(ids.end()));
        // Such a sheet adds its ids but no texts.
        if (languageStart >= grid.Columns())
            continue;
        for (int32_t k = 0;; ++k) {
            const int64_t column = static_cast<int64_t>(languageStart) + k;
            if (column >= grid.Columns() || grid.At(0, static_cast<int32_t>(column)).empty())
                break;
            // Languages are matched across sheets by their position k, not by header text; a list
            // is created when its position first appears.
            if (static_cast<std::size_t>(k) >= parsed.LangValues.size())
                parsed.LangValues.emplace_back();
            // Filtering on idStart again keeps the texts in step with the ids: a row without a
            // first id cell is skipped in both.
            auto texts = ReadRows(grid, rows, idStart, static_cast<int32_t>(column), 1);
            auto& language = parsed.LangValues[static_cast<std::size_t>(k)];
            language.insert(language.end(), std::make_move_iterator(texts.begin()),
                            std::make_move_iterator(texts.end()));
        }
    }
    if (parsed.IdValues.empty())
        throw OutOfRangeError("ParseSheet: the sheets hold no ids");
    // The first id read is taken as the header's and blanked; the language lists keep their
    // headers at entry 0.
    parsed.IdValues[0].clear();
    return parsed;
}

}  // namespace OstrelLib
