// The request and response records of the profile, name, ranking, corps, friend, friendly-match and
// party-room commands. Member names are the JSON names (symbol-mapped on the wire), defaults are left
// out, enums travel as numbers. Requests that carry an AccountId of their sender are answered for the
// session's account by a server, never for that field.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/ProfileInfo.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/SystemRecords.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

// clang-format off
// What GetCorpsChat also returns about card support.
#define TORKA_SUPPORT_QUERY_MODE_LIST(X) X(None, 0) X(Get, 1) X(ClearHistroy, 2)
// The number is what travels, so the existing values must stay as they are. None, the default in
// C_GetCorpsChat, is left out of the request.
OSTREL_ENUM(SupportQueryMode, int32_t, TORKA_SUPPORT_QUERY_MODE_LIST)
// clang-format on

// ---- Profiles, names and rankings

struct C_Profile
{
    std::string AccountId;
    // The list names the members that are read and written; a new member has to be added here as
    // well as to the struct.
    OSTREL_RECORD(C_Profile, (AccountId))
};
struct S_Profile
{
    // Pointers in the replies start as null and null is the default that is left out, so test them
    // before use.
    std::shared_ptr<Torka::ProfileInfo> Profile;
    // The type is qualified because the member has the same name, which hides the type inside this
    // struct.
    std::vector<Torka::CorpsCoreInfo> CorpsCoreInfo;
    std::vector<Torka::CorpsBasicInfo> CorpsBasicInfo;
    // "struct" makes the name mean the type even though the member is called Account as well.
    std::shared_ptr<struct Account> Account;  // the viewed player's account: never applied
    OSTREL_RECORD(S_Profile, (Profile)(CorpsCoreInfo)(CorpsBasicInfo)(Account))
};
struct C_ChangeName
{
    std::string ChangeName;
    // False is left out, so on the wire the field appears only when gems are to be used.
    bool UseGem = false;
    OSTREL_RECORD(C_ChangeName, (ChangeName)(UseGem))
};
struct S_ChangeName
{
    std::string ChangeName;
    // An unsigned 64-bit number: a JSON reader that goes through double keeps whole numbers exact
    // only up to 2^53, so high flags need a true 64-bit read.
    uint64_t AccountFlags = 0;
    // A total of 0 is left out like any default, so a missing field means 0 gems and not
    // "unchanged".
    int32_t TotalGem = 0;
    OSTREL_RECORD(S_ChangeName, (ChangeName)(AccountFlags)(TotalGem))
};
struct C_Ranking2
{
    int32_t RankType = 0;
    Torka::Faction UserFaction = Torka::Faction::none;
    std::string UserCorps;
    bool PrevSeason = false;
    // A Version of 0 looks the same to the server as a request without one.
    int32_t Version = 0;
    OSTREL_RECORD(C_Ranking2, (RankType)(UserFaction)(UserCorps)(PrevSeason)(Version))
};
struct S_Ranking2
{
    std::vector<Torka::RankerItem> Rankers;
    std::vector<Torka::RankerItem> Top3;
    // Rank 0 and a missing rank cannot be told apart, so 0 cannot serve as a real position.
    int32_t MyRank = 0;
    int32_t CorpsScore = 0;
    std::vector<std::string> AccountsInBattle;
    // An ordered_map keeps the order in which ids were inserted, unlike a std::map, which would
    // sort them.
    tsl::ordered_map<std::string, Torka::Faction> RankersInBattle;
    tsl::ordered_map<std::string, int32_t> TorkaPassEndSec;
    OSTREL_RECORD(S_Ranking2,
                  (Rankers)(Top3)(MyRank)(CorpsScore)(AccountsInBattle)(RankersInBattle)(TorkaPassEndSec))
};
// ---- Corps: creation, search, membership, roles, chat, sharing, card support and crates

