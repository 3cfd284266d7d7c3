/*
 * Checks that the reward tables hold the rows each attendance programme needs, and stops at the
 * first gap. Check walks AttendanceCommonData and splits on isBingoAttendance: a day programme is
 * matched with its day rewards, a bingo programme with the boards of its presets and with its line
 * rewards. Both paths gather the numbers found in a set and look for what is missing, so neither
 * the order nor the repetition of reward rows matters.
 */
#include "Scripts/Share/AttendanceDataCheck.h"

#include "Externals/OstrelLib/LNumberParse.h"
#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <set>
#include <string_view>

namespace Torka::AttendanceDataCheck {

namespace {

constexpr int32_t kDays = 7;
constexpr int32_t kBoardSlots = 25;
constexpr int32_t kLineRewards = 4;
// Five rows, five columns and two diagonals: 5 + 5 + 2 = 12.
constexpr int32_t kMostLines = 12;

std::optional<int32_t> PresetNumber(std::string_view text)
{
    text = OstrelLib::LNumberParse::TrimBlanks(text);
    int32_t n = 0;
    // from_chars skips no blanks, hence the trim, and stops at the first character that does not
    // fit, hence the test of `end`: "12x" stops after 12 and is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

// The first number of 1..count missing from `have`; none when all are there.
std::optional<int32_t> FirstMissing(const std::set<int32_t>& have, int32_t count)
{
    for (int32_t n = 1; n <= count; ++n)
        if (!have.contains(n))
            return n;
    return std::nullopt;
}

}  // namespace

void Check(const std::filesystem::path& folder, const TorkaGameData& data)
{
    const DataCheck::Table programmes(folder, "AttendanceCommonData");
    for (const auto& [id, ptr] : data.AttendanceCommonData) {
        const std::string row = "$." + id;
        // The code after a Fail relies on it throwing: ptr here, and lo and hi further down, are
        // dereferenced next.
        if (!ptr)
            programmes.Fail(row, {}, "null where a row is required");
        if (!ptr->isBingoAttendance) {
            // Repeated days collapse in the set; with days 1, 2 and 4 present, the gap reported is
            // 3.
            std::set<int32_t> days;
            for (const auto& reward : data.AttendanceDayRewardData)
                if (reward && reward->attendanceId == ptr->attendanceId)
                    days.insert(reward->day);
            if (const auto day = FirstMissing(days, kDays))
                programmes.Fail(
                    row, "attendanceId",
                    fmt::format("AttendanceDayRewardData has no row of day {} for {}; days 1 to {} "
                                "are needed",
                                *day, DataCheck::Quoted(ptr->attendanceId), kDays));
            continue;
        }
        const std::string_view presetNum = ptr->presetNum;
        const std::size_t tilde = presetNum.find('~');
        // Without a tilde the whole text is read and hi repeats lo, so "3" covers preset 3 alone.
        // "3~5" covers 3, 4 and 5; "3~" leaves an empty second half and is refused.
        const auto lo = PresetNumber(presetNum.substr(0, tilde));
        const auto hi = tilde == std::string_view::npos ? lo : PresetNumber(presetNum.substr(tilde + 1));
        if (!lo || !hi || *hi < *lo)
            programmes.Fail(
                row, "presetNum",
                fmt::format("{} is no preset number nor range \"lo~hi\"", DataCheck::Quoted(ptr->presetNum)));
        for (int32_t preset = *lo; preset <= *hi; ++preset) {
            std::set<int32_t> boards;
            for (const auto& reward : data.AttendanceBingoRewardData)
                if (reward && reward->presetNum == preset)
                    boards.insert(reward->board);
            if (const auto board = FirstMissing(boards, kBoardSlots))
                programmes.Fail(row, "presetNum",
                                fmt::format("AttendanceBingoRewardData has no row of board {} for preset {}; "
                                            "boards 1 to {} are needed",
                                            *board, preset, kBoardSlots));
        }
        // Which line counts are rewarded is free, but they must differ: 1, 3, 3, 12 and 13 leave
        // {1, 3, 12}, three where four are needed.
        std::set<int32_t> lines;
        for (const auto& reward : data.AttendanceLineRewardData)
            if (reward && reward->attendanceId == ptr->attendanceId && reward->lineCount >= 1 &&
                reward->lineCount <= kMostLines)
                lines.insert(reward->lineCount);
        if (static_cast<int32_t>(lines.size()) < kLineRewards)
            programmes.Fail(
                row, "attendanceId",
                fmt::format("AttendanceLineRewardData has {} distinct lineCounts of 1 to {} for {}; "
                            "{} are needed",
                            lines.size(), kMostLines, DataCheck::Quoted(ptr->attendanceId), kLineRewards));
    }
}

}  // namespace Torka::AttendanceDataCheck
