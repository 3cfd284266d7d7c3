// The repeated-hit damage ramp of one actor: a weapon that keeps hitting the same actor within its
// amplifySec of the previous hit deals amplifyRate more of its attack per further hit, up to amplifyMax.
// The ramp is kept per weapon instance, so a swapped weapon starts its own, and is keyed by the instance's
// owner, never by its address or value.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Torka {

class WeaponInst;

class DamageAmplifier
{
public:
    // The attack after the ramp. A weapon whose amplifyRate or amplifySec is 0 passes atk through and
    // leaves no entry. Otherwise the weapon's entry (tick of the last hit in the low 16 bits, hit count
    // above) is renewed: count 1 when currentTick - last tick > floor(amplifySec x 10), else count + 1;
    // bonus = amplifyRate x (count - 1) in single precision, truncated to fixed point, at most amplifyMax;
    // result atk x (1 + bonus), rounded as a fixed-point product. The packing holds below tick 65536.
    // A ramping weapon must be held by a std::shared_ptr (WeaponInst::Handle fails otherwise).
    OstrelLib::fixfloat AdjustAtk(OstrelLib::fixfloat atk, const WeaponInst* weapon, int32_t currentTick);

    // The packed entry of a weapon, 0 when it has none.
    int32_t Entry(const WeaponInst* weapon) const;

private:
    // Lookups only; its order never reaches the simulation. An entry keeps its weapon's owner block, so
    // no later instance can compare equal to it.
    using Handle = std::weak_ptr<const WeaponInst>;
    std::map<Handle, int32_t, std::owner_less<Handle>> mAmplifies;
};

}  // namespace Torka