struct C_CreateCorps
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string Name;
    int32_t BadgeId = 0;
    std::string Description;
    // The default is open and is left out, so a request that carries no JoinType asks for an open
    // corps.
    Torka::CorpsJoinType JoinType = Torka::CorpsJoinType::open;
    std::string Region;
    int32_t RequiredScore = 0;
    OSTREL_RECORD(C_CreateCorps, (Faction)(Name)(BadgeId)(Description)(JoinType)(Region)(RequiredScore))
};
struct S_CreateCorps
{
    std::shared_ptr<Torka::CorpsBasicInfo> Corps;
    // The reply brings the account along with the new corps, so both can be taken from one answer.
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_CreateCorps, (Corps)(Account))
};
struct C_ModifyCorps
{
    // The corps is picked by Id. Name and Faction, which C_CreateCorps has, are missing here, so
    // this request cannot change them.
    std::string Id;
    int32_t BadgeId = 0;
    std::string Description;
    // Left-out fields read as defaults and not as "keep the old value": without JoinType the corps
    // reads as open, without Description as having none. Fill in every field from the current
    // corps before changing one.
    Torka::CorpsJoinType JoinType = Torka::CorpsJoinType::open;
    std::string Region;
    int32_t RequiredScore = 0;
    OSTREL_RECORD(C_ModifyCorps, (Id)(BadgeId)(Description)(JoinType)(Region)(RequiredScore))
};
struct S_ModifyCorps
{
    std::shared_ptr<Torka::CorpsCoreInfo> CorpsCoreInfo;
    OSTREL_RECORD(S_ModifyCorps, (CorpsCoreInfo))
};
struct C_SearchCorps
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string Text;
    std::string Region;
    // A bound of 0 is left out, so the server cannot tell it from a bound that was not set.
    int32_t MemberCountFrom = 0;
    int32_t MemberCountTo = 0;
    int32_t MinSkillScore = 0;
    bool JoinableOnly = false;
    // Separate from MinSkillScore: this is the score of the searching player, the other a filter
    // on the corps.
    int32_t MySkillScore = 0;
    OSTREL_RECORD(
        C_SearchCorps,
        (Faction)(Text)(Region)(MemberCountFrom)(MemberCountTo)(MinSkillScore)(JoinableOnly)(MySkillScore))
};
struct S_SearchCorps
{
    std::vector<Torka::CorpsBasicInfo> CorpsList;
    OSTREL_RECORD(S_SearchCorps, (CorpsList))
};
struct C_RecommendCorps
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string Region;
    // The same field as in C_SearchCorps, but here without a text or member-count filter beside
    // it.
    int32_t MySkillScore = 0;
    OSTREL_RECORD(C_RecommendCorps, (Faction)(Region)(MySkillScore))
};
struct S_RecommendCorps
{
    std::vector<Torka::CorpsBasicInfo> CorpsList;
    OSTREL_RECORD(S_RecommendCorps, (CorpsList))
};
struct C_RequestCorpsData
{
    std::string CorpsId;
    // As with rankings, 0 reads the same as no version at all.
    int32_t Version = 0;
    OSTREL_RECORD(C_RequestCorpsData, (CorpsId)(Version))
};
struct S_RequestCorpsData
{
    // "struct" is needed for the same reason as with Account: the member takes the name of its
    // type.
    std::shared_ptr<struct CorpsData> CorpsData;
    OSTREL_RECORD(S_RequestCorpsData, (CorpsData))
};
struct C_RequestCorpsSimpleInfo
{
    std::string CorpsId;
    OSTREL_RECORD(C_RequestCorpsSimpleInfo, (CorpsId))
};
struct S_RequestCorpsSimpleInfo
{
    // Each count stands beside its previous one, and zeros are left out; a missing Prev value
    // therefore reads as 0.
    int32_t TotalCorpsMedalCount = 0;
    int32_t PrevTotalCorpsMedalCount = 0;
    int32_t MyCorpsMedalCount = 0;
    int32_t PrevMyCorpsMedalCount = 0;
    // Roles are keyed by string id, so one member has one role at most.
    tsl::ordered_map<std::string, Torka::CorpsMemberRole> MemberRole;
    int32_t CorpsScore = 0;
    OSTREL_RECORD(
        S_RequestCorpsSimpleInfo,
        (TotalCorpsMedalCount)(PrevTotalCorpsMedalCount)(MyCorpsMedalCount)(PrevMyCorpsMedalCount)(MemberRole)(CorpsScore))
};
struct C_RequestCorpsSessionInfo
{
    std::string CorpsId;
    OSTREL_RECORD(C_RequestCorpsSessionInfo, (CorpsId))
};
struct S_RequestCorpsSessionInfo
{
    // Unlike CorpsData above, this type is reached by its Torka:: qualification, which needs it to
    // be declared earlier in an included header.
    std::shared_ptr<Torka::CorpsSessionInfo> CorpsSessionInfo;
    OSTREL_RECORD(S_RequestCorpsSessionInfo, (CorpsSessionInfo))
};
struct C_RequestJoinCorps
{
    std::string CorpsId;
    std::string JoinHello;
    // False is left out, so a request without this field is not an open join.
    bool OpenJoin = false;
    OSTREL_RECORD(C_RequestJoinCorps, (CorpsId)(JoinHello)(OpenJoin))
};
struct S_RequestJoinCorps
{
    std::shared_ptr<Torka::CorpsBasicInfo> Corps;
    // Carries the joining player's account next to the corps, in the same shape as the answer to
    // C_CreateCorps.
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_RequestJoinCorps, (Corps)(Account))
};
struct C_CheckInvite
{
    // The request holds nothing but the faction; whose invitation is checked follows from the
    // session.
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_CheckInvite, (Faction))
};
struct S_CheckInvite
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<Torka::CorpsBasicInfo> Corps;
    OSTREL_RECORD(S_CheckInvite, (Account)(Corps))
};
struct C_AcceptJoinCorps
{
    std::string CorpsId;
    std::string CorpsName;
    std::string AccountId;
    // Chat times are doubles throughout these records. A float holds whole numbers exactly only up
    // to 16777216, so narrowing one would blur neighbouring times.
    double LastChatTime = 0;
    // False is the default and is left out, so a refusal arrives as a request without Accept.
    bool Accept = false;
    OSTREL_RECORD(C_AcceptJoinCorps, (CorpsId)(CorpsName)(AccountId)(LastChatTime)(Accept))
};
struct S_AcceptJoinCorps
{
    // Replies with no members tell the client that the command was answered and nothing more; new
    // state has to come from another reply.
    OSTREL_RECORD_EMPTY(S_AcceptJoinCorps)
};
struct C_ModifyCorpsRole
{
    std::string CorpsId;
    std::string MemberId;
    bool IsPromotion = false;
    // The braces set the role to the value 0. That value is left out on the wire, so a missing
    // role reads as the role numbered 0.
    Torka::CorpsMemberRole DesignatedRole{};
    OSTREL_RECORD(C_ModifyCorpsRole, (CorpsId)(MemberId)(IsPromotion)(DesignatedRole))
};
struct S_ModifyCorpsRole
{
    // Returns the core record, as S_ModifyCorps does, though the member is called Corps here and
    // CorpsCoreInfo there. The member name is the JSON name, so the two are not interchangeable.
    std::shared_ptr<Torka::CorpsCoreInfo> Corps;
    OSTREL_RECORD(S_ModifyCorpsRole, (Corps))
};
struct C_KickCorpsMember
{
    std::string CorpsId;
    // The member to be removed, as opposed to the sender, who is known from the session.
    std::string MemberId;
    OSTREL_RECORD(C_KickCorpsMember, (CorpsId)(MemberId))
};
struct S_KickCorpsMember
{
    OSTREL_RECORD_EMPTY(S_KickCorpsMember)
};
struct C_QuitCorps
{
    // Names no member: the one who leaves is the session's account.
    std::string CorpsId;
    OSTREL_RECORD(C_QuitCorps, (CorpsId))
};
struct S_QuitCorps
{
    OSTREL_RECORD_EMPTY(S_QuitCorps)
};
struct C_GetCorpsChat
{
    std::string CorpsId;
    double TimeFrom = 0;
    // Decides what SupportInfo and History hold in the reply; with None the request is for chat
    // alone.
    Torka::SupportQueryMode SupportQuery = Torka::SupportQueryMode::None;
    OSTREL_RECORD(C_GetCorpsChat, (CorpsId)(TimeFrom)(SupportQuery))
};
struct S_GetCorpsChat
{
    std::vector<Torka::CorpsChatItem> Items;
    std::shared_ptr<Torka::CorpsSupportInfo> SupportInfo;
    // History is nested in CorpsSupportInfo, so that type must be fully defined here; a forward
    // declaration would not do.
    std::vector<Torka::CorpsSupportInfo::History> History;
    OSTREL_RECORD(S_GetCorpsChat, (Items)(SupportInfo)(History))
};
struct C_SendCorpsChat
{
    std::string CorpsId;
    std::string Message;
    double LastChatTime = 0;
    OSTREL_RECORD(C_SendCorpsChat, (CorpsId)(Message)(LastChatTime))
};
struct S_SendCorpsChat
{
    // Sending answers with chat items, and the share replies below have the same shape, so one
    // path in the client can take them all.
    std::vector<Torka::CorpsChatItem> Items;
    OSTREL_RECORD(S_SendCorpsChat, (Items))
};
struct C_ShareDeck
{
    double LastChatTime = 0;
    // JSON strings cannot hold raw bytes, so the deck goes as Base64, which turns every 3 bytes
    // into 4 characters.
    std::string DeckBase64;
    std::string Desc;
    std::string CorpsId;
    OSTREL_RECORD(C_ShareDeck, (LastChatTime)(DeckBase64)(Desc)(CorpsId))
};
struct S_ShareDeck
{
    std::vector<Torka::CorpsChatItem> Items;
    OSTREL_RECORD(S_ShareDeck, (Items))
};
struct C_ShareReplay
{
    double LastChatTime = 0;
    // Base64 adds a third to the size: a replay of 30000 bytes becomes 40000 characters.
    std::string ReplayBase64;
    std::string Desc;
    std::string CorpsId;
    OSTREL_RECORD(C_ShareReplay, (LastChatTime)(ReplayBase64)(Desc)(CorpsId))
};
struct S_ShareReplay
{
    std::vector<Torka::CorpsChatItem> Items;
    OSTREL_RECORD(S_ShareReplay, (Items))
};
struct C_ShareFeaturedReplay
{
    double LastChatTime = 0;
    std::string ReplayBase64;
    std::string CorpsId;
    // Index 0 is left out, so a missing WinnerIndex means the first side and not "no winner".
    int32_t WinnerIndex = 0;
    std::string Desc;
    OSTREL_RECORD(C_ShareFeaturedReplay, (LastChatTime)(ReplayBase64)(CorpsId)(WinnerIndex)(Desc))
};
struct S_ShareFeaturedReplay
{
    std::vector<Torka::CorpsChatItem> Items;
    OSTREL_RECORD(S_ShareFeaturedReplay, (Items))
};
struct C_ReplayView
{
    std::string CorpsId;
    // With CorpsId, this time is all the request has to point at the chat item; there is no item
    // id. It must be sent back exactly as it was received.
    double ChatTime = 0;
    OSTREL_RECORD(C_ReplayView, (CorpsId)(ChatTime))
};
struct S_ReplayView
{
    OSTREL_RECORD_EMPTY(S_ReplayView)
};
struct C_RequestCard
{
    std::string CardId;
    std::string CorpsId;
    // arena_0 is the default and is left out, so a missing Arena reads as arena_0.
    Torka::ArenaType Arena = Torka::ArenaType::arena_0;
    OSTREL_RECORD(C_RequestCard, (CardId)(CorpsId)(Arena))
};
struct S_RequestCard
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<Torka::CorpsSupportInfo> SupportInfo;
    OSTREL_RECORD(S_RequestCard, (Account)(SupportInfo))
};
struct C_SupportCard
{
    std::string CorpsId;
    // The receiver is named in the request; the giver is not, and is taken from the session.
    std::string ReceiverId;
    std::string CardId;
    int32_t CardCount = 0;
    Torka::ArenaType Arena = Torka::ArenaType::arena_0;
    OSTREL_RECORD(C_SupportCard, (CorpsId)(ReceiverId)(CardId)(CardCount)(Arena))
};
struct S_SupportCard
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<Torka::CorpsSupportInfo> SupportInfo;
    int32_t Gold = 0;
    int32_t Exp = 0;
    // Tells a level change apart from a plain gain of Exp; false is left out.
    bool FactLevelChanged = false;
    OSTREL_RECORD(S_SupportCard, (Account)(SupportInfo)(Gold)(Exp)(FactLevelChanged))
};
struct C_RefreshCorpsSupport
{
    std::string CorpsId;
    OSTREL_RECORD(C_RefreshCorpsSupport, (CorpsId))
};
struct S_RefreshCorpsSupport
{
    // The same pair as in S_RequestCard, so a refresh can replace what an earlier request
    // returned.
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<Torka::CorpsSupportInfo> SupportInfo;
    OSTREL_RECORD(S_RefreshCorpsSupport, (Account)(SupportInfo))
};
struct C_TakeCorpsBox
{
    // No corps id is sent: the faction and the session's account are all the server gets to find
    // the crate.
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_TakeCorpsBox, (Faction))
};
struct S_TakeCorpsBox
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<Torka::RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_TakeCorpsBox, (Account)(TakeResult))
};
// ---- Friends ("GetFriendsInfo" leaves FriendAccountId empty), friendly matches and party rooms

