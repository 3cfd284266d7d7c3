/*
 * Works out season numbers and season ends from the UTC calendar, picks arena rows by score, and
 * takes apart the season result text. Both season functions compare the clock with
 * GetFirstMondaySec, so the number rises at the very second the end moves on to the next month.
 * FindLeagueArena scans the list that LeagueArena caches, a cache shared by all threads under one
 * lock.
 */
#include "Scripts/Share/League.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/TorkaGameData.h"

#include <charconv>
#include <mutex>
#include <system_error>

namespace Torka {

namespace {

using OstrelLib::DateTime;
using OstrelLib::LDateTime;

DateTime FirstOfNextMonth(const DateTime& date)
{
    // December must roll over to January of the next year, as there is no month 13.
    return date.Month() == 12 ? DateTime(date.Year() + 1, 1, 1) : DateTime(date.Year(), date.Month() + 1, 1);
}

}  // namespace

int32_t LeagueTime::GetFirstMondaySec(const DateTime& date)
{
    const DateTime first(date.Year(), date.Month(), 1);
    const int32_t weekday = static_cast<int32_t>(first.DayOfWeek());  // Sunday 0 .. Saturday 6
    // Days from the 1st to the first Monday: Sunday (0) gives 1, Monday (1) gives 0, Tuesday (2)
    // gives 6.
    return LDateTime::DateTotalSec(first.AddDays((8 - weekday) % 7));
}

int32_t LeagueTime::GetSeasonNum()
{
    const DateTime u = LDateTime::UtcNow();
    const int32_t months = LDateTime::GetMonthCount(2019, 4, u.Year(), u.Month());
    // On 3 May 2019 the month count is 1 but the first Monday is the 6th, so it is still season 1.
    return months + (LDateTime::Now() >= GetFirstMondaySec(u) ? 1 : 0);
}

int32_t LeagueTime::GetSeasonEndSec()
{
    const DateTime u = LDateTime::UtcNow();
    const int32_t firstMonday = GetFirstMondaySec(u);
    if (LDateTime::Now() < firstMonday)
        return firstMonday;
    return GetFirstMondaySec(FirstOfNextMonth(u));
}

std::vector<std::shared_ptr<ArenaData>> LeagueUtil::LeagueArena()
{
    // The server asks from several threads; the rows are kept for the game data they came from.
    static std::mutex lock;
    static std::weak_ptr<TorkaGameData> source;
    static std::vector<std::shared_ptr<ArenaData>> leagues;
    const std::shared_ptr<TorkaGameData> data = GetGameData();
    if (!data)
        return {};
    const std::scoped_lock guard(lock);
    // An expired source locks to null and so differs from the current data, which also forces a
    // rebuild.
    if (source.lock() != data) {
        leagues.clear();
        for (const auto& [arena, row] : data->ArenaData)
            if (row && row->leagueLevel != LeagueLevel::none)
                leagues.push_back(row);
        source = data;
    }
    // Returned by value: the copy is made while the lock is held, so callers can iterate it
    // without the lock.
    return leagues;
}

std::shared_ptr<ArenaData> LeagueUtil::FindLeagueArena(int32_t skillScore)
{
    const auto leagues = LeagueArena();
    // Finding the highest league this way relies on needPoint rising in table order.
    for (auto it = leagues.rbegin(); it != leagues.rend(); ++it)
        if ((*it)->needPoint <= skillScore)
            return *it;
    return nullptr;
}

int32_t RankingUtil::RankType(bool corps, Faction faction)
{
    // IsCorpsRankType tests for more than 9, so faction numbers must stay within 0..9.
    return static_cast<int32_t>(faction) + (corps ? 10 : 0);
}

SeasonRewardParts SeasonRewardParts::Split(const std::string& seasonReward)
{
    SeasonRewardParts parts;
    const std::size_t first = seasonReward.find('|');
    parts.Last = seasonReward.substr(0, first);
    if (first == std::string::npos)
        return parts;
    const std::size_t second = seasonReward.find('|', first + 1);
    parts.Best =
        seasonReward.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        parts.Grade = seasonReward.substr(second + 1);
    return parts;
}

int32_t SeasonRewardParts::Score(const std::string& part)
{
    int32_t value = 0;
    const char* begin = part.data();
    const char* end = part.data() + part.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // A number followed by other text ("12a") or one too large for int32_t gives 0, not a partial
    // value.
    return ec == std::errc() && ptr == end && begin != end ? value : 0;
}

}  // namespace Torka
