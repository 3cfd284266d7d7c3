// Reward point motions: a gain of gold, gems, experience, medals, cards, skill score, Ace tickets or
// event tokens shown in the lobby as a burst of icons that fly from a start point to the matching counter,
// while the counter counts up from the old value to the new one and pulses at each arrival; a label with
// the amount pops up at the end. One handler per kind of point; plays of one kind that overlap form one
// run. Also the small motion components of the lobby: press feedback, fades, moves and gain effects.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host
namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

class LobbyMotion;

// clang-format off
#define TORKA_POINT_MOTION_TYPE_LIST(X) X(Gold, 0) X(Exp, 1) X(Gem, 2) X(Medal, 3) X(Card, 4) X(SkillPoint, 5) \
    X(ChallengeRewardBox, 6) X(ChallengeMedal, 7) X(AceTicket, 8) X(WinterToken, 9)
OSTREL_ENUM(PointMotionType, int32_t, TORKA_POINT_MOTION_TYPE_LIST)
// clang-format on

class PointMotion
{
public:
    using Type = PointMotionType;
    class PlayInst;

    struct Handler
    {
        OstrelLib::Engine::LRoutine Routine;
        std::shared_ptr<PlayInst> FirstInst;
        std::shared_ptr<PlayInst> LastInst;
        PointMotionType Type = PointMotionType::Gold;
        Host::Ref<OstrelLib::Engine::LTickScaler> Ticker;
        Host::Ref<Host::SceneObject> AnchorGoods;  // the label anchor's object
        std::function<void(int32_t)> ValueSetter;
        bool IsDiscreteValue = false;
        std::string AppearSound;
        std::string ArriveSound;
        bool NoParticle = false;

        bool HavePlayingInst() const { return LastInst != nullptr; }
    };

    // One play of one kind.
    class PlayInst : public std::enable_shared_from_this<PlayInst>
    {
    public:
        PlayInst(LobbyMotion& lobbyMotion, Handler& handler, int32_t pivotValue, int32_t amount);
        void Play(const Host::Vector3& startPos, float delay, bool onlyShowLabel);
        bool IsFirstInst() const;
        bool IsLastInst() const;
        int32_t StartValue() const { return mStartValue; }
        int32_t ArrivedCount() const { return mArrivedCount; }
        int32_t TotalCount() const { return mTotalCount; }
        int32_t Amount() const { return mAmount; }
        // Where the icons start, once Play ran.
        const Host::Vector3& StartPos() const { return mStartPos; }
        const std::string& AssetName() const { return mAssetName; }
        // The icon template's name when it is not the kind's.
        void SetAssetName(std::string assetName) { mAssetName = std::move(assetName); }

    private:
        void StartParticleAnimation(const Host::Vector3& startPos);
        void EmulateParticleArrives();
        static Host::Routine EmulateRoutine(std::shared_ptr<PlayInst> self);
        // Ends the play a while after its last arrival was due, arrived or not.
        void StartSafetyTimer(float lastArrivalSec);
        void ForceEnd();
        void OnArrivePoint(Host::SceneObject* icon);
        void OnAllPointArrived();
        void ShowAmountResult();

        OstrelLib::Engine::LRoutine mDelay;
        OstrelLib::Engine::LRoutine mArrivals;
        OstrelLib::Engine::LRoutine mSafety;
        std::string mAssetName;
        bool mFinished = false;
        Host::Ref<Host::SceneObject> mGo;
        LobbyMotion* mLobbyMotion;
        Handler* mHandler;
        int32_t mPivotValue = 0;
        int32_t mStartValue = 0;
        int32_t mAmount = 0;
        int32_t mArrivedCount = 0;
        int32_t mTotalCount = 0;
        Host::Vector3 mStartPos{};
    };

    explicit PointMotion(LobbyMotion& lobbyMotion);
    ~PointMotion();

    void Play(Type pointType, int32_t pivotValue, int32_t amount, std::optional<Host::Vector3> startPos,
              const std::string& assetName, bool noDelay, bool onlyShowLabel);
    bool HavePlayingMotions() const;
    int32_t CountPlayingMotions() const;
    // The burst's icon count for an amount of that kind.
    static int32_t GetPointParticleCount(Type type, int32_t amount);
    Handler* GetHandler(Type type);

private:
    LobbyMotion* mLobbyMotion;
    std::map<Type, std::unique_ptr<Handler>> mHandlers;
    Host::Vector3 mDefaultStartPos;
};

// One flying icon: moves from where it stands to its destination once its template's animation sets
// StartAttract, invisible while Visible is false.
class AttractParticle : public Host::Cloneable<AttractParticle>
{
public:
    bool Visible = false;
    bool StartAttract = false;
    float AttractDuration = 0.4f;
    float AttractPower = 2.0f;
    OSTREL_RECORD(AttractParticle, (Visible)(StartAttract)(AttractDuration)(AttractPower))

    void Init(const Host::Vector3& destPos, bool destIsWorldPos, std::function<void()> onFinish);
    void OnLateUpdate() override;

private:
    Host::Vector3 mDestPos;
    Host::Vector3 mStartPos;
    float mElapsed = 0;
    std::function<void()> mOnFinish;
};

// Press feedback: the widget sinks while pressed.
class ClickMotion : public Host::Cloneable<ClickMotion>
{
public:
    float SunkenSize[2] = {0.9f, 0.9f};
    bool AttachDragSourceInLobby = true;

    void OnCreate() override;
    void OnPress(bool down);

private:
    Host::Vector3 mOriginSize{1, 1, 1};
    OstrelLib::Engine::LRoutine mScale;
};

class CurrentSelect : public Host::Cloneable<CurrentSelect>
{
public:
    float MaxSize[2] = {1.1f, 1.1f};
    void OnPress(bool down);

private:
    OstrelLib::Engine::LRoutine mScale;
};

// A full-screen fade whose one alpha tween plays forward and back once.
class FadeMotion : public Host::Cloneable<FadeMotion>
{
public:
    void Init();
    static void Execute(std::function<void()> onMiddelFinished, std::function<void()> onFinished);
};

class MoveToTarget : public Host::Cloneable<MoveToTarget>
{
public:
    void Move(Host::Transform* target, float duration, bool immediately);
    void OnUpdate() override;

private:
    Host::Ref<Host::SceneObject> mTarget;
    float mDuration = 0;
    float mElapsed = 0;
};

class GainEffect : public Host::Cloneable<GainEffect>
{
public:
    void SetOnComplete(std::function<void()> onComplete) { mOnComplete = std::move(onComplete); }
    void CompleteEffect();

private:
    std::function<void()> mOnComplete;
};

// Makes AttractParticle known to the icon templates.
void RegisterPointMotionComponents();

}  // namespace Torka
