/*
 * Plays the animation that carries gained points from a start position to their counter in the
 * lobby. PointMotion builds one handler per point type, and Play creates a PlayInst that waits its
 * turn, launches flying icons or emulates them on a timer, and counts arrivals. Arrivals drive the
 * handler's counter, ticker and sound; the last one removes the icons, shows the amount label and,
 * for the newest play of the type, frees the handler. Plays of one type share that handler and its
 * count-up routine. Small press, fade and follow motions complete the code.
 */
#include "Scripts/UI/PointMotion.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/AssetStore.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Torka {

namespace {

// A play ends this long after its last arrival was due, even when icons never arrived.
constexpr float kSafetySec = 5.0f;
constexpr float kEmulateInterval = 0.03f;
constexpr float kDelayPerPlaying = 0.5f;
constexpr float kCountUpSec = 0.3f;
constexpr float kPulseGap = 0.08f;
constexpr float kLabelSec = 1.0f;
constexpr int32_t kLabelDepth = 800;

struct HandlerRow
{
    PointMotionType type;
    const char* tickerTag;
    bool discrete;
    const char* appearSound;
    const char* arriveSound;
    const char* anchorTag;
    // True replaces the flying icons by arrivals on a timer.
    bool noParticle;
};

// clang-format off
constexpr HandlerRow kHandlers[] = {
    {PointMotionType::Gold, "NavGoldIcon", false, "appearGold", "getGold", "AnchorGoldText", false},
    {PointMotionType::Exp, "NavExpIcon", false, "appearExp", "getExp", "AnchorExpText", false},
    {PointMotionType::Gem, "NavGemIcon", false, "appearGem", "getGem", "AnchorGemText", false},
    {PointMotionType::Medal, "MedalPanelIcon", true, "appearMedal", "getMedal", nullptr, false},
    {PointMotionType::Card, "Menu_Troops", false, "appearCard", "getCard", nullptr, false},
    {PointMotionType::SkillPoint, "Skill_Score", true, nullptr, "rankPointUp", "AnchorSkillScoreText", true},
    {PointMotionType::ChallengeRewardBox, "Menu_HQ", false, "appearCard", "getCard", nullptr, false},
    {PointMotionType::ChallengeMedal, "Menu_HQ", false, "appearMedal", "getMedal", nullptr, false},
    {PointMotionType::AceTicket, "Menu_Troops", false, "appearCard", "getCard", "Anchor_PointMotion_Troop", true},
    {PointMotionType::WinterToken, "Menu_Troops", false, "appearMedal", "getMedal", "Anchor_PointMotion_Troop", true},
};
// clang-format on

std::function<void(int32_t)> LobbySetter(PointMotionType type, LobbyUI* lobby)
{
    // An empty function means there is no counter to drive, so the plays test it before each call.
    if (lobby == nullptr)
        return {};
    Host::Ref<LobbyUI> ref = lobby;
    void (LobbyUI::*setter)(int32_t) = nullptr;
    switch (type) {
    case PointMotionType::Gold:
        setter = &LobbyUI::SetGoldValue;
        break;
    case PointMotionType::Exp:
        setter = &LobbyUI::SetFactionLevelValue;
        break;
    case PointMotionType::Gem:
        setter = &LobbyUI::SetGemValue;
        break;
    case PointMotionType::SkillPoint:
        setter = &LobbyUI::SetSkillScoreValue;
        break;
    case PointMotionType::Medal:
        // The medal count belongs to the battle tab, which supplies its own setter; without that
        // tab there is nothing to drive.
        if (BattleUI* battle = lobby->GetTab<BattleUI>())
            return battle->GetMedalBoxValueSetter();
        return {};
    default:
        return {};
    }
    // The lobby is looked up at each call, so a count-up that outlives it does nothing.
    return [ref, setter](int32_t value) {
        if (LobbyUI* l = ref.Get())
            (l->*setter)(value);
    };
}

Host::Vector3 FlatZ(Host::Vector3 v)
{
    v.z = 0;
    return v;
}

}  // namespace

// --- Plays ---

