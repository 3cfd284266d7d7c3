// Daily attendance and the attendance bingo of an account. Two programmes run side by side: day
// attendance counts each new local date and pays the day rewards once the count reaches them; the bingo
// is a 5 x 5 board whose slots the player opens with tokens given per weekday. A bingo lasts a calendar
// month in the player's zone, or a new account's first 30 days. Rules shared by client and server; the
// server updates the record on login and when a reward is taken.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

struct Account;
struct AttendanceCommonData;
struct AttendanceRewardData;

// The reward of one attendance row as a cell shows it and the server grants it: the first of gold > 0,
// gem > 0, box "grade*count", card (a card crate's grade), pass "id*days*amount" (parts trimmed, a count,
// day or amount that is no number 0); None when the row names none.
struct AttendanceReward
{
    RewardType Type = RewardType::None;
    int32_t Amount = 0;
    int32_t PassDays = 0;
    std::string RealId;  // the crate grade, the card crate's grade or the pass id

    static AttendanceReward Of(const AttendanceRewardData& row);
};

struct Attendance
{
    // Accounts created on or after this date are new accounts.
    static constexpr int32_t AttendanceRefineDateNum = 20240817;
    // Days of the new-account bingo window.
    static constexpr int32_t FirstAttendanceCountDate = 30;
    // The ids used when no programme of the kind is valid.
    static constexpr const char* DefaultBingoId = "bingoAttendance_1";
    static constexpr const char* DefaultDayId = "dayAttendance";

    int32_t AccountCreateDateNum = 0;
    std::string IdDay;
    int32_t AttendCount = 0;
    int32_t LastUpdateDateNum = 0;
    std::vector<int32_t> RewardReceivedDays;
    std::string IdBingo;
    int32_t BingoToken = 0;
    int32_t BingoPreset = 0;
    std::vector<int32_t> RewardReceivedBingoSlots;
    int32_t CompletedLineCount = 0;
    std::vector<int32_t> RewardReceivedLineCount;
    std::vector<std::string> completeAttendanceIds;

    static std::shared_ptr<Attendance> New() { return std::make_shared<Attendance>(); }

    // AccountCreateDateNum = the date (20240816 for 0: an account without date counts as old), then both
    // programmes chosen afresh for arena_1.
    void Init(int32_t accountCreateDateNum, int32_t timeZone);
    // On login: a bingo past its time restarts, a new local date counts one day and adds the weekday's
    // tokens, a finished day programme restarts with today as its day 1.
    void UpdateAttendance(Account& account, ArenaType arenaType);
    void ResetAttendanceDay(int32_t timeZone, ArenaType arenaType);
    void ResetAttendanceBingo(int32_t timeZone, ArenaType arenaType);
    // More than 7 days counted in an active programme with no reward left to take.
    bool NeedResetAttendanceDay() const;
    // No (active) row, a new account's window past 30 days, or an old account in a later month. The
    // default id whose row is missing needs no reset: no programme is there to start.
    bool NeedResetAttendanceBingo(int32_t timeZone) const;
    // Appends an id whose row runs once per account to completeAttendanceIds (again when listed).
    void SaveIfOnceId(const std::string& id);
    void Attend(int32_t today, Account& account);
    void IncreaseBingoToken(int32_t timeZone);
    void AddRewardReceivedDay(int32_t day) { RewardReceivedDays.push_back(day); }
    void AddRewardReceivedLineCount(int32_t lineCount) { RewardReceivedLineCount.push_back(lineCount); }
    void AddRewardReceivedBingoSlot(int32_t slotNum);
    // Rows, columns and the two diagonals of the board (slot n at row (n-1)/5, column (n-1)%5) whose five
    // slots are all listed: 0 to 12.
    static int32_t GetCompletedBingoLines(const std::vector<int32_t>& rewardReceivedBingoSlots);
    // Day rewards of IdDay reached by AttendCount and not yet taken.
    int32_t CountReceivableDayReward() const;
    // The first valid row of the kind, in table order; the default id without one.
    std::string GetAttendanceId(int32_t timezone, bool isBingoId, ArenaType arena) const;
    // The row's presetNum: a number, or a range "lo~hi" drawn from the per-thread generator; 0 for an
    // empty id or a missing row.
    static int32_t GetBingoPreset(const std::string& id);
    bool IsValidCommonData(const AttendanceCommonData& commonData, bool isBingoId, int32_t timeZone,
                           ArenaType arena) const;
    bool IsCompletedAlready(const std::string& id) const;
    // conditionValue "lo~hi": arena_0 or lo <= arena <= hi; a value without a part after "~" accepts none.
    static bool IsValidArena(const AttendanceCommonData& commonData, ArenaType currentArena);

    OSTREL_RECORD(
        Attendance,
        (AccountCreateDateNum)(IdDay)(AttendCount)(LastUpdateDateNum)(RewardReceivedDays)(IdBingo)(BingoToken)(BingoPreset)(RewardReceivedBingoSlots)(CompletedLineCount)(RewardReceivedLineCount)(completeAttendanceIds))
};

}  // namespace Torka
