/*
 * Finds turret bones by name and turns them gradually to a requested angle. The manager forwards
 * RotateTo and FrameStep to its slots, and a rotator writes its bone's local rotation as it moves.
 * When the model changes, UpdateModel builds new rotators that carry on from the old ones' angles
 * and remaining time.
 */
#include "Scripts/BattleRender/TurretRotator.h"

#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"

#include <algorithm>

namespace Torka {

namespace {

// Depth-first, in hierarchy order, inactive objects included; the model itself is not a candidate.
Host::SceneObject* FindNamed(Host::SceneObject& obj, std::string_view name)
{
    for (int32_t i = 0; i < obj.ChildCount(); ++i) {
        Host::SceneObject& child = obj.GetChild(i);
        if (child.Name() == name)
            return &child;
        if (Host::SceneObject* found = FindNamed(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<TurretRotator> TurretRotator::Find(Host::SceneObject& model, std::string_view boneName,
                                                   const TurretRotator* prevRot)
{
    Host::SceneObject* bone = FindNamed(model, boneName);
    if (bone == nullptr)
        return nullptr;
    auto rot = std::make_unique<TurretRotator>(&bone->GetTransform());
    if (prevRot != nullptr)
        rot->Apply(*prevRot);
    else
        rot->RotateTo(fixangle::zero);
    return rot;
}

void TurretRotator::FrameStep(float deltaTime)
{
    if (mRemain <= 0)
        return;
    // Dividing by the time left gives an even speed. A turn from 0 to 90 degrees over 0.1 s in
    // steps of 0.04 s passes about 36 and 72; the last share is clamped to 1 and lands on the
    // target.
    const float alpha = std::clamp(deltaTime / mRemain, 0.0f, 1.0f);
    mCurrDir = fixangle::Lerp(mCurrDir, mDestDir, alpha);
    WriteBone();
    mRemain -= deltaTime;
}

void TurretRotator::Apply(const TurretRotator& prev)
{
    // The bone pointer is not copied and prev's is not used, so the old model may already be gone.
    mCurrDir = prev.mCurrDir;
    mDestDir = prev.mDestDir;
    mRemain = prev.mRemain;
    WriteBone();
}

void TurretRotator::WriteBone()
{
    if (mTurretTm != nullptr)
        mTurretTm->SetLocalRotation(OstrelLib::Engine::QuaternionZ(mCurrDir));
}

TurretRotator* TurretRotatorManager::Get(int32_t turretIndex) const
{
    switch (turretIndex) {
    case 0:
        return mTurret1.get();
    case 1:
        return mTurret2.get();
    default:
        return mTurret3.get();
    }
}

void TurretRotatorManager::UpdateModel(Host::SceneObject& model)
{
    // Find copies the old state before the assignment frees the old rotator. If the new model
    // lacks the bone, the slot empties and its angle is lost.
    mTurret1 = TurretRotator::Find(model, "Bone_Top", mTurret1.get());
    mTurret2 = TurretRotator::Find(model, "Bone_Top_Gun", mTurret2.get());
    mTurret3 = TurretRotator::Find(model, "Bone_Top_Gun2", mTurret3.get());
}

void TurretRotatorManager::RotateTo(int32_t turretIndex, fixangle destAngle)
{
    if (TurretRotator* rot = Get(turretIndex))
        rot->RotateTo(destAngle);
}

Host::Transform* TurretRotatorManager::FindBone(int32_t turretIndex, std::string_view name) const
{
    TurretRotator* rot = Get(turretIndex);
    if (rot == nullptr || rot->Tm() == nullptr)
        return nullptr;
    Host::SceneObject* found = FindNamed(rot->Tm()->Owner(), name);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

void TurretRotatorManager::FrameStep(float deltaTime)
{
    for (TurretRotator* rot : {mTurret1.get(), mTurret2.get(), mTurret3.get()})
        if (rot != nullptr)
            rot->FrameStep(deltaTime);
}

}  // namespace Torka