struct C_Friends
{
    // Left empty, it disappears from the request altogether, which suits a command that names no
    // friend.
    std::string FriendAccountId;
    OSTREL_RECORD(C_Friends, (FriendAccountId))
};
struct S_Friends
{
    std::shared_ptr<Torka::FriendsManager> FriendsManager;
    std::vector<std::string> BattleAccounts;
    // Keyed by string id and kept in insertion order, so the order of the list survives the trip.
    tsl::ordered_map<std::string, Torka::Friend> Friends;
    std::string UserName;
    OSTREL_RECORD(S_Friends, (FriendsManager)(BattleAccounts)(Friends)(UserName))
};
struct C_FriendInviteBattle
{
    std::string AccountId;
    std::string CorpsId;
    std::string CorpsName;
    int32_t CorpsBadge = 0;
    Torka::Faction Faction = Torka::Faction::none;
    // A signed 64-bit hash may pass 2^53, so it must not go through a double; a single lost bit
    // would make equal data look different.
    int64_t DatasheetHash = 0;
    std::string CmdrCategory;
    // The invited player; AccountId above is the sender's and does not decide for whom the server
    // acts.
    std::string InviteFriendId;
    OSTREL_RECORD(
        C_FriendInviteBattle,
        (AccountId)(CorpsId)(CorpsName)(CorpsBadge)(Faction)(DatasheetHash)(CmdrCategory)(InviteFriendId))
};
struct S_FriendInviteBattle
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t EnterKey = 0;
    // Null by default, so check it before the room is opened.
    std::shared_ptr<Torka::PartyRoomData> RoomData;
    OSTREL_RECORD(S_FriendInviteBattle, (Faction)(EnterKey)(RoomData))
};
struct C_EnterFriendlyMatch
{
    std::string AccountId;
    std::string CorpsId;
    std::string CorpsName;
    int32_t CorpsBadge = 0;
    bool CreateNew = false;
    // Left out when 0. The reply has an EnterKey of its own, which the select, modify, ready,
    // start and quit requests then carry.
    int32_t EnterKey = 0;
    Torka::Faction Faction = Torka::Faction::none;
    int64_t DatasheetHash = 0;
    OSTREL_RECORD(C_EnterFriendlyMatch,
                  (AccountId)(CorpsId)(CorpsName)(CorpsBadge)(CreateNew)(EnterKey)(Faction)(DatasheetHash))
};
struct S_EnterFriendlyMatch
{
    int32_t EnterKey = 0;
    int64_t UdpAddr = 0;
    OSTREL_RECORD(S_EnterFriendlyMatch, (EnterKey)(UdpAddr))
};
struct C_SelectFriendlyMatchFaction
{
    std::string AccountId;
    // The key from S_EnterFriendlyMatch, which ties this choice to the match.
    int32_t EnterKey = 0;
    Torka::Faction Faction = Torka::Faction::none;
    std::string CorpsId;
    std::string CorpsName;
    int32_t CorpsBadge = 0;
    OSTREL_RECORD(C_SelectFriendlyMatchFaction,
                  (AccountId)(EnterKey)(Faction)(CorpsId)(CorpsName)(CorpsBadge))
};
struct S_SelectFriendlyMatchFaction
{
    OSTREL_RECORD_EMPTY(S_SelectFriendlyMatchFaction)
};
struct C_ModifyFriendlyMatch
{
    std::string AccountId;
    int32_t EnterKey = 0;
    // Both settings travel together: a request that changes only the play style still says false
    // for equal level when the field is left out, so fill in both.
    bool SetEqualLevel = false;
    std::string BattlePlayStyle;
    OSTREL_RECORD(C_ModifyFriendlyMatch, (AccountId)(EnterKey)(SetEqualLevel)(BattlePlayStyle))
};
struct S_ModifyFriendlyMatch
{
    OSTREL_RECORD_EMPTY(S_ModifyFriendlyMatch)
};
struct C_ReadyFriendlyMatch
{
    std::string AccountId;
    int32_t EnterKey = 0;
    std::string CmdrCategory;
    int32_t PresetIndex = 0;
    // False is left out, so taking back readiness arrives as a request without IsReady.
    bool IsReady = false;
    OSTREL_RECORD(C_ReadyFriendlyMatch, (AccountId)(EnterKey)(CmdrCategory)(PresetIndex)(IsReady))
};
struct S_ReadyFriendlyMatch
{
    OSTREL_RECORD_EMPTY(S_ReadyFriendlyMatch)
};
struct C_StartFriendlyMatch
{
    std::string AccountId;
    int32_t EnterKey = 0;
    // Commander and preset are sent again here with the same names as in C_ReadyFriendlyMatch, so
    // the start does not depend on an earlier ready request for them.
    std::string CmdrCategory;
    int32_t PresetIndex = 0;
    OSTREL_RECORD(C_StartFriendlyMatch, (AccountId)(EnterKey)(CmdrCategory)(PresetIndex))
};
struct S_StartFriendlyMatch
{
    OSTREL_RECORD_EMPTY(S_StartFriendlyMatch)
};
struct C_QuitFriendlyMatch
{
    std::string AccountId;
    int32_t EnterKey = 0;
    OSTREL_RECORD(C_QuitFriendlyMatch, (AccountId)(EnterKey))
};
struct S_QuitFriendlyMatch
{
    OSTREL_RECORD_EMPTY(S_QuitFriendlyMatch)
};
struct C_ShareInviteCode
{
    double LastChatTime = 0;
    int32_t InviteCode = 0;
    std::string CorpsId;
    // The lower-case r is part of the JSON name; changing it would break the exchange with the
    // other side.
    bool removeOld = false;
    // Tells a party-room code from a friendly-match code, since InviteCode is a plain number in
    // both cases.
    bool PartyRoom = false;
    OSTREL_RECORD(C_ShareInviteCode, (LastChatTime)(InviteCode)(CorpsId)(removeOld)(PartyRoom))
};
struct S_ShareInviteCode
{
    std::vector<Torka::CorpsChatItem> Items;
    OSTREL_RECORD(S_ShareInviteCode, (Items))
};
// The error codes of "TeamPlayRoom".
enum class E_TeamPlay : int32_t
{
    // The values are written out because they are shared with the server as numbers; give a new
    // code a new number.
    Invalid = 0,
    InvalidEnterCode = 1,
    AlreadyFull = 2,
};
struct C_TeamPlayRoom
{
    // An EnterCode of 0 is left out, so the server sees it as no code given.
    int32_t EnterCode = 0;
    std::string CmdrCategory;
    std::string CorpsName;
    OSTREL_RECORD(C_TeamPlayRoom, (EnterCode)(CmdrCategory)(CorpsName))
};
struct S_TeamPlayRoom
{
    std::shared_ptr<Torka::PartyRoomData> RoomData;
    OSTREL_RECORD(S_TeamPlayRoom, (RoomData))
};
// ---- Declared records that no client code sends

