/*
 * Runs the lobby's presentations one after another. QueueAction puts a function in a queue,
 * ProcessPendingMotions starts the next one with a context, and that context's Done lets the
 * following one start; an action that never reaches Done holds the queue. Flying reward motions
 * also hold it, with input blocked, until the last of them has ended. Lobby entry fills the queue
 * with checks and popups in a fixed order. Reward boxes use one action for a whole chain of boxes,
 * while inline notices have a queue and routine of their own. Init must run before the rest, as it
 * creates these helpers and registers the motion.
 */
#include "Scripts/UI/LobbyMotion.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/ClipPlayer.h"
#include "Host/Platform.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/MinMaxRange.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/AcePopupUI.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/DetailInfo/Upgrade_FactionUI.h"
#include "Scripts/UI/IntroducePopupUI.h"
#include "Scripts/UI/League/LeagueResetUI.h"
#include "Scripts/UI/League/LeagueResultUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBoxViewAds.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Shop/PurchaseBoxShopPopupUI.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace Torka {

namespace {

// The battle compatibility version the lobby-entry event carries.

Host::Ref<LobbyMotion>& Slot()
{
    // Empty until Init registers a motion. It is a ref and not an owner, so readers must expect
    // null.
    static Host::Ref<LobbyMotion> slot;
    return slot;
}

// The lobby's current faction record, else the account's record of its current commander.
AccountFaction* LobbyOrCommanderFactionData()
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return nullptr;
    // The lobby's record comes first because it follows the faction shown there. The result is a
    // borrowed pointer into the lobby's or the account's data, so queued actions copy what they
    // need or look it up again.
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (lobby->CurrentFactData() != nullptr)
            return lobby->CurrentFactData().get();
    return account->GetFactionData(AccountExt::GetCmdrCategory(*account));
}

// A missing faction record counts as done, so the checks that depend on this also run without one.
// Otherwise step 0 is the finished state.
bool TutorialDone()
{
    const AccountFaction* faction = LobbyOrCommanderFactionData();
    return faction == nullptr || faction->TutorialPhaseStep == 0;
}

// Decides by how often a row may show. Without local data nothing counts as recorded, so "once"
// and "dayOne" rows pass; a "dayOne" row recorded today fails and passes again when the date
// number changes. An unknown type fails.
bool PassesType(const ContentIntroduceData& row, int32_t today)
{
    const LocalData* local = GetLocalData().get();
    // The default iterator is only a placeholder for missing local data; recorded is false then,
    // so it is never dereferenced.
    const auto found = local != nullptr ? local->ContentIntroduceDate.find(row.id)
                                        : tsl::ordered_map<int32_t, int32_t>::const_iterator{};
    const bool recorded = local != nullptr && found != local->ContentIntroduceDate.end();
    switch (row.type) {
    case IntroduceType::always:
        return true;
    case IntroduceType::once:
        return !recorded;
    case IntroduceType::dayOne:
        return !recorded || found->second != today;
    }
    return false;
}

// Turns the reason into one bit of the row's mask. A row whose mask holds login and faction passes
// for either; a reason outside these three leaves the bit 0 and matches nothing.
bool PassesReason(const ContentIntroduceData& row, LobbyEnterReason reason)
{
    int32_t bit = 0;
    if (reason == LobbyEnterReason::Login)
        bit = static_cast<int32_t>(IntroduceWhen::login);
    else if (reason == LobbyEnterReason::ChangeFaction)
        bit = static_cast<int32_t>(IntroduceWhen::faction);
    else if (reason == LobbyEnterReason::TutorialComplete)
        bit = static_cast<int32_t>(IntroduceWhen::tutorial);
    return (static_cast<int32_t>(row.when) & bit) != 0;
}

