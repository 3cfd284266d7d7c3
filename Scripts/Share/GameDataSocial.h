// Rows of the social and recurring tables: corps, card donations, passes, mail, lend-lease, aces,
// attendance, daily and joint quests and friends. Fields are on the wire under their own names, in
// declaration order; fields marked derived are filled by the processing after every update.
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/GameDataTables.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// Corps rank point ratio per rank limit (server).
struct CorpsRankPointData
{
    int32_t rankLimit = 0;
    float ratio = 0;

    OSTREL_RECORD(CorpsRankPointData, (rankLimit)(ratio))
};

// Rights of one corps role: promote, demote, expel with cool time, accept joins, change the corps
// information.
struct CorpsRoleData
{
    CorpsMemberRole role{};
    bool promotion = false;
    bool demotion = false;
    bool kick = false;
    int32_t kickCoolTimeMin = 0;
    bool joinAccept = false;
    bool infoChange = false;

    OSTREL_RECORD(CorpsRoleData, (role)(promotion)(demotion)(kick)(kickCoolTimeMin)(joinAccept)(infoChange))
};

// Corps rules: creation price, member limit, rank point terms and limit, recommendation and list sizes, card
// request term and elite weekday, delay before a new member may donate, join request lifetime, badge count,
// rejoin bans after expulsion and after leaving.
struct CorpsCommonDataT
{
    int32_t needGoldForCorpsCreate = 0;
    int32_t corpsMemberMaxCount = 0;
    int32_t changeRankPointTerm = 0;
    int32_t limitMaxRankPoint = 0;
    int32_t corpsRecommendMaxCount = 0;
    int32_t showCorpsListMaxCount = 0;
    int32_t requestCardTermMin = 0;
    OstrelLib::DayOfWeek requestEliteCardDay{};
    int32_t newCorpsGiveCardDelayMin = 0;
    int32_t joinRequestKeepMin = 0;
    int32_t badgeCount = 0;
    int32_t banCorpsReJoinDay = 0;
    int32_t exitCorpsReJoinHour = 0;

    OSTREL_RECORD(
        CorpsCommonDataT,
        (needGoldForCorpsCreate)(corpsMemberMaxCount)(changeRankPointTerm)(limitMaxRankPoint)(corpsRecommendMaxCount)(showCorpsListMaxCount)(requestCardTermMin)(requestEliteCardDay)(newCorpsGiveCardDelayMin)(joinRequestKeepMin)(badgeCount)(banCorpsReJoinDay)(exitCorpsReJoinHour))
};

// One corps region, keyed and looked up by its region code (regionList): the text id of its name.
struct CorpsRegionData
{
    std::string regionList;
    std::string stringId;

    OSTREL_RECORD(CorpsRegionData, (regionList)(stringId))
};

// Per rarity: what receiving a donated card gives (faction experience, gold, give points).
struct CardTakeRewardData
{
    CardRarity cardGrade{};
    int32_t factionLevelExp = 0;
    int32_t gold = 0;
    int32_t givePoint = 0;

    OSTREL_RECORD(CardTakeRewardData, (cardGrade)(factionLevelExp)(gold)(givePoint))
};

// Per arena: daily give points and the take and give limits of card donations; with a commander pass the
// limits are scaled (below).
struct CardGiveAndTakeData
{
    ArenaType arena{};
    int32_t dailyGiveMaxPoint = 0;
    std::vector<int32_t> takeLimit;
    std::vector<int32_t> giveLimit;

    // dailyGiveMaxPoint; with a commander pass the larger of that and LMath.Round(rate x it), the rate
    // being the game data's CommanderPassData.giveUnitCountAdjustRate.
    int32_t GetDailyGiveMaxPoint(bool hasCommanderPass) const;
    // giveLimit[index] (0 past its end); with a commander pass LMath.Round(rate x it).
    int32_t GetAdjustedLimitCount(bool hasCommanderPass, int32_t index) const;
    // The same of takeLimit: what one request may collect.
    int32_t GetAdjustedTakeLimitCount(bool hasCommanderPass, int32_t index) const;

    OSTREL_RECORD(CardGiveAndTakeData, (arena)(dailyGiveMaxPoint)(takeLimit)(giveLimit))
};

// A banned word; no table holds it.
struct BanWordList
{
    std::string banWord;

    OSTREL_RECORD(BanWordList, (banWord))
};

// Weekday on which corps reward seasons refresh.
struct CorpsRewardCommonDataT
{
    OstrelLib::DayOfWeek seasonRefreshDay{};

