/*
 * Gives a player a new set of daily quests on each local date, draws the jackpot among them and
 * turns reported events into quest progress. RefreshDailyQuests picks the quests from the game
 * data and calls DrawJackpot for each quest type, whose chance grows with the days since that
 * type's last jackpot. ApplyQuestProgress then asks CalcProgressCount what an event is worth to
 * each open quest, adds it, and finally credits the quest for finishing the normal ones. Items
 * hold an id and their state, and the rules are looked up in the game data each time.
 */
#include "Scripts/Share/DailyQuest.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Torka {

namespace {

using OstrelLib::LDateTime;

// Refreshing goes through the types in this order, so the normal quests are drawn before those of
// commandPass.
constexpr std::array<DailyQuestType, 2> kDrawnTypes = {DailyQuestType::normal, DailyQuestType::commandPass};

// The parameter of a condition (conditionValue[1]) as the enum, or the fallback.
template <class E> E Parameter(const DailyQuestData& row, E fallback)
{
    if (row.conditionValue.size() < 2)
        return fallback;
    return OstrelLib::LEnum<E>::TryParse(OstrelLib::LNumberParse::TrimBlanks(row.conditionValue[1]))
        .value_or(fallback);
}

// Caps at the 32-bit limits instead of wrapping, so a huge count cannot turn progress negative.
int32_t Sum(int64_t total)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// (d - coolDay) x 86400 - 86400: the stamp after which the next draw uses the base chance.
int32_t InitialJackpotStamp(DailyQuestType type, int32_t timeZone)
{
    // With day 100 and a cool time of 3 days, the stamp is 97 x 86400 - 86400, the start of day
    // 96. A draw on day 100 then sees a difference of 4, and CalcJackpotProb gives 4 - 3 - 1 = 0
    // extra days: the base chance.
    const auto& data = GetGameData();
    const DailyQuestJackpotRewardData* row = data ? data->DailyQuestJackpotRewardData.get() : nullptr;
    const int64_t cool = !row                                  ? 0
                         : type == DailyQuestType::commandPass ? row->commanderPassQuestJackpotCoolDay
                                                               : row->normalQuestJackpotCoolDay;
    const int64_t d = LDateTime::TimeZoneNowInDays(timeZone);
    return Sum((d - cool) * 86400 - 86400);
}

}  // namespace

// ---- DailyQuestItem

DailyQuestItem DailyQuestItem::New(const DailyQuestData& data)
{
    DailyQuestItem item;
    item.Id = data.id;
    return item;
}

// Returns null for an empty id, for missing game data and for an id the table does not have, so
// callers test the result before they use it.
std::shared_ptr<DailyQuestData> DailyQuestItem::GetDailyQuestDataOrNull() const
{
    const auto& data = GetGameData();
    if (Id.empty() || !data)
        return nullptr;
    const auto found = data->DailyQuestData.find(Id);
    return found == data->DailyQuestData.end() ? nullptr : found->second;
}

int32_t DailyQuestItem::GetDailyQuestCompleteCount() const
{
    // The first condition value is the target count and the second is the parameter. The -1 marks
    // a quest whose target is unknown.
    const auto row = GetDailyQuestDataOrNull();
    if (!row || row->conditionValue.empty())
        return -1;
    return OstrelLib::LExtenstion::ToIntSafe(row->conditionValue[0], 1);
}

void DailyQuestItem::AddValue(int32_t value)
{
    if (value <= 0 || IsQuestCompleted())
        return;
    // Progress stops at the target: with a target of 5, progress of 4 and a value of 3, the result
    // is 5, not 7.
    CurrentProgress = Sum(std::min<int64_t>(GetDailyQuestCompleteCount(), int64_t{CurrentProgress} + value));
}

// ---- DailyQuest

std::shared_ptr<DailyQuest> DailyQuest::New(int32_t timeZone, ArenaType arena, Faction faction)
{
    auto quest = std::make_shared<DailyQuest>();
    // Must come before the refresh, which may win a jackpot and store its day. Clearing the stamps
    // afterwards would lose that day.
    InitJackpot(*quest, timeZone);
    quest->RefreshDailyQuests(timeZone, arena == ArenaType::arena_0 ? ArenaType::arena_1 : arena, faction,
                              false);
    return quest;
}