// Returns a view into the caller's text without copying, so that text must outlive the result.
std::string_view TrimView(std::string_view s)
{
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for bytes beyond ASCII.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The conditions are joined by "and": the first that fails rejects the row, and a row without
// conditions passes. Condition and value are paired by index, and a kind not handled here is
// ignored.
bool PassesConditions(const ContentIntroduceData& row)
{
    const AccountFaction* faction = LobbyOrCommanderFactionData();
    for (std::size_t i = 0; i < row.condition.size(); ++i) {
        // The value list may be shorter than the condition list; a missing value becomes an empty
        // string instead of a read past the end.
        const std::string value = i < row.conditionValue.size() ? row.conditionValue[i] : std::string();
        switch (row.condition[i]) {
        case IntroduceTargetCondition::rankPoint: {
            MinMaxRange range;
            try {
                range = MinMaxRange::Parse(value);
            } catch (const std::exception&) {
                // A range that cannot be parsed hides the row rather than stopping the lobby entry
                // with an exception.
                return false;
            }
            if (faction == nullptr || !range.IsInRange(faction->SkillScore))
                return false;
            break;
        }
        case IntroduceTargetCondition::currentFaction: {
            const std::optional<Faction> named = OstrelLib::LEnum<Faction>::FromName(value);
            const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
            // The lobby's shown faction wins, then the faction record, then none. A value that
            // names no faction rejects the row.
            const Faction current = lobby != nullptr     ? lobby->CurrentFaction()
                                    : faction != nullptr ? faction->Faction
                                                         : Faction::none;
            if (!named || *named != current)
                return false;
            break;
        }
        case IntroduceTargetCondition::country: {
            const std::string country = OstrelLib::LExtenstion::ToLowerAscii(Host::Device::LocaleCountry());
            bool found = false;
            // Walks a comma-separated list, ignoring case and surrounding spaces. For "kr, US" and
            // the locale US the first piece "kr" fails; the comma at index 2 drops three
            // characters, and " US" becomes "us" and matches.
            std::string_view rest = value;
            while (!found) {
                const std::size_t comma = rest.find(',');
                found = OstrelLib::LExtenstion::ToLowerAscii(TrimView(rest.substr(0, comma))) == country;
                // Without a comma the substring above took the whole rest, so the last entry has
                // been tested before the loop ends.
                if (comma == std::string_view::npos)
                    break;
                rest.remove_prefix(comma + 1);
            }
            if (!found)
                return false;
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// Text that is not a number, or is too large for an int, makes std::stoi throw; the start then
// becomes 0 instead of failing the whole check.
int32_t StartTimeOf(const std::string& startDate)
{
    try {
        return OstrelLib::LDateTime::DateNumToSec(std::stoi(startDate), 0);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

LobbyMotion* GetLobbyMotion()
{
    return Slot().Get();
}

// Replaces whichever motion was registered before; null empties the slot.
void SetLobbyMotion(LobbyMotion* motion)
{
    Slot() = motion;
}

// --- Reward-box queue ---

void RewardBoxQueue::ProcessBox(std::shared_ptr<RewardBoxTakeResult> takeResult,
                                std::shared_ptr<LobbyMotionContext> ctx)
{
    // A held context marks a chain of boxes under way, and a second request is then ignored.
    // Finish clears the context and opens the queue again.
    if (mContext != nullptr)
        return;
    mContext = std::move(ctx);
    // A given result is shown at once; without one the account's pending boxes decide what comes
    // next.
    if (takeResult != nullptr)
        StartRewardBox(std::move(takeResult), false);
    else
        CheckPendingBox(false);
}

void RewardBoxQueue::StartRewardBox(std::shared_ptr<RewardBoxTakeResult> takeResult, bool isReopen)
{
    // Must be read before the new box replaces the old one: it tells whether this chain has
    // already shown a box.
    const bool shownBefore = mBoxMotion != nullptr;
    if (mBoxMotion != nullptr)
        mBoxMotion->Clear();
    // The local pointer keeps the box alive through Init even if a call made from there ends in
    // Finish, which drops mBoxMotion.
    auto box = std::make_shared<RewardBoxEnvironment>();
    mBoxMotion = box;
    // The show ends with its result screen, whose close clears the crate and checks the pending ones.
    box->Init(std::move(takeResult), shownBefore && !isReopen);
}

// Looks at the account's first pending box and either shows it, asks the server to open it, or
// ends the chain. It runs again after each result screen, so several pending boxes are shown in
// turn under the same context.
void RewardBoxQueue::CheckPendingBox(bool isReopen)
{
    const std::shared_ptr<Account>& account = GetAccount();
    std::shared_ptr<RewardBoxTakeResult> first = account != nullptr ? account->FirstPendingBox() : nullptr;
    if (first == nullptr) {
        Finish(false);
        return;
    }
    // Draft and choice boxes are shown from the account's own data, without a request first; the
    // other kinds need the server's result.
    if (first->IsDraft || first->IsChoice) {
        StartRewardBox(first, isReopen);
        return;
    }
    ServerComm* comm = GetServerComm();
    // Without a connection the chain must still finish, or its context would keep the lobby queue
    // waiting.
    if (comm == nullptr) {
        Finish(false);
        return;
    }
    // Input is held while the request is out, with the wait label after 3 seconds. The last
    // callback given to Send lifts the block.
    LobbyFunc::BlockUI(3);
    // The callbacks hold a ref and not this, because the reply can arrive when the motion, and the
    // queue it owns, are gone.
    Host::Ref<LobbyMotion> motion = mLobbyMotion;
    comm->Send<S_FetchReward>(
        "FetchReward", C_FetchReward{},
        [motion](const S_FetchReward& response, const std::any& data) {
            LobbyMotion* m = motion.Get();
            if (m == nullptr)
                return;
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
            // A reply without a crate ends the chain rather than asking again.
            if (response.TakeResult == nullptr) {
                m->GetRewardBoxQueue().Finish(false);
                return;
            }
            // The reopen flag travels with the request as its extra data and comes back here, so
            // it need not be stored in the queue.
            const bool reopen = data.has_value() && std::any_cast<bool>(data);
            m->GetRewardBoxQueue().StartRewardBox(response.TakeResult, reopen);
        },
        [motion](int32_t code, const std::any&) {
            // A negative code shows no message from here; the chain ends in either case.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
            if (LobbyMotion* m = motion.Get())
                m->GetRewardBoxQueue().Finish(false);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); }, std::any(isReopen));
}

// The box object stays in mBoxMotion, so StartRewardBox will still count it as shown before; the
// isReopen flag is what cancels that.
void RewardBoxQueue::ClearBoxForReopen()
{
    if (mBoxMotion != nullptr)
        mBoxMotion->ClearForReopen();
}

// Ends the chain and releases the lobby action that started it. With ignoreContext, as Reset calls
// it, the box is cleared but the queue does not move on.
void RewardBoxQueue::Finish(bool ignoreContext)
{
    if (mBoxMotion != nullptr) {
        mBoxMotion->Clear();
        mBoxMotion = nullptr;
    }
    // The context is taken out before Done, because Done can start the next action at once. If
    // that is another box, ProcessBox would find the old context still set and ignore it.
    std::shared_ptr<LobbyMotionContext> ctx = std::move(mContext);
    mContext = nullptr;
    if (!ignoreContext && ctx != nullptr)
        ctx->Done();
}

// --- Inline notices ---

void InlineNotification::Enqueue(const std::string& message)
{
    if (message.empty())
        return;
    mNotiMsgQueue.push_back(message);
    // Otherwise the message just waits: a running routine reaches it by itself, and a disabled
    // queue takes it up when Check runs.
    if (!mShowing && mLobbyMotion->Owner().ActiveInHierarchy() && !mDisable) {
        mShowing = true;
        mNotiRoutine.Start(mLobbyMotion, NotiRoutine(this));
    }
}

// Disabling does not cut off the notice on screen; the routine sees the flag after the current
// wait and stops there, leaving later messages queued.
void InlineNotification::SetEnable(bool enable)
{
    mDisable = !enable;
    if (enable)
        Check();
}

// Starts showing messages that were held back, for instance those that came in while notices were
// disabled.
void InlineNotification::Check()
{
    if (!mNotiMsgQueue.empty() && !mDisable) {
        mShowing = true;
        mNotiRoutine.Start(mLobbyMotion, NotiRoutine(this));
    }
}

// Shows the queued messages one by one, each for the length of its clip. The object and its player
// are held as refs and fetched again after each wait, since they can disappear in between.
Host::Routine InlineNotification::NotiRoutine(InlineNotification* self)
{
    Host::SceneObject* notify =
        Nimbra::NimbraTagFindExt::FindNimbraTag(*self->mLobbyMotion, "CardSupportNotify");
    Host::Ref<Host::SceneObject> notifyRef = notify;
    Host::Ref<Host::ClipPlayer> animation =
        notify != nullptr ? notify->GetComponent<Host::ClipPlayer>() : nullptr;
    // Tests the Top bit, so a notch type that combines the top with another side also takes the
    // variant clip.
    const std::string clipName = (static_cast<int32_t>(LobbyUtil::IsDiffrentFromSafeArea()) &
                                  static_cast<int32_t>(LobbyUtil::ENotchType::Top)) != 0
                                     ? "CardSupportNotify_iosX"
                                     : "CardSupportNotify";
    while (!self->mNotiMsgQueue.empty() && !self->mDisable) {
        // Stays 0 when the object, the player or the clip is missing, so the message is still
        // consumed and cannot hold up the queue.
        float length = 0;
        if (Host::SceneObject* obj = notifyRef.Get()) {
            if (Host::SceneObject* label = obj->Find("Label"))
                if (auto* text = label->GetComponent<Host::Label>())
                    text->Text = self->mNotiMsgQueue.front();
            obj->SetActive(true);
            if (Host::ClipPlayer* clips = animation.Get())
                if (Host::ClipState* state = clips->GetState(clipName)) {
                    // Rewinds the clip, which matters from the second message on, when the same
                    // clip has already run.
                    state->time = 0;
                    clips->Play(clipName);
                    length = state->Length();
                }
        }
        co_yield Host::Wait::Seconds(length);
        if (Host::SceneObject* obj = notifyRef.Get())
            obj->SetActive(false);
        // The message is removed only after its wait, and the queue is tested again because it may
        // have changed meanwhile.
        if (!self->mNotiMsgQueue.empty())
            self->mNotiMsgQueue.pop_front();
    }
    // Lets the next Enqueue start a new routine; while it is true, Enqueue only adds to the queue.
    self->mShowing = false;
}

// --- Queue core ---

LobbyMotionContext::LobbyMotionContext(LobbyMotion& motion) : mMotion(&motion) {}

// May be called late or twice: the motion compares this context with the running one and ignores
// it if they differ.
void LobbyMotionContext::Done()
{
    if (LobbyMotion* motion = mMotion.Get())
        motion->SetActionDone(*this);
}

LobbyMotion::LobbyMotion() = default;
// Copies the base part alone. The queue and the helpers belong to one instance, so a clone needs
// its own Init.
LobbyMotion::LobbyMotion(const LobbyMotion& other) : Host::Cloneable<LobbyMotion>(other) {}
LobbyMotion::~LobbyMotion() = default;

// Creates the front container under the UI root, the three helpers and an empty queue, then
// registers this motion and its reset hook.
void LobbyMotion::Init()
{
    Host::Scene& scene = GetWorld().GetScene();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Host::Transform* uiRoot = manager != nullptr ? manager->RootTm() : nullptr;
    Host::SceneObject& front =
        scene.CreateObject("LobbyFront", uiRoot != nullptr ? &uiRoot->Owner() : nullptr);
    Host::Vector3 position = uiRoot != nullptr ? uiRoot->Position() : Host::Vector3{};
    // Takes the root's position but sets z to -0.5, whatever the root's own z is.
    position.z = -0.5f;
    front.GetTransform().SetPosition(position);
    mFrontContainer = &front;
    mPointMotion = std::make_unique<PointMotion>(*this);
    mInlineNotification = std::make_unique<InlineNotification>(*this);
    mRewardBoxQueue = std::make_unique<RewardBoxQueue>(*this);
    mQueuedMotions.clear();
    mRunningAction = nullptr;
    SetLobbyMotion(this);
    // The hook can outlive this motion, so it holds a ref and does nothing once the motion is
    // gone.
    Host::Ref<LobbyMotion> self = this;
    ScreenHooks::Set(ScreenHooks::Hook::ResetLobbyMotion, [self] {
        if (LobbyMotion* motion = self.Get())
            motion->Reset();
    });
}

// Null before Init or when the front object has been destroyed.
Host::Transform* LobbyMotion::Container() const
{
    Host::SceneObject* front = mFrontContainer.Get();
    return front != nullptr ? &front->GetTransform() : nullptr;
}

// May run the action before it returns, when nothing else is running and no reward motion plays.
// With prepend the action goes ahead of the waiting ones, but it does not interrupt the running
// one.
void LobbyMotion::QueueAction(Action action, bool prepend)
{
    if (prepend)
        mQueuedMotions.push_front(std::move(action));
    else
        mQueuedMotions.push_back(std::move(action));
    ProcessPendingMotions();
}

// Starts at most one action. It is called after each change that could free the queue: a new
// action, a finished one, or the end of the reward motions.
void LobbyMotion::ProcessPendingMotions()
{
    if (mRunningAction != nullptr)
        return;
    if (IsPointMotionBlock())
        return;
    if (mQueuedMotions.empty())
        return;
    // The action leaves the queue before it runs, so a nested call made from inside it meets the
    // next one and not the same one again.
    Action action = std::move(mQueuedMotions.front());
    mQueuedMotions.pop_front();
    auto context = std::make_shared<Context>(*this);
    // Must be set before the action is called. Some actions call Done straight away, and
    // SetActionDone would ignore a context that is not yet the running one, leaving the queue
    // stuck.
    mRunningAction = context;
    if (action)
        action(context);
}

// More than a test: with actions waiting it blocks input while reward motions play and lifts the
// block once they are over. An empty queue leaves the block as it is.
bool LobbyMotion::IsPointMotionBlock()
{
    if (mQueuedMotions.empty())
        return false;
    if (mPointMotion != nullptr && mPointMotion->HavePlayingMotions()) {
        // This can run again while motions are still playing; a repeated block is ignored, so the
        // 10 second delay counts from the first one.
        LobbyFunc::BlockUI(10);
        return true;
    }
    // Lifts whatever block stands, as there is a single flag, so the next action starts with input
    // free.
    LobbyFunc::UnblockUI();
    return false;
}

// Only the running action's context counts. If A calls Done twice, the first call starts B and the
// second no longer matches, so B is not cut short.
void LobbyMotion::SetActionDone(const Context& context)
{
    if (mRunningAction.get() != &context)
        return;
    mRunningAction = nullptr;
    ProcessPendingMotions();
}

// Picks the queue up again when the last reward motion has ended; earlier ones return here without
// effect while others still play.
void LobbyMotion::OnPointMotionCompleted()
{
    if (mPointMotion != nullptr && !mPointMotion->HavePlayingMotions() && HaveQueuedMotion())
        ProcessPendingMotions();
}

// The queue and the running action are dropped first, so nothing starts during the cleanup. A
// popup still open keeps its context, but its Done no longer matches and has no effect.
void LobbyMotion::Reset()
{
    mQueuedMotions.clear();
    mRunningAction = nullptr;
    if (mRewardBoxQueue != nullptr)
        mRewardBoxQueue->Finish(true);
}

// --- Lobby entry ---

void LobbyMotion::CheckOnLobbyEnter(LobbyEnterReason reason, const S_Login* login)
{
    // 1.
    if (login != nullptr && login->ActiveBattle != nullptr) {
        // A battle in progress takes the place of all the entry checks below.
        ContinueActiveBattle(*login);
        return;
    }
    // 2. to 9.
    CheckUserName();
    // The order of these calls is the order in which the popups appear. The first action queued
    // may start inside its own call, and the others line up behind it.
    CheckPendingRewardBox();
    CheckPendingAds();
    CheckContentIntroduce(reason);
    CheckLeagueReward();
    CheckLeagueReset();
    CheckAttendance();
    CheckAceSeason(reason);
    // 10.
    if (const AccountFaction* faction = LobbyOrCommanderFactionData()) {
        // A level of 0 or below is sent as no level at all.
        if (const auto& analytics = GetAnalytics())
            analytics->SetLobbyUserProps(faction->Faction,
                                         faction->FactionLevel.Level > 0
                                             ? std::optional<int32_t>(faction->FactionLevel.Level)
                                             : std::nullopt);
    }
    // 11.
    CheckOnLobbyInappMessaging();
}

// Enters the room again, then sets the battle tab's background to that battle's map. The title is
// the challenge mode's name or the friendly-battle text; other battles leave the background alone.
void LobbyMotion::ContinueActiveBattle(const S_Login& login)
{
    ClientRoom* room = Room();
    if (room == nullptr)
        return;
    // A room that cannot be entered leaves the lobby as it is; the login itself stands.
    try {
        room->StartBattleRoom(*login.ActiveBattle, true);
    } catch (const std::exception& e) {
        OstrelLib::LDebug::Error("active battle room " + std::to_string(login.ActiveBattle->RoomId) +
                                 " not entered: " + e.what());
    }
    const ClientBattleRoom* battleRoom = room->BattleRoom();
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    BattleUI* battle = lobby != nullptr ? lobby->GetTab<BattleUI>() : nullptr;
    // The entry above may have failed, which leaves no battle room to read the map from, and the
    // lobby may have no battle tab to show it on.
    if (battleRoom == nullptr || battle == nullptr)
        return;
    const BattleView& view = battleRoom->Renderer();
    const BattleRoomSetting setting(view.RoomSetting, GetGameData());
    if (setting.IsChallenge())
        // The challenge titles come with the challenge screens; until then the mode's name stands in.
        battle->TemporarilyOverrideLobbyBgMap(
            view.MapIndex, OstrelLib::LEnum<ChallengeMode>::ToString(setting.ChallengeMode()));
    else if (setting.IsFriendlyBattle())
        battle->TemporarilyOverrideLobbyBgMap(
            view.MapIndex, LobbyShell::Text("FriendlyBattle.Text.Title", "FriendlyBattle.Text.Title"));
}

// Asks for a name only when the account has none and the tutorial is over. Closing the popup,
// whatever its result, releases the queue.
void LobbyMotion::CheckUserName()
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr || !TutorialDone() || !account->UserName.empty())
        return;
    QueueAction([](std::shared_ptr<Context> ctx) {
        LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        LobbyUtil::ShowChangeNamePopup([ctx](bool) { ctx->Done(); }, false,
                                       lobby != nullptr ? lobby->Datayard() : nullptr);
    });
}

void LobbyMotion::CheckPendingRewardBox()
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr || (!account->HavePendingBox() && account->LastBoxResult == nullptr))
        return;
    // Reads the account again when its turn comes, since it may have been replaced while the
    // action waited. A last result is confirmed and shown first; without one ProcessBox receives
    // null and goes to the pending boxes.
    QueueAction([this](std::shared_ptr<Context> ctx) {
        std::shared_ptr<RewardBoxTakeResult> last;
        if (const std::shared_ptr<Account>& current = GetAccount())
            last = current->LastBoxResult;
        if (last != nullptr)
            RewardPanel::ConfirmRewardBox(last);
        mRewardBoxQueue->ProcessBox(last, std::move(ctx));
    });
}

void LobbyMotion::CheckPendingAds()
{
    // A crate-slot ad that ended while the session had expired: one lobby action delivers it.
    if (RewardBoxViewAds::HavePendingAds())
        QueueAction([](std::shared_ptr<Context> ctx) {
            RewardBoxViewAds::ProcessPendingAds([ctx](bool) { ctx->Done(); });
        });
    // The same for a shop-crate ad.
    if (ShopBoxViewAds::HavePendingAds())
        QueueAction([](std::shared_ptr<Context> ctx) {
            ShopBoxViewAds::ProcessPendingAds([ctx](bool) { ctx->Done(); });
        });
}

// Picks the rows that are within their dates and pass the type, reason and condition tests, then
// queues one popup for each id with all of its rows.
void LobbyMotion::CheckContentIntroduce(LobbyEnterReason reason)
{
    // 1.
    if (!TutorialDone())
        return;
    if (reason != LobbyEnterReason::Login && reason != LobbyEnterReason::ChangeFaction &&
        reason != LobbyEnterReason::TutorialComplete)
        return;
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return;
    // 2. and 3.
    const int32_t now = OstrelLib::LDateTime::Now();
    const int32_t today = OstrelLib::LDateTime::DateNum();
    std::vector<std::pair<int32_t, std::vector<std::shared_ptr<ContentIntroduceData>>>> groups;
    for (const std::shared_ptr<ContentIntroduceData>& row : data->ContentIntroduceData) {
        if (row == nullptr || !row->isShow)
            continue;
        const int64_t start = StartTimeOf(row->startDate);
        // The start is included and the end is not: a period of 7 runs from the start up to, but
        // not at, 7 days later. The product is made in 64 bits because 25,000 days are
        // 2,160,000,000 seconds, more than an int32_t holds.
        if (now < start || now >= start + int64_t{row->period} * OstrelLib::LDateTime::SecondsInDay)
            continue;
        if (!PassesType(*row, today) || !PassesReason(*row, reason) || !PassesConditions(*row))
            continue;
        // 4.
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == row->id; });
        if (group == groups.end())
            groups.push_back({row->id, {row}});
        else
            group->second.push_back(row);
    }
    // 5.
    for (auto& [id, rows] : groups)
        QueueAction([rows = std::move(rows)](std::shared_ptr<Context> ctx) {
            OstrelLib::Engine::LUILayerManager* manager = UIManager();
            IntroducePopupUI* popup =
                manager != nullptr ? manager->AddLayer<IntroducePopupUI>(IntroducePopupUI::LayerDepth,
                                                                         IntroducePopupUI::TemplateName)
                                   : nullptr;
            // Without a popup nobody would call Done later, so the action ends itself and the next
            // one can start.
            if (popup == nullptr) {
                ctx->Done();
                return;
            }
            const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
            popup->Init(lobby != nullptr ? lobby->Datayard() : nullptr, rows, [ctx] { ctx->Done(); });
        });
}