    OSTREL_RECORD(CorpsRewardCommonDataT, (seasonRefreshDay))
};

// For a count of the member's medals: the box grade per corps medal count.
struct CorpsRewardBoxData
{
    int32_t userMedal = 0;
    tsl::ordered_map<int32_t, std::string> corpsMedal;

    OSTREL_RECORD(CorpsRewardBoxData, (userMedal)(corpsMedal))
};

// The time-limited pass offer: duration in days, arena range shown, gem price, gems per day, medal box stack
// and keep count, display value.
struct TorkaPassData
{
    int32_t durationDays = 0;
    MinMaxRange showArena;
    int32_t purchaseGem = 0;
    int32_t dailyGem = 0;
    int32_t medalBoxStack = 0;
    int32_t medalBoxKeepCount = 0;
    int32_t torkaPassValue = 0;

    OSTREL_RECORD(
        TorkaPassData,
        (durationDays)(showArena)(purchaseGem)(dailyGem)(medalBoxStack)(medalBoxKeepCount)(torkaPassValue))
};

// The commander pass offer: duration in days, arena range shown, chest keys per day, donation limit rate,
// pick- up card count and added chance, display value.
struct CommanderPassData
{
    int32_t durationDays = 0;
    MinMaxRange showArena;
    int32_t dailyChestKey = 0;
    float giveUnitCountAdjustRate = 0;
    int32_t pickUpCardCount = 0;
    float pickUpCardAddProb = 0;
    int32_t commanderPassValue = 0;

    OSTREL_RECORD(
        CommanderPassData,
        (durationDays)(showArena)(dailyChestKey)(giveUnitCountAdjustRate)(pickUpCardCount)(pickUpCardAddProb)(commanderPassValue))
};

// A mail to all players (server): send time and stop time (texts, turned into seconds by the processing),
// message, gold, gems.
struct NoticeMail
{
    int32_t id = 0;
    std::string sendTime;
    std::string dontSendFrom;
    int32_t sendTimeStamp = 0;
    int32_t dontSendTimeStamp = 0;
    std::string message;
    int32_t gold = 0;
    int32_t gem = 0;

    OSTREL_RECORD(NoticeMail,
                  (id)(sendTime)(dontSendFrom)(sendTimeStamp)(dontSendTimeStamp)(message)(gold)(gem))
};

// A scheduled reward mail: period, target group, preset, title and message text ids.
struct MailRewardScheduleData
{
    std::string id;
    std::string from;
    std::string until;
    std::string targetGroupId;
    std::string presetId;
    std::string titleId;
    std::string msgId;

    OSTREL_RECORD(MailRewardScheduleData, (id)(from)(until)(targetGroupId)(presetId)(titleId)(msgId))
};

// A mail target group: account level range, arena range, earliest creation date.
struct MailTargetGroupData
{
    std::string id;
    int32_t accountLvMin = 0;
    int32_t accountLvMax = 0;
    ArenaType arenaMin{};
    ArenaType arenaMax{};
    std::string createDateMin;

    OSTREL_RECORD(MailTargetGroupData, (id)(accountLvMin)(accountLvMax)(arenaMin)(arenaMax)(createDateMin))
};

// The goods of a reward mail: gold, gems, box, commander, metal, essence.
struct MailRewardPresetData
{
    std::string id;
    int32_t gold = 0;
    int32_t gem = 0;
    std::string box;
    std::string cmdr;
    int32_t metal = 0;
    int32_t essence = 0;

    OSTREL_RECORD(MailRewardPresetData, (id)(gold)(gem)(box)(cmdr)(metal)(essence))
};

// Lend-lease rules: expiry time, leases available, gold and gem costs per lease.
struct LendLeaseCommonData
{
    int32_t expiredTime = 0;
    int32_t availableLeaseCount = 0;
    std::vector<int32_t> leaseGoldCost;
    std::vector<int32_t> leaseGemCost;

    OSTREL_RECORD(LendLeaseCommonData, (expiredTime)(availableLeaseCount)(leaseGoldCost)(leaseGemCost))
};

// The ace season: start date (yyyymmdd), length in days, price decrease step in hours, gold and gem price
// floors.
struct AceData
{
    int32_t startDate = 0;
    int32_t rotationDate = 0;
    int32_t priceDcHour = 0;
    int32_t goldMin = 0;
    int32_t gemMin = 0;

    OSTREL_RECORD(AceData, (startDate)(rotationDate)(priceDcHour)(goldMin)(gemMin))
};