void DailyQuest::InitJackpot(DailyQuest& dailyQuest, int32_t timeZone)
{
    dailyQuest.LastJackpotDateSec.clear();
    for (const DailyQuestType type : kDrawnTypes)
        dailyQuest.LastJackpotDateSec[type] = InitialJackpotStamp(type, timeZone);
}

void DailyQuest::RefreshDailyQuests(int32_t timeZone, ArenaType arena, Faction faction,
                                    bool /*hasCommanderPass*/)
{
    const int32_t today = LDateTime::TimeZoneDateNum(timeZone);
    if (today == LastUpdateDateNum)
        return;
    // Storing the date before drawing makes this a once-a-day step: a second call on the same date
    // returns above and neither swaps quests nor draws the jackpot again.
    LastUpdateDateNum = today;
    // Yesterday's quests go, including finished ones whose reward was not collected.
    QuestItems.clear();
    const auto& data = GetGameData();
    if (!data)
        return;
    // Players in arena_0 get the quests of arena 1.
    const int32_t a = arena == ArenaType::arena_0 ? 1 : static_cast<int32_t>(arena);
    const std::string factionName = OstrelLib::LEnum<Faction>::ToString(faction);
    for (const DailyQuestType type : kDrawnTypes) {
        std::vector<const DailyQuestData*> candidates;
        // A row qualifies if the arena lies in its range, both ends included, and the text of
        // checkFaction contains the faction's name.
        for (const auto& [id, row] : data->DailyQuestData)
            if (row && row->type == type && row->checkArena.min <= a && a <= row->checkArena.max &&
                row->checkFaction.find(factionName) != std::string::npos)
                candidates.push_back(row.get());
        // This leaves the whole refresh, not just this type: without a normal candidate, no
        // commandPass quests are drawn either.
        if (candidates.empty())
            return;
        // One quest is drawn for each of the slots 1 to 3, so a day has at most six quests over
        // both types.
        for (int32_t slot = 1; slot <= 3; ++slot) {
            std::vector<const DailyQuestData*> inSlot;
            for (const DailyQuestData* row : candidates)
                if (row->questSlot == slot)
                    inSlot.push_back(row);
            // A slot without a candidate stays empty (the data should always give one).
            if (inSlot.empty())
                continue;
            const DailyQuestData* pick = inSlot[static_cast<std::size_t>(
                OstrelLib::LRandom::RandIndex(static_cast<int32_t>(inSlot.size())))];
            QuestItems.insert_or_assign(pick->id, DailyQuestItem::New(*pick));
        }
        // Has to follow the picks above, because the jackpot is given to a quest already in
        // QuestItems.
        DrawJackpot(type, timeZone);
    }
}

void DailyQuest::DrawJackpot(DailyQuestType type, int32_t timeZone)
{
    const int32_t d = LDateTime::TimeZoneNowInDays(timeZone);
    // A record without the type's stamp (a document from elsewhere) counts as freshly initialised.
    const auto found = LastJackpotDateSec.find(type);
    const int32_t last =
        found == LastJackpotDateSec.end() ? InitialJackpotStamp(type, timeZone) : found->second;
    // Stamps are seconds at the start of a local day, so dividing by 86400 gives back the day
    // number.
    const int32_t diff = Sum(int64_t{d} - last / 86400);
    if (!OstrelLib::LRandom::Dice(CalcJackpotProb(type, diff)))
        return;
    std::vector<DailyQuestItem*> eligible;
    // The elements of a tsl::ordered_map are const through the iterator, so it.value() is needed
    // for a changeable item. The collected pointers stay valid because nothing is added to or
    // removed from QuestItems before they are used.
    for (auto it = QuestItems.begin(); it != QuestItems.end(); ++it) {
        const auto row = it->second.GetDailyQuestDataOrNull();
        if (row && row->type == type && !row->jackpotRewardId.empty())
            eligible.push_back(&it.value());
    }
    // No quest of the type carries a jackpot reward: no jackpot today.
    if (eligible.empty())
        return;
    OstrelLib::LRandom::SelectAny(eligible)->IsJackpot = true;
    // The stamp moves only when a quest really received the jackpot. After a failed draw, or with
    // no eligible quest, it stays and the chance goes on growing.
    LastJackpotDateSec[type] = Sum(int64_t{d} * 86400);
}

