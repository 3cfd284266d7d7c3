// The records inside the account document whose rules belong to the crate, shop, event, quest,
// attendance, pass, challenge, league, mail and friend code: declared here with their wire fields, in
// declaration order, so that a whole document reads and writes. The few operations that creating an
// account needs are here too (a medal box for a time zone, new shop counters).
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/GameDataTables.h"

#include <tsl/ordered_map.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

// clang-format off
#define TORKA_MAIL_TYPE_LIST(X) X(General, 0) X(Corps, 1) X(GM, 2) X(Vip, 3) X(DailyQuest, 4) X(MailEvent, 5)
OSTREL_ENUM(MailType, int32_t, TORKA_MAIL_TYPE_LIST)
// clang-format on

// ---- Crates

// One crate opened or granted. (The random unique id of a new result comes with the crate rules.)
struct RewardBoxTakeResult
{
    uint32_t UniqueId = 0;
    Torka::Faction Faction = Torka::Faction::none;
    bool IsDraft = false;
    bool IsChoice = false;
    int32_t ChoiceCount = 0;
    bool Reopen = false;
    int32_t Gold = 0;
    int32_t Gem = 0;
    int32_t CorpsMedal = 0;
    int32_t TotalCorpsMedal = 0;
    int32_t ChallengeMedal = 0;
    int32_t BoxEventPoint = 0;
    int32_t SkinId = 0;
    int32_t SkinGem = 0;
    std::string Key;
    tsl::ordered_map<std::string, int32_t> Cards;
    tsl::ordered_map<std::string, int32_t> OverGolds;
    int32_t TotalOverGold = 0;
    std::vector<std::string> ForeseenCards;
    std::string PickUpCardIds;
    OSTREL_RECORD(
        RewardBoxTakeResult,
        (UniqueId)(Faction)(IsDraft)(IsChoice)(ChoiceCount)(Reopen)(Gold)(Gem)(CorpsMedal)(TotalCorpsMedal)(ChallengeMedal)(BoxEventPoint)(SkinId)(SkinGem)(Key)(Cards)(OverGolds)(TotalOverGold)(ForeseenCards)(PickUpCardIds))
};

// The victory-crate slots of a faction; a null slot is empty.
struct RewardBoxInfo
{
    static constexpr int32_t MaxBoxCount = 4;
    struct Box
    {
        bool reduceTimeByEvent = false;
        std::string BoxKey;
        int32_t TimeToOpen = 0;  // <= 0: locked for -TimeToOpen s; > 0: the second the opening completes
        OSTREL_RECORD(Box, (reduceTimeByEvent)(BoxKey)(TimeToOpen))
    };
    std::vector<std::shared_ptr<Box>> BoxList = std::vector<std::shared_ptr<Box>>(MaxBoxCount);
    int32_t BoxIdleTime = 0;
    OSTREL_RECORD(RewardBoxInfo, (BoxList)(BoxIdleTime))
};

// The free crate's timer.
struct FreeBoxInfo
{
    int32_t FreeBoxPivotTime = 0;
    OSTREL_RECORD(FreeBoxInfo, (FreeBoxPivotTime))
};

// The medal crate: medals collected and crates that may still be filled, reset daily.
struct MedalBoxInfo
{
    static constexpr int32_t DefaultResetHour = 4;
    int32_t MedalPivotDays = 0;
    int32_t CollectedMedal = 0;
    int32_t ResetHourUtc = 0;
    int32_t StackCount = 0;

    MedalBoxInfo() = default;
    // The reset at 04:00 in the player's zone, stacks granted today, one crate to fill.
    explicit MedalBoxInfo(int32_t timeZone);
    // (now - ResetHourUtc h) / 86400: days that begin at the reset hour.
    int32_t AdjustedNowInDays() const;
    OSTREL_RECORD(MedalBoxInfo, (MedalPivotDays)(CollectedMedal)(ResetHourUtc)(StackCount))
};

// One (count, crate) step of a bonus cycle.
struct CycleItem
{
    int32_t Item1 = 0;
    std::string Item2;
    OSTREL_RECORD(CycleItem, (Item1)(Item2))
};
// The position in the victory-crate cycle (kept by the server).
struct BoxCycle
{
    int32_t BattleCycle = 0;
    tsl::ordered_map<std::string, std::vector<CycleItem>> BonusCycles;
    OSTREL_RECORD(BoxCycle, (BattleCycle)(BonusCycles))
};

// ---- Shop

