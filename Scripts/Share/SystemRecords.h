// The request and response records of the system commands (login, session, caches, account, device
// link, push token, logs), of match-making and watching, of replays and of the challenge, tank-ace and
// tutorial modes, with the nested records they carry. Every field is listed in declaration order, which
// is its JSON order; a field at its default is left out and a missing member reads as its default, so a
// record without fields travels as "{}". Unknown members are ignored when reading.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/PropertyBag.h"
#include "Scripts/Share/WireBytes.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

// ---- Nested records (their rules come with their own features)

// clang-format off
#define TORKA_LDEVICE_TYPE_LIST(X) X(None, 0) X(Android, 1) X(iOS, 2)
OSTREL_ENUM(LDeviceType, int32_t, TORKA_LDEVICE_TYPE_LIST)
// clang-format on

struct LDeviceInfo
{
    std::string OSName;
    std::string DeviceModel;
    int32_t Memory = 0;  // MB
    LDeviceType DeviceType = LDeviceType::None;
    OSTREL_RECORD(LDeviceInfo, (OSName)(DeviceModel)(Memory)(DeviceType))
};

struct CorpsBasicInfo
{
    std::string Id;
    std::string Name;
    std::string LeaderId;
    int32_t BadgeId = 0;
    int32_t MemberCount = 0;
    int32_t AverageSkillScore = 0;
    OSTREL_RECORD(CorpsBasicInfo, (Id)(Name)(LeaderId)(BadgeId)(MemberCount)(AverageSkillScore))
};

struct ReplayFeaturedInfo
{
    WireBytes ReplayData;
    std::string Tag;
    std::string WinnerAccountId;
    Torka::Faction Faction = Torka::Faction::none;
    int32_t TotalFeaturedScore = 0;
    int32_t WinnerRanking = 0;
    int32_t LoserRanking = 0;
    int32_t ViewsCount = 0;
    OSTREL_RECORD(
        ReplayFeaturedInfo,
        (ReplayData)(Tag)(WinnerAccountId)(Faction)(TotalFeaturedScore)(WinnerRanking)(LoserRanking)(ViewsCount))
};

struct BattleRoomInfo
{
    int32_t RoomId = 0;
    int64_t UdpAddr = 0;
    int32_t StartTime = 0;
    int32_t PlayerIndex = 0;
    uint16_t Secret = 0;
    WireBytes MatchInfo;
    OSTREL_RECORD(BattleRoomInfo, (RoomId)(UdpAddr)(StartTime)(PlayerIndex)(Secret)(MatchInfo))
};

struct WatchRoomInfo
{
    int32_t RoomId = 0;
    int64_t UdpAddr = 0;
    int32_t StartTime = 0;
    int32_t PlayerIndex = 0;
    WireBytes MatchInfo;
    OSTREL_RECORD(WatchRoomInfo, (RoomId)(UdpAddr)(StartTime)(PlayerIndex)(MatchInfo))
};

// A 2v2 party room and its members, by account id.
struct PartyMember
{
    std::string AccountId;
    std::string Name;
    int32_t FactionLevel = 0;  // carried as 8 bits in the party datagrams
    std::string CorpsName;
    bool HaveTorkaPass = false;
    int32_t CmdrIndex = 0;   // the commander category's data-sheet index, carried as 8 bits
    int32_t ReadyIndex = 0;  // the ready check confirmed (0: not ready), carried as 16 bits
    std::string UserData;    // empty: none

    bool operator==(const PartyMember&) const = default;
    OSTREL_RECORD(PartyMember,
                  (AccountId)(Name)(FactionLevel)(CorpsName)(HaveTorkaPass)(CmdrIndex)(ReadyIndex)(UserData))
};

// The commands of the lobby presence room's datagrams (room 6), both ways.
enum class LobbyCmd : int8_t
{
    None = 0,
    C_Ping = 1,
    S_Ping = 2,
    C_Leave = 3,
    S_ReceiveRequestFriend = 4,
    S_ReceiveAcceptFriend = 5,
    S_InviteFriendlyBattle = 6,
    S_InviteTeamPlayBattle = 7,
};

struct PartyRoomData
{
    int32_t EnterCode = 0;  // also the party room id
    std::string HostId;
    int32_t ReadyIndex = 0;                              // carried as 16 bits in the party datagrams
    std::string UserData;                                // empty: none
    tsl::ordered_map<std::string, PartyMember> Members;  // the party screen's own; empty in a room push

    // The start conditions, defined with the party rooms (they read the battle data):
    // more than one member;
    bool AllJoined() const;
    // every member but the host confirmed the room's ready check (true for the host alone);
    bool IsAllReady() const;
    // every member's commander is of the first member's alliance (false without members).
    bool AllSameAlliance() const;
    bool IsStartable() const { return AllJoined() && IsAllReady() && AllSameAlliance(); }
    OSTREL_RECORD(PartyRoomData, (EnterCode)(HostId)(ReadyIndex)(UserData)(Members))
};