float DailyQuest::CalcJackpotProb(DailyQuestType type, int32_t diffDayCount)
{
    const auto& data = GetGameData();
    const DailyQuestJackpotRewardData* row = data ? data->DailyQuestJackpotRewardData.get() : nullptr;
    if (!row)
        return 0.0f;
    const bool pass = type == DailyQuestType::commandPass;
    const float p = pass ? row->commanderPassQuestJackpotProb : row->normalQuestJackpotProb;
    const float a = pass ? row->commanderPassQuestJackpotAddProb : row->normalQuestJackpotAddProb;
    const int64_t c = pass ? row->commanderPassQuestJackpotCoolDay : row->normalQuestJackpotCoolDay;
    // With a base chance of 0.1, 0.05 added per day and a cool time of 3, day 4 after a jackpot
    // gives 0.1 and day 6 gives 0.2. Day 1 gives 0.1 - 3 x 0.05, which is below zero and is
    // clamped to 0.
    const float days = static_cast<float>(int64_t{diffDayCount} - c - 1);
    return std::clamp(p + days * a, 0.0f, 1.0f);
}

// Works out how much the event adds to a quest of this row and changes nothing itself. An event
// that does not concern the quest gives 0.
int32_t DailyQuest::CalcProgressCount(const DailyQuestData& questData,
                                      const DailyQuestProgress& progressInfo) const
{
    switch (questData.condition) {
    // Quests of this same condition are left out of the test, otherwise the quest would wait for
    // itself.
    case DailyQuestCondition::allNormalQuestComplete:
        for (const auto& [id, item] : QuestItems) {
            const auto row = item.GetDailyQuestDataOrNull();
            if (row && row->type == DailyQuestType::normal &&
                row->condition != DailyQuestCondition::allNormalQuestComplete && !item.IsQuestCompleted())
                return 0;
        }
        return 1;
    case DailyQuestCondition::connect:
        return 1;
    // A win falls through to the mode test below, so winContent is playContent with a victory
    // required.
    case DailyQuestCondition::winContent:
        if (!progressInfo.IsWonBattle)
            return 0;
        [[fallthrough]];
    case DailyQuestCondition::playContent: {
        const EntryBattleMode mode = Parameter(questData, EntryBattleMode::none);
        // A missing or unreadable mode gives none and must not match, even if the event's own mode
        // is none.
        return mode != EntryBattleMode::none && mode == progressInfo.BattleMode ? 1 : 0;
    }
    case DailyQuestCondition::winFaction:
        return progressInfo.IsWonBattle && std::ranges::find(progressInfo.OpponentFactions,
                                                             Parameter(questData, Faction::none)) !=
                                               progressInfo.OpponentFactions.end()
                   ? 1
                   : 0;
    case DailyQuestCondition::useCommandSkillCount:
        return progressInfo.SkillUsageCount;
    case DailyQuestCondition::getRewardCount:
        return progressInfo.RewardGrade.empty() ? 0 : 1;
    // Both conditions add up the uses of matching cards, and differ in whether the card's type or
    // its rarity is compared. Two matching cards used 3 and 4 times give 7. Cards unknown to the
    // battle data are skipped.
    case DailyQuestCondition::useCardType:
    case DailyQuestCondition::useCardGrade: {
        const BattleDatasheet* battle = LoadedBattleDatasheet();
        if (!battle)
            return 0;
        const bool byType = questData.condition == DailyQuestCondition::useCardType;
        const CardType cardType = Parameter(questData, CardType::special);
        const CardRarity rarity = Parameter(questData, CardRarity::none);
        int64_t total = 0;
        for (const auto& [cardId, count] : progressInfo.CardUsageCounts) {
            const auto card = battle->CardData.find(cardId);
            if (card == battle->CardData.end() || !card->second)
                continue;
            if (byType ? card->second->cardType == cardType : card->second->rarity == rarity)
                total += count;
        }
        return Sum(total);
    }
    // Kills are reported per unit id, so each id is looked up for its type before its count is
    // added.
    case DailyQuestCondition::unitKillCount: {
        const BattleDatasheet* battle = LoadedBattleDatasheet();
        if (!battle)
            return 0;
        const UnitType unitType = Parameter(questData, UnitType::infantry);
        int64_t total = 0;
        for (const auto& [unitId, count] : progressInfo.UnitKillsCounts) {
            const auto unit = battle->UnitData.find(unitId);
            if (unit != battle->UnitData.end() && unit->second && unit->second->type == unitType)
                total += count;
        }
        return Sum(total);
    }
    case DailyQuestCondition::destroyTower: {
        const auto found = progressInfo.TowerDestructionCounts.find(Parameter(questData, TowerType::none));
        return found == progressInfo.TowerDestructionCounts.end() ? 0 : found->second;
    }
    case DailyQuestCondition::playAd:
        return progressInfo.PlayAd ? 1 : 0;
    case DailyQuestCondition::featuredReplayViewCount:
        return progressInfo.ViewFeaturedReplay ? 1 : 0;
    case DailyQuestCondition::none:
        break;
    }
    return 0;
}

