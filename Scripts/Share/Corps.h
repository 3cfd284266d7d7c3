// The corps (a clan of players of one faction) as the game server keeps it: identity and members, scores,
// the weekly medal seasons, the card-support board and the members' last session times; the short forms
// that travel in lists, chat and support replies; and the rules client and server share on them (joining,
// quitting, medals and their season rewards, support records). Times in whole seconds are game seconds
// (LDateTime::Now); times as double are fractional game seconds (LDateTime::PreciseNow).
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/SystemRecords.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct Account;
struct CorpsRoleData;

// clang-format off
#define TORKA_CORPS_JOIN_TYPE_LIST(X) X(open, 0) X(inviteOnly, 1) X(closed, 2)
OSTREL_ENUM(CorpsJoinType, int32_t, TORKA_CORPS_JOIN_TYPE_LIST)

#define TORKA_CORPS_CHAT_TYPE2_LIST(X)                                                                   \
    X(Message, 0) X(RequestJoin, 1) X(MemberJoin, 2) X(MemberQuit, 3) X(MemberKick, 4) X(Promotion, 5)   \
    X(Demotion, 6) X(__Deprecated_RequestCard, 7) X(__Deprecated_GiveCard, 8) X(DeckShare, 9)            \
    X(__Deprecated_ScoreChanged, 10) X(__Deprecated_InfoChanged, 11) X(RejectJoin, 12)                   \
    X(CorpsCreated, 13) X(ReplayShare, 14) X(InviteBattle, 15) X(RemoveInviteBattle, 16) X(TorkaPass, 17) \
    X(InvitePartyRoom, 18) X(CommanderPass, 19) X(FeaturedReplayShare, 20)                               \
    X(FeaturedReplaySelectBoost, 21) X(None, 100)
OSTREL_ENUM(CorpsChatType2, int32_t, TORKA_CORPS_CHAT_TYPE2_LIST)

// Result codes of corps requests; the server returns the same codes.
#define TORKA_E_CORPS_LIST(X)                                                                            \
    X(None, 0) X(Invalid, 1) X(NotFound, 2) X(NotEnoughGold, 3) X(Privilege, 4) X(AlreadyHaveCorps, 5)   \
    X(KickHaveRole, 6) X(KickCooltime, 7) X(QuitNotEmpty, 8) X(MemberFull, 9) X(ClosedCorps, 10)         \
    X(ScoreLimit, 11) X(UnableToJoinLevel, 12) X(AlreadyRequestCard, 13) X(CantRequestEliteCard, 14)     \
    X(RequestCardCooltime, 15) X(GiveDelay, 16) X(GiveLimit, 17) X(DailyGiveLimit, 18)                   \
    X(NotEnoughCardCount, 19) X(TakeLimit, 20) X(CantGiveToMe, 21) X(BannedCorps, 22) X(CorpsLocked, 23) \
    X(InvalidArgument, 24) X(InvalidState, 25) X(ExitRejoin, 26)
OSTREL_ENUM(E_Corps, int32_t, TORKA_E_CORPS_LIST)

// Result codes of "TakeCorpsBox".
#define TORKA_E_CORPS_BOX_LIST(X) X(Invalid, 0) X(HaveNoBox, 1) X(AlreadyTaken, 2)
OSTREL_ENUM(E_CorpsBox, int32_t, TORKA_E_CORPS_BOX_LIST)
// clang-format on

// Identity, settings and members.
struct CorpsCoreInfo
{
    struct Member
    {
        std::string UserName;
        CorpsMemberRole Role = CorpsMemberRole::member;
        int32_t RegisterTime = 0;
        int32_t LastKickTime = 0;  // kept by the server
        OSTREL_RECORD(Member, (UserName)(Role)(RegisterTime)(LastKickTime))
    };
    std::string Id;  // its first character is the faction number
    std::string Name;
    int32_t BadgeId = 0;
    std::string Description;
    CorpsJoinType JoinType = CorpsJoinType::open;
    Torka::Faction Faction = Torka::Faction::none;
    std::string Region;
    int32_t RequiredScore = 0;
    std::string LeaderId;
    int32_t MemberCount = 0;  // kept equal to Members' size by AddMember and RemoveMember
    tsl::ordered_map<std::string, std::shared_ptr<Member>> Members;

