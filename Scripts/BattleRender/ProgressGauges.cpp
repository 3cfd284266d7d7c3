/*
 * Runs the pooled HUD widgets that show a passing time or a count. Each class acquires its widget
 * while being set up; if the pool, the icon or its container is missing, it goes on without one
 * and its later calls draw nothing. ProgressBarGauge is fed by its owner's SetProgress calls or by
 * the lerp that its Show starts, while ActivateTimer runs a countdown of its own. These routines
 * are hosted on the widget but write through the C++ object, so the destructors stop them. Release
 * hands the widget back and clears the pointer to it, so a second call finds nothing to return.
 */
#include "Scripts/BattleRender/ProgressGauges.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Torka {

namespace {

// Looks for the component first, so a widget that comes back from the pool with one does not
// collect another.
OstrelLib::Engine::LEmptyComponent& RoutineHost(Host::SceneObject& obj)
{
    auto* host = obj.GetComponent<OstrelLib::Engine::LEmptyComponent>();
    return host != nullptr ? *host : obj.AddComponent<OstrelLib::Engine::LEmptyComponent>();
}

}  // namespace

ProgressBarGauge::ProgressBarGauge(OstrelLib::LVector2 fieldPos, Type type, const HudIcon* hudIcon)
    : mType(type)
{
    ObjectPool* pool = RenderServices::Pool();
    if (type == Type::None || pool == nullptr || hudIcon == nullptr || hudIcon->mUIContainer == nullptr)
        return;
    mGaugeObj = pool->AcquireUI(type == Type::Bomb ? "BombGauge" : "ProgressBarGauge", hudIcon->mUIContainer);
    if (mGaugeObj == nullptr)
        return;
    // Both children are optional: a missing one leaves its reference empty, and SetProgress skips
    // that part.
    if (Host::SceneObject* gauge = mGaugeObj->Find("Background/Gauge"))
        mGaugeSprite = gauge->GetComponent<Host::Sprite>();
    if (Host::SceneObject* timer = mGaugeObj->Find("Background/Timer"))
        mTimeLabel = timer->GetComponent<Host::Label>();
    hudIcon->AlignToUI(mGaugeObj->GetTransform(), RenderUtil::FieldToWorld(fieldPos), Host::Vector3());
    ResetAnimation();
}

// This stops the routines, which hold a raw pointer to the gauge, but does not return the widget.
// The owner has to call Release before dropping a gauge that still has its object.
ProgressBarGauge::~ProgressBarGauge()
{
    mHeatCoroutine.Stop();
    mLerp.Stop();
    mReleaseCall.Stop();
}

// Puts the widget into the first pose of its clip, because a pooled one may still show the end of
// the closing clip from its last use. Sample must run between Play and Stop to apply that pose.
// The player then stays disabled until SetProgress starts the closing clip.
void ProgressBarGauge::ResetAnimation()
{
    if (mGaugeObj == nullptr)
        return;
    auto* clips = mGaugeObj->GetComponent<Host::ClipPlayer>();
    if (clips == nullptr || clips->PlayOnCreate.empty())
        return;
    clips->SetEnabled(true);
    clips->Play(clips->PlayOnCreate);
    clips->Sample();
    clips->Stop();
    clips->SetEnabled(false);
}

float ProgressBarGauge::Fill() const
{
    const Host::Sprite* sprite = mGaugeSprite.Get();
    return sprite != nullptr ? sprite->FillAmount : 0.0f;
}

std::string ProgressBarGauge::TimeText() const
{
    const Host::Label* label = mTimeLabel.Get();
    return label != nullptr ? label->Text : std::string();
}

