/*
 * Plays friendly battles without a screen, as a state machine driven from outside. Start enters a
 * room, or opens the lobby to wait for an invitation; Step, called again until it yields an
 * outcome, runs a frame and then looks at what has changed. Replies and battle callbacks mostly
 * just record flags and results, and RoomStep acts on them at its next look: ready, start, attach
 * a player to the battle, take the result, then rematch or quit. Everything that counts as
 * progress goes through Touch, against which Step measures the time-out.
 */
#include "Scripts/Util/FriendlyRun.h"

#include "Host/WebRequest.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/Util/BattleRobot.h"
#include "Scripts/Util/HeadlessFriendlyPopup.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Torka {

// The popup is built from mSay, since the parameter has been moved from by then; mSay must
// therefore be declared before mPopup. The hub's friendly room and the account are dereferenced
// here and must already exist.
FriendlyRun::FriendlyRun(FriendlyRunOptions options, HeadlessClient& client, ClientRoom& hub,
                         const Host::IClock& clock, HeadlessSay say, std::function<bool()> stopRequested)
    : mOptions(std::move(options)), mClient(client), mHub(hub), mClock(clock), mSay(std::move(say)),
      mStopRequested(std::move(stopRequested)), mPopup(std::make_shared<HeadlessFriendlyPopup>(mSay)),
      mRoom(*hub.FriendlyMatchRoom()), mAccount(*Torka::GetAccount())
{
    // The category is chosen once and goes with the invite, ready and start requests alike.
    // Without faction data for it, mFaction keeps its default.
    mCategory = AccountExt::ChooseCategory(mAccount);
    if (const AccountFaction* part = mAccount.GetFactionData(mCategory))
        mFaction = part->Faction;
    if (!mOptions.script.empty())
        mScript = HeadlessMatch::Load(mOptions.script, *GameData()->BattleDatasheet);
    // Keeps the latest notice in a form that can be appended to a sentence: "Room gone" with the
    // fail sound becomes ": Room gone [fail]". It stays empty until a notice comes.
    mNoticeToken = LobbyShell::OnNotify().Add([this](const std::string& message, bool failSound) {
        mNotice = ": " + message + (failSound ? " [fail]" : "");
    });
    ClientFriendlyMatchRoom::SetPopup(mPopup);
}

FriendlyRun::~FriendlyRun()
{
    // These hooks are static and would outlast this object: the notice handler captures this, and
    // the AI clock refers to a battle room.
    ClientFriendlyMatchRoom::SetPopup(nullptr);
    LobbyShell::OnNotify().Remove(mNoticeToken);
    mRobot.reset();
    ZetagoAI::SetClock(nullptr);
}

void FriendlyRun::Start()
{
    const std::string& mode = mOptions.friendly.at(0);
    if (mode == "accept") {
        ClientLobbyRoom& lobby = *mHub.LobbyRoom();
        lobby.SetActive(true);
        lobby.OnHeartBeat(0);
        mAccepting = true;
        mSay("torka client: waiting for a friendly invitation");
    } else {
        // "create" enters with key 0, "join 12345" with that key; std::stoi throws when the word
        // does not begin with a number.
        Enter(mode == "create", mode == "join" ? std::stoi(mOptions.friendly.at(1)) : 0);
    }
    mNextBeat = mClock.Now() + 1;
    // Starts the time-out, so that the first Step does not measure from an unset time.
    Touch();
}

std::optional<FriendlyRun::Outcome> FriendlyRun::Step()
{
    Host::WebRequest::AdvanceAll(0);
    mClient.World().Frame();
    if (mStopRequested && mStopRequested()) {
        mClient.World().ApplicationQuit();
        mSay("torka client: stopped");
        return Outcome::Stopped;
    }
    if (mAccepting && !mJoined) {
        // The lobby's heartbeat, once a second while it waits.
        if (mClock.Now() >= mNextBeat) {
            mHub.LobbyRoom()->OnHeartBeat(++mBeat);
            // Advances from the due time, not from now, so beats missed in a stall are made up one
            // per step: due at 10 and looked at only at 13.2, the beats of 10, 11, 12 and 13 go
            // out in four successive steps.
            mNextBeat += 1;
        }
        TakeInvitation();
    }
    if (const std::optional<Outcome> exit = RoomStep())
        return exit;
    // Heartbeats do not count as progress, so waiting for an invitation ends here too. The check
    // follows RoomStep so that progress found in this frame still counts.
    if (mClock.Now() - mLastProgress >= mOptions.timeout) {
        mSay(fmt::format("torka client: nothing happened for {} s", mOptions.timeout));
        return Outcome::Silent;
    }
    return std::nullopt;
}

