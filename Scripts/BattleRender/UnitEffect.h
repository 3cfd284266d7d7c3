// The effects of one unit view: loop effects, hit, death and shield effects, and one-shot effects played
// at a point of the field.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Host/HostMath.h"
#include "Scripts/Battle/BattleEnums.h"

#include <string>

namespace Torka {

class DeathInfo;
class EffectInst;
class UnitInstance;

class UnitEffect
{
public:
    explicit UnitEffect(UnitInstance* inst) : mInst(inst) {}

    void Appear(float /*appearTime*/, AppearMode /*appearMode*/) {}
    void Tick() {}
    void InitShadowMeshes() {}
    void PlayFX(const std::string& /*name*/, Host::Vector3 /*pos*/, OstrelLib::fixangle /*dir*/) {}
    void PlayShieldDestroyEffect() {}
    void PlayDeathEffect(const DeathInfo* /*deathInfo*/, float /*bodyTime*/) {}
    void UpdateCloak(bool /*cloaked*/, bool /*imm*/) {}
    void ClearLoopFX() {}
    void PlayMovingEffect(bool /*moving*/) {}
    void OnEffectAttach(EffectInst* /*inst*/) {}
    void OnEffectDetach(EffectInst* /*inst*/) {}
    void ClearEffectFX() {}

    UnitInstance* Inst() const { return mInst; }

private:
    UnitInstance* mInst = nullptr;
};

}  // namespace Torka