// ---- System

// The codes of a refused login (shared with the server); negative codes are the client's own.
enum class E_Login : int32_t
{
    Invalid = 0,
    AccountNotFound = 1,
    AuthCodeRequired = 2,
    NotSupportedVersion = 3,
    AccountOverriding = 4,
    AccountCreating = 5,
    Banned = 6,
};

struct C_Login
{
    std::string AccountId;
    std::string PlatformId;
    std::string SubPlatformId;
    std::string Country;
    std::string DeviceLanguage;
    int32_t ClientVersion = 0;
    int32_t TimeZone = 0;
    bool ConfirmOverride = false;
    StringMap DatasheetHashes;
    std::string StringHash;
    LDeviceInfo DeviceInfo;
    std::string Lang;
    OSTREL_RECORD(
        C_Login,
        (AccountId)(PlatformId)(SubPlatformId)(Country)(DeviceLanguage)(ClientVersion)(TimeZone)(ConfirmOverride)(DatasheetHashes)(StringHash)(DeviceInfo)(Lang))
};
struct S_Login
{
    std::string SessionId;
    std::string CipherKey;  // Base64 of the session key
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<PropertyBag> ChangedDatasheet;
    uint32_t DatasheetTag = 0;
    std::vector<std::string> StringTable;
    int32_t ServerNow = 0;
    int32_t Token = 0;
    std::vector<Torka::CorpsBasicInfo> CorpsBasicInfo;
    int64_t UdpAddr = 0;
    int64_t PrimaryServerAddr = 0;
    std::shared_ptr<BattleRoomInfo> ActiveBattle;
    uint64_t ServerSavedFlags = 0;
    std::vector<int32_t> MyRanks;
    OSTREL_RECORD(
        S_Login,
        (SessionId)(CipherKey)(Account)(ChangedDatasheet)(DatasheetTag)(StringTable)(ServerNow)(Token)(CorpsBasicInfo)(UdpAddr)(PrimaryServerAddr)(ActiveBattle)(ServerSavedFlags)(MyRanks))
};

struct C_Server
{
    OSTREL_RECORD_EMPTY(C_Server)
};
struct S_Server
{
    int64_t UdpAddr = 0;
    int64_t PrimaryServerAddr = 0;
    OSTREL_RECORD(S_Server, (UdpAddr)(PrimaryServerAddr))
};

struct C_Session
{
    OSTREL_RECORD_EMPTY(C_Session)
};
struct S_Session
{
    uint32_t DatasheetTag = 0;
    OSTREL_RECORD(S_Session, (DatasheetTag))
};

struct C_Datasheet
{
    StringMap DatasheetHashes;
    OSTREL_RECORD(C_Datasheet, (DatasheetHashes))
};
struct S_Datasheet
{
    std::shared_ptr<PropertyBag> ChangedDatasheet;
    uint32_t DatasheetTag = 0;
    OSTREL_RECORD(S_Datasheet, (ChangedDatasheet)(DatasheetTag))
};

struct C_StringTable
{
    std::string LangHash;
    OSTREL_RECORD(C_StringTable, (LangHash))
};
struct S_StringTable
{
    std::vector<std::string> Values;
    OSTREL_RECORD(S_StringTable, (Values))
};

// Also the records of "DeleteAccount".
struct C_LoadAccount
{
    OSTREL_RECORD_EMPTY(C_LoadAccount)
};
struct S_LoadAccount
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_LoadAccount, (Account))
};

struct C_DeviceLink
{
    std::string Code;
    std::string PlatformId;
    OSTREL_RECORD(C_DeviceLink, (Code)(PlatformId))
};
struct S_DeviceLink
{
    std::string Code;
    std::string AccountId;
    OSTREL_RECORD(S_DeviceLink, (Code)(AccountId))
};

struct C_PushToken
{
    std::string PushToken;
    OSTREL_RECORD(C_PushToken, (PushToken))
};
struct S_PushToken
{
    bool IsSuccess = false;
    OSTREL_RECORD(S_PushToken, (IsSuccess))
};

struct C_DebugLog
{
    std::string UserName;
    std::string Message;
    OSTREL_RECORD(C_DebugLog, (UserName)(Message))
};
struct S_DebugLog
{
    OSTREL_RECORD_EMPTY(S_DebugLog)
};

struct C_Dev
{
    std::string Command;
    std::optional<std::string> StrArg;  // missing where a command takes no text (not the same as empty)
    int32_t IntArg = 0;
    OSTREL_RECORD(C_Dev, (Command)(StrArg)(IntArg))
};
struct S_Dev
{
    std::shared_ptr<struct Account> Account;
    std::string Result;
    OSTREL_RECORD(S_Dev, (Account)(Result))
};

}  // namespace Torka

// The match, replay and challenge records: MatchRecords.h.