void FriendlyRun::Touch()
{
    mLastProgress = mClock.Now();
}

void FriendlyRun::Enter(bool createNew, int32_t key)
{
    C_EnterFriendlyMatch pkt;
    pkt.AccountId = mAccount.Id;
    pkt.CreateNew = createNew;
    pkt.EnterKey = key;
    pkt.Faction = mFaction;
    pkt.DatasheetHash = GameData()->BattleDatasheet->Hash;
    // Set before any reply, so that Step stops beating and looking for invitations and cannot
    // enter a second room meanwhile.
    mJoined = true;
    mRoom.TryEnter(pkt, [this, createNew] {
        if (createNew && !mOptions.invite.empty())
            Invite();
    });
}

// The request carries no room key; the reply names the room. Called only once a room created here
// has been entered.
void FriendlyRun::Invite()
{
    C_FriendInviteBattle invite;
    invite.AccountId = mAccount.Id;
    invite.Faction = mFaction;
    invite.DatasheetHash = GameData()->BattleDatasheet->Hash;
    invite.CmdrCategory = mCategory;
    invite.InviteFriendId = mOptions.invite;
    GetServerComm()->Send<S_FriendInviteBattle>(
        "InviteFriendlyBattle", invite,
        [this](const S_FriendInviteBattle& reply, const std::any&) {
            mSay("torka client: invited " + mOptions.invite + " to friendly room " +
                 std::to_string(reply.EnterKey));
        },
        [this](int32_t code, const std::any&) { Fail("InviteFriendlyBattle", code); });
}

void FriendlyRun::TakeInvitation()
{
    const auto& stored = mHub.LobbyRoom()->StoredInvitations();
    if (!stored)
        return;
    // The first friendly invitation wins; those of another kind are passed over.
    for (const FriendBattleInvitation& invitation : *stored)
        if (invitation.IsFriendlyBattle) {
            mSay("torka client: invited by " + invitation.HostId + " to friendly room " +
                 std::to_string(invitation.EnterKey));
            mHub.LobbyRoom()->SetActive(false);
            Enter(false, invitation.EnterKey);
            return;
        }
}

// A reply handler cannot return an outcome, so the failure is only noted; RoomStep checks mFailed
// before all else and ends the run, even during a battle.
void FriendlyRun::Fail(const std::string& command, int32_t code)
{
    mSay("torka client: " + command + " failed with " + GetServerComm()->DescribeError(code));
    mFailed = true;
}

void FriendlyRun::SendReady()
{
    C_ReadyFriendlyMatch ready;
    ready.AccountId = mAccount.Id;
    ready.EnterKey = mRoom.EnterKey;
    ready.CmdrCategory = mCategory;
    ready.PresetIndex = mRoom.PresetIndex();
    ready.IsReady = true;
    // Marked at sending, not at the reply, or RoomStep would send again each frame until the
    // answer came. The room's own IsReady waits for the reply.
    mReadySent = true;
    GetServerComm()->Send<S_ReadyFriendlyMatch>(
        "ReadyForFriendlyMatch", ready,
        [this](const S_ReadyFriendlyMatch&, const std::any&) {
            mRoom.IsReady = true;
            mSay("torka client: ready");
            Touch();
        },
        [this](int32_t code, const std::any&) { Fail("ReadyForFriendlyMatch", code); });
}

void FriendlyRun::SendStart()
{
    C_StartFriendlyMatch start;
    start.AccountId = mAccount.Id;
    start.EnterKey = mRoom.EnterKey;
    start.CmdrCategory = mCategory;
    start.PresetIndex = mRoom.PresetIndex();
    mStartSent = true;
    // Success needs no handling: the started battle shows itself as the hub's battle room, which
    // RoomStep watches.
    GetServerComm()->Send<S_StartFriendlyMatch>(
        "StartFriendlyMatch", start, [](const S_StartFriendlyMatch&, const std::any&) {},
        [this](int32_t code, const std::any&) { Fail("StartFriendlyMatch", code); });
}

