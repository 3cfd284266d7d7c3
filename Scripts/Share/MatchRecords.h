// The request and response records of match-making and watching, replays, and the challenge, tank-ace
// and tutorial modes (the wire rules of SystemRecords.h hold here too).
#pragma once

#include "Scripts/Share/SystemRecords.h"

namespace Torka {

// ---- Match and watching

struct C_EnterMatch
{
    std::string CmdrCategory;
    int32_t PresetIndex = 0;
    std::string CorpsName;
    int32_t CorpsBadge = 0;
    int64_t DatasheetHash = 0;
    int32_t TeamPlayCode = 0;
    // The macro's list repeats the members by hand, so a field that is added, renamed or removed
    // above has to be changed here too.
    OSTREL_RECORD(C_EnterMatch,
                  (CmdrCategory)(PresetIndex)(CorpsName)(CorpsBadge)(DatasheetHash)(TeamPlayCode))
};
// Hands out a Ticket and Secret pair, which C_LeaveMatch carries back under the same names and
// types.
struct S_EnterMatch
{
    int64_t UdpAddr = 0;
    int32_t Ticket = 0;
    int32_t Secret = 0;
    // Null unless it is filled in, so it has to be tested before use.
    std::shared_ptr<BattleRoomInfo> ActiveBattle;
    OSTREL_RECORD(S_EnterMatch, (UdpAddr)(Ticket)(Secret)(ActiveBattle))
};

struct C_LeaveMatch
{
    int32_t Ticket = 0;
    int32_t Secret = 0;
    OSTREL_RECORD(C_LeaveMatch, (Ticket)(Secret))
};
// A reply without members needs the macro's empty form, as there is no field list to give.
struct S_LeaveMatch
{
    OSTREL_RECORD_EMPTY(S_LeaveMatch)
};

// Also the records of "EnterAnyWatchRoom".
struct C_EnterWatch
{
    std::string AccountId;
    int32_t Version = 0;
    OSTREL_RECORD(C_EnterWatch, (AccountId)(Version))
};
struct S_EnterWatch
{
    // The member has the same name as its type, so the type is written with its namespace; the
    // plain name would mean two things within the struct.
    std::shared_ptr<Torka::WatchRoomInfo> WatchRoomInfo;
    OSTREL_RECORD(S_EnterWatch, (WatchRoomInfo))
};

struct C_ExitWatch
{
    int32_t RoomId = 0;
    OSTREL_RECORD(C_ExitWatch, (RoomId))
};
struct S_ExitWatch
{
    OSTREL_RECORD_EMPTY(S_ExitWatch)
};

// ---- Replays

// The error codes of "Replay".
enum class E_Replay : int32_t
{
    Invalid = 0,  // a request out of range (no faction, a negative start, a count not 1 to ReplayKeepCount)
    Nothing = 1,  // the account holds no part of that faction
};
struct C_Replay
{
    // Both the type and the default value need the Torka:: prefix, as the member hides the enum's
    // name inside the struct.
    Torka::Faction Faction = Torka::Faction::none;
    int32_t Start = 0;
    int32_t Count = 0;
    OSTREL_RECORD(C_Replay, (Faction)(Start)(Count))
};
struct S_Replay
{
    int32_t NextStart = 0;
    // Each replay is one block of bytes, unlike the structured entries of S_FeaturedReplay.
    std::vector<WireBytes> ReplayList;
    OSTREL_RECORD(S_Replay, (NextStart)(ReplayList))
};

struct C_FeaturedReplay
{
    int32_t Start = 0;
    int32_t Count = 0;
    // A 64-bit hash, as in C_EnterMatch; the challenge requests below carry a 32-bit DatasheetTag
    // instead, so the two cannot stand in for each other.
    int64_t ClientDataHash = 0;
    OSTREL_RECORD(C_FeaturedReplay, (Start)(Count)(ClientDataHash))
};
struct S_FeaturedReplay
{
    // An end mark of its own, which S_Replay does not have.
    bool NoMore = false;
    int32_t NextStart = 0;
    std::vector<ReplayFeaturedInfo> ReplayList;
    OSTREL_RECORD(S_FeaturedReplay, (NoMore)(NextStart)(ReplayList))
};

struct C_FeaturedReplayViewCount
{
    std::string ViewsFieldHash;
    bool IsTeam = false;
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_FeaturedReplayViewCount, (ViewsFieldHash)(IsTeam)(Faction))
};
struct S_FeaturedReplayViewCount
{
    // The struct keyword lets the type be named although the member is called Account too. It also
    // declares Torka::Account if no header has done so yet, which is enough for a shared_ptr
    // member.
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_FeaturedReplayViewCount, (Account))
};

// ---- Challenges, tank-ace mode, tutorial

struct C_MatchChallenge
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string ChallengeId;
    // A number, not a bool like WatchAd in C_EnterDozadiRid, so values other than 0 and 1 can
    // travel.
    int32_t UseChallengeMedal = 0;
    std::string CmdrCategory;
    int32_t PresetIndex = 0;
    std::string CorpsName;
    int32_t CorpsBadge = 0;
    uint32_t DatasheetTag = 0;
    OSTREL_RECORD(
        C_MatchChallenge,
        (Faction)(ChallengeId)(UseChallengeMedal)(CmdrCategory)(PresetIndex)(CorpsName)(CorpsBadge)(DatasheetTag))
};
struct S_MatchChallenge
{
    std::shared_ptr<struct Account> Account;
    // The room comes in the reply itself, with no ticket to wait on as in S_EnterMatch. Like the
    // account, it starts as null.
    std::shared_ptr<BattleRoomInfo> BattleRoom;
    OSTREL_RECORD(S_MatchChallenge, (Account)(BattleRoom))
};