void ProgressBarGauge::SetProgress(float elapsed, float total)
{
    mElapsed = elapsed;
    mTotal = total;
    if (mGaugeObj == nullptr)
        return;
    // Both values negative is the signal to drop the bar at once, without the closing clip.
    if (elapsed < 0 && total < 0) {
        Release();
        return;
    }
    // At 1.5 of 6 a Bar or Heat gauge is filled to 0.25, a Bomb gauge to 0.75, and the label reads
    // 4.5. A total of 0 counts as finished, which also avoids the division.
    float fill = total != 0 ? std::clamp(elapsed / total, 0.0f, 1.0f) : 1.0f;
    if (mType != Type::Bar && mType != Type::Heat)
        fill = 1 - fill;
    if (Host::Sprite* sprite = mGaugeSprite.Get())
        sprite->FillAmount = fill;
    if (Host::Label* label = mTimeLabel.Get())
        label->Text = fmt::format("{:.1f}", total - elapsed);
    // A heat bar never closes by reaching its end; it goes only through Release or a report with
    // both values negative.
    if (elapsed < total || mType == Type::Heat)
        return;
    auto* clips = mGaugeObj->GetComponent<Host::ClipPlayer>();
    const bool animated = clips != nullptr && !clips->PlayOnCreate.empty();
    // Without a clip the widget goes back immediately. Otherwise it stays 0.5 s for the clip, and
    // mReleasing keeps further reports past the end from restarting the clip and the delay.
    if (!animated) {
        Release();
    } else if (!mReleasing) {
        clips->SetEnabled(true);
        clips->Play(clips->PlayOnCreate);
        mReleasing = true;
        mReleaseCall.DelayedCall(&RoutineHost(*mGaugeObj), 0.5f, [this] { Release(); });
    }
}

void ProgressBarGauge::SetHeat(bool isHeat)
{
    Host::Sprite* sprite = mGaugeSprite.Get();
    if (isHeat && sprite != nullptr && mGaugeObj != nullptr) {
        // UpdateHeatGauge calls this on each report, so a pulse that is already running must be
        // left alone or it would start over every time.
        if (!mHeatCoroutine.IsStopped())
            return;
        // The callbacks hold a Ref to the sprite rather than this gauge, and check it on each
        // tick. Red and alpha move together between 0.6 and 1.
        Host::Ref<Host::Sprite> fill = sprite;
        mHeatCoroutine.Loop(
            &RoutineHost(*mGaugeObj), 0.1f, 100, true,
            [fill](float t) {
                if (Host::Sprite* s = fill.Get()) {
                    const float l = 0.6f + 0.4f * t;
                    s->SetColor({l, 0, 0, l});
                }
            },
            [fill] {
                if (Host::Sprite* s = fill.Get())
                    s->SetColor({1, 1, 1, 1});
            });
        return;
    }
    // The pulse is stopped before the colour is reset, so that no later tick can tint the sprite
    // again.
    mHeatCoroutine.Stop();
    if (sprite != nullptr)
        sprite->SetColor({1, 1, 1, 1});
}

void ProgressBarGauge::Release()
{
    // This has to come first: it needs mGaugeSprite to restore the white colour before the widget
    // returns to the pool.
    SetHeat(false);
    if (mGaugeObj != nullptr)
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseUI(mGaugeObj);
    // The null object is also what tells PartyInstance that it needs a new production or heat bar.
    mGaugeObj = nullptr;
    mGaugeSprite = nullptr;
    mTimeLabel = nullptr;
}

ProgressBarGauge* ProgressBarGauge::Show(UnitInstance* inst, Type type, float duration,
                                         OstrelLib::LVector2 position)
{
    if (inst == nullptr)
        return nullptr;
    // A position of (0, 0) stands for "at the actor", so a gauge cannot be asked for at the exact
    // origin while there is an actor.
    if (position.X == 0 && position.Y == 0 && inst->Actor() != nullptr)
        position = OstrelLib::LVector2(inst->Actor()->Pos());
    IHud* hud = inst->Parent() != nullptr ? inst->Parent()->Hud() : nullptr;
    auto owned = std::make_unique<ProgressBarGauge>(position, type, hud != nullptr ? hud->Icon() : nullptr);
    // The raw pointer is taken before ownership moves to the unit instance at the end. The lerp
    // goes on using it, which works because the gauge's destructor stops mLerp.
    ProgressBarGauge* gauge = owned.get();
    gauge->mDuration = duration;
    gauge->mTotal = duration;
    if (gauge->mGaugeObj != nullptr) {
        ActorComp* actor = inst->Actor();
        const float step = static_cast<float>(Const::SpawnOnArriveTickTime);
        gauge->mLerp.FloatLerp(&RoutineHost(*gauge->mGaugeObj), 0, duration, duration,
                               [gauge, actor, type, duration, step](float value) {
                                   if (actor != nullptr && actor->IsDead()) {
                                       gauge->Release();
                                       return;
                                   }
                                   // The bar moves in the steps of the battle's spawn clock.
                                   if (type != Type::Bomb && value < duration)
                                       value = std::floor(value / step) * step;
                                   // With a step of 0.5, for example, 1.7 is shown as 1.5. The
                                   // final value is passed on unrounded: a duration of 1.2 cut
                                   // down to 1.0 would never reach the total, and the bar would
                                   // not close.
                                   gauge->SetProgress(value, duration);
                               });
    }
    return inst->AddProgressBarGague(std::move(owned));
}