void FriendlyRun::Quit()
{
    C_QuitFriendlyMatch quit;
    quit.AccountId = mAccount.Id;
    quit.EnterKey = mRoom.EnterKey;
    bool done = false;
    // A refusal is left unreported, so it does not turn a finished run into a failed one.
    GetServerComm()->Send<S_QuitFriendlyMatch>(
        "QuitFriendlyMatch", quit, [](const S_QuitFriendlyMatch&, const std::any&) {}, {},
        [&done](const std::any&) { done = true; });
    mRoom.OnQuit();
    // Frames paced by the network until the reply, at most about 5 s.
    for (int32_t i = 0; !done && i < 500; ++i) {
        Host::WebRequest::AdvanceAll(10);
        mClient.World().Frame();
    }
}

// The order of the checks matters: a result is taken before the closed room is looked at, so a
// battle still counts when the other side has left right after it.
std::optional<FriendlyRun::Outcome> FriendlyRun::RoomStep()
{
    if (mFailed)
        return Outcome::Failed;
    using State = ClientFriendlyMatchRoom::State;
    ClientBattleRoom* battle = mHub.BattleRoom();
    // The result's return to the lobby has cleared the battle room and brought the friendly room back.
    if (mResultTick >= 0) {
        mSay(fmt::format("result: my={} your={} ticks={}", mResult.MyScore, mResult.YourScore, mResultTick));
        // A battle cut short is reported but not counted as played, and no rematch follows.
        if (mEndedEarly) {
            mSay(fmt::format("torka client: the opponent went silent: the relay ended the battle at tick {}",
                             mResultTick));
            Quit();
            return Outcome::Silent;
        }
        ++mPlayed;
        mResultTick = -1;
        mAttached = false;
        mRobot.reset();
        Touch();
        // With two rounds, the first result makes mPlayed 1 and leads to a rematch, the second
        // makes it 2 and quits.
        if (mPlayed >= mOptions.rounds) {
            Quit();
            return Outcome::Done;
        }
        mSay("torka client: rematch in friendly room " + std::to_string(mRoom.EnterKey));
        // Both flags are cleared so that the next steps send ready, and as host start, again for
        // the new round.
        mReadySent = false;
        mStartSent = false;
        return std::nullopt;
    }
    // A battle runs on to its result when the room closes (the other may have left after its own).
    if (mPopup->Closed && !battle) {
        // With the notice the room showed, when it showed one.
        mSay("torka client: the friendly room closed" + mNotice);
        return Outcome::Failed;
    }
    if (battle && !mAttached) {
        mAttached = true;
        Touch();
        mSay("torka client: battle room " + std::to_string(battle->RoomId()) + " player " +
             std::to_string(battle->Player()->Index()));
        Attach(*battle);
    }
    if (battle) {
        // Any datagram counts as life. When the count stands still, nothing is touched and Step's
        // time-out ends the battle.
        if (mHub.UdpSocket()->ReceivedCount() != mHeard) {
            mHeard = mHub.UdpSocket()->ReceivedCount();
            Touch();
        }
        return std::nullopt;
    }
    if (mRoom.GetState() != State::Entered)
        return std::nullopt;
    if (!mReadySent)
        SendReady();
    // Only the host starts, once an opponent is in and both are ready; the ready request above
    // does not wait for an opponent.
    if (mRoom.IsHost && !mStartSent && mPopup->HasEnemy && mRoom.IsAllReady())
        SendStart();
    return std::nullopt;
}

// The callbacks hold the room by reference, so they must not run after it is gone.
void FriendlyRun::Attach(ClientBattleRoom& room)
{
    // The chat clock of the AI is battle time, so that a battle repeats.
    ZetagoAI::SetClock([&room] { return room.CurrentTick() / 10; });
    mRobot = mScript ? BattleRobot::WithScript(room, *mScript) : BattleRobot::WithAI(room);
    room.SetOnTick([&room, this](int32_t tick) {
        if (!mOptions.hashes)
            return;
        std::string trace = TickTrace(*room.BM(), tick, true);
        if (!trace.empty()) {
            trace.pop_back();  // the line without its end: what is said is printed as a line
            mSay(trace);
        }
    });
    // Only records, as the battle is still up at this point; a tick of 0 or more is what tells
    // RoomStep that a result waits. Whether the battle had finished must be read now, while its
    // machine is at hand.
    room.SetOnResult([&room, this](const BattleResult& r) {
        mResult = r;
        mResultTick = room.CurrentTick();
        // The relay ends a battle early only when one side went silent (it has no other notice).
        mEndedEarly = room.BM() && !room.BM()->Finished();
    });
}

}  // namespace Torka