struct CardShopInfo
{
    struct Slot
    {
        CardShopType Type = CardShopType::locked;
        std::string ItemId;
        int32_t Count = 0;  // 0 sold out; > 0 for gold; < 0 -Count for gems
        OSTREL_RECORD(Slot, (Type)(ItemId)(Count))
    };
    int32_t DateNum = 0;
    int32_t ADDateNum = 0;
    ArenaType HighestArena = ArenaType::arena_0;
    std::vector<Slot> Slots;
    tsl::ordered_map<std::string, std::vector<std::string>> ForeseenBox;
    std::vector<std::string> CardCycle;  // server only
    int32_t FreeRewardIndex = 0;
    int32_t FreeRewardDay = 0;
    std::vector<int32_t> ChangeToChargedBox = std::vector<int32_t>(3);
    OSTREL_RECORD(
        CardShopInfo,
        (DateNum)(ADDateNum)(HighestArena)(Slots)(ForeseenBox)(CardCycle)(FreeRewardIndex)(FreeRewardDay)(ChangeToChargedBox))
};

// Purchase counters per item id: for ever, this month, this week, today.
struct ShopCounter
{
    tsl::ordered_map<std::string, int32_t> Permanently;
    int32_t MonthNum = 0;
    tsl::ordered_map<std::string, int32_t> Monthly;
    int32_t WeekNum = 0;
    tsl::ordered_map<std::string, int32_t> Weekly;
    int32_t LastDateNum = 0;
    tsl::ordered_map<std::string, int32_t> Daily;

    // The four maps empty and the stamps 0.
    static std::shared_ptr<ShopCounter> New() { return std::make_shared<ShopCounter>(); }
    OSTREL_RECORD(ShopCounter, (Permanently)(MonthNum)(Monthly)(WeekNum)(Weekly)(LastDateNum)(Daily))
};

// One special-deal slot.
struct SpecialDealInfo
{
    tsl::ordered_map<std::string, int32_t> Deals2;  // packed buys x 1000 + shows, by deal id
    std::string DisplayDeal;
    int32_t DisplayStartTime = 0;
    int32_t Cooltime = 0;
    OSTREL_RECORD(SpecialDealInfo, (Deals2)(DisplayDeal)(DisplayStartTime)(Cooltime))
};

struct SpecialDealSkin
{
    std::vector<std::string> BuySkins;
    OSTREL_RECORD(SpecialDealSkin, (BuySkins))
};

struct CodePromotionInfo
{
    struct PackageInfoWrapper
    {
        bool ClickCrossAppOpen = false;
        std::string UsedCodeName;
        bool EOP = false;
        OSTREL_RECORD(PackageInfoWrapper, (ClickCrossAppOpen)(UsedCodeName)(EOP))
    };
    bool PromotionRewarded = false;
    tsl::ordered_map<std::string, PackageInfoWrapper> PackageUsedPromotionCode;
    OSTREL_RECORD(CodePromotionInfo, (PromotionRewarded)(PackageUsedPromotionCode))
};

// ---- Events

struct WinterTokenEvent
{
    int32_t Token = 0;
    int32_t CollectedToken = 0;
    std::vector<bool> ClaimedCollectRewards;
    std::vector<int32_t> ShopBuyCount;
    OSTREL_RECORD(WinterTokenEvent, (Token)(CollectedToken)(ClaimedCollectRewards)(ShopBuyCount))
};
struct CollectEvent
{
    std::shared_ptr<Torka::WinterTokenEvent> WinterTokenEvent;
    OSTREL_RECORD(CollectEvent, (WinterTokenEvent))
};
struct LendLeaseEpicEvent
{
    int32_t LastUpdatedTime = 0;
    OSTREL_RECORD(LendLeaseEpicEvent, (LastUpdatedTime))
};
struct BoxEventItem
{
    std::string Id;
    int32_t EventPoints = 0;
    int32_t ClaimedRewardStep = 0;
    OSTREL_RECORD(BoxEventItem, (Id)(EventPoints)(ClaimedRewardStep))
};
struct BoxEventInfo
{
    tsl::ordered_map<std::string, BoxEventItem> BoxEvents;
    OSTREL_RECORD(BoxEventInfo, (BoxEvents))
};

// ---- Quests, attendance, passes

struct DailyQuestItem
{
    std::string Id;
    int32_t CurrentProgress = 0;
    bool IsJackpot = false;
    bool HasReceivedReward = false;
    OSTREL_RECORD(DailyQuestItem, (Id)(CurrentProgress)(IsJackpot)(HasReceivedReward))
};
// The daily quests of a faction. (Their draw comes with the quest rules; until then a new faction part
// gets an empty record.)
struct DailyQuest
{
    int32_t LastUpdateDateNum = 0;
    int32_t LastUnreceivedRewardDateNum = 0;
    tsl::ordered_map<DailyQuestType, int32_t> LastJackpotDateSec;
    tsl::ordered_map<std::string, DailyQuestItem> QuestItems;
    tsl::ordered_map<std::string, bool> UnreceivedRewardQuests;
    OSTREL_RECORD(DailyQuest,
                  (LastUpdateDateNum)(LastUnreceivedRewardDateNum)(LastJackpotDateSec)(QuestItems)(UnreceivedRewardQuests))
};