void LobbyMotion::CheckLeagueReward()
{
    const AccountFaction* faction = LobbyOrCommanderFactionData();
    if (faction == nullptr || faction->LeagueInfo == nullptr || faction->LeagueInfo->SeasonReward.empty())
        return;
    // The reward is copied into the action because the faction record may have changed or gone by
    // the time it runs.
    QueueAction([reward = faction->LeagueInfo->SeasonReward](std::shared_ptr<Context> ctx) {
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        LeagueResultUI* popup =
            manager != nullptr ? manager->AddLayer<LeagueResultUI>(LeagueResultUI::TemplateName) : nullptr;
        if (popup == nullptr) {
            ctx->Done();
            return;
        }
        const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        popup->Init(lobby != nullptr ? lobby->Datayard() : nullptr, reward, [ctx] { ctx->Done(); });
    });
}

// Like the season reward, but read from the locally stored data of the current faction; no entry
// or an empty reward queues nothing.
void LobbyMotion::CheckLeagueReset()
{
    const AccountFaction* faction = LobbyOrCommanderFactionData();
    const LocalData* local = GetLocalData().get();
    if (faction == nullptr || local == nullptr)
        return;
    const auto found = local->FactionData.find(faction->Faction);
    if (found == local->FactionData.end() || found->second.SeasonReward.empty())
        return;
    QueueAction([reward = found->second.SeasonReward](std::shared_ptr<Context> ctx) {
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        LeagueResetUI* popup =
            manager != nullptr ? manager->AddLayer<LeagueResetUI>(LeagueResetUI::TemplateName) : nullptr;
        if (popup == nullptr) {
            ctx->Done();
            return;
        }
        const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        popup->Init(lobby != nullptr ? lobby->Datayard() : nullptr, reward, [ctx] { ctx->Done(); });
    });
}

