/*
 * Shows and hides one pooled aiming line for an attack component. Update turns the component's
 * state into a line type, and SetLineType is the single place that takes the object from the pool
 * or gives it back, so the destructor and the hide calls go through it. Placement happens there
 * too, once per showing, through SetLinePos and GetAtkRange.
 */
#include "Scripts/BattleRender/UnitAttackLine.h"

#include "Host/HostMath.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"

namespace Torka {

namespace {

Host::Vector3 ActorWorldPos(const ActorComp& actor)
{
    const OstrelLib::LVector3 w = MapConvert::ToWorld(actor.Pos());
    return {w.X, w.Y, w.Z};
}

}  // namespace

UnitAttackLine::UnitAttackLine(AttackComp* attackComp) : mAttackComp(attackComp)
{
    if (mAttackComp != nullptr) {
        mActor = mAttackComp->Actor();
        mWeapon = mAttackComp->Weapon();
    }
}

UnitAttackLine::~UnitAttackLine()
{
    Release();
}

// A preparing weapon that fails the test below leaves the current type as it is; the line goes
// away when the preparation ends.
void UnitAttackLine::Update(float /*deltaTime*/)
{
    if (mAttackComp == nullptr)
        return;
    if (!mAttackComp->IsPreparing()) {
        SetLineType(AttackLineType::None);
        return;
    }
    // The component's current weapon: a changed weapon is the one that prepares.
    mWeapon = mAttackComp->Weapon();
    const WeaponData* data = mWeapon != nullptr ? mWeapon->data : nullptr;
    if (data != nullptr && data->atkType == AtkType::projectile_Direct && mAttackComp->IsMainWeapon())
        SetLineType(AttackLineType::Attack);
}

void UnitAttackLine::SetLineType(AttackLineType type)
{
    // Update asks for the same type frame after frame, so this check keeps the object from being
    // released and taken again each time. It also means that a failed acquire is not repeated
    // until the type has gone back to None.
    if (type == mType)
        return;
    if (mAimObj != nullptr)
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(mAimObj);
    // The transforms belong to the released object, so the three pointers are dropped together.
    mAimObj = nullptr;
    mAimTm = nullptr;
    mLineTm = nullptr;
    mType = type;
    if (type != AttackLineType::Attack)
        return;
    if (ObjectPool* pool = RenderServices::Pool())
        mAimObj = pool->AcquireObject(TemplateName, nullptr);
    if (mAimObj == nullptr)
        return;
    mAimTm = &mAimObj->GetTransform();
    Host::SceneObject* line = mAimObj->Find("Line");
    mLineTm = line != nullptr ? &line->GetTransform() : nullptr;
    SetLinePos();
}

void UnitAttackLine::SetLinePos()
{
    if (mAimTm == nullptr || mActor == nullptr)
        return;
    const Host::Vector3 start = ActorWorldPos(*mActor);
    const ActorComp* target = mAttackComp != nullptr ? mAttackComp->Target() : nullptr;
    const Host::Vector3 end = target != nullptr ? ActorWorldPos(*target) : start;
    const float range = GetAtkRange();
    mAimTm->SetPosition(start);
    if (mLineTm == nullptr)
        return;
    const Host::Vector3 dir = end - start;
    // A maximum range of 6 gives a length scale of 12; a range of 0.005 or less takes the other
    // branch, which shrinks the line to nothing.
    if (2 * range > 0.01f) {
        // A target on the actor's own spot gives no direction: the line keeps its own.
        mLineTm->SetLocalRotation(dir.SqrMagnitude() > 0 ? Host::Quaternion::LookRotation(dir)
                                                         : Host::Quaternion::Identity());
        mLineTm->SetLocalScale({10, 1, 2 * range});
    } else {
        mLineTm->SetLocalRotation(Host::Quaternion::Identity());
        mLineTm->SetLocalScale({0, 0, 0});
    }
}

float UnitAttackLine::GetAtkRange() const
{
    const WeaponData* data = mAttackComp != nullptr ? mAttackComp->WeaponData() : nullptr;
    return data != nullptr ? data->atkRangeMax : 1.0f;
}

}  // namespace Torka
