// The daily quests of a faction part: three normal and three commander-pass quests drawn on the first
// refresh of each day in the player's zone, their progress from battles and actions, and the daily
// jackpot marks. Rules shared by client and server; draws use the calling thread's shared generator.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/RewardBox.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

struct Account;
struct AccountFaction;
struct DailyQuestData;

struct DailyQuestItem
{
    std::string Id;
    int32_t CurrentProgress = 0;
    bool IsJackpot = false;
    bool HasReceivedReward = false;

    static DailyQuestItem New(const DailyQuestData& data);
    // The row of Id, or null.
    std::shared_ptr<DailyQuestData> GetDailyQuestDataOrNull() const;
    // conditionValue[0] as a number (1 when unreadable); -1 without the row or its values.
    int32_t GetDailyQuestCompleteCount() const;
    bool IsQuestCompleted() const { return CurrentProgress >= GetDailyQuestCompleteCount(); }
    // Adds a positive value to an incomplete quest, up to its completion count.
    void AddValue(int32_t value);

    OSTREL_RECORD(DailyQuestItem, (Id)(CurrentProgress)(IsJackpot)(HasReceivedReward))
};

// What one battle or action contributes to the quests.
struct DailyQuestProgress
{
    bool IsWonBattle = false;
    EntryBattleMode BattleMode = EntryBattleMode::none;
    std::vector<Faction> OpponentFactions;
    int32_t SkillUsageCount = 0;
    tsl::ordered_map<std::string, int32_t> CardUsageCounts;
    tsl::ordered_map<std::string, int32_t> UnitKillsCounts;
    tsl::ordered_map<TowerType, int32_t> TowerDestructionCounts;
    std::string RewardGrade;
    bool PlayAd = false;
    bool ViewFeaturedReplay = false;
    OSTREL_RECORD(DailyQuestProgress,
                  (IsWonBattle)(BattleMode)(OpponentFactions)(SkillUsageCount)(CardUsageCounts)(UnitKillsCounts)(TowerDestructionCounts)(RewardGrade)(PlayAd)(ViewFeaturedReplay))
};

// The reward of one quest.
struct DailyQuestRewardResult
{
    int32_t Gem = 0;
    int32_t Gold = 0;
    std::shared_ptr<RewardBoxTakeResult> Box;
    OSTREL_RECORD(DailyQuestRewardResult, (Gem)(Gold)(Box))
};

struct DailyQuest
{
    int32_t LastUpdateDateNum = 0;
    int32_t LastUnreceivedRewardDateNum = 0;
    // Per type, the day of the last jackpot as zone-shifted day number x 86400.
    tsl::ordered_map<DailyQuestType, int32_t> LastJackpotDateSec;
    tsl::ordered_map<std::string, DailyQuestItem> QuestItems;
    tsl::ordered_map<std::string, bool> UnreceivedRewardQuests;

    // A record with the jackpot days set and today's quests drawn (arena_0 counts as arena_1).
    static std::shared_ptr<DailyQuest> New(int32_t timeZone, ArenaType arena, Faction faction);
    // Sets each type's last jackpot day so that the next draw uses the base chance.
    static void InitJackpot(DailyQuest& dailyQuest, int32_t timeZone);
    // Draws the day's quests once per local date.
    void RefreshDailyQuests(int32_t timeZone, ArenaType arena, Faction faction, bool hasCommanderPass);
    void DrawJackpot(DailyQuestType type, int32_t timeZone);
    // clamp(P + A x (days - C - 1), 0, 1) in single precision.
    static float CalcJackpotProb(DailyQuestType type, int32_t diffDayCount);
    void ApplyQuestProgress(const DailyQuestProgress& progressInfo, const Account& account,
                            const AccountFaction& faction);
    void ApplyQuestProgress(DailyQuestCondition targetCondition, const DailyQuestProgress& progress,
                            const Account& account, const AccountFaction& faction);
    int32_t CalcProgressCount(const DailyQuestData& questData, const DailyQuestProgress& progressInfo) const;
    void ApplyProgressOnAllNormalQuests(const Account& account, const AccountFaction& faction);
    bool IsAllNormalQuestsCompleted() const;
    int32_t GetReceivableRewardCount(bool hasCommanderPass) const;

    OSTREL_RECORD(DailyQuest,
                  (LastUpdateDateNum)(LastUnreceivedRewardDateNum)(LastJackpotDateSec)(QuestItems)(UnreceivedRewardQuests))
};

}  // namespace Torka