// Queued without a condition; whether there is anything to show is left to the battle tab, and
// without that tab the action ends at once.
void LobbyMotion::CheckAttendance()
{
    QueueAction([](std::shared_ptr<Context> ctx) {
        LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        BattleUI* battle = lobby != nullptr ? lobby->GetTab<BattleUI>() : nullptr;
        if (battle == nullptr) {
            ctx->Done();
            return;
        }
        battle->AttendanceDayCheck([ctx] { ctx->Done(); });
    });
}

// Skipped after a login and after the tutorial; the remaining reasons, such as a faction change,
// queue the check.
void LobbyMotion::CheckAceSeason(LobbyEnterReason reason)
{
    if (reason == LobbyEnterReason::Login || reason == LobbyEnterReason::TutorialComplete)
        return;
    QueueAction(
        [](std::shared_ptr<Context> ctx) { AcePopupUI::CheckAceRefresh({}, {}, [ctx] { ctx->Done(); }); });
}

void LobbyMotion::CheckOnLobbyInappMessaging()
{
    if (!TutorialDone())
        return;
    // The event goes through the queue, so on lobby entry it is logged after the popups queued
    // before it. It shows nothing itself and calls Done at once.
    QueueAction([](std::shared_ptr<Context> ctx) {
        const auto& analytics = GetAnalytics();
        if (analytics) {
            const std::shared_ptr<Account>& account = GetAccount();
            // Without an account the event is still logged, with an empty set of mail rewards.
            analytics->LogLobbyEnter(account ? account->EventMailRewardIds
                                             : tsl::ordered_map<std::string, bool>{});
        }
        ctx->Done();
    });
}