namespace {

// Adds n > 0 to an item, up to its completion count.
void Progress(DailyQuestItem& item, int32_t n)
{
    // Zero and negative counts leave the progress alone, so an event cannot lower it. Completion
    // is not tested here because both callers skip completed items first.
    if (n > 0)
        item.CurrentProgress =
            Sum(std::min<int64_t>(item.GetDailyQuestCompleteCount(), int64_t{item.CurrentProgress} + n));
}

}  // namespace

void DailyQuest::ApplyQuestProgress(const DailyQuestProgress& progressInfo, const Account& account,
                                    const AccountFaction& faction)
{
    for (auto it = QuestItems.begin(); it != QuestItems.end(); ++it) {
        DailyQuestItem& item = it.value();
        const auto row = item.GetDailyQuestDataOrNull();
        if (item.HasReceivedReward || item.IsQuestCompleted() || !row)
            continue;
        Progress(item, CalcProgressCount(*row, progressInfo));
    }
    // Needed after the loop: the quest for finishing the normal ones may stand before the last of
    // them in QuestItems, and was then tested while that one was still open.
    ApplyProgressOnAllNormalQuests(account, faction);
}

// For an event that concerns a single condition: quests with other conditions are skipped even if
// progress holds values for them.
void DailyQuest::ApplyQuestProgress(DailyQuestCondition targetCondition, const DailyQuestProgress& progress,
                                    const Account& account, const AccountFaction& faction)
{
    for (auto it = QuestItems.begin(); it != QuestItems.end(); ++it) {
        DailyQuestItem& item = it.value();
        const auto row = item.GetDailyQuestDataOrNull();
        if (item.HasReceivedReward || item.IsQuestCompleted() || !row || row->condition != targetCondition)
            continue;
        Progress(item, CalcProgressCount(*row, progress));
    }
    // Runs here too, since the quest just advanced may have been the last open normal one.
    ApplyProgressOnAllNormalQuests(account, faction);
}

void DailyQuest::ApplyProgressOnAllNormalQuests(const Account& /*account*/, const AccountFaction& /*faction*/)
{
    if (!IsAllNormalQuestsCompleted())
        return;
    for (auto it = QuestItems.begin(); it != QuestItems.end(); ++it) {
        DailyQuestItem& item = it.value();
        const auto row = item.GetDailyQuestDataOrNull();
        // A quest already completed in the caller's loop is passed over, so it is not credited
        // again. The first open one gets a single step and ends the search.
        if (!item.HasReceivedReward && !item.IsQuestCompleted() && row &&
            row->condition == DailyQuestCondition::allNormalQuestComplete) {
            item.CurrentProgress = Sum(int64_t{item.CurrentProgress} + 1);
            return;
        }
    }
}

// The commandPass quests and the summary quest itself do not hold this back. An item without a row
// does, unless it is completed or its reward was received. An empty list gives true.
bool DailyQuest::IsAllNormalQuestsCompleted() const
{
    for (const auto& [id, item] : QuestItems) {
        const auto row = item.GetDailyQuestDataOrNull();
        const bool finished = item.HasReceivedReward || item.IsQuestCompleted() ||
                              (row && (row->type == DailyQuestType::commandPass ||
                                       row->condition == DailyQuestCondition::allNormalQuestComplete));
        if (!finished)
            return false;
    }
    return true;
}

int32_t DailyQuest::GetReceivableRewardCount(bool hasCommanderPass) const
{
    int32_t count = 0;
    for (const auto& [id, item] : QuestItems) {
        const auto row = item.GetDailyQuestDataOrNull();
        if (!row || item.HasReceivedReward || !item.IsQuestCompleted())
            continue;
        // Completed commandPass quests keep their progress without the pass, but they are counted
        // only for a player who has it.
        if (row->type == DailyQuestType::commandPass && !hasCommanderPass)
            continue;
        ++count;
    }
    return count;
}

}  // namespace Torka
