/*
 * Runs two kinds of short-lived label that return themselves to the UI pool. DamageText moves and
 * fades itself step by step in a routine, while UpgradeText leaves the motion to tweens and a
 * delayed call of the same length. Pooled objects come back with the state of their last use, so
 * each Init resets position, colour and alpha before it starts the motion.
 */
#include "Scripts/BattleRender/DamageText.h"

#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

namespace {

Host::Label* LabelOf(const Host::Component& owner)
{
    auto labels = owner.Owner().GetComponentsInChildren<Host::Label>(true);
    return labels.empty() ? nullptr : labels.front();
}

void ReleaseToPool(Host::SceneObject& object)
{
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseUI(&object);
}

}  // namespace

void DamageText::Init(ActorComp* actor, Host::Vector3 pos, int32_t damage)
{
    mAlphaSpeed = 1;
    mScale = 1.8f;
    GetTransform().SetLocalPosition(pos);
    mActor = actor;
    // The label is looked up once and kept, so a reused object skips the search.
    if (mDamageLabel == nullptr)
        if (Host::SceneObject* child = Owner().Find("Label"))
            mDamageLabel = child->GetComponent<Host::Label>();
    if (mDamageLabel != nullptr) {
        mDamageLabel->Text = std::to_string(damage);
        // Setting the colour also gives a reused label its full alpha back.
        const bool blue = actor != nullptr && actor->Team() == BattleTeam::blue;
        mDamageLabel->SetColor(blue ? Host::Color{1, 0, 0, 1} : Host::Color{1, 0.92156863f, 0.015686275f, 1});
    }
    if (damage >= PopDamage)
        OstrelLib::LUtil::PingPongTweenOnce(
            Host::TweenScale::Begin(Owner(), PopDuration, {mScale, mScale, 1}));
    // Started last, because Rise reads the label's alpha: a reused label still at 0 would be
    // released on the first step.
    mRoutine.Start(this, Rise());
}

Host::Routine DamageText::Rise()
{
    while (true) {
        const float dt = Host::World::Current().DeltaTime();
        Host::Transform& tm = GetTransform();
        // Moves along the object's own up axis in world space. Alpha starts at 1 and falls by 1 a
        // second, so the climb ends after about 0.1 units.
        tm.SetPosition(tm.Position() + tm.Up() * (dt / 10));
        // Stays 0 when there is no label, so such an object is released on the first step instead
        // of looping forever.
        float alpha = 0;
        if (mDamageLabel != nullptr) {
            alpha = mDamageLabel->GetAlpha() - dt * mAlphaSpeed;
            mDamageLabel->SetAlpha(alpha);
        }
        if (alpha <= 0) {
            ReleaseToPool(Owner());
            co_return;
        }
        co_yield nullptr;
    }
}

void UpgradeText::Init(Host::Vector3 pos, const std::string& text)
{
    GetTransform().SetLocalPosition(pos);
    Host::Label* label = LabelOf(*this);
    if (Nimbra::NimbraDatayard* root = RenderServices::BindingRoot()) {
        mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), root);
        mDatayard->Set("UpgradeText", text);
    } else if (label != nullptr) {
        // Without a binding root (a headless screen) the label is written directly.
        label->Text = text;
    }
    if (label != nullptr) {
        label->SetColor({1, 1, 1, 1});
        Host::SceneObject& labelObj = label->Owner();
        // The last use left the label at RiseTo with alpha 0. Colour and place are reset before
        // the tweens begin, as they run from the current values.
        labelObj.GetTransform().SetLocalPosition({0, 0, 0});
        Host::TweenAlpha::Begin(labelObj, Duration, 0);
        Host::TweenPosition::Begin(labelObj, Duration, {0, RiseTo, 0});
    }
    mRelease.DelayedCall(this, Duration, [this] { ReleaseToPool(Owner()); });
}

}  // namespace Torka