ProgressStack::ProgressStack(OstrelLib::LVector2 fieldPos, const HudIcon* hudIcon, int32_t requiredStack)
{
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr || hudIcon == nullptr || hudIcon->mUIContainer == nullptr)
        return;
    mStackObj = pool->AcquireUI("ProgressStack", hudIcon->mUIContainer);
    if (mStackObj == nullptr)
        return;
    Host::SceneObject* grid = mStackObj->Find("Anchor_Stack");
    if (grid == nullptr)
        return;
    for (int32_t i = 0; i < requiredStack; ++i) {
        Host::SceneObject* slot = OstrelLib::LUtil::Instantiate("Widgets/Stack", &grid->GetTransform());
        Host::SceneObject* fill = slot != nullptr ? slot->Find("Background/Gauge") : nullptr;
        // A slot that could not be made still gets an empty entry, so the vector's size stays
        // equal to the required count and the indices match the slots.
        mStackSprite.emplace_back(fill != nullptr ? fill->GetComponent<Host::Sprite>() : nullptr);
    }
    // The layout is redone only after all slots have been added to the grid.
    if (auto* layout = grid->GetComponent<Host::GridLayout>())
        layout->Reposition();
    hudIcon->AlignToUI(mStackObj->GetTransform(), RenderUtil::FieldToWorld(fieldPos), Host::Vector3());
}

ProgressStack::~ProgressStack()
{
    Release();
}

void ProgressStack::SetProgress(int32_t stacked)
{
    // A count above the number of slots is ignored, not clamped, and the old fills remain. With 3
    // slots, a count of 2 gives 1, 1, 0.
    if (mStackObj == nullptr || stacked > static_cast<int32_t>(mStackSprite.size()))
        return;
    for (std::size_t i = 0; i < mStackSprite.size(); ++i)
        if (Host::Sprite* s = mStackSprite[i].Get())
            s->FillAmount = static_cast<int32_t>(i) < stacked ? 1.0f : 0.0f;
}

std::vector<float> ProgressStack::Fills() const
{
    std::vector<float> out;
    // The value -1 marks a slot without a sprite, as distinct from an empty one at 0.
    for (const auto& sprite : mStackSprite)
        out.push_back(sprite.Get() != nullptr ? sprite.Get()->FillAmount : -1.0f);
    return out;
}

void ProgressStack::Release()
{
    mStackSprite.clear();
    if (mStackObj == nullptr)
        return;
    if (Host::SceneObject* grid = mStackObj->Find("Anchor_Stack")) {
        Host::Transform& tm = grid->GetTransform();
        // The slots were created for this use only; left in place, they would add to those of the
        // widget's next user. Going backwards keeps the remaining indices valid if a child leaves
        // the list as it is destroyed.
        for (int32_t i = tm.ChildCount() - 1; i >= 0; --i) {
            Host::SceneObject& child = tm.GetChild(i).Owner();
            child.GetScene().Destroy(child);
        }
    }
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseUI(mStackObj);
    mStackObj = nullptr;
}

bool ActivateTimer::NeedToShow(const ActorComp* actor, BattleTeam team, float time)
{
    if (time <= 0 || actor == nullptr || actor->UnitType() == UnitType::object || actor->IsCloakedTo(team))
        return false;
    const ActorParty* party = actor->Party();
    if (party == nullptr)
        return true;
    // Only the leader shows it; a party that has no leader yet counts its member as its leader.
    if (party->Leader() != nullptr && !party->IsLeader(actor))
        return false;
    // A party without spawn data shows the timer; with it, either of the two flags is enough to
    // hide it.
    const SpawnData* spawn = party->Spawn();
    return spawn == nullptr || (!spawn->HideActivateTimer && !spawn->PrimarySpawn);
}

float ActivateTimer::UIOffset(const std::string& deployIconOffsetY, bool myTeam)
{
    // The text holds two numbers, own side first: "12|-8" gives 12 for the viewer's team and -8
    // for the other. Text without a bar, or a part that is no number, gives 0.
    const std::size_t bar = deployIconOffsetY.find('|');
    if (bar == std::string::npos)
        return 0;
    const std::string_view part = myTeam ? std::string_view(deployIconOffsetY).substr(0, bar)
                                         : std::string_view(deployIconOffsetY).substr(bar + 1);
    return OstrelLib::LNumberParse::ParseFloat(part).value_or(0.0f);
}

