// The records inside the account document with the pass, challenge, league, mail and friend rules, in
// declaration order (their wire order). The rules are in Challenge.cpp and Social.cpp; attendance is in
// Attendance.h; the crate, shop, event and quest records, with their rules, are in RewardBox.h,
// ShopInfo.h, Events.h and DailyQuest.h.
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/DailyQuest.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/ShopInfo.h"

#include <tsl/ordered_map.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Torka {

// clang-format off
#define TORKA_MAIL_TYPE_LIST(X) X(General, 0) X(Corps, 1) X(GM, 2) X(Vip, 3) X(DailyQuest, 4) X(MailEvent, 5)
OSTREL_ENUM(MailType, int32_t, TORKA_MAIL_TYPE_LIST)
// clang-format on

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

        bool Entered() const { return BitValue != 0; }
        bool Completed() const { return BitValue == CompleteMark; }
        int32_t WinCount() const { return BitValue / DelimUnit; }
        int32_t LossCount() const;
        // Enters a run not yet entered (BitValue 1).
        bool TryEnter();
        // Clears the run; CostIndex and Options stay.
        void Exit();
        void IncreaseWinLoss(bool win, bool loss);
        // The run has a result: a win or a loss counted.
        bool CheckCompleted() const;
        void FixCompleted() { BitValue = CompleteMark; }
        // A run with a result is finished; a finished run with no reward left is cleared.
        void UpdateStatus();
        OSTREL_RECORD(ModeStatus, (BitValue)(CostIndex)(RewardValue)(Options)(ViewAds))
    };
    int32_t ChallengeMedal = 0;
    tsl::ordered_map<std::string, ModeStatus> ActiveMode;
    // (The names are spelled so.) Adds a positive count.
    void AddChallngeMedal(int32_t addMedalCount);
    // Takes the medals when enough are held.
    bool UseChallngeMedal(int32_t useMedalCount);
    OSTREL_RECORD(ChallengeInfo, (ChallengeMedal)(ActiveMode))
};
struct ChallengeRotationInfo
{
    std::string CurrChallengeId;
    OstrelLib::DayOfWeek OpenDay = OstrelLib::DayOfWeek::Sunday;
    int32_t OpenDate = 0;
    int32_t CloseDate = 0;
    int32_t TestIndex = 0;

    bool IsOpen() const { return CloseDate > 0; }
    bool IsClose() const { return CloseDate == 0; }
    // The latest opening before now (the week's Monday counted in UTC, plus the opening weekday) and the
    // closing openDuration hours later, both on the player's wall clock; none without the rotation row.
    std::pair<OstrelLib::DateTime, OstrelLib::DateTime> CalcOpenAndCloseDate(int32_t timezone) const;
    // Seconds to the next opening (the following week's once this one has closed); <= 0 while open.
    int32_t GetOpenRemainTime(int32_t timeZone) const;
    int32_t GetCloseRemainTime(int32_t timeZone) const;
    // The window is open now.
    bool IsNeedRotation(int32_t timeZone) const;
    bool IsNeedClose(int32_t timeZone) const;
    // The id a rotation now would choose; "" without the row or with an empty list.
    std::string GetNextChallengeId(int32_t timeZone) const;
    // The challenge of the player's local week (wrapping over the list) and its window. An empty list
    // offers no challenge: the rotation closes.
    void Rotation(int32_t timeZone);
    void NextChallenge(int32_t timeZone);
    void RefreshChallenge(int32_t timeZone);
    // Dates that lie in the future move one week back.
    void TimeCheck(int32_t timezone);
    void Close();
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

    bool HaveReward() const { return Gold > 0 || Gem > 0 || !BoxKey.empty(); }
    // Whole days since sending (truncated).
    int32_t ElapsedDays() const;
    // MailKeepDays old and not kept for ever.
    bool IsExpired() const;
    OSTREL_RECORD(
        MailItem,
        (Id)(Type)(SendTime)(Faction)(Title)(Message)(Gold)(Gem)(BoxKey)(BoxCount)(RewardTaken)(PreventExpire))
};
struct MailBox
{
    tsl::ordered_map<int32_t, MailItem> Items;
    int32_t LastMailId = 0;
    std::vector<int32_t> NoticeMailIds;  // a set
    // LastMailId + 1, stored.
    int32_t AssignNewId() { return ++LastMailId; }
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

    Friend() = default;
    Friend(std::string accountId, int32_t sessionTime, Torka::Faction faction, int32_t score,
           std::string name)
        : AccountId(std::move(accountId)), SessionTime(sessionTime), Faction(faction), Score(score),
          Name(std::move(name))
    {
    }
    bool HasValue() const { return !AccountId.empty(); }
    OSTREL_RECORD(Friend, (AccountId)(SessionTime)(Faction)(Score)(Name)(IsBattle))
};
struct FriendsManager
{
    std::vector<std::string> MyFriends;  // a set
    tsl::ordered_map<std::string, Friend> PendingFriends;
    std::vector<Friend> RecommendedFriends;
    static std::shared_ptr<FriendsManager> New() { return std::make_shared<FriendsManager>(); }
    // Against FriendData.friendRequestMax and friendMax (0 without the row).
    bool IsPendingFriendFull() const;
    bool IsMyFriendFull() const;
    OSTREL_RECORD(FriendsManager, (MyFriends)(PendingFriends)(RecommendedFriends))
};

}  // namespace Torka
