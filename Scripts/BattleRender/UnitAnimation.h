// The animation of one unit view: its clip states, and its turret bones turned toward the reported turret
// angles. Clip playback comes with the animation registry; the turret bones turn already.
#pragma once

#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/BattleRender/TurretRotator.h"

namespace Host {
class SceneObject;
}

namespace Torka {

class DeathInfo;
class EffectInst;
class UnitInstance;

class UnitAnimation
{
public:
    explicit UnitAnimation(UnitInstance* inst) : mInst(inst) {}

    void UpdateModel(Host::SceneObject& model) { mTurrets.UpdateModel(model); }
    void Appear(float /*appearTime*/, AppearMode /*appearMode*/) {}
    void AppearFinish() {}
    void FrameStep(float deltaTime) { mTurrets.FrameStep(deltaTime); }
    void LateFrameStep(float /*deltaTime*/) {}
    void OnTurretRotate(int32_t turretIndex, OstrelLib::fixangle localDir)
    {
        mTurrets.RotateTo(turretIndex, localDir);
    }
    void UpdateIdleAnim(bool /*imm*/) {}
    void SetMoving(bool /*moving*/) {}
    void SetRotating(bool /*rotating*/, bool /*moving*/) {}
    void Action(float /*duration*/) {}
    void CancelAction() {}
    void Rebuild(bool /*start*/) {}
    void OnEffectAttach(EffectInst* /*inst*/) {}
    void OnEffectDetach(EffectInst* /*inst*/) {}
    // Extra seconds the body stays for a death flight.
    float Death(const DeathInfo* /*deathInfo*/) { return 0; }
    void Release() {}

    TurretRotatorManager& Turrets() { return mTurrets; }
    UnitInstance* Inst() const { return mInst; }

private:
    UnitInstance* mInst = nullptr;
    TurretRotatorManager mTurrets;
};

}  // namespace Torka