// Daily attendance and bingo. (Its initialisation comes with the attendance rules; until then
// normalising an account makes an empty record.)
struct Attendance
{
    static constexpr int32_t AttendanceRefineDateNum = 20240817;
    static constexpr int32_t FirstAttendanceCountDate = 30;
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
    OSTREL_RECORD(
        Attendance,
        (AccountCreateDateNum)(IdDay)(AttendCount)(LastUpdateDateNum)(RewardReceivedDays)(IdBingo)(BingoToken)(BingoPreset)(RewardReceivedBingoSlots)(CompletedLineCount)(RewardReceivedLineCount)(completeAttendanceIds))
};

struct TorkaPass
{
    int32_t StartDay = 0;
    int32_t EndSec = 0;
    int32_t DailyGemCount = 0;
    // Ended: EndSec < now (still active in its end second).
    bool IsExpired() const;
    OSTREL_RECORD(TorkaPass, (StartDay)(EndSec)(DailyGemCount))
};
struct CommanderPass
{
    int32_t EndSec = 0;
    int32_t RemainedChestKeyCount = 0;
    int32_t LastUpdateDays = 0;
    std::string PickupCardIds;
    bool IsExpired() const;
    OSTREL_RECORD(CommanderPass, (EndSec)(RemainedChestKeyCount)(LastUpdateDays)(PickupCardIds))
};

// ---- Challenges and leagues

struct ChallengeInfo
{
    struct ModeStatus
    {
        static constexpr int32_t CompleteMark = 9999;
        static constexpr int32_t DelimUnit = 100;
        int32_t BitValue = 0;
        int32_t CostIndex = 0;
        std::string RewardValue;
        std::string Options;
        bool ViewAds = false;
        OSTREL_RECORD(ModeStatus, (BitValue)(CostIndex)(RewardValue)(Options)(ViewAds))
    };
    int32_t ChallengeMedal = 0;
    tsl::ordered_map<std::string, ModeStatus> ActiveMode;
    OSTREL_RECORD(ChallengeInfo, (ChallengeMedal)(ActiveMode))
};
struct ChallengeRotationInfo
{
    std::string CurrChallengeId;
    OstrelLib::DayOfWeek OpenDay = OstrelLib::DayOfWeek::Sunday;
    int32_t OpenDate = 0;
    int32_t CloseDate = 0;
    int32_t TestIndex = 0;
    OSTREL_RECORD(ChallengeRotationInfo, (CurrChallengeId)(OpenDay)(OpenDate)(CloseDate)(TestIndex))
};
struct LeagueInfo
{
    int32_t SeasonNum = 0;
    int32_t HighestScore = 0;
    std::string SeasonReward;
    int32_t PrevSkillScore = 0;
    int32_t BestSkillScore = 0;
    OSTREL_RECORD(LeagueInfo, (SeasonNum)(HighestScore)(SeasonReward)(PrevSkillScore)(BestSkillScore))
};

// ---- Mail and friends

struct MailItem
{
    int32_t Id = 0;
    MailType Type = MailType::General;
    int32_t SendTime = 0;
    Torka::Faction Faction = Torka::Faction::none;
    std::string Title;
    std::string Message;
    int32_t Gold = 0;
    int32_t Gem = 0;
    std::string BoxKey;
    int32_t BoxCount = 0;
    bool RewardTaken = false;
    bool PreventExpire = false;
    OSTREL_RECORD(MailItem,
                  (Id)(Type)(SendTime)(Faction)(Title)(Message)(Gold)(Gem)(BoxKey)(BoxCount)(RewardTaken)(PreventExpire))
};
struct MailBox
{
    tsl::ordered_map<int32_t, MailItem> Items;
    int32_t LastMailId = 0;
    std::vector<int32_t> NoticeMailIds;  // a set
    OSTREL_RECORD(MailBox, (Items)(LastMailId)(NoticeMailIds))
};
struct Friend
{
    std::string AccountId;
    int32_t SessionTime = 0;
    Torka::Faction Faction = Torka::Faction::none;
    int32_t Score = 0;
    std::string Name;
    bool IsBattle = false;
    OSTREL_RECORD(Friend, (AccountId)(SessionTime)(Faction)(Score)(Name)(IsBattle))
};
struct FriendsManager
{
    std::vector<std::string> MyFriends;  // a set
    tsl::ordered_map<std::string, Friend> PendingFriends;
    std::vector<Friend> RecommendedFriends;
    static std::shared_ptr<FriendsManager> New() { return std::make_shared<FriendsManager>(); }
    OSTREL_RECORD(FriendsManager, (MyFriends)(PendingFriends)(RecommendedFriends))
};

}  // namespace Torka
