// What the data-sheet rows do not carry on the wire, built after every application of the bag: the battle
// tables' indices and derived fields, parsed lists, cached references between rows, running sums, parsed
// dates and hashes; a few kinds of malformed rows are refused with an error.
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Scripts/Share/TorkaGameData.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Torka::TorkaGameDataProcess {

// Runs every step on `data`, in order. Each step can run again and gives the same result. A malformed row
// stops the processing with std::runtime_error carrying the row's message; rows before it keep their
// derived fields.
void Process(TorkaGameData& data);

// Removes the trailing elements equal to the element type's default. Nothing for an empty array, or when
// the last element is not a default; when every element is a default, the array becomes null (with
// nullIfEmpty) or empty.
template <class T> void TrimExcess(std::optional<std::vector<T>>& arr, bool nullIfEmpty)
{
    if (!arr || arr->empty())
        return;
    while (!arr->empty() && arr->back() == T{})
        arr->pop_back();
    if (arr->empty() && nullIfEmpty)
        arr.reset();
}
// A plain array has no null apart from empty: both forms leave it empty.
template <class T> void TrimExcess(std::vector<T>& arr, bool /*nullIfEmpty*/)
{
    while (!arr.empty() && arr.back() == T{})
        arr.pop_back();
}

// accumulatedNeedCard over the rows in map order: s = needCard + (s when needGold != 0, else 0).
void ProcessTotalNeedCount(DataTable<Torka::CardLevelData>& cardLevelData);

// Hash = 0, then the first 8 bytes, little-endian, of the MD5 digest of the tables' JSON (through the key
// map, defaults left out, so Hash does not appear). The side that prepares the tables calls it; Process
// does not.
void ProcessBattleDataHash(BattleDatasheet& battleData);

// sendTimeStamp and dontSendTimeStamp from the two times; not part of Process (the mails are server only).
void Process(NoticeMail& data);

// A date and time as the "ko-KR" culture writes it: yyyy-MM-dd (or '/' or '.' between the fields),
// optionally followed by HH:mm[:ss] or 오전/오후 h:mm[:ss]. The result is of local kind: the device's
// local time.
std::optional<OstrelLib::DateTime> ParseKoreanDateTime(std::string_view text);

}  // namespace Torka::TorkaGameDataProcess
