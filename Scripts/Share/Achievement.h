// Achievements: the progress of one AchievementData row for an account, from the account's measured
// counters, its faction parts and its packed step record (Account::Achievements2). Rules shared by
// client and server.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Torka {

struct Account;
struct AchievementData;

// clang-format off
// Refusal codes of "Achieve", shared with the server.
#define TORKA_E_ACHIEVE_LIST(X) X(InvalidAchieve, 0) X(NotCompleted, 1) X(AlreadyReceiveReward, 2)
OSTREL_ENUM(E_Achieve, int32_t, TORKA_E_ACHIEVE_LIST)
// clang-format on

// One value of Account::Achievements2: the completed step in bits 0-7, the rewarded step above.
struct AchievementStepInfo
{
    int32_t CompletedStep = 0;
    int32_t RewardReceivedStep = 0;

    AchievementStepInfo() = default;
    // CompletedStep = v & 0xFF, RewardReceivedStep = v >> 8 (arithmetic).
    explicit AchievementStepInfo(int32_t v);
    // Both steps in 8 bits each, bits 16 and up clear.
    int32_t PackToInt() const;
};

struct Achievement
{
    struct Progress
    {
        bool Completed = false;
        int32_t Current = 0;
        int32_t Required = 0;

        Progress() = default;
        // Completed when current >= required > 0; Current is capped at required.
        Progress(int32_t current, int32_t required);
    };

    static Progress GetProgress(const Account& account, const AchievementData& achieveData);
    // The league's first ArenaData row is reached by the highest arena over the faction parts; false for
    // an unknown league name, a league without row, or an account without faction parts.
    static bool ReachedArena(const Account& account, const std::string& targetArenaName);
    // Every AchievementData row whose condition is named in completeTargets is rewarded up to its step.
    static bool AllTargetCompleted(const Account& account, const std::vector<std::string>& completeTargets);
};

}  // namespace Torka