// Ace tickets: the most that can be held, tickets used per rarity.
struct AceTicketData
{
    int32_t maxTicketCount = 0;
    std::vector<int32_t> useTicketCount;

    OSTREL_RECORD(AceTicketData, (maxTicketCount)(useTicketCount))
};

// Rarity chances of one ace slot.
struct AceSlotData
{
    std::string id;
    std::vector<float> prob;

    OSTREL_RECORD(AceSlotData, (id)(prob))
};

// Ace reselection: by advertisement per day, per day, gem price.
struct AceReselectData
{
    int32_t adCount = 0;
    int32_t count = 0;
    int32_t gem = 0;

    OSTREL_RECORD(AceReselectData, (adCount)(count)(gem))
};

// Per faction: the slots of the season rotation and whether duplicates are allowed.
struct AceRotationData
{
    Torka::Faction faction{};
    std::vector<std::string> slotDataId;
    std::vector<bool> slotDupOn;

    OSTREL_RECORD(AceRotationData, (faction)(slotDataId)(slotDupOn))
};

// Per faction: the extra ace slots with price kind and price.
struct AceAdditionalData
{
    Torka::Faction faction{};
    std::vector<std::string> slotDataId;
    std::vector<ResourceType> slotPriceType;
    std::vector<int32_t> slotPrice;

    OSTREL_RECORD(AceAdditionalData, (faction)(slotDataId)(slotPriceType)(slotPrice))
};

// Chosen aces: how many, price kind and price per rarity.
struct AceChoiceData
{
    int32_t choiceCount = 0;
    std::vector<ResourceType> priceType;
    std::vector<int32_t> price;

    OSTREL_RECORD(AceChoiceData, (choiceCount)(priceType)(price))
};

// Cards excluded from the rotation, additional and choice aces (comma lists, split by the processing) and
// whether banning is disabled; banCardDataIds is derived by the processing.
struct AceIgnoreData
{
    std::string ignoreRotationCard;
    std::string ignoreAdditionalCard;
    std::string ignoreChoiceCard;
    bool disableBan = false;
    std::vector<std::string> ignoreRotationCardIds;    // derived
    std::vector<std::string> ignoreAdditionalCardIds;  // derived
    std::vector<std::string> ignoreChoiceCardIds;      // derived
    std::vector<std::string> banCardDataIds;           // derived

    OSTREL_RECORD(AceIgnoreData, (ignoreRotationCard)(ignoreAdditionalCard)(ignoreChoiceCard)(disableBan))
};

// One attendance programme: active, bingo or daily, how it is maintained (AttendanceMaintainCondition) with
// its value, bingo preset numbers, image.
struct AttendanceCommonData
{
    std::string attendanceId;
    bool active = false;
    bool isBingoAttendance = false;
    AttendanceMaintainCondition maintainCondition{};
    std::string conditionValue;
    std::string presetNum;
    std::string attendImage;

    OSTREL_RECORD(
        AttendanceCommonData,
        (attendanceId)(active)(isBingoAttendance)(maintainCondition)(conditionValue)(presetNum)(attendImage))
};

// Bingo tokens given on one day of an attendance programme.
struct AttendanceDayTokenData
{
    std::string attendanceId;
    std::string day;
    int32_t count = 0;

    OSTREL_RECORD(AttendanceDayTokenData, (attendanceId)(day)(count))
};

// Base of the attendance rewards: programme id, gold, gems, box, card, pass, icon; the three rows below
// extend it.
struct AttendanceRewardData
{
    std::string attendanceId;
    int32_t gold = 0;
    int32_t gem = 0;
    std::string box;
    std::string card;
    std::string pass;
    std::string icon;

    OSTREL_RECORD(AttendanceRewardData, (attendanceId)(gold)(gem)(box)(card)(pass)(icon))
};

// The reward of one attendance day (adds day).
struct AttendanceDayRewardData : AttendanceRewardData
{
    int32_t day = 0;

    OSTREL_RECORD_DERIVED(AttendanceDayRewardData, AttendanceRewardData, (day))
};

// The reward of one bingo board slot of a preset (adds presetNum, board).
struct AttendanceBingoRewardData : AttendanceRewardData
{
    int32_t presetNum = 0;
    int32_t board = 0;

    OSTREL_RECORD_DERIVED(AttendanceBingoRewardData, AttendanceRewardData, (presetNum)(board))
};

// The reward for a number of completed bingo lines (adds lineCount).
struct AttendanceLineRewardData : AttendanceRewardData
{
    int32_t lineCount = 0;

