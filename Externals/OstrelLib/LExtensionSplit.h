// LExtenstion: texts cut at a delimiter character. The delimiter is an ASCII character and the bytes
// are cut as given; trimming, where asked, removes Unicode white space (LUtil::IsWhiteSpace).
#pragma once

#include "Externals/OstrelLib/LTuple.h"

#include <tsl/ordered_set.h>

#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib::LExtenstion {

// The pieces of s between the delims, in order, as written: empty pieces are kept and nothing is
// trimmed, so n delims give n + 1 pieces and an empty s gives one empty piece. The views point into s.
std::vector<std::string_view> Split(std::string_view s, char delim);
// (before, after) the first (fromLast: the last) delim; without one (s, "") and false. With trim
// both pieces (or the whole of s) are trimmed.
bool SplitWord(std::string_view s, char delim, std::string& first, std::string& second, bool trim = true,
               bool fromLast = false);
LTuple<std::string, std::string> SplitWord(std::string_view s, char delim, bool trim = true,
                                           bool fromLast = false);
// Splits at the first 2, 3, 4 delims in turn; missing parts are "", the last part keeps any
// further delims. Not trimmed unless asked.
LTuple<std::string, std::string, std::string> SplitWord3(std::string_view s, char delim, bool trim = false);
LTuple<std::string, std::string, std::string, std::string> SplitWord4(std::string_view s, char delim,
                                                                      bool trim = false);
LTuple<std::string, std::string, std::string, std::string, std::string>
SplitWord5(std::string_view s, char delim, bool trim = false);
// (head, inner) around the first (fromLast: the last) openParen and the next closeParen after it;
// anything after closeParen is dropped. Without both: (s, "").
LTuple<std::string, std::string> SplitParen(std::string_view s, char openParen = '(', char closeParen = ')',
                                            bool trim = true, bool fromLast = false);
// s split at every delim (no quoting), every part trimmed; with removeEmpty empty parts dropped.
std::vector<std::string> ParseCSV(std::string_view s, bool removeEmpty = true, char delim = ',');
tsl::ordered_set<std::string> ParseCSVToHashSet(std::string_view s, bool removeEmpty = true,
                                                char delim = ',');

}  // namespace OstrelLib::LExtenstion
