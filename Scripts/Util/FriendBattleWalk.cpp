/*
 * Takes one client from the lobby through a friendly or party room into its battles and out again,
 * mostly by pressing what is on screen. Run repeats Step, one decision a frame, and Step goes by
 * mPhase: Lobby until idle, Opening or Invited until a room is asked for, then Room and Leaving,
 * where InRoom hands over to InBattle and AfterResult. The methods share mPressedAt (screen time
 * of the last spaced press), mNotice (the last lobby notice) and mMovedAt (real time of the last
 * progress), which Moved sets and Stale compares with the timeout.
 */
#include "Scripts/Util/FriendBattleWalk.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/Platform.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/InstantDeckSelectorPopupUI.h"
#include "Scripts/UI/ExhibitionPopupUI.h"
#include "Scripts/UI/FriendlyMatchPopupUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"
#include "Scripts/UI/SelectFactionUI.h"
#include "Scripts/UI/Social/FriendPopups.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Social/SocialUI.h"
#include "Scripts/UI/TeamPlayLaunchUI.h"
#include "Scripts/UI/TeamPlayRoomUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/Util/ClientScreen.h"
#include "Scripts/Util/LobbyScreen.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Scripts/Util/TutorialWalk.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <stdexcept>
#include <thread>

namespace Torka {

namespace {

// Screen seconds between two presses of the ready button: the rooms take a second press within a second
// for a double press.
constexpr double kReadyPressGap = 1.5;
// Faction changes the guest tries before it gives up.
constexpr int32_t kFactionTries = 3;
// Screen seconds the walk waits for the room to come back after the last battle before it ends anyway.
constexpr double kRoomReturnSeconds = 10;

LobbyUI* CurrentLobby()
{
    return dynamic_cast<LobbyUI*>(Lobby());
}

// A pop-up that is closing counts as none, so the walk does not type a key into one that is going
// away.
TeamPlayLaunchUI* OpenLaunchPopup()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    TeamPlayLaunchUI* popup = manager != nullptr ? manager->GetLayer<TeamPlayLaunchUI>() : nullptr;
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

// The battle tab's 2v2 button opens the launch pop-up only while the battle data shows the content.
bool TeamPlayShown()
{
    const auto& data = GetGameData();
    return data != nullptr && data->BattleDatasheet != nullptr &&
           data->BattleDatasheet->TeamPlayData != nullptr &&
           data->BattleDatasheet->TeamPlayData->contentStatus != ContentStatus::hide;
}

// Null at the first missing link of lobby, corps tab and friend tab; the callers then try again in
// the next frame.
FriendTab* ShownFriendTab()
{
    LobbyUI* lobby = CurrentLobby();
    auto* social = lobby != nullptr ? dynamic_cast<SocialUI*>(lobby->GetTab(LobbyTab::Corps)) : nullptr;
    return social != nullptr ? social->FriendTab() : nullptr;
}

// "K=V" for each key of the node, in the order given, the values as JSON; a key the node lacks is left out.
std::string Published(const Nimbra::NimbraDatayard* node, std::initializer_list<const char*> keys,
                      const std::string& prefix = {})
{
    // Each pair starts with a space, so the text can follow "party:" directly: the prefix
    // "Partner." and a true IsReady give " Partner.IsReady=true". Strings keep their JSON quotes.
    const boost::json::object values = LobbyScreen::NodeValues(node);
    std::string out;
    for (const char* key : keys) {
        const auto found = values.find(key);
        if (found != values.end())
            out += fmt::format(" {}{}={}", prefix, key, boost::json::serialize(found->value()));
    }
    return out;
}

// Presses the shown button bound to `action` under `within`, as a finger does; false when none is shown.
bool PressUnder(ScreenRunner& runner, const Host::SceneObject& within, const std::string& action)
{
    // Buttons hold their binding in braces: the action "AcceptInvite" matches the expression
    // "{AcceptInvite}", on click or on press.
    const std::string bound = "{" + action + "}";
    for (Nimbra::NimbraButton* button : within.GetComponentsInChildren<Nimbra::NimbraButton>()) {
        if (button->OnClickExpr != bound && button->OnPressExpr != bound)
            continue;
        // ScreenPoint throws for a button that has no point to touch; the next button with the
        // same binding is then tried.
        try {
            const Host::Vector3 at = runner.ScreenPoint(button->Owner(), "action:" + action, false);
            // True tells only that the touch was sent. What it opens is looked for in a later
            // step.
            Host::TouchInput::Press(at.x, at.y);
            Host::TouchInput::Release(at.x, at.y);
            return true;
        } catch (const ScreenError&) {
        }
    }
    return false;
}

}  // namespace

// KeyOf reads mOptions, as the parameter has been moved from, so mOptions must stay declared
// before mKey. Wrong words throw here, before the notice handler is added, so nothing is left
// registered.
FriendBattleWalk::FriendBattleWalk(ScreenRunner& runner, FriendBattleWalkOptions options, Print print,
                                   std::function<bool()> stopRequested)
    : mRunner(runner), mOptions(std::move(options)), mKey(KeyOf(mOptions.words)), mPrint(std::move(print)),
      mStopRequested(std::move(stopRequested)), mMovedAt(std::chrono::steady_clock::now())
{
    // Kept ready to be put after a message: a failed "Room full" becomes ": Room full [fail]".
    // Only the latest notice is held. The handler captures this, so the destructor has to remove
    // it.
    mNoticeToken = LobbyShell::OnNotify().Add([this](const std::string& message, bool failSound) {
        mNotice = ": " + message + (failSound ? " [fail]" : "");
    });
}

FriendBattleWalk::~FriendBattleWalk()
{
    LobbyShell::OnNotify().Remove(mNoticeToken);
}

// The words "create" and "accept" carry no key and give none; "join 12345" gives 12345; other
// forms throw.
std::optional<int32_t> FriendBattleWalk::KeyOf(const std::vector<std::string>& words)
{
    if (words.size() == 1 && (words[0] == "create" || words[0] == "accept"))
        return std::nullopt;
    if (words.size() != 2 || words[0] != "join")
        throw std::runtime_error("must be \"create\", \"join KEY\" or \"accept\"");
    // The end position catches trailing text: "12345x" parses as 12345 with end 5, but the word
    // has 6 characters, so it is refused. A failed parse sets end to 0, which differs from the
    // length of any word that is not empty.
    std::size_t end = 0;
    int32_t key = 0;
    try {
        key = std::stoi(words[1], &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end != words[1].size() || !TeamPlayLaunchUI::IsRoomCode(key))
        throw std::runtime_error("the key of join must be a number of 10000 to 99999, not \"" + words[1] +
                                 "\"");
    return key;
}

// Step runs before the frame, so an outcome ends the walk without one more frame. The loop has no
// limit of its own; the timeouts are in Step and the methods it calls.
FriendBattleWalk::Outcome FriendBattleWalk::Run()
{
    for (;;) {
        if (const std::optional<Outcome> outcome = Step())
            return *outcome;
        // One frame is 1/30 s of the process clock, so that screen time, the rooms' timers and the server's
        // clock go together while the walk waits for others.
        const double start = OstrelLib::ProcessClock::Seconds();
        mRunner.Frame();
        // The rest of the frame in process seconds, divided by the clock's speed to get real
        // seconds. At 30 fps a frame that took 0.010 s leaves 0.0233 s, which at speed 2 is a
        // sleep of 0.0117 s. A frame that took too long gives a negative value: no sleep, and the
        // lost time is not caught up.
        const double wait = (start + 1.0 / mRunner.Fps() - OstrelLib::ProcessClock::Seconds()) /
                            OstrelLib::ProcessClock::Speed();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

// No value means go on. The stop request is tested first, so it works in each phase, and an open
// native dialog is answered before anything on the screens behind it.
std::optional<FriendBattleWalk::Outcome> FriendBattleWalk::Step()
{
    if (mStopRequested && mStopRequested()) {
        mRunner.World().ApplicationQuit();
        mPrint("torka client: stopped");
        return Outcome::Stopped;
    }
    // The title's native dialogs (the terms of service) are agreed to.
    if (Host::AndroidBridge::OpenDialog()) {
        Host::AndroidBridge::AnswerDialog(Host::AndroidBridge::DialogAnswer::Positive);
        return std::nullopt;
    }
    // Ends the walk for helpers that cannot return an outcome themselves: ChangeFaction, for one,
    // sets the flag in the middle of a room step, and the next step reports it here.
    if (mFailed)
        return Outcome::Failed;
    // A new player's first faction choice takes the first faction, as the tutorial walk does.
    if (OstrelLib::Engine::LUILayerManager* layers = UIManager();
        mPhase == Phase::Lobby && layers != nullptr) {
        // The answered layer is remembered, so if it is still found in later frames it is not
        // answered a second time.
        if (SelectFactionUI* choice = layers->GetLayer<SelectFactionUI>();
            choice != nullptr && choice != mFactionChoice.Get()) {
            mFactionChoice = choice;
            choice->OnSelectFactionButton(TutorialWalk::FirstFaction);
            choice->OnClose();
            return std::nullopt;
        }
    }
    switch (mPhase) {
    case Phase::Lobby:
        // A tutorial battle or lobby phase takes the lobby over: no room can be opened from it.
        if (const Tutorial* tutorial = GetTutorial();
            tutorial != nullptr &&
            (tutorial->ActiveBattle() != nullptr || tutorial->ActiveLobby() != nullptr)) {
            mPrint(
                "torka client: the account is in its tutorial (torka serve --skip-tutorial, or torka client "
                "--lobby --tutorial-walk first)");
            return Outcome::Failed;
        }
        if (ClientScreen::LobbyIdle()) {
            mPhase = Phase::Opening;
            // The opening gets the whole timeout from here, whatever the sign-in and the lobby's
            // pop-ups took.
            Moved();
        } else if (CurrentLobby() != nullptr && CurrentLobby()->FullyLogined() &&
                   mRunner.Time() - mPressedAt >= kReadyPressGap) {
            // What the lobby shows first (the action queue's pop-ups) is closed as a person closes it.
            mPressedAt = mRunner.Time();
            try {
                // Do throws when there is nothing to close; the lobby may just not be idle yet, so
                // the walk tries again after the gap.
                mRunner.Do("Close");
            } catch (const ScreenError&) {
            }
        }
        break;
    case Phase::Opening:
        Open();
        if (mFailed)
            return Outcome::Failed;
        break;
    case Phase::Invited:
        TakeInvitation();
        break;
    case Phase::Room:
    case Phase::Leaving:
        if (const std::optional<Outcome> outcome = InRoom())
            return outcome;
        break;
    }
    // Room and Leaving are left out because InRoom judges silence itself, with its own messages. A
    // party may wait here without limit, for instance for an invitation.
    if (mPhase != Phase::Room && mPhase != Phase::Leaving && !mOptions.party && Stale()) {
        mPrint(fmt::format("torka client: nothing happened for {} s", mOptions.timeout));
        return Outcome::Silent;
    }
    return std::nullopt;
}

// Makes one move a call and keeps the place in mOpeningStep, so that each press has a frame to
// take effect before the next one. A missing lobby just leaves the step for later.
void FriendBattleWalk::Open()
{
    LobbyUI* lobby = CurrentLobby();
    if (lobby == nullptr)
        return;
    const std::string& word = mOptions.words.front();
    // An invitation, sent or taken, goes through the corps tab, where no key is typed; the battle
    // tab's way is for a room made or joined by key.
    const bool viaFriends = word == "accept" || !mOptions.invite.empty();
    if (viaFriends) {
        OpenFromFriendMenu();
        return;
    }
    // The battle tab's friendly (2v2) button, then the entry pop-up's create or join.
    if (mOptions.party && mOpeningStep == 0 && !TeamPlayShown()) {
        mPrint(
            "torka client: the battle tab's 2v2 button is hidden (TeamPlayData contentStatus hide): a party "
            "forms through --party create --invite FRIEND and --party accept");
        mFailed = true;
        return;
    }
    switch (mOpeningStep) {
    case 0:
        lobby->ChangeTab(LobbyTab::Battle);
        ++mOpeningStep;
        return;
    case 1:
        mRunner.Do(mOptions.party ? "StartBattle_2vs2" : "OpenExhibition");
        ++mOpeningStep;
        return;
    default:
        break;
    }
    // The entry pop-up may need some frames to come. The step stays where it is until then, so the
    // opening button is not pressed twice.
    if (mOptions.party ? OpenLaunchPopup() == nullptr : ExhibitionPopupUI::Current() == nullptr)
        return;
    // The key has to be in its field before the join button is pressed.
    if (mKey) {
        mRunner.Type(mOptions.party ? "EnterCodeLabel" : "FrendlyBattleEnterKey", std::to_string(*mKey));
        mRunner.Do(mOptions.party ? "JoinRoom" : "JoinFriendlyBattle");
    } else {
        mRunner.Do(mOptions.party ? "CreateRoom" : "CreateFriendlyBattle");
    }
    mPressed = true;
    // Older notices are dropped, because InRoom takes a notice as a refusal while no room has
    // opened.
    mNotice.clear();
    mPhase = Phase::Room;
}

// Step 0 shows the corps tab, step 1 its friend tab, step 2 opens the friend's menu and the last
// presses the invitation in it. An accepting client leaves after step 1 for the Invited phase. The
// lobby is used unchecked here: Open has already tested it in the same step.
void FriendBattleWalk::OpenFromFriendMenu()
{
    LobbyUI* lobby = CurrentLobby();
    switch (mOpeningStep) {
    case 0:
        lobby->ChangeTab(LobbyTab::Corps);
        ++mOpeningStep;
        return;
    case 1: {
        auto* social = dynamic_cast<SocialUI*>(lobby->GetTab(LobbyTab::Corps));
        FriendTab* tab = social != nullptr ? social->FriendTab() : nullptr;
        if (social == nullptr || tab == nullptr)
            return;
        // The tab button is selected by position, so the friend tab's position is found by
        // comparing each tab with it.
        for (int32_t position = 0; position < static_cast<int32_t>(SocialTabType::Count); ++position)
            if (social->TabAt(position) == tab)
                social->OnSelectTabButton(position);
        ++mOpeningStep;
        if (mOptions.words.front() == "accept") {
            mPrint(mOptions.party ? "torka client: waiting for a team-play invitation"
                                  : "torka client: waiting for a friendly invitation");
            mPhase = Phase::Invited;
            // The wait for an invitation is timed from here.
            Moved();
        }
        return;
    }
    case 2: {
        // The friend's row, once the friends list has come: its menu button.
        FriendTab* tab = ShownFriendTab();
        if (tab == nullptr)
            return;
        const auto found = tab->FriendItems().find(mOptions.invite);
        // A friend who is not found can mean two things. With a refresh time of 0 the list has not
        // come and the walk waits; with any other value the friend is really absent and the walk
        // fails.
        if (found == tab->FriendItems().end() && FriendTab::RefreshTime() != 0) {
            // The list has come without the friend: the menu to invite from is not there.
            const std::shared_ptr<Account>& account = GetAccount();
            mPrint(fmt::format("torka client: {} is not among the friends of {}", mOptions.invite,
                               account != nullptr ? account->Id : std::string()));
            mFailed = true;
            return;
        }
        if (found == tab->FriendItems().end() || found->second->Datayard() == nullptr)
            return;
        // The step moves on only when the touch was sent; a row whose button cannot be touched yet
        // is tried again in the next frame.
        if (PressUnder(mRunner, found->second->Datayard()->Owner(), "OnClickMenu"))
            ++mOpeningStep;
        return;
    }
    default: {
        const OstrelLib::Engine::LUILayerManager* manager = UIManager();
        if (manager == nullptr || manager->GetLayer<FriendItemContextUI>() == nullptr)
            return;
        // Reached only once the friend's menu is up, since the invitation button is part of it.
        mRunner.Do(mOptions.party ? "OnInvite2v2Battle" : "OnInviteFriendBattle");
        mPressed = true;
        mNotice.clear();
        mPhase = Phase::Room;
        return;
    }
    }
}

// Takes the first live invitation of the wanted kind whose button can be pressed. One that cannot
// be pressed does not block those after it; with none, the next frame looks again.
void FriendBattleWalk::TakeInvitation()
{
    FriendTab* tab = ShownFriendTab();
    if (tab == nullptr)
        return;
    const int32_t now = OstrelLib::LDateTime::Now();
    const std::vector<FriendInviteBattleItem>& items = tab->InviteItems();
    const std::vector<FriendInviteBattleSlot>& slots = tab->InviteSlots();
    // Item i and slot i are read as a pair, so the loop ends with the shorter list.
    for (std::size_t i = 0; i < items.size() && i < slots.size(); ++i) {
        const FriendBattleInvitation& invitation = items[i].Invitation;
        // The kinds are opposites: a party walk (true) skips friendly invitations (true) and a
        // friendly walk (false) skips party ones (false), hence the equality. An enter key of 0
        // gives no room to go to.
        if (invitation.EnterKey == 0 || items[i].IsExpired(now) ||
            invitation.IsFriendlyBattle == mOptions.party)
            continue;
        if (slots[i].Datayard() == nullptr ||
            !PressUnder(mRunner, slots[i].Datayard()->Owner(), "AcceptInvite"))
            continue;
        mPrint(fmt::format("torka client: invited by {} to {} room {}", invitation.HostId,
                           mOptions.party ? "party" : "friendly", invitation.EnterKey));
        mPressed = true;
        mNotice.clear();
        mPhase = Phase::Room;
        // The room now has the whole timeout to open, however long the invitation took.
        Moved();
        return;
    }
}

// The order of the tests matters: a result already seen, a running battle, a battle that has just
// gone, no open room, and last the open room itself. Each return without an outcome leaves the
// rest to the next frame.
std::optional<FriendBattleWalk::Outcome> FriendBattleWalk::InRoom()
{
    ClientRoom* hub = Room();
    const LockstepRoom* battle =
        hub != nullptr ? static_cast<const LockstepRoom*>(hub->BattleRoom()) : nullptr;
    // Must come before the battle test: the battle room can outlive its result screen, and with
    // mBattle cleared InBattle would announce it as a new battle.
    if (mResultSeen)
        return AfterResult();
    if (battle != nullptr)
        return InBattle(*battle);
    if (mBattle != nullptr) {
        // The battle room closed before its result screen came (the return to the lobby took it).
        mBattle = nullptr;
        mResultSeen = true;
        // The battle counts as played even without its result screen, so the number of rounds is
        // still reached.
        ++mPlayed;
        return std::nullopt;
    }
    if (!RoomOpen()) {
        // Match-making after the party's start: the room is faded out until the battle.
        if (mRoomSeen && mOptions.party && hub != nullptr && hub->IsMatchEntered())
            return std::nullopt;
        // The room was on screen and is gone although the walk did not leave it. This holds
        // between rounds too, so the room must be open again by the step after AfterResult has
        // seen the battle room go.
        if (mPopupSeen && mPhase != Phase::Leaving) {
            // With the notice the room showed, when it showed one.
            mPrint(fmt::format("torka client: the {} room closed{}", mOptions.party ? "party" : "friendly",
                               mNotice));
            return Outcome::Failed;
        }
        // Once a room key has been seen, a closed room ends the walk at once; the time limit below
        // serves a walk that saw none.
        if (mPhase == Phase::Leaving && mRoomSeen)
            return Outcome::Done;
        if (mPhase == Phase::Leaving && mRunner.Time() > mLeaveUntil)
            return Outcome::Done;
        // A refusal of the opening request shows its notice: the room will not come.
        if (mPhase != Phase::Leaving && !mNotice.empty()) {
            mPrint(fmt::format("torka client: the {} room closed{}", mOptions.party ? "party" : "friendly",
                               mNotice));
            return Outcome::Failed;
        }
        // Unlike the wait in Step, this one is limited for a party as well: the request has been
        // made and the room should answer.
        if (mPhase != Phase::Leaving && Stale()) {
            mPrint(fmt::format("torka client: the {} room did not open within {} s{}",
                               mOptions.party ? "party" : "friendly", mOptions.timeout, mNotice));
            return Outcome::Failed;
        }
        return std::nullopt;
    }
    mPopupSeen = true;
    // The pop-up can be up before it has a key. It counts as seen at once, but the room is
    // announced, one time only, when the key is no longer 0.
    if (!mRoomSeen && RoomKey() != 0) {
        mRoomSeen = true;
        const int32_t key = RoomKey();
        const char* kind = mOptions.party ? "party" : "friendly";
        if (!mOptions.invite.empty())
            mPrint(fmt::format("torka client: invited {} to {} room {}", mOptions.invite, kind, key));
        if (mOptions.party)
            mPrint(fmt::format("torka client: party room {} {}", key,
                               mOptions.words.front() == "create" ? "created" : "joined"));
        else
            mPrint(fmt::format("torka client: friendly room {}", key));
    }
    // Runs in each frame until the room is gone, as leaving takes a close and then a confirmation.
    if (mPhase == Phase::Leaving) {
        Leave();
        return std::nullopt;
    }
    // The party's start: the room waits, faded out, through match-making.
    if (mOptions.party && hub != nullptr && hub->IsMatchEntered()) {
        if (!mStartSaid) {
            mStartSaid = true;
            mPrint("torka client: party start in match-making");
            Moved();
        }
        return std::nullopt;
    }
    // Printed before the press, so the output shows the state that led to it. The press then sets
    // mPressed, and the second call prints the state again even if it has not changed.
    PrintState();
    if (mRoomSeen && PressReady()) {
        mPressed = true;
        PrintState();
    }
    // Only a friendly room gives up on silence; a party waits for its partner as long as it takes.
    if (!mOptions.party && Stale()) {
        mPrint(fmt::format("torka client: nothing happened for {} s", mOptions.timeout));
        return Outcome::Silent;
    }
    return std::nullopt;
}

std::optional<FriendBattleWalk::Outcome> FriendBattleWalk::InBattle(const LockstepRoom& battle)
{
    ClientRoom* hub = Room();
    // A battle is told from the one before by its address, so its line is printed once at its
    // start.
    if (&battle != mBattle) {
        mBattle = &battle;
        // The downcast is unchecked: the hub's battle room has to be a ClientBattleRoom here.
        const auto& played = static_cast<const ClientBattleRoom&>(battle);
        mPrint(
            fmt::format("torka client: battle room {} player {}", played.RoomId(), played.Player()->Index()));
        Moved();
    }
    // Any change in the count is a sign of life, so the timeout measures the relay's silence and
    // not the length of the battle. Testing for a difference also covers a new socket that counts
    // from 0.
    if (hub != nullptr && hub->UdpSocket() != nullptr && hub->UdpSocket()->ReceivedCount() != mHeard) {
        mHeard = hub->UdpSocket()->ReceivedCount();
        Moved();
    }
    // The result screen, once its show has run: closed as a person closes it.
    OstrelLib::Engine::LUILayerManager* layers = UIManager();
    MatchResultUI* result = layers != nullptr ? layers->GetLayer<MatchResultUI>() : nullptr;
    // "Close" waits for the end of the clip and for the account. The screen is remembered, so it
    // is not closed twice while it is still found.
    if (result != nullptr && result != mResultClosed.Get() && !result->ClipRunning() &&
        result->ResultAccount() != nullptr) {
        mResultClosed = result;
        mRunner.Do("Close");
        mResultSeen = true;
        // Cleared together with the count: otherwise InRoom, after AfterResult has reset
        // mResultSeen, would take the battle as closed early and count it again.
        mBattle = nullptr;
        ++mPlayed;
        Moved();
        return std::nullopt;
    }
    // The tick in the message tells how far the battle got before the relay went quiet.
    if (Stale()) {
        mPrint(fmt::format("torka client: nothing from the relay for {} s at tick {}", mOptions.timeout,
                           battle.CurrentTick()));
        return Outcome::Silent;
    }
    return std::nullopt;
}

// Waits until the battle room is gone, then chooses: a party is done, a friendly room is left or
// played again.
std::optional<FriendBattleWalk::Outcome> FriendBattleWalk::AfterResult()
{
    ClientRoom* hub = Room();
    if (hub != nullptr && hub->BattleRoom() != nullptr)
        return std::nullopt;  // the battle room closes with the return to the lobby
    mResultSeen = false;
    if (mOptions.party)
        return Outcome::Done;
    // With 2 rounds the first battle gives 1 >= 2, a rematch, and the second gives 2 >= 2, the way
    // out.
    if (mPlayed >= mOptions.rounds) {
        mPhase = Phase::Leaving;
        mLeaveUntil = mRunner.Time() + kRoomReturnSeconds;
        return std::nullopt;
    }
    mPrint(fmt::format("torka client: rematch in friendly room {}", RoomKey()));
    // A time far in the past lets the next press come without the gap, and the emptied text makes
    // PrintState print the room even when it looks as it did before the battle.
    mPressedAt = -1e9;
    mPrinted.clear();
    return std::nullopt;
}

// True when this call made a move, be it the ready button or a step of the faction change. The
// room must be open, as its pointer is used unchecked; InRoom has tested RoomOpen before.
bool FriendBattleWalk::PressReady()
{
    // After a press at 10.0 s the next one may come at 11.5 s of screen time.
    if (mRunner.Time() - mPressedAt < kReadyPressGap)
        return false;
    bool press = false;
    if (mOptions.party) {
        const TeamPlayRoomUI* room = TeamPlayRoomUI::Current();
        const PartyRoomData& data = room->RoomData();
        // The first entry is read as this client's own, ready when its ReadyIndex is above 0. An
        // empty list counts as not ready.
        const bool iAmReady =
            !room->RelavantPlayers().empty() && room->RelavantPlayers().front().ReadyIndex > 0;
        // The host presses only when the party can start; the guest presses once it has joined and
        // stops when it is ready.
        press = room->IsHost() ? data.IsStartable() : (room->Joined() && !iAmReady);
    } else {
        const FriendlyMatchPopupUI* room = FriendlyMatchPopupUI::Current();
        // The faction is settled before the guest gets ready. While ChangeFaction has work to do
        // it returns true, and the ready button is left alone.
        if (!room->IsHost() && room->IsEnemyJoined() && !room->IsReady() && ChangeFaction(*room))
            return true;
        // The guest goes first, as soon as the host is there; the host presses only after the
        // guest is ready.
        press = room->IsEnemyJoined() && (room->IsHost() ? room->IsEnemyReady() : !room->IsReady());
    }
    if (!press)
        return false;
    mPressedAt = mRunner.Time();
    mRunner.Do("ReadyToBattle");
    return true;
}

// False means that the factions may meet, or the enemy's is not known, and the caller goes on to
// the ready button. The screens are tested from the last to the first: apply in the deck selector,
// else pick in the faction list, else open the deck editing. So each call takes one step and no
// step has to be stored.
bool FriendBattleWalk::ChangeFaction(const FriendlyMatchPopupUI& room)
{
    // The faction the guest fights with: its own when the two may meet, else the first it has opened that
    // may (another alliance's; with union matches any other faction).
    const auto& data = GetGameData();
    const bool unionMatch =
        data != nullptr && data->MatchCommonData != nullptr && data->MatchCommonData->allianceUnionMatch;
    // In a union match GE may meet any faction but GE; without it the two alliances must differ.
    const auto fits = [&room, unionMatch](Faction mine) {
        return unionMatch ? mine != room.EnemyFaction()
                          : LobbyUtil::GetAlliance(mine) != LobbyUtil::GetAlliance(room.EnemyFaction());
    };
    if (room.EnemyFaction() == Faction::none || fits(room.MyFaction()))
        return false;
    const OstrelLib::Engine::LUILayerManager* layers = UIManager();
    if (layers != nullptr && layers->GetLayer<InstantDeckSelectorPopupUI>() != nullptr) {
        mRunner.Do("Apply");
        return true;
    }
    if (layers != nullptr && layers->GetLayer<SelectFactionPopupUI>() != nullptr) {
        const std::shared_ptr<Account>& account = GetAccount();
        // A faction is opened once it has left the first arena.
        const auto opened = [&account](Faction faction) {
            const AccountFaction* part = account != nullptr ? account->GetFactionData(faction) : nullptr;
            return part != nullptr && part->ArenaNum != ArenaType::arena_0;
        };
        // Tried in this fixed order; a faction whose button cannot be pressed gives way to the
        // next. Only presses that were sent count as tries, so after three of them the loop picks
        // nothing and the walk fails below.
        for (const Faction faction : {Faction::US, Faction::GE, Faction::SU, Faction::GO})
            if (opened(faction) && fits(faction) && mFactionTries < kFactionTries) {
                const std::string name(OstrelLib::LEnum<Faction>::ToString(faction));
                if (PressUnder(mRunner, layers->GetLayer<SelectFactionPopupUI>()->Owner(),
                               "SelectFaction:" + name)) {
                    ++mFactionTries;
                    return true;
                }
            }
        // The count tells the two causes apart: with tries left there was no faction to press,
        // with none left the changes did not help.
        mPrint(mFactionTries < kFactionTries
                   ? "torka client: no opened faction of this account may meet the host's"
                   : "torka client: the room refused every faction change");
        mFailed = true;
        return true;
    }
    if (mRunner.Time() - mPressedAt < kReadyPressGap)
        return true;
    mPressedAt = mRunner.Time();
    mRunner.Do("EditMyDeck");
    return true;
}

// Made to be called again and again: the first call asks to close the room, and a later one finds
// the question on top and answers Yes. The question is tested first, so the close is not asked for
// again over it.
void FriendBattleWalk::Leave()
{
    // The room's close: asked, and confirmed.
    if (YesNoPopupUI::Top() != nullptr) {
        YesNoPopupUI::PressTop(YesNoPopupUI::Button::Yes);
        return;
    }
    if (mOptions.party) {
        if (TeamPlayRoomUI* room = TeamPlayRoomUI::Current())
            room->OnCloseButton();
    } else if (FriendlyMatchPopupUI* room = FriendlyMatchPopupUI::Current()) {
        room->OnBackButton();
    }
}

// An unchanged state is printed only after a press. An empty state, from a room without its
// values, prints nothing and keeps mPressed for the next call. Each printed line counts as
// progress for the timeout.
void FriendBattleWalk::PrintState()
{
    const std::string state = State();
    if (state.empty() || (state == mPrinted && !mPressed))
        return;
    mPrinted = state;
    mPressed = false;
    mPrint(state);
    Moved();
}

// One line such as "friendly: IsHost=true IsReady=false", empty while the room or its node is
// missing. For a party the second player's keys follow with "Partner." before each.
std::string FriendBattleWalk::State() const
{
    if (mOptions.party) {
        const TeamPlayRoomUI* room = TeamPlayRoomUI::Current();
        if (room == nullptr || room->Datayard() == nullptr)
            return {};
        return "party:" + Published(room->Datayard(), {"IsHost", "EnterCode", "IsStartable", "IamReady"}) +
               Published(room->Datayard()->FindDatayard("Player2"), {"IsJoined", "IsReady", "Name"},
                         "Partner.");
    }
    const FriendlyMatchPopupUI* room = FriendlyMatchPopupUI::Current();
    if (room == nullptr || room->Datayard() == nullptr)
        return {};
    return "friendly:" +
           Published(room->Datayard(), {"IsHost", "EnterKey", "IsEnemyJoined", "IsReady", "IsEnemyReady",
                                        "SameLevelBattle", "TotalWarMode", "EnemyName"});
}

// For a party the node must be there too, the same test State makes before it reads the room.
bool FriendBattleWalk::RoomOpen() const
{
    if (mOptions.party) {
        const TeamPlayRoomUI* room = TeamPlayRoomUI::Current();
        return room != nullptr && room->Datayard() != nullptr;
    }
    return FriendlyMatchPopupUI::Current() != nullptr;
}

// 0 stands for no key yet. A party's code counts only after the client has joined, so InRoom does
// not announce the room before that.
int32_t FriendBattleWalk::RoomKey() const
{
    if (mOptions.party) {
        const TeamPlayRoomUI* room = TeamPlayRoomUI::Current();
        return room != nullptr && room->Joined() ? room->RoomData().EnterCode : 0;
    }
    const FriendlyMatchPopupUI* room = FriendlyMatchPopupUI::Current();
    return room != nullptr ? room->EnterKey() : 0;
}

void FriendBattleWalk::Moved()
{
    mMovedAt = std::chrono::steady_clock::now();
}

// Measured in real seconds on the steady clock, not in screen time: at process speed 2 a timeout
// of 60 passes after 60 real seconds, which are 120 of the process clock.
bool FriendBattleWalk::Stale() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mMovedAt).count() >
           mOptions.timeout;
}

}  // namespace Torka