PointMotion::PlayInst::PlayInst(LobbyMotion& lobbyMotion, Handler& handler, int32_t pivotValue,
                                int32_t amount)
    : mLobbyMotion(&lobbyMotion), mHandler(&handler), mPivotValue(pivotValue), mAmount(amount)
{
}

bool PointMotion::PlayInst::IsFirstInst() const
{
    return mHandler->FirstInst.get() == this;
}

bool PointMotion::PlayInst::IsLastInst() const
{
    return mHandler->LastInst.get() == this;
}

void PointMotion::PlayInst::Play(const Host::Vector3& startPos, float delay, bool onlyShowLabel)
{
    // The pivot is the total after the gain: pivot 500 and amount 120 start the counter at 380.
    mStartValue = mPivotValue - mAmount;
    mStartPos = startPos;
    // A later play of the same type leaves the counter alone, since an earlier one may still be
    // counting.
    if (IsFirstInst() && mHandler->ValueSetter)
        mHandler->ValueSetter(mStartValue);
    std::shared_ptr<PlayInst> self = shared_from_this();
    // With three plays of one type the handler holds only the first and the last; the callback's
    // shared_ptr keeps the middle one alive.
    mDelay.DelayedCall(mLobbyMotion, delay, [self, startPos, onlyShowLabel] {
        if (onlyShowLabel)
            self->OnAllPointArrived();
        else if (self->mHandler->NoParticle)
            self->EmulateParticleArrives();
        else
            self->StartParticleAnimation(startPos);
    });
}

void PointMotion::PlayInst::StartParticleAnimation(const Host::Vector3& startPos)
{
    // 1. and 2.
    if (!mHandler->AppearSound.empty())
        LobbyUtil::PlayUISound(mHandler->AppearSound, mHandler->AppearSound);
    const std::string name = mAssetName.empty()
                                 ? std::string(OstrelLib::LEnum<PointMotionType>::ToString(mHandler->Type))
                                 : mAssetName;
    Host::Transform* container = mLobbyMotion->Container();
    Host::SceneObject* group = OstrelLib::LUtil::Instantiate("UI/Icon/" + name, container);
    mGo = group;
    // 3. The count is clamped to the icons the template holds, so a short template still completes.
    std::vector<AttractParticle*> icons;
    if (group != nullptr)
        icons = group->GetComponentsInChildren<AttractParticle>(true);
    const int32_t n =
        std::min(GetPointParticleCount(mHandler->Type, mAmount), static_cast<int32_t>(icons.size()));
    mTotalCount = n;
    // 4.
    for (int32_t i = 0; i < n; ++i)
        std::swap(icons[i], icons[i + OstrelLib::LRandom::RandIndex(static_cast<int32_t>(icons.size()) - i)]);
    // The swaps above put a random pick into the first n slots, each taking from its own slot or a
    // later one so that none repeats; the rest are hidden. With 20 icons and n 5, slots 5 to 19 go
    // inactive.
    for (std::size_t i = static_cast<std::size_t>(n); i < icons.size(); ++i)
        icons[i]->Owner().SetActive(false);
    // No icons, also when the group could not be created: a total of 0 makes this one arrival the
    // last, so the play ends at once. Past this point group is not null.
    if (n == 0) {
        OnArrivePoint(nullptr);
        return;
    }
    // 5.
    Host::Transform& groupTm = group->GetTransform();
    Host::Transform* parent = groupTm.Parent();
    // The group is moved before the target is converted, because dest is expressed in the group's
    // own space and would shift with it.
    groupTm.SetLocalPosition(FlatZ(parent != nullptr ? parent->InverseTransformPoint(startPos) : startPos));
    // Without a ticker the icons fly to the container, and without that to the world origin.
    Host::Vector3 destWorld = container != nullptr ? container->Position() : Host::Vector3{};
    if (OstrelLib::Engine::LTickScaler* ticker = mHandler->Ticker.Get())
        destWorld = ticker->GetTransform().Position();
    const Host::Vector3 dest = FlatZ(groupTm.InverseTransformPoint(destWorld));
    // 6.
    std::shared_ptr<PlayInst> self = shared_from_this();
    float longest = 0;
    for (int32_t i = 0; i < n; ++i) {
        AttractParticle* icon = icons[i];
        Host::Ref<Host::SceneObject> iconObj = &icon->Owner();
        // The callback owns a share of the play, so the play lives on while icons are still
        // flying; the icon itself is looked up again on arrival.
        icon->Init(dest, false, [self, iconObj] { self->OnArrivePoint(iconObj.Get()); });
        longest = std::max(longest, icon->AttractDuration);
    }
    StartSafetyTimer(longest);
}