float ActivateTimer::MarkerRoll(OstrelLib::fixangle dir, bool redViewer)
{
    // A direction of 90 degrees gives -90, or -270 for the red viewer, who gets an extra half
    // turn.
    return -(OstrelLib::Engine::Degrees(dir) + (redViewer ? 180.0f : 0.0f));
}

std::shared_ptr<ActivateTimer> ActivateTimer::Show(ClientBattleRenderer* renderer, ActorComp* actor,
                                                   BattleTeam team, OstrelLib::LVector2 position,
                                                   OstrelLib::fixangle dir, float time)
{
    if (!NeedToShow(actor, team, time))
        return nullptr;
    auto timer = std::make_shared<ActivateTimer>();
    // Time and position must be set before Init, which reads both. The caller has to keep the
    // returned pointer, because the countdown stops with the last owner.
    timer->mTime = time;
    timer->mPosition = position;
    timer->Init(renderer, actor, team, dir);
    return timer;
}

void ActivateTimer::Init(ClientBattleRenderer* renderer, ActorComp* actor, BattleTeam team,
                         OstrelLib::fixangle dir)
{
    // Set ahead of the early returns, so a timer without a widget counts as active too. No
    // countdown runs for it, and only a Release from outside ends it.
    mActive = true;
    IHud* hud = renderer != nullptr ? renderer->Hud() : nullptr;
    const HudIcon* icon = hud != nullptr ? hud->Icon() : nullptr;
    ObjectPool* pool = RenderServices::Pool();
    if (icon == nullptr || icon->mUIContainer == nullptr || pool == nullptr)
        return;
    mObj = pool->AcquireUI("ActivateTimer", icon->mUIContainer);
    if (mObj == nullptr)
        return;
    const bool myTeam = actor->Team() == team;
    Host::SceneObject* background = mObj->Find("Offset/Background");
    Host::SceneObject* gauge = background != nullptr ? background->Find("Gauge") : nullptr;
    Host::SceneObject* iconObj = mObj->Find("Offset/Icon");
    if (Host::Sprite* s = background != nullptr ? background->GetComponent<Host::Sprite>() : nullptr)
        s->SpriteName = myTeam ? "Background_Deploy_Character" : "Background_Deploy_Enemy";
    if (Host::Sprite* s = gauge != nullptr ? gauge->GetComponent<Host::Sprite>() : nullptr) {
        s->SpriteName = myTeam ? "Gauge_Timer_Character" : "Gauge_Timer_Enemy";
        // A pooled gauge may still be full from its last countdown.
        s->FillAmount = 0;
        mGauge = s;
    }
    if (Host::Sprite* s = iconObj != nullptr ? iconObj->GetComponent<Host::Sprite>() : nullptr)
        s->SpriteName = "Icon_Target_" + std::string(OstrelLib::LEnum<UnitType>::ToString(actor->UnitType()));
    const float offset =
        actor->UnitData() != nullptr ? UIOffset(actor->UnitData()->deployIconOffsetY, myTeam) : 0;
    Host::Transform& tm = mObj->GetTransform();
    icon->AlignToUI(tm, RenderUtil::FieldToWorld(mPosition), Host::Vector3(0, offset, 0));
    tm.SetLocalRotation(
        Host::Quaternion::AngleAxis(MarkerRoll(dir, team == BattleTeam::red), Host::Vector3(0, 0, 1)));
    // Resets the world rotation so that the symbol stays upright on the turned marker; it must
    // follow the roll above, which would otherwise turn the icon as well.
    if (iconObj != nullptr)
        iconObj->GetTransform().SetRotation(Host::Quaternion());
    // The routine ends with this timer (its destructor stops it), and writes nothing once released.
    mCountdown.FloatLerp(
        &RoutineHost(*mObj), 0, 1, mTime,
        [this](float t) {
            if (Host::Sprite* s = mActive ? mGauge.Get() : nullptr)
                s->FillAmount = t;
        },
        [this] { Release(); });
}

ActivateTimer::~ActivateTimer()
{
    mCountdown.Stop();
}

void ActivateTimer::Release()
{
    mReleased = true;
    if (!mActive)
        return;
    // mGauge is not cleared here, so this flag is what keeps a late tick from writing to a widget
    // that may already serve another timer.
    mActive = false;
    if (mObj != nullptr)
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseUI(mObj);
    mObj = nullptr;
}

}  // namespace Torka