    // Stores (or replaces) the account as a member with the role, joined now.
    void AddMember(const Account& account, CorpsMemberRole role);
    std::shared_ptr<Member> FindMember(const std::string& accountId) const;
    // An empty id does nothing.
    void RemoveMember(const std::string& accountId);
    // Whether the account may join: the first refusal of the join rules, or None.
    E_Corps CanJoin(const Account& account, bool permitJoin) const;
    // The short test of search lists: room, not closed, the score reached.
    bool CanJoin(int32_t skillScore) const;
    // The leader may quit only as the last member.
    bool CanQuit(const std::string& accountId) const;
    // The rights of the member's role, or null for a non-member or a role without row.
    std::shared_ptr<const CorpsRoleData> GetMemberRoleData(const std::string& accountId) const;
    CorpsBasicInfo GetBasicInfo(int32_t corpsScore) const;

    OSTREL_RECORD(
        CorpsCoreInfo,
        (Id)(Name)(BadgeId)(Description)(JoinType)(Faction)(Region)(RequiredScore)(LeaderId)(MemberCount)(Members))
};

struct CorpsChatItem
{
    double SendTime = 0;
    CorpsChatType2 ChatType = CorpsChatType2::Message;
    std::string AccountId;
    std::string Message;
    OSTREL_RECORD(CorpsChatItem, (SendTime)(ChatType)(AccountId)(Message))
};

struct CorpsScoreInfo
{
    int32_t AverageScore = 0;
    tsl::ordered_map<std::string, int32_t> MemberScore;
    OSTREL_RECORD(CorpsScoreInfo, (AverageScore)(MemberScore))
};

// The weekly medal seasons: the current one and the one just before it.
struct CorpsMedalInfo
{
    struct SeasonInfo
    {
        int32_t TotalMedal = 0;
        // Medals per member; -n: n medals and the season's reward taken.
        tsl::ordered_map<std::string, int32_t> MemberMedal;
        OSTREL_RECORD(SeasonInfo, (TotalMedal)(MemberMedal))
    };
    int32_t SeasonNum = 0;
    std::shared_ptr<SeasonInfo> CurrSeason;
    std::shared_ptr<SeasonInfo> PrevSeason;

    // Adds medals > 0 to the member and the total; returns the member's new count, or 0 for none added.
    int32_t AddMedal(const std::string& accountId, int32_t medal);
    // One week on, the current season becomes the previous one; later both are dropped.
    void UpdateSeason();
    int32_t GetTotalMedal(bool prevSeason) const;
    int32_t GetMemberMedal(const std::string& accountId, bool prevSeason) const;
    // The previous season's box grade of the member, once: the count is stored negated; null when none.
    std::optional<std::string> TakeMemberReward(const std::string& accountId);
    void RemoveMember(const std::string& accountId);

    OSTREL_RECORD(CorpsMedalInfo, (SeasonNum)(CurrSeason)(PrevSeason))
};

// Medal seasons are weeks from Monday 00:00 UTC.
namespace CorpsMedalUtil {
int32_t GetSeasonNum();
int32_t GetSeasonEndSec();
int32_t GetSeasonNumFromSec(int32_t sec);
// The box grade for the member's medals and the corps' total, from CorpsRewardBoxData; null when none.
std::optional<std::string> CalcRewardBox(int32_t totalCount, int32_t userCount);

// The value of the last entry (in stored order) whose key <= value, stopping at the first larger key;
// the default when there is none. A null table is the caller's error (ArgumentError).
template <class T> T SelectByOrder(const tsl::ordered_map<int32_t, T>* table, int32_t value)
{
    if (!table)
        throw OstrelLib::ArgumentError("SelectByOrder: the table is null");
    T kept{};
    for (const auto& [key, entry] : *table) {
        if (key > value)
            break;
        kept = entry;
    }
    return kept;
}
}  // namespace CorpsMedalUtil

// The card-support board.
struct CorpsSupportInfo
{
    struct ActiveSupport
    {
        std::string UserName;
        std::string CardId;
        int32_t TakeCount = 0;
        int32_t MaxTakeCount = 0;
        double RequestCardTime = 0;
        tsl::ordered_map<std::string, int32_t> CardGiver;
        int32_t CommanderPassEndSec = 0;