void PointMotion::PlayInst::EmulateParticleArrives()
{
    // One arrival stands for one point here: an amount of 10 gives arrivals over 0.27 seconds and
    // a safety limit at 5.27.
    mTotalCount = mAmount;
    StartSafetyTimer(kEmulateInterval * static_cast<float>(mAmount - 1));
    mArrivals.Start(mLobbyMotion, EmulateRoutine(shared_from_this()));
}

// self is taken by value so that the coroutine frame owns the play across its waits; inst stays
// valid through it.
Host::Routine PointMotion::PlayInst::EmulateRoutine(std::shared_ptr<PlayInst> self)
{
    PlayInst* inst = self.get();
    const int32_t amount = inst->mAmount;
    for (int32_t i = 0; i < amount; ++i) {
        if (i > 0)
            co_yield Host::Wait::Seconds(kEmulateInterval);
        inst->OnArrivePoint(nullptr);
    }
}

void PointMotion::PlayInst::StartSafetyTimer(float lastArrivalSec)
{
    // Weak, because the timer belongs to the play: a shared_ptr in its callback would make the
    // play keep itself alive until the timer ran.
    std::weak_ptr<PlayInst> weak = shared_from_this();
    mSafety.DelayedCall(mLobbyMotion, lastArrivalSec + kSafetySec, [weak] {
        if (std::shared_ptr<PlayInst> self = weak.lock())
            self->ForceEnd();
    });
}

void PointMotion::PlayInst::ForceEnd()
{
    if (mFinished)
        return;
    mArrivals.Stop();
    // Leaves one arrival to come, so the ordinary path finishes the play: with 4 of 10 arrived the
    // count becomes 9, and the call below makes it 10.
    mArrivedCount = std::max(mArrivedCount, mTotalCount - 1);
    OnArrivePoint(nullptr);
}

void PointMotion::PlayInst::OnArrivePoint(Host::SceneObject* icon)
{
    if (mFinished)
        return;
    // 1.
    if (icon != nullptr)
        icon->SetActive(false);
    // 2.
    mArrivedCount += 1;
    const int32_t index = mArrivedCount;
    // Before the last arrival a discrete type shows start plus arrivals (from 380, the third shows
    // 383), while the others begin a single count-up to start plus amount on the first.
    if (index < mTotalCount) {
        if (mHandler->IsDiscreteValue) {
            if (mHandler->ValueSetter)
                mHandler->ValueSetter(mStartValue + index);
        } else if (index == 1 && mHandler->ValueSetter) {
            // The count-up holds a copy of the setter, so it can run on without the play.
            std::function<void(int32_t)> setter = mHandler->ValueSetter;
            mHandler->Routine.FloatLerp(mLobbyMotion, static_cast<float>(mStartValue),
                                        static_cast<float>(mStartValue + mAmount), kCountUpSec,
                                        [setter](float v) { setter(static_cast<int32_t>(std::lround(v))); });
        }
    } else if (IsLastInst()) {
        // Only the newest play settles the counter, and it stops the count-up first, whose next
        // step would otherwise overwrite the value.
        mHandler->Routine.Stop();
        if (mHandler->ValueSetter)
            mHandler->ValueSetter(LobbyUI::CurrValueId);
    }
    // 3.
    if (OstrelLib::Engine::LTickScaler* ticker = mHandler->Ticker.Get())
        if (ticker->ElapsedTime() > kPulseGap) {
            // Skipped while the ticker shows 0.08 seconds or less, which spaces out pulses when
            // arrivals come close together.
            ticker->SetEnabled(true);
            ticker->Tick();
        }
    if (!mHandler->ArriveSound.empty())
        LobbyUtil::PlayUISound(mHandler->ArriveSound, mHandler->ArriveSound);
    // 4.
    if (mArrivedCount >= mTotalCount)
        OnAllPointArrived();
}

