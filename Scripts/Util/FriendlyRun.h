// One headless player of friendly battles, signed in on a HeadlessClient: it opens a friendly room (and
// invites a friend to it), joins the room of a key, or waits in the lobby for the first friendly
// invitation and joins its room. Its pop-up gets ready at once and the host starts as soon as both are;
// each battle is played by the battle AI or a match file's commands, and after each the room is played
// again, for the rounds asked. Each Step runs one frame; the lobby's heartbeat (once a second) and the
// time-out read the clock it is given, so a test steps it by hand.
#pragma once

#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Util/HeadlessClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class BattleRobot;
class ClientBattleRoom;
class ClientFriendlyMatchRoom;
class ClientRoom;
class HeadlessFriendlyPopup;
struct Account;

struct FriendlyRunOptions
{
    std::vector<std::string> friendly;  // "create", "join" KEY or "accept"
    std::string invite;                 // the friend invited to a created room
    int32_t rounds = 1;
    std::string script;   // a match file whose commands of this player are issued; empty: the battle AI
    bool hashes = false;  // say "TICK HASH" every 10th tick
    double timeout = 30;  // seconds of the clock without progress before giving up
};

class FriendlyRun
{
public:
    // How a run ends: every battle came to its result; a failed request or a closed room; nothing happened
    // for the time-out; stopped.
    enum class Outcome
    {
        Done,
        Failed,
        Silent,
        Stopped
    };

    // Chooses the commander (the current one, else the first with a deck; none throws) and installs the
    // pop-up on the friendly room. `clock` must outlive the run; `stopRequested`, when given, is asked
    // each step.
    FriendlyRun(FriendlyRunOptions options, HeadlessClient& client, ClientRoom& hub,
                const Host::IClock& clock, HeadlessSay say, std::function<bool()> stopRequested = {});
    ~FriendlyRun();
    FriendlyRun(const FriendlyRun&) = delete;
    FriendlyRun& operator=(const FriendlyRun&) = delete;

    // Enters the room, or the lobby to wait for an invitation.
    void Start();
    // One frame and one pass of the room's steps; the outcome once the run is over.
    std::optional<Outcome> Step();

    const std::string& Category() const { return mCategory; }
    int32_t Played() const { return mPlayed; }

private:
    void Touch();
    void Enter(bool createNew, int32_t key);
    void Invite();
    void TakeInvitation();
    void Fail(const std::string& command, int32_t code);
    void SendReady();
    void SendStart();
    void Quit();
    std::optional<Outcome> RoomStep();
    void Attach(ClientBattleRoom& room);

    FriendlyRunOptions mOptions;
    HeadlessClient& mClient;
    ClientRoom& mHub;
    const Host::IClock& mClock;
    HeadlessSay mSay;
    std::function<bool()> mStopRequested;
    std::shared_ptr<HeadlessFriendlyPopup> mPopup;
    ClientFriendlyMatchRoom& mRoom;
    const struct Account& mAccount;
    std::string mCategory;
    Faction mFaction = Faction::none;
    std::optional<HeadlessMatch> mScript;
    std::unique_ptr<BattleRobot> mRobot;
    uint64_t mNoticeToken = 0;
    std::string mNotice;  // the last notice shown, as ": MESSAGE[ [fail]]"
    bool mAccepting = false;
    int32_t mBeat = 0;
    double mNextBeat = 0;
    bool mJoined = false;
    bool mFailed = false;
    bool mReadySent = false;
    bool mStartSent = false;
    bool mAttached = false;
    int32_t mPlayed = 0;
    int32_t mResultTick = -1;
    bool mEndedEarly = false;  // the result came before the machine finished
    BattleResult mResult;
    int64_t mHeard = 0;
    double mLastProgress = 0;
};

}  // namespace Torka