struct C_TakeChallenge
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string ChallengeId;
    OSTREL_RECORD(C_TakeChallenge, (Faction)(ChallengeId))
};
struct S_TakeChallenge
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    // Gold has a field next to TakeResult here, while S_TakeDozadiRid has none.
    int32_t Gold = 0;
    OSTREL_RECORD(S_TakeChallenge, (Account)(TakeResult)(Gold))
};

struct C_RotationChallenge
{
    Torka::Faction Faction = Torka::Faction::none;
    uint32_t DatasheetTag = 0;
    OSTREL_RECORD(C_RotationChallenge, (Faction)(DatasheetTag))
};
struct S_RotationChallenge
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_RotationChallenge, (Account))
};

// The same fields as C_RotationChallenge, but a type of its own, so either can change without the
// other.
struct C_CloseChallenge
{
    Torka::Faction Faction = Torka::Faction::none;
    uint32_t DatasheetTag = 0;
    OSTREL_RECORD(C_CloseChallenge, (Faction)(DatasheetTag))
};
struct S_CloseChallenge
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_CloseChallenge, (Account))
};

struct C_ViewAdsChallengeMode
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string ChallengeId;
    OSTREL_RECORD(C_ViewAdsChallengeMode, (Faction)(ChallengeId))
};
struct S_ViewAdsChallengeMode
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_ViewAdsChallengeMode, (Account))
};

struct C_EnterDozadiRid
{
    // ChallengeId comes before Faction here and in C_SaveDozadiRid, but after it in
    // C_TakeDozadiRid. Code that fills these records by position must follow each one's own order.
    std::string ChallengeId;
    Torka::Faction Faction = Torka::Faction::none;
    int32_t UseChallengeMedal = 0;
    std::string UnitId;
    bool WatchAd = false;
    uint32_t DatasheetTag = 0;
    OSTREL_RECORD(C_EnterDozadiRid, (ChallengeId)(Faction)(UseChallengeMedal)(UnitId)(WatchAd)(DatasheetTag))
};
struct S_EnterDozadiRid
{
    std::shared_ptr<struct Account> Account;
    // The request has a WatchAd field too; this one is the reply's own value and starts as false.
    bool WatchAd = false;
    OSTREL_RECORD(S_EnterDozadiRid, (Account)(WatchAd))
};

struct C_SaveDozadiRid
{
    std::string ChallengeId;
    Torka::Faction Faction = Torka::Faction::none;
    int32_t WinCount = 0;
    int32_t CostIndex = 0;
    OSTREL_RECORD(C_SaveDozadiRid, (ChallengeId)(Faction)(WinCount)(CostIndex))
};
// Unlike the replies to entering and taking, this one brings no Account, so a client gets no new
// account state from a save.
struct S_SaveDozadiRid
{
    OSTREL_RECORD_EMPTY(S_SaveDozadiRid)
};

struct C_TakeDozadiRid
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string ChallengeId;
    OSTREL_RECORD(C_TakeDozadiRid, (Faction)(ChallengeId))
};
struct S_TakeDozadiRid
{
    std::shared_ptr<struct Account> Account;
    std::shared_ptr<RewardBoxTakeResult> TakeResult;
    OSTREL_RECORD(S_TakeDozadiRid, (Account)(TakeResult))
};

struct C_Tutorial
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t CompletedPhase = 0;
    // The flag travels beside CompletedPhase, so a report of a failure still carries a phase
    // number.
    bool IsfailedPhase = false;
    OSTREL_RECORD(C_Tutorial, (Faction)(CompletedPhase)(IsfailedPhase))
};
struct S_Tutorial
{
    Torka::Faction Faction = Torka::Faction::none;
    int32_t NextPhaseStep = 0;
    // A reply that sets no reward keeps the empty grade and a RewardGold of 0.
    std::string RewardBoxGrade;
    int32_t RewardGold = 0;
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_Tutorial, (Faction)(NextPhaseStep)(RewardBoxGrade)(RewardGold)(Account))
};

struct C_TutorialSkip
{
    Torka::Faction Faction = Torka::Faction::none;
    OSTREL_RECORD(C_TutorialSkip, (Faction))
};
// Has the Faction and Account of S_Tutorial but neither a next step nor reward fields.
struct S_TutorialSkip
{
    Torka::Faction Faction = Torka::Faction::none;
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_TutorialSkip, (Faction)(Account))
};

// Declared; no client code sends them.
struct C_EnterChallenge
{
    Torka::Faction Faction = Torka::Faction::none;
    std::string ChallengeId;
    int32_t UseMedalCount = 0;
    OSTREL_RECORD(C_EnterChallenge, (Faction)(ChallengeId)(UseMedalCount))
};
struct S_EnterChallenge
{
    std::shared_ptr<struct Account> Account;
    OSTREL_RECORD(S_EnterChallenge, (Account))
};

}  // namespace Torka