void PointMotion::PlayInst::OnAllPointArrived()
{
    if (mFinished)
        return;
    // Set before the cleanup, so an arrival or timer callback that comes in later returns at once.
    mFinished = true;
    mSafety.Stop();
    if (Host::SceneObject* group = mGo.Get())
        group->GetScene().Destroy(*group);
    mGo = nullptr;
    ShowAmountResult();
    // A play that is no longer the newest ends without freeing the handler or reporting
    // completion.
    if (IsLastInst()) {
        Handler* handler = mHandler;
        LobbyMotion* motion = mLobbyMotion;
        // Keeps this play alive while the handler lets go of it.
        std::shared_ptr<PlayInst> self = shared_from_this();
        // Both are cleared before the notice, so a play started from it becomes the first of its
        // type again.
        handler->FirstInst = nullptr;
        handler->LastInst = nullptr;
        motion->OnPointMotionCompleted();
    }
}

void PointMotion::PlayInst::ShowAmountResult()
{
    Host::SceneObject* anchor = mHandler->AnchorGoods.Get();
    // Types without an anchor, such as Card and Medal, show no label.
    if (anchor == nullptr)
        return;
    Host::SceneObject* label = OstrelLib::LUtil::Instantiate("Widgets/Goods_Text", &anchor->GetTransform());
    if (label == nullptr)
        return;
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(*label, lobby != nullptr ? lobby->Datayard() : NimbraRoot());
    const auto param = OstrelLib::LStringParam::Create("Value", mAmount);
    TorkaString* strings = String();
    node.Set("Value",
             strings != nullptr ? strings->SystemText("IncreaseFront", &param) : std::to_string(mAmount));
    node.Set("PointType", std::string(OstrelLib::LEnum<PointMotionType>::ToString(mHandler->Type)));
    const bool sprite =
        mHandler->Type == PointMotionType::AceTicket || mHandler->Type == PointMotionType::WinterToken;
    node.Set("ShowSprite", sprite);
    node.Set("SpriteName",
             std::string(mHandler->Type == PointMotionType::AceTicket ? "Icon_AceTicket"
                                                                      : "Icon_EventChristmas_Reward"));
    if (auto* panel = label->GetComponent<Host::Panel>())
        panel->Depth = kLabelDepth;
    label->GetScene().Destroy(*label, kLabelSec);
}

// --- The player ---

PointMotion::PointMotion(LobbyMotion& lobbyMotion) : mLobbyMotion(&lobbyMotion)
{
    RegisterPointMotionComponents();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Host::Transform* uiRoot = manager != nullptr ? manager->RootTm() : nullptr;
    // Used when a play gives no start: 200 units below the origin in the root's space, converted
    // once here.
    mDefaultStartPos = uiRoot != nullptr ? uiRoot->TransformPoint({0, -200, 0}) : Host::Vector3{0, -200, 0};
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    for (const HandlerRow& row : kHandlers) {
        // Allocated on its own, because plays keep a raw pointer to their handler, which must not
        // move.
        auto handler = std::make_unique<Handler>();
        handler->Type = row.type;
        handler->IsDiscreteValue = row.discrete;
        handler->AppearSound = row.appearSound != nullptr ? row.appearSound : "";
        handler->ArriveSound = row.arriveSound != nullptr ? row.arriveSound : "";
        handler->NoParticle = row.noParticle;
        // Setter, ticker and anchor are bound to the lobby that exists now; without one they stay
        // empty, and plays run without counter, pulse or label.
        handler->ValueSetter = LobbySetter(row.type, lobby);
        if (lobby != nullptr) {
            if (Host::SceneObject* tick =
                    Nimbra::NimbraTagFindExt::FindNimbraTag(lobby->Owner(), row.tickerTag))
                handler->Ticker =
                    &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(
                        *tick);
            if (row.anchorTag != nullptr)
                if (Host::SceneObject* anchor =
                        Nimbra::NimbraTagFindExt::FindNimbraTag(lobby->Owner(), row.anchorTag))
                    handler->AnchorGoods = anchor;
        }
        mHandlers[row.type] = std::move(handler);
    }
}