    OSTREL_RECORD_DERIVED(AttendanceLineRewardData, AttendanceRewardData, (lineCount))
};

// One daily quest: arena range, slot, DailyQuestType, DailyQuestCondition with values, whether a battle must
// be entered and which (EntryBattleMode), the lobby tab it leads to (QuestMoveTabType), jackpot and reward
// ids, faction test.
struct DailyQuestData
{
    std::string id;
    MinMaxRange checkArena;
    int32_t questSlot = 0;
    DailyQuestType type{};
    DailyQuestCondition condition{};
    std::vector<std::string> conditionValue;
    bool shouldEnterBattle = false;
    EntryBattleMode entryBattleMode{};
    QuestMoveTabType moveTab{};
    std::string jackpotRewardId;
    std::string rewardId;
    std::string checkFaction;

    OSTREL_RECORD(
        DailyQuestData,
        (id)(checkArena)(questSlot)(type)(condition)(conditionValue)(shouldEnterBattle)(entryBattleMode)(moveTab)(jackpotRewardId)(rewardId)(checkFaction))
};

// Jackpot chances of daily quests, normal and with commander pass: base chance, added chance, cool days.
struct DailyQuestJackpotRewardData
{
    float normalQuestJackpotProb = 0;
    float commanderPassQuestJackpotProb = 0;
    float normalQuestJackpotAddProb = 0;
    float commanderPassQuestJackpotAddProb = 0;
    int32_t normalQuestJackpotCoolDay = 0;
    int32_t commanderPassQuestJackpotCoolDay = 0;

    OSTREL_RECORD(
        DailyQuestJackpotRewardData,
        (normalQuestJackpotProb)(commanderPassQuestJackpotProb)(normalQuestJackpotAddProb)(commanderPassQuestJackpotAddProb)(normalQuestJackpotCoolDay)(commanderPassQuestJackpotCoolDay))
};

// Reward of a daily quest: gems, gold, box, icon.
struct DailyQuestRewardData
{
    std::string id;
    int32_t gem = 0;
    int32_t gold = 0;
    std::string box;
    std::string icon;

    OSTREL_RECORD(DailyQuestRewardData, (id)(gem)(gold)(box)(icon))
};

// Switches of play contents: whether lend-lease is on.
struct PlayContentSwitchData
{
    bool LendLease = false;

    OSTREL_RECORD(PlayContentSwitchData, (LendLease))
};

// Friend rules: friend, request and recommendation limits, invitation message limit, refresh interval, battle
// invitation time.
struct FriendData
{
    int32_t friendMax = 0;
    int32_t friendRequestMax = 0;
    int32_t friendRecommendMax = 0;
    int32_t invitationMessageMax = 0;
    int32_t refreshInterval = 0;
    int32_t battleInvitationTime = 0;

    OSTREL_RECORD(
        FriendData,
        (friendMax)(friendRequestMax)(friendRecommendMax)(invitationMessageMax)(refreshInterval)(battleInvitationTime))
};

// Joint quest season: start date and rotation.
struct JointQuestData
{
    int32_t startDate = 0;
    int32_t rotationDate = 0;

    OSTREL_RECORD(JointQuestData, (startDate)(rotationDate))
};

// One joint quest: condition, values, reward pool.
struct JointQuestListData
{
    std::string id;
    DailyQuestCondition condition{};
    std::vector<std::string> conditionValue;
    std::string rewardIdPool;

    OSTREL_RECORD(JointQuestListData, (id)(condition)(conditionValue)(rewardIdPool))
};

// Reward of a joint quest: gems, gold, box, icon.
struct JointQuestRewardData
{
    std::string id;
    int32_t gem = 0;
    int32_t gold = 0;
    std::string box;
    std::string icon;

    OSTREL_RECORD(JointQuestRewardData, (id)(gem)(gold)(box)(icon))
};

// The unit of one faction offered for lend-lease.
struct LendLeaseData
{
    Torka::Faction faction{};
    std::string leaseUnit;

    OSTREL_RECORD(LendLeaseData, (faction)(leaseUnit))
};

// Gems given for upgrading a card of a shared unit faction to one card level (such upgrades give gems instead
// of faction experience).
struct SharedFactionLevelUpReward
{
    int32_t level = 0;
    int32_t eliteCardGem = 0;

    OSTREL_RECORD(SharedFactionLevelUpReward, (level)(eliteCardGem))
};

}  // namespace Torka
