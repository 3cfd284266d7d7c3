#include "Scripts/BattleRender/ProgressGauges.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/CellParsers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

Host::Vector3 WorldOf(OstrelLib::LVector2 field)
{
    const OstrelLib::LVector3 w = MapConvert::ToWorld(field);
    return {w.X, w.Y, w.Z};
}

OstrelLib::Engine::LEmptyComponent& RoutineHost(Host::SceneObject& obj)
{
    auto* host = obj.GetComponent<OstrelLib::Engine::LEmptyComponent>();
    return host != nullptr ? *host : obj.AddComponent<OstrelLib::Engine::LEmptyComponent>();
}

}  // namespace

ProgressBarGauge::ProgressBarGauge(OstrelLib::LVector2 fieldPos, Type type, const HudIcon* hudIcon) : mType(type)
{
    ObjectPool* pool = RenderServices::Pool();
    if (type == Type::None || pool == nullptr || hudIcon == nullptr || hudIcon->mUIContainer == nullptr)
        return;
    mGaugeObj = pool->AcquireUI(type == Type::Bomb ? "BombGauge" : "ProgressBarGauge", hudIcon->mUIContainer);
    if (mGaugeObj == nullptr)
        return;
    if (Host::SceneObject* gauge = mGaugeObj->Find("Background/Gauge"))
        mGaugeSprite = gauge->GetComponent<Host::Sprite>();
    if (Host::SceneObject* timer = mGaugeObj->Find("Background/Timer"))
        mTimeLabel = timer->GetComponent<Host::Label>();
    hudIcon->AlignToUI(mGaugeObj->GetTransform(), WorldOf(fieldPos), Host::Vector3());
    ResetAnimation();
}

ProgressBarGauge::~ProgressBarGauge()
{
    mHeatCoroutine.Stop();
    mLerp.Stop();
    mReleaseCall.Stop();
}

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
    if (elapsed < 0 && total < 0) {
        Release();
        return;
    }
    float fill = total != 0 ? std::clamp(elapsed / total, 0.0f, 1.0f) : 1.0f;
    if (mType != Type::Bar && mType != Type::Heat)
        fill = 1 - fill;
    if (Host::Sprite* sprite = mGaugeSprite.Get())
        sprite->FillAmount = fill;
    if (Host::Label* label = mTimeLabel.Get())
        label->Text = fmt::format("{:.1f}", total - elapsed);
    if (elapsed < total || mType == Type::Heat)
        return;
    auto* clips = mGaugeObj->GetComponent<Host::ClipPlayer>();
    const bool animated = clips != nullptr && !clips->PlayOnCreate.empty();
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
        if (!mHeatCoroutine.IsStopped())
            return;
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
    mHeatCoroutine.Stop();
    if (sprite != nullptr)
        sprite->SetColor({1, 1, 1, 1});
}

void ProgressBarGauge::Release()
{
    SetHeat(false);
    if (mGaugeObj != nullptr)
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseUI(mGaugeObj);
    mGaugeObj = nullptr;
    mGaugeSprite = nullptr;
    mTimeLabel = nullptr;
}

ProgressBarGauge* ProgressBarGauge::Show(UnitInstance* inst, Type type, float duration, OstrelLib::LVector2 position)
{
    if (inst == nullptr)
        return nullptr;
    if (position.X == 0 && position.Y == 0 && inst->Actor() != nullptr)
        position = OstrelLib::LVector2(inst->Actor()->Pos());
    IHud* hud = inst->Parent() != nullptr ? inst->Parent()->Hud() : nullptr;
    auto owned = std::make_unique<ProgressBarGauge>(position, type, hud != nullptr ? hud->Icon() : nullptr);
    ProgressBarGauge* gauge = owned.get();
    gauge->mDuration = duration;
    gauge->mTotal = duration;
    if (gauge->mGaugeObj != nullptr) {
        ActorComp* actor = inst->Actor();
        const float step = static_cast<float>(Const::SpawnOnArriveTickTime);
        gauge->mLerp.FloatLerp(&RoutineHost(*gauge->mGaugeObj), 0, duration, duration, [gauge, actor, type, duration, step](float value) {
            if (actor != nullptr && actor->IsDead()) {
                gauge->Release();
                return;
            }
            // The bar moves in the steps of the battle's spawn clock.
            if (type != Type::Bomb && value < duration)
                value = std::floor(value / step) * step;
            gauge->SetProgress(value, duration);
        });
    }
    return inst->AddProgressBarGague(std::move(owned));
}

std::shared_ptr<ActivateTimer> ActivateTimer::Show(ClientBattleRenderer* /*renderer*/, ActorComp* /*actor*/,
                                                   BattleTeam /*team*/, OstrelLib::LVector2 position,
                                                   OstrelLib::fixangle /*dir*/, float time)
{
    auto timer = std::make_shared<ActivateTimer>();
    timer->mTime = time;
    timer->mPosition = position;
    return timer;
}

}  // namespace Torka