PointMotion::~PointMotion() = default;

void PointMotion::Play(Type pointType, int32_t pivotValue, int32_t amount,
                       std::optional<Host::Vector3> startPos, const std::string& assetName, bool noDelay,
                       bool onlyShowLabel)
{
    // 1.
    Handler* handler = GetHandler(pointType);
    if (amount <= 0 || handler == nullptr)
        return;
    // 2.
    const float delay = noDelay ? 0.0f : kDelayPerPlaying * static_cast<float>(CountPlayingMotions());
    // 3.
    auto inst = std::make_shared<PlayInst>(*mLobbyMotion, *handler, pivotValue, amount);
    inst->SetAssetName(assetName);
    // The play is registered after the delay is worked out, so it does not wait for itself, and
    // before it starts, since it then asks whether it is the first.
    if (handler->FirstInst == nullptr)
        handler->FirstInst = inst;
    handler->LastInst = inst;
    // 4.
    inst->Play(startPos.value_or(mDefaultStartPos), delay, onlyShowLabel);
}

bool PointMotion::HavePlayingMotions() const
{
    return CountPlayingMotions() > 0;
}

// Counts types, not plays: with two Gold plays and one Gem play running it gives 2, so the next
// play waits 1 second.
int32_t PointMotion::CountPlayingMotions() const
{
    int32_t count = 0;
    for (const auto& [type, handler] : mHandlers)
        if (handler->HavePlayingInst())
            ++count;
    return count;
}

int32_t PointMotion::GetPointParticleCount(Type type, int32_t amount)
{
    // Small amounts get one icon per point.
    if (amount < 16)
        return amount;
    float k = 0;
    switch (type) {
    case Type::Gold:
        k = 15;
        break;
    case Type::Exp:
        k = 30;
        break;
    case Type::Gem:
        k = 7;
        break;
    case Type::Card:
        k = 40;
        break;
    case Type::Medal:
        return amount;
    default:
        return 1;
    }
    // Growth follows the square root: Gold 1000 gives 1 * 15 + 15 = 30 icons, and 4000 gives 45,
    // held to 40.
    const float n = std::floor(std::sqrt(static_cast<float>(amount) / 1000.0f) * k + 15.0f);
    return std::clamp(static_cast<int32_t>(n), 16, 40);
}

PointMotion::Handler* PointMotion::GetHandler(Type type)
{
    const auto found = mHandlers.find(type);
    return found != mHandlers.end() ? found->second.get() : nullptr;
}

// --- Flying icons ---

void AttractParticle::Init(const Host::Vector3& destPos, bool destIsWorldPos, std::function<void()> onFinish)
{
    Host::Transform* parent = GetTransform().Parent();
    mDestPos = destIsWorldPos && parent != nullptr ? parent->InverseTransformPoint(destPos) : destPos;
    mOnFinish = std::move(onFinish);
}

void AttractParticle::OnLateUpdate()
{
    Host::Transform& tm = GetTransform();
    // 1.
    if (!Visible)
        tm.SetLocalScale({0, 0, 0});
    // 2.
    if (!StartAttract)
        return;
    // The start is read on the first attracted frame, not in Init, so the flight begins wherever
    // the icon has got to by then.
    if (mElapsed == 0)
        mStartPos = tm.LocalPosition();
    mElapsed += GetWorld().DeltaTime();
    // A duration of 0 or less jumps to the target at once and avoids a division by zero.
    const float t = AttractDuration > 0 ? std::clamp(mElapsed / AttractDuration, 0.0f, 1.0f) : 1.0f;
    // With AttractPower 2, half the time covers a quarter of the way, so the icon speeds up; 1
    // would be linear.
    const float p = std::clamp(std::pow(t, AttractPower), 0.0f, 1.0f);
    tm.SetLocalPosition(mStartPos + (mDestPos - mStartPos) * p);
    if (t >= 1 && mOnFinish) {
        // Moved out before the call so that it runs once, and because the callback may destroy the
        // group this icon belongs to.
        std::function<void()> onFinish = std::move(mOnFinish);
        mOnFinish = nullptr;
        onFinish();
    }
}