// --- Queued presentations ---

void LobbyMotion::QueueRewardBox(std::shared_ptr<RewardBoxTakeResult> takeResult, bool prepend)
{
    // Null must stop here, because ProcessBox would read it as a request to check the pending
    // boxes.
    if (takeResult == nullptr)
        return;
    QueueAction(
        [this, takeResult](std::shared_ptr<Context> ctx) { mRewardBoxQueue->ProcessBox(takeResult, ctx); },
        prepend);
}

void LobbyMotion::QueueFactionLevelUp()
{
    QueueAction([](std::shared_ptr<Context> ctx) {
        // The upgrade that queued the show blocked input until it starts.
        LobbyFunc::UnblockUI();
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        // If the show is already open, a second one is not stacked on it and the action ends.
        if (manager == nullptr || manager->GetLayer<Upgrade_FactionUI>() != nullptr) {
            ctx->Done();
            return;
        }
        LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        Upgrade_FactionUI* show = manager->AddLayer<Upgrade_FactionUI>();
        show->Init(lobby != nullptr ? lobby->Datayard() : nullptr, [ctx] { ctx->Done(); });
        LobbyUtil::ShowNotify(SystemTextOrEmpty("FactionLevelUp"), true);
    });
}

void LobbyMotion::QueueArenaChange()
{
    // Compares the current arena with the one in the lobby's previous faction record; without such
    // a record both are the same arena.
    QueueAction([this](std::shared_ptr<Context> ctx) {
        const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        const AccountFaction* faction = LobbyOrCommanderFactionData();
        const ArenaType arena = faction != nullptr ? faction->ArenaNum : ArenaType::arena_0;
        const ArenaType prev =
            lobby != nullptr && lobby->PrevFactData() != nullptr ? lobby->PrevFactData()->ArenaNum : arena;
        Host::Ref<LobbyMotion> self = this;
        // Runs when the popup closes, possibly after this motion is gone, hence the ref. The name
        // check and the lobby event are queued before Done, while this action still counts as
        // running, so they wait their turn behind what is already queued.
        const auto onClose = [self, ctx] {
            if (LobbyMotion* m = self.Get()) {
                m->CheckUserName();
                m->CheckOnLobbyInappMessaging();
            }
            ctx->Done();
        };
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        if (manager == nullptr) {
            // The follow-up checks and Done are still due when there is no popup to close.
            onClose();
            return;
        }
        manager->AddLayer<ArenaInfoUI>("Arena_Info")
            ->Init(lobby != nullptr ? lobby->Datayard() : nullptr,
                   lobby != nullptr ? lobby->CurrentFaction() : Faction::none, arena, prev, onClose);
    });
}

