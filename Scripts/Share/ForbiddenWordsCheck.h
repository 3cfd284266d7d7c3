// The cook's check of the forbidden-word list: every word is matched against the single words of a name
// or chat line, so a word must be one non-empty word.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace ForbiddenWordsCheck {

// A DataFileError naming ForbiddenWords.json in `folder` and the word's row ($[i]) for an empty word, a
// word holding a space, tab or line feed or starting or ending with a blank (it could never match), and
// a word listed twice (case ignored).
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace ForbiddenWordsCheck
}  // namespace Torka