        // now < CommanderPassEndSec.
        bool IsAppliedCommanderPass() const;
        // MaxTakeCount, scaled by CommanderPassData.giveUnitCountAdjustRate (half to even) with the pass.
        int32_t GetAdjustedTakeLimit() const;
        OSTREL_RECORD(
            ActiveSupport,
            (UserName)(CardId)(TakeCount)(MaxTakeCount)(RequestCardTime)(CardGiver)(CommanderPassEndSec))
    };
    struct History
    {
        std::string CardId;
        double Time = 0;
        std::string GiverName;
        int32_t Amount = 0;
        OSTREL_RECORD(History, (CardId)(Time)(GiverName)(Amount))
    };
    struct Support
    {
        std::string AccountId;
        std::shared_ptr<Torka::CorpsSupportInfo::ActiveSupport> ActiveSupport;
        std::vector<Torka::CorpsSupportInfo::History> History;
        // Stamped counters: (stamp mod 10000) x 10000 + amount, the stamp the UTC date yyyymmdd (daily) or
        // the week number (weekly); only the stamp mod 10000 is kept, so a stamp exactly a year (or 10000
        // weeks) old reads as current. Stored values rely on it.
        int32_t SupportAmountDaily = 0;
        int32_t SupportAmountWeekly = 0;

        int32_t ExtractSupportAmountDaily() const;
        int32_t ExtractSupportAmountWeekly() const;
        OSTREL_RECORD(Support, (AccountId)(ActiveSupport)(History)(SupportAmountDaily)(SupportAmountWeekly))
    };
    std::optional<std::vector<std::shared_ptr<Support>>> MemberSupport =
        std::vector<std::shared_ptr<Support>>{};
    double LastChatTime = 0;

    std::shared_ptr<Support> Get(const std::string& accountId) const;
    std::shared_ptr<Support> GetOrAdd(const std::string& accountId);
    bool HaveActiveSupport(const std::string& accountId) const;
    bool Remove(const std::string& accountId);

    OSTREL_RECORD(CorpsSupportInfo, (MemberSupport)(LastChatTime))
};

struct CorpsSupportInfoWithHistory
{
    std::shared_ptr<Torka::CorpsSupportInfo> SupportInfo;
    std::vector<CorpsSupportInfo::History> History;
    OSTREL_RECORD(CorpsSupportInfoWithHistory, (SupportInfo)(History))
};

// The members' last session times: low 32 bits the session time, high 32 bits the end of the member's pass.
struct CorpsSessionInfo
{
    tsl::ordered_map<std::string, int64_t> SessionUpdateTime;

    // A time <= 0 removes the member.
    void UpdateMemberSession(const std::string& accountId, int32_t sessionUpdateTime,
                             int32_t torkaPassEndSec);

    OSTREL_RECORD(CorpsSessionInfo, (SessionUpdateTime))
};

struct CorpsCreationInfo
{
    OSTREL_RECORD_EMPTY(CorpsCreationInfo)
};

// The whole corps document; every part null until the server fills it.
struct CorpsData
{
    std::shared_ptr<Torka::CorpsCoreInfo> CoreInfo;
    std::shared_ptr<Torka::CorpsScoreInfo> ScoreInfo;
    std::shared_ptr<Torka::CorpsMedalInfo> MedalInfo;
    std::shared_ptr<Torka::CorpsSupportInfo> SupportInfo;
    std::shared_ptr<Torka::CorpsSessionInfo> SessionInfo;
    std::optional<std::vector<std::string>> AccountsInBattle;
    OSTREL_RECORD(CorpsData, (CoreInfo)(ScoreInfo)(MedalInfo)(SupportInfo)(SessionInfo)(AccountsInBattle))
};

namespace Corps {
// The faction's number as decimal text ("1" for US).
std::string GetIdPrefix(Torka::Faction faction);
// The faction named by the id's first digit; none for 0, a letter or a number past the playable
// factions. An empty id is the caller's error (OutOfRangeError).
Torka::Faction FactionFromId(std::string_view corpsId);
}  // namespace Corps

}  // namespace Torka