// --- Reward plays ---

void LobbyMotion::PlayGoldMotion(int32_t gold, std::optional<Host::Vector3> startPos, bool noDelay)
{
    // This and the plays below pass the current total along with the amount gained, and play
    // nothing without the account or faction record they read that total from.
    const std::shared_ptr<Account>& account = GetAccount();
    if (account != nullptr)
        mPointMotion->Play(PointMotionType::Gold, account->TotalGold, gold, startPos, "", noDelay, false);
}

void LobbyMotion::PlayGemMotion(int32_t gem, std::optional<Host::Vector3> startPos, bool noDelay)
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account != nullptr)
        mPointMotion->Play(PointMotionType::Gem, account->TotalGem, gem, startPos, "", noDelay, false);
}

void LobbyMotion::PlayExpMotion(int32_t exp, std::optional<Host::Vector3> startPos, bool noDelay)
{
    if (const AccountFaction* faction = LobbyOrCommanderFactionData())
        mPointMotion->Play(PointMotionType::Exp, faction->FactionLevel.CurrentExp, exp, startPos, "", noDelay,
                           false);
}

// A faction without a medal box counts as 0 collected medals, so the motion still plays.
void LobbyMotion::PlayMedalMotion(int32_t medal, std::optional<Host::Vector3> startPos)
{
    if (const AccountFaction* faction = LobbyOrCommanderFactionData())
        mPointMotion->Play(PointMotionType::Medal,
                           faction->MedalBoxInfo ? faction->MedalBoxInfo->CollectedMedal : 0, medal, startPos,
                           "", false, false);
}

