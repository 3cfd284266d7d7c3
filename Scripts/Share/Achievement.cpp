/*
 * Turns an account's measured counters into progress on one achievement row, and converts the
 * packed step record to and from its two steps. GetProgress chooses the source by the row's
 * condition: a plain counter set against conditionValue1, or a yes/no test shown as 0 or 1 of 1.
 * Two of those tests are ReachedArena and AllTargetCompleted, which also read the game tables. The
 * account is only read here, so storing a new step is left to the caller.
 */
#include "Scripts/Share/Achievement.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <optional>

namespace Torka {

AchievementStepInfo::AchievementStepInfo(int32_t v) : CompletedStep(v & 0xFF), RewardReceivedStep(v >> 8) {}

int32_t AchievementStepInfo::PackToInt() const
{
    // The masks keep one step from spilling into the other. Completed 3 and rewarded 2 pack to 2 *
    // 256 + 3 = 515, which the constructor splits back into 3 and 2. A step above 255 loses its
    // higher bits.
    return (RewardReceivedStep & 0xFF) << 8 | (CompletedStep & 0xFF);
}

// Completion is judged on the uncapped value, so 12 of 10 is complete and shows as 10 of 10. A
// required value of 0 never completes.
Achievement::Progress::Progress(int32_t current, int32_t required)
    : Completed(current >= required && required > 0), Current(std::min(current, required)), Required(required)
{
}

Achievement::Progress Achievement::GetProgress(const Account& account, const AchievementData& achieveData)
{
    const AchieveMeasure& m = account.AchieveMeasure;
    const int32_t t = achieveData.conditionValue1;
    switch (achieveData.condition) {
    case AchievementType::cardCollection:
        return Progress(m.CardCollectCount, t);
    case AchievementType::viewAD:
        return Progress(m.AdsCount, t);
    case AchievementType::arenaUp:
        return Progress(m.ArenaNum, t);
    case AchievementType::otherFaction:
        return Progress(m.OtherFactionPlayCount, t);
    case AchievementType::corpsJoin:
        return Progress(m.JoinCorpsCount, t);
    case AchievementType::cardGive:
        return Progress(m.GiveCardCount, t);
    case AchievementType::reachLeague:
        return Progress(ReachedArena(account, achieveData.conditionValue2) ? 1 : 0, 1);
    case AchievementType::challengeVictory: {
        const auto& data = GetGameData();
        const auto& victories = m.ChallengeVictories;
        const auto entry = victories.find(achieveData.conditionValue2);
        // A challenge counts only while it is in the tables and the account has an entry for it;
        // otherwise the result is 0 of 1, not 0 of conditionValue1.
        if (data && data->ChallengeData.contains(achieveData.conditionValue2) && entry != victories.end())
            return Progress(entry->second, t);
        return Progress(0, 1);
    }
    case AchievementType::achievementComplete:
        return Progress(
            AllTargetCompleted(account, OstrelLib::LExtenstion::ParseCSV(achieveData.conditionValue2)) ? 1
                                                                                                       : 0,
            1);
    case AchievementType::anniversary: {
        // A date that is not a number is never reached.
        const std::optional<int32_t> date =
            OstrelLib::LNumberParse::ParseInt<int32_t>(achieveData.conditionValue2);
        // Met by accounts created on or before the date in conditionValue2; today's date plays no
        // part.
        return Progress(date && *date >= account.CreateDateNum ? 1 : 0, 1);
    }
    default:
        return Progress(0, 1);
    }
}

bool Achievement::ReachedArena(const Account& account, const std::string& targetArenaName)
{
    const LeagueLevel league =
        OstrelLib::LEnum<LeagueLevel>::TryParse(targetArenaName).value_or(LeagueLevel::none);
    const auto& data = GetGameData();
    if (league == LeagueLevel::none || !data)
        return false;
    const auto row = std::ranges::find_if(data->ArenaData, [&](const auto& entry) {
        return entry.second && entry.second->leagueLevel == league;
    });
    if (row == data->ArenaData.end())
        return false;
    // Stays empty when the account has no faction part, which keeps that case apart from a real
    // lowest arena.
    std::optional<ArenaType> highest;
    for (const auto& [faction, part] : account.Factions)
        if (part && (!highest || part->ArenaNum > *highest))
            highest = part->ArenaNum;
    return highest && *highest >= row->second->arena;
}

bool Achievement::AllTargetCompleted(const Account& account, const std::vector<std::string>& completeTargets)
{
    if (!account.Achievements2)
        return false;
    const auto& data = GetGameData();
    if (!data)
        return true;
    for (const auto& row : data->AchievementData) {
        if (!row)
            continue;
        const auto name = OstrelLib::LEnum<AchievementType>::NameOf(row->condition);
        if (!name || std::ranges::find(completeTargets, *name) == completeTargets.end())
            continue;
        // Compares the rewarded step, so a target that is completed but not yet claimed still
        // holds this back.
        if (account.GetAchievementStepInfo(row->id).RewardReceivedStep < row->step)
            return false;
    }
    return true;
}

}  // namespace Torka
