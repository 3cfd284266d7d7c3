// `torka client --friendly …` and `--party …`: battles with friends played on the whole client's screens
// (`torka client --lobby`), as a person plays them. Once the lobby stands idle the walk opens the room:
//   create              the battle tab's friendly button and "CreateFriendlyBattle" (a party: the 2v2
//                       button and "CreateRoom");
//   create --invite ID  the friend's menu on the friends tab, "OnInviteFriendBattle" ("OnInvite2v2Battle"),
//                       whose answer opens the room;
//   join KEY            the entry pop-up with the key typed, "JoinFriendlyBattle" ("JoinRoom");
//   accept              the friends tab, waiting for an invitation of the kind, whose slot's "AcceptInvite"
//                       it presses.
// In the room it presses "ReadyToBattle" as the guest once in, as the host once the other side is ready.
// The client's screen plays the battle (the battle AI with --ai) and prints its trace and result; the walk
// closes the result screen, and in a friendly room readies again for the next round until --rounds are
// played, then leaves. After each press, and whenever the room screen's published state changes, it
// prints that state:
//   friendly: IsHost=true EnterKey="…" IsEnemyJoined=false IsReady=false IsEnemyReady=false …
//   party: IsHost=true EnterCode="…" IsStartable=false IamReady=false Partner.IsJoined=false …
// and the lines of the headless client before it: "torka client: friendly room KEY", "party room KEY
// created" (or "joined"), "invited ID to friendly room KEY", "invited by ID to party room KEY", "battle
// room R player P", "rematch in friendly room KEY", "party start in match-making".
#pragma once

#include "Host/Object.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class FriendlyMatchPopupUI;
class LockstepRoom;
class MatchResultUI;
class ScreenRunner;
class SelectFactionUI;

struct FriendBattleWalkOptions
{
    bool party = false;              // a 2v2 party room, else a friendly room
    std::vector<std::string> words;  // "create", "join KEY" or "accept"
    std::string invite;              // the friend invited to a created room
    int32_t rounds = 1;              // friendly battles to play in the room
    // Wall seconds without a datagram of the relay in a battle, or (a friendly room, outside battles)
    // without a change of what the walk prints, before it gives up.
    double timeout = 30;
};

class FriendBattleWalk
{
public:
    enum class Outcome
    {
        Done,    // every battle came to its result
        Failed,  // a refused request or a closed room
        Silent,  // nothing happened for the time-out
        Stopped
    };

    using Print = std::function<void(const std::string& line)>;

    // A bad form of the words or the key throws std::runtime_error saying what is wrong.
    FriendBattleWalk(ScreenRunner& runner, FriendBattleWalkOptions options, Print print,
                     std::function<bool()> stopRequested = {});
    ~FriendBattleWalk();
    FriendBattleWalk(const FriendBattleWalk&) = delete;
    FriendBattleWalk& operator=(const FriendBattleWalk&) = delete;

    // Frames until the walk is over.
    Outcome Run();
    // One frame's look and act; the outcome once the walk is over.
    std::optional<Outcome> Step();

    // The key of "join KEY" (five digits); none for "create" and "accept".
    static std::optional<int32_t> KeyOf(const std::vector<std::string>& words);

private:
    enum class Phase
    {
        Lobby,    // waiting for the idle lobby
        Opening,  // the presses that open the room, one a frame
        Invited,  // waiting on the friends tab for an invitation
        Room,     // in the room (and its battles)
        Leaving
    };

    void Open();
    void OpenFromFriendMenu();
    void TakeInvitation();
    std::optional<Outcome> InRoom();
    std::optional<Outcome> InBattle(const LockstepRoom& battle);
    std::optional<Outcome> AfterResult();
    bool PressReady();
    // The guest's faction change when the two factions may not meet: the room's deck button, the faction
    // choice, the deck choice's apply, one a frame; false when nothing is to change.
    bool ChangeFaction(const FriendlyMatchPopupUI& room);
    void Leave();
    void PrintState();
    // The room screen's published state as printed; empty when no room screen is open.
    std::string State() const;
    bool RoomOpen() const;
    int32_t RoomKey() const;
    void Moved();
    bool Stale() const;

    ScreenRunner& mRunner;
    FriendBattleWalkOptions mOptions;
    std::optional<int32_t> mKey;
    Print mPrint;
    std::function<bool()> mStopRequested;
    Phase mPhase = Phase::Lobby;
    int32_t mOpeningStep = 0;
    double mPressedAt = -1e9;               // screen time of the last ready press
    std::string mPrinted;                   // the state printed last
    bool mPressed = false;                  // a press since the last print
    bool mRoomSaid = false;                 // "friendly room KEY" (or the party's) printed
    bool mPopupSeen = false;                // the room screen was open
    bool mRoomSeen = false;                 // ... with its key
    bool mStartSaid = false;                // the party's start was printed
    bool mFailed = false;                   // the walk cannot go on (said why)
    int32_t mFactionTries = 0;              // faction choices made in the room
    const LockstepRoom* mBattle = nullptr;  // the battle followed
    int64_t mHeard = 0;                     // the relay's datagrams handled at the last look
    bool mResultSeen = false;               // the battle's result screen came
    Host::Ref<MatchResultUI> mResultClosed;
    Host::Ref<SelectFactionUI> mFactionChoice;  // the first faction choice answered
    int32_t mPlayed = 0;
    double mLeaveUntil = 0;
    std::chrono::steady_clock::time_point mMovedAt;
    uint64_t mNoticeToken = 0;
    std::string mNotice;  // the last notice shown, as ": MESSAGE[ [fail]]"
};

}  // namespace Torka