// Has no running total, so 0 is passed; the name is built from the rarity's enum name, with
// "Card_" in front.
void LobbyMotion::PlayCardMotion(CardRarity cardRarity, int32_t card, std::optional<Host::Vector3> startPos)
{
    mPointMotion->Play(PointMotionType::Card, 0, card, startPos,
                       "Card_" + OstrelLib::LEnum<CardRarity>::ToString(cardRarity), false, false);
}

void LobbyMotion::PlaySkillScore(int32_t matchPoint)
{
    if (const AccountFaction* faction = LobbyOrCommanderFactionData())
        mPointMotion->Play(PointMotionType::SkillPoint, faction->SkillScore, matchPoint, std::nullopt, "",
                           true, false);
}

// An account without a resource record counts as 0 tickets.
void LobbyMotion::PlayAceTicket(int32_t ticketCount)
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return;
    const int32_t tickets = account->AccountResource != nullptr ? account->AccountResource->AceTicket : 0;
    mPointMotion->Play(PointMotionType::AceTicket, tickets, ticketCount, std::nullopt, "", false, true);
}

// Plays nothing for a count of 0, for no token type, or when the account has no collect event that
// is on.
void LobbyMotion::PlayToken(int32_t tokenCount, CollectTokenType tokenType)
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (tokenCount == 0 || tokenType == CollectTokenType::None || account == nullptr ||
        account->CollectEvent == nullptr || !account->CollectEvent->IsEventOn())
        return;
    mPointMotion->Play(PointMotionType::WinterToken, account->CollectEvent->GetToken(tokenType), tokenCount,
                       std::nullopt, "", false, true);
}

