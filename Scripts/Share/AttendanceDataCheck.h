// The cook's checks of the attendance tables: every programme fills its popup.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace AttendanceDataCheck {

// Each fault a DataFileError naming AttendanceCommonData.json in `folder`, the programme's row ($.<id>)
// and the field that asks for what is missing:
// - a day programme (attendanceId) without an AttendanceDayRewardData row for each day 1 to 7;
// - a bingo programme whose presetNum ("n" or "lo~hi") does not read, or one of whose presets lacks an
//   AttendanceBingoRewardData row for a board 1 to 25;
// - a bingo programme (attendanceId) without AttendanceLineRewardData rows of 4 distinct lineCounts, each
//   within 1 to 12 (the lines a 5 x 5 board can complete).
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace AttendanceDataCheck
}  // namespace Torka
