/*
 * Walks the list once in order, testing each word by itself first and then against the lower-cased
 * words before it.
 */
#include "Scripts/Share/ForbiddenWordsCheck.h"

#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <map>
#include <string>

namespace Torka::ForbiddenWordsCheck {

void Check(const std::filesystem::path& folder, const TorkaGameData& data)
{
    const DataCheck::Table words(folder, "ForbiddenWords");
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < data.ForbiddenWords.size(); ++i) {
        const std::string& word = data.ForbiddenWords[i];
        const std::string row = fmt::format("$[{}]", i);
        if (word.empty())
            words.Fail(row, {}, "an empty word");
        if (word.find_first_of(" \t\n\r") != std::string::npos)
            words.Fail(row, {},
                       DataCheck::Quoted(word) + " holds a blank: texts are matched one word at a time");
        std::string lower = word;
        // Folds ASCII letters only: words that differ just in the case of an accented letter count
        // as different.
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        // emplace keeps the first entry, so with Tank at 0 and tank at 4, row $[4] is reported as
        // repeating $[0].
        if (const auto [it, added] = seen.emplace(lower, i); !added)
            words.Fail(row, {},
                       fmt::format("{} repeats $[{}] (case ignored)", DataCheck::Quoted(word), it->second));
    }
}

}  // namespace Torka::ForbiddenWordsCheck