struct C_IsRankChanged
{
    Torka::Faction Faction = Torka::Faction::none;
    // Sent so that the rank can be compared on the server; 0 is left out and reads as no earlier
    // rank.
    int32_t PrevRank = 0;
    OSTREL_RECORD(C_IsRankChanged, (Faction)(PrevRank))
};
struct S_IsRankChanged
{
    bool Changed = false;
    // False and 0 are both left out, so an unchanged rank with no update time is an empty object.
    int32_t NextUpdateTime = 0;
    OSTREL_RECORD(S_IsRankChanged, (Changed)(NextUpdateTime))
};
struct C_EnterNotiRoom
{
    std::string CorpsId;
    OSTREL_RECORD(C_EnterNotiRoom, (CorpsId))
};
struct S_EnterNotiRoom
{
    // Both numbers belong to one room and are useful only as a pair.
    int32_t RoomId = 0;
    int32_t Secret = 0;
    OSTREL_RECORD(S_EnterNotiRoom, (RoomId)(Secret))
};
struct C_RemoveSharedInviteCode
{
    double LastChatTime = 0;
    // No invite code is sent, so corps and session are what identify the code to be removed.
    std::string CorpsId;
    OSTREL_RECORD(C_RemoveSharedInviteCode, (LastChatTime)(CorpsId))
};
struct S_RemoveSharedInviteCode
{
    // Answers with chat items like the share commands, because a shared code is itself a chat
    // item.
    std::vector<Torka::CorpsChatItem> Items;
    OSTREL_RECORD(S_RemoveSharedInviteCode, (Items))
};
struct C_TeamPlayCode
{
    OSTREL_RECORD_EMPTY(C_TeamPlayCode)
};
struct S_TeamPlayCode
{
    int32_t Code = 0;
    OSTREL_RECORD(S_TeamPlayCode, (Code))
};

}  // namespace Torka
