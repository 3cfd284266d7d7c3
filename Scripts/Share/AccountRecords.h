// The records inside the account document whose rules belong to the attendance, pass, challenge, league,
// mail and friend code: declared here with their wire fields, in declaration order, so that a whole
// document reads and writes. The crate, shop, event and quest records, with their rules, are in
// RewardBox.h, ShopInfo.h, Events.h and DailyQuest.h.
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/DailyQuest.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/ShopInfo.h"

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
