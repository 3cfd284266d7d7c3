// Turret bones of a unit model turned toward the simulation's reported turret angle over one tick. A
// model has up to three: "Bone_Top" (turret 0), "Bone_Top_Gun" (turret 1), "Bone_Top_Gun2" (any other).
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"

#include <memory>
#include <string_view>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class TurretRotator
{
public:
    using fixangle = OstrelLib::fixangle;

    static constexpr float RotateTime = 0.1f;

    explicit TurretRotator(Host::Transform* tm) : mTurretTm(tm) {}

    // A rotator on the first transform named boneName under the model (inactive ones included); it takes
    // over prevRot's state, or starts at angle 0 turning to 0. None without such a bone.
    static std::unique_ptr<TurretRotator> Find(Host::SceneObject& model, std::string_view boneName,
                                               const TurretRotator* prevRot);

    void RotateTo(fixangle dir)
    {
        mDestDir = dir;
        mRemain = RotateTime;
    }
    void FrameStep(float deltaTime);
    // Copies prev's angles and time left and turns the bone to the current angle at once.
    void Apply(const TurretRotator& prev);

    Host::Transform* Tm() const { return mTurretTm; }
    fixangle CurrDir() const { return mCurrDir; }
    fixangle DestDir() const { return mDestDir; }
    float Remain() const { return mRemain; }

private:
    void WriteBone();

    Host::Transform* mTurretTm = nullptr;
    fixangle mCurrDir;
    fixangle mDestDir;
    float mRemain = 0;
};

class TurretRotatorManager
{
public:
    using fixangle = OstrelLib::fixangle;

    // Rebinds the three slots to the new model's bones, each keeping its previous state.
    void UpdateModel(Host::SceneObject& model);
    void RotateTo(int32_t turretIndex, fixangle destAngle);
    // The transform named `name` under the chosen turret bone; none without that turret or bone.
    Host::Transform* FindBone(int32_t turretIndex, std::string_view name) const;
    void FrameStep(float deltaTime);

    TurretRotator* Get(int32_t turretIndex) const;

private:
    std::unique_ptr<TurretRotator> mTurret1;
    std::unique_ptr<TurretRotator> mTurret2;
    std::unique_ptr<TurretRotator> mTurret3;
};

}  // namespace Torka