// --- Press feedback and small motions ---

namespace {

// Starts from the current scale, so a release in the middle of a press animation carries on
// without a jump.
void ScaleTo(OstrelLib::Engine::LRoutine& routine, Host::Component& c, Host::Vector3 to)
{
    Host::Ref<Host::SceneObject> obj = &c.Owner();
    const Host::Vector3 from = c.GetTransform().LocalScale();
    routine.FloatLerp(&c, 0, 1, 0.1f, [obj, from, to](float t) {
        if (Host::SceneObject* o = obj.Get())
            o->GetTransform().SetLocalScale(from + (to - from) * t);
    });
}

}  // namespace

void ClickMotion::OnCreate()
{
    // Taken once at creation, since a scale read during a press would already be changed and would
    // be restored as the normal size.
    mOriginSize = GetTransform().LocalScale();
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (lobby != nullptr && AttachDragSourceInLobby && manager != nullptr &&
        manager->TopLayerInNormal() == lobby)
        if (OstrelLib::Engine::LSwipeFrame* frame = lobby->SwipeFrame())
            frame->AttachDragSource(Owner());
}

void ClickMotion::OnPress(bool down)
{
    ScaleTo(mScale, *this, down ? Host::Vector3{SunkenSize[0], SunkenSize[1], 1} : mOriginSize);
}

void CurrentSelect::OnPress(bool down)
{
    ScaleTo(mScale, *this, down ? Host::Vector3{0.9f, 0.9f, 1} : Host::Vector3{MaxSize[0], MaxSize[1], 1});
}

namespace {

Host::Ref<Host::Tween>& FadeTween()
{
    // One tween is shared by the whole program: the last FadeMotion to run Init supplies it, and
    // Execute on another instance plays it too.
    static Host::Ref<Host::Tween> tween;
    return tween;
}

}  // namespace

void FadeMotion::Init()
{
    Host::SceneObject* fade = Owner().Find("Fade");
    FadeTween() = fade != nullptr ? fade->GetComponent<Host::Tween>() : nullptr;
}

void FadeMotion::Execute(std::function<void()> onMiddelFinished, std::function<void()> onFinished)
{
    // Without a live tween the call ends here and neither callback is run.
    if (Host::Tween* tween = FadeTween().Get())
        OstrelLib::LUtil::PingPongTweenOnce(*tween, std::move(onMiddelFinished), std::move(onFinished));
}

void MoveToTarget::Move(Host::Transform* target, float duration, bool immediately)
{
    if (immediately) {
        if (target != nullptr)
            GetTransform().SetPosition(target->Position());
        mTarget = nullptr;
        return;
    }
    // The object is stored, not its position, so a moving target is followed and a destroyed one
    // ends the motion.
    mTarget = target != nullptr ? &target->Owner() : nullptr;
    mDuration = duration;
    mElapsed = 0;
}

void MoveToTarget::OnUpdate()
{
    Host::SceneObject* targetObj = mTarget.Get();
    if (targetObj == nullptr)
        return;
    Host::Transform* target = &targetObj->GetTransform();
    mElapsed += GetWorld().DeltaTime();
    // Also ends a duration of 0 on the first update, before the division below.
    if (mElapsed >= mDuration) {
        GetTransform().SetPosition(target->Position());
        mTarget = nullptr;
        return;
    }
    // The blend starts from the current position, not the original one, so t is a share of the
    // distance left: at 0.5 the step covers half of what remains.
    const float t = std::clamp(mElapsed / mDuration, 0.0f, 1.0f);
    const Host::Vector3 from = GetTransform().Position();
    GetTransform().SetPosition(from + (target->Position() - from) * t);
}

void GainEffect::CompleteEffect()
{
    if (mOnComplete)
        mOnComplete();
    // Destroyed last, so the callback runs while the effect still exists.
    Owner().GetScene().Destroy(Owner());
}

void RegisterPointMotionComponents()
{
    Host::AssetStore::RegisterComponent<AttractParticle>("AttractParticle");
}

}  // namespace Torka