void LobbyMotion::PlayChallengeRewardBoxMotion(CardRarity boxRarity, int32_t box,
                                               std::optional<Host::Vector3> startPos)
{
    mPointMotion->Play(PointMotionType::ChallengeRewardBox, 0, box, startPos,
                       "ChallengeBox_" + OstrelLib::LEnum<CardRarity>::ToString(boxRarity), false, false);
}

void LobbyMotion::PlayChallengeMedalMotion(int32_t medal, std::optional<Host::Vector3> startPos)
{
    mPointMotion->Play(PointMotionType::ChallengeMedal, 0, medal, startPos, "Medal", false, false);
}

// Starts the reward motions, then queues the arena popup if the arena changed. That popup waits
// while the motions are playing, and OnPointMotionCompleted lets it start.
void LobbyMotion::PlayBattleResult(const BattleResult& result)
{
    PlayGoldMotion(result.Gold);
    PlayGemMotion(result.Gem);
    PlayMedalMotion(result.Medal);
    PlaySkillScore(result.MatchPoint);
    PlayAceTicket(result.AceTicket);
    if (const std::shared_ptr<Account>& account = GetAccount())
        PlayToken(result.Token, CollectEvent::GetTokenTypeInProgress(*account));
    // The arena check comes last, so the motions above are already under way when the popup is
    // queued.
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (lobby->ArenaChanged())
            QueueArenaChange();
}

void LobbyMotion::PlayChallengeModeResult(const BattleResult& result)
{
    PlayGoldMotion(result.Gold);
    PlayChallengeMedalMotion(result.Medal);
    // An empty grade means no box. A grade that is no known rarity still plays one box, with the
    // rarity none.
    if (!result.BoxGrade.empty())
        PlayChallengeRewardBoxMotion(
            OstrelLib::LEnum<CardRarity>::TryParse(result.BoxGrade).value_or(CardRarity::none), 1);
}

}  // namespace Torka
