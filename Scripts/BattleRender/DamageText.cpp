#include "Scripts/BattleRender/DamageText.h"

#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"

#include <algorithm>

namespace Torka {

namespace {

Host::Label* LabelOf(const Host::Component& owner)
{
    auto labels = owner.Owner().GetComponentsInChildren<Host::Label>(true);
    return labels.empty() ? nullptr : labels.front();
}

}  // namespace

void FloatingText::Start(Host::Component& owner, Host::Vector3 position, float lifetime, float rise)
{
    mStart = position;
    mLifetime = lifetime;
    mRise = rise;
    mAge = 0;
    mRunning = true;
    owner.GetTransform().SetLocalPosition(position);
    if (Host::Label* label = LabelOf(owner))
        label->SetAlpha(1);
}

void FloatingText::Step(Host::Component& owner, float deltaTime)
{
    if (!mRunning)
        return;
    mAge += deltaTime;
    const float t = std::clamp(mAge / mLifetime, 0.0f, 1.0f);
    owner.GetTransform().SetLocalPosition(mStart + Host::Vector3(0, mRise * t, 0));
    if (Host::Label* label = LabelOf(owner))
        label->SetAlpha(1 - t);
    if (t < 1)
        return;
    mRunning = false;
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseUI(&owner.Owner());
}

void DamageText::Init(ActorComp* actor, Host::Vector3 position, int32_t damage)
{
    if (Host::Label* label = LabelOf(*this)) {
        label->Text = std::to_string(damage);
        const bool blue = actor != nullptr && actor->Team() == BattleTeam::blue;
        label->SetColor(blue ? Host::Color{1, 0.2f, 0.2f, 1} : Host::Color{1, 0.9f, 0.2f, 1});
    }
    mMotion.Start(*this, position, Lifetime, Rise);
}

void DamageText::OnUpdate()
{
    mMotion.Step(*this, Host::World::Current().DeltaTime());
}

void UpgradeText::Init(Host::Vector3 position, const std::string& text)
{
    if (Host::Label* label = LabelOf(*this))
        label->Text = text;
    mMotion.Start(*this, position, Lifetime, Rise);
}

void UpgradeText::OnUpdate()
{
    mMotion.Step(*this, Host::World::Current().DeltaTime());
}

}  // namespace Torka
