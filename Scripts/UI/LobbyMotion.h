// The lobby's action queue. The lobby shows many things that must not overlap (the crate show, the name
// prompt, league results, introductions, the arena change, the faction level-up, attendance and Ace-season
// refreshes): LobbyMotion runs them one at a time, the next only when the running one reports done, and
// holds waiting actions back while reward icons fly to the lobby's counters. It also owns the reward
// icon player (PointMotion), the inline notice strip and the reward-box queue. A component on the child
// "Direction" of the persistent LobbyFunc layer, kept in Torka::LobbyMotion().
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class LobbyMotion;
class PointMotion;
class RewardBoxEnvironment;
struct RewardBoxTakeResult;
struct S_Login;

// Why the lobby is being entered.
// clang-format off
#define TORKA_LOBBY_ENTER_REASON_LIST(X) X(None, 0) X(Login, 1) X(ChangeFaction, 2) X(BattleFinish, 3) X(TutorialComplete, 4)
OSTREL_ENUM(LobbyEnterReason, int32_t, TORKA_LOBBY_ENTER_REASON_LIST)
// clang-format on

// Serves one lobby action with a whole chain of crates: each finished crate show asks for the next pending
// one, and only when none is left does the action end.
class RewardBoxQueue
{
public:
    explicit RewardBoxQueue(LobbyMotion& lobbyMotion) : mLobbyMotion(&lobbyMotion) {}
    void ProcessBox(std::shared_ptr<RewardBoxTakeResult> takeResult,
                    std::shared_ptr<class LobbyMotionContext> ctx);
    void CheckPendingBox(bool isReopen);
    void ClearBoxForReopen();
    void Finish(bool ignoreContext);
    bool Serving() const { return mContext != nullptr; }

private:
    void StartRewardBox(std::shared_ptr<RewardBoxTakeResult> takeResult, bool isReopen);

    LobbyMotion* mLobbyMotion;
    std::shared_ptr<RewardBoxEnvironment> mBoxMotion;
    std::shared_ptr<class LobbyMotionContext> mContext;
};

// The strip of short notices under the lobby's top edge, one message at a time.
class InlineNotification
{
public:
    explicit InlineNotification(LobbyMotion& lobbyMotion) : mLobbyMotion(&lobbyMotion) {}
    void Enqueue(const std::string& message);
    void SetEnable(bool enable);
    void Check();
    const std::deque<std::string>& Messages() const { return mNotiMsgQueue; }

private:
    static Host::Routine NotiRoutine(InlineNotification* self);

    LobbyMotion* mLobbyMotion;
    std::deque<std::string> mNotiMsgQueue;
    OstrelLib::Engine::LRoutine mNotiRoutine;
    bool mShowing = false;  // the routine runs and has not reached its end
    bool mDisable = false;
};

// The handle of one running lobby action: the only way to end it.
class LobbyMotionContext
{
public:
    explicit LobbyMotionContext(LobbyMotion& motion);
    void Done();

private:
    Host::Ref<LobbyMotion> mMotion;
};

class LobbyMotion : public Host::Cloneable<LobbyMotion>
{
public:
    using Context = LobbyMotionContext;
    using Action = std::function<void(std::shared_ptr<Context>)>;

    LobbyMotion();
    LobbyMotion(const LobbyMotion& other);
    ~LobbyMotion() override;

    // The "LobbyFront" container, the icon player, the notice strip and the box queue; an empty queue.
    // Also fills the slot Torka::GetLobbyMotion() and installs the session's reset hook. Once, while the
    // lobby is built (the icon player finds the lobby's counters then).
    void Init();

    // Queue core.
    void QueueAction(Action action, bool prepend = false);
    bool HaveQueuedMotion() const { return !mQueuedMotions.empty(); }
    bool Running() const { return mRunningAction != nullptr; }
    std::size_t QueuedCount() const { return mQueuedMotions.size(); }
    Host::Transform* Container() const;
    PointMotion& GetPointMotion() const { return *mPointMotion; }
    InlineNotification& Notification() const { return *mInlineNotification; }
    RewardBoxQueue& GetRewardBoxQueue() const { return *mRewardBoxQueue; }
    void OnPointMotionCompleted();
    void Reset();
    void SetActionDone(const Context& context);

    // Lobby entry and presentations; `login` is the login reply when entered after a login.
    void CheckOnLobbyEnter(LobbyEnterReason reason, const S_Login* login);
    void CheckUserName();
    void CheckPendingRewardBox();
    void CheckContentIntroduce(LobbyEnterReason reason);
    void CheckLeagueReset();
    void CheckOnLobbyInappMessaging();
    void QueueRewardBox(std::shared_ptr<RewardBoxTakeResult> takeResult, bool prepend);
    void QueueFactionLevelUp();
    void QueueArenaChange();

    // Reward plays: the counter's value after the gain is the pivot.
    void PlayGoldMotion(int32_t gold, std::optional<Host::Vector3> startPos = {}, bool noDelay = false);
    void PlayGemMotion(int32_t gem, std::optional<Host::Vector3> startPos = {}, bool noDelay = false);
    void PlayExpMotion(int32_t exp, std::optional<Host::Vector3> startPos = {}, bool noDelay = false);
    void PlayMedalMotion(int32_t medal, std::optional<Host::Vector3> startPos = {});
    void PlayCardMotion(CardRarity cardRarity, int32_t card, std::optional<Host::Vector3> startPos = {});
    void PlaySkillScore(int32_t matchPoint);
    void PlayAceTicket(int32_t ticketCount);
    void PlayToken(int32_t tokenCount, CollectTokenType tokenType);
    void PlayChallengeRewardBoxMotion(CardRarity boxRarity, int32_t box,
                                      std::optional<Host::Vector3> startPos = {});
    void PlayChallengeMedalMotion(int32_t medal, std::optional<Host::Vector3> startPos = {});
    void PlayBattleResult(const BattleResult& result);
    void PlayChallengeModeResult(const BattleResult& result);

private:
    void ProcessPendingMotions();
    bool IsPointMotionBlock();
    void CheckPendingAds();
    void CheckLeagueReward();
    void CheckAttendance();
    void CheckAceSeason(LobbyEnterReason reason);
    void ContinueActiveBattle(const S_Login& login);

    Host::Ref<Host::SceneObject> mFrontContainer;
    std::unique_ptr<PointMotion> mPointMotion;
    std::unique_ptr<InlineNotification> mInlineNotification;
    std::unique_ptr<RewardBoxQueue> mRewardBoxQueue;
    std::shared_ptr<Context> mRunningAction;
    std::deque<Action> mQueuedMotions;
};

}  // namespace Torka
