// Health, point and state kinds: instant heals and damage, maximum HP, MP and CP, cloaking, the
// untargetable state, the coma and determination states that keep a falling actor at 1 HP (activated by
// the effect component's HP guard), immediate and chance-based death, waking the main base, occupying
// tiles, and two kinds without behaviour. `value` is the float of the actor's level, `value2` its text,
// `value3` the row's one text.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectInst.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Torka {

class CloakComp;

// Heals (value above 0) or hurts (below 0) without reduction: value x max HP (single precision) with the
// ratio method, else value; truncated to fixed point, then rounded to whole HP by AddHp (a living actor
// only, through the HP guard).
class Effect_hp final : public EffectInst
{
protected:
    void Apply() override;
};

// Raises maximum HP and HP by the amount of `hp`, truncated to a whole number.
class Effect_increaseMaxHp final : public EffectInst
{
protected:
    void Apply() override;
};

// MP for the actor's player: value x the pool's original maximum with the ratio method, else value.
// An amount strictly between 0 and 1 goes to the deck's fraction stack, which pays out whole points;
// any other amount is rounded, halves up. Only a non-zero payment is added and shown.
class Effect_mp final : public EffectInst
{
protected:
    void Apply() override;
};

// CP for the actor's player: value x the pool's original maximum with the ratio method, else value,
// rounded halves up. Added and shown also when 0; nothing for a player without a CP pool.
class Effect_cp final : public EffectInst
{
protected:
    void Apply() override;
};

// Cloaks the actor through its cloak component (attached on first use), visible for value seconds after
// an own attack; a refresh enables it again; the end disables it.
class Effect_cloak final : public EffectInst
{
public:
    void Init() override;
    void OnReattach() override;
    void Close() override;

    CloakComp* mCloakComp = nullptr;
};

// Kills the actor at once (no self-destruction).
class Effect_makeDeath final : public EffectInst
{
protected:
    void Apply() override;
};

// Kills the actor with a chance once its HP before the latest change is at or below a share of its max
// HP: value (of the attacker's level when an attacker brought it) is the chance, value2 the share,
// value3 the effects attached after the kill. Base buildings are never demolished. A row without values
// has no chance and never acts.
class Effect_demolition final : public EffectInst
{
public:
    void Init() override;

    OstrelLib::fixfloat chance;
    OstrelLib::fixfloat hpRatio;
    std::vector<std::string> demolitionEffectIds;  // empty when value3 is

protected:
    void Apply() override;
};

// Wakes the main base of the actor's team.
class Effect_activateBase final : public EffectInst
{
protected:
    void Apply() override;
};

// The actor takes tiles on the battle's grid like a deployed unit; the machine frees them at its death.
class Effect_occupyTile final : public EffectInst
{
protected:
    void Apply() override;
};

// No behaviour: attached, shown, refreshed and expired like any effect, seen by HaveEffect and by the
// conditions.
class Effect_spawnReplica final : public EffectInst
{
};
class Effect_noop final : public EffectInst
{
};

// clang-format off
#define TORKA_COMA_FLAG_LIST(X) X(none, 0) X(canHeal, 1) X(showGauge, 2) X(showTimer, 4)
OSTREL_ENUM(ComaFlag, int32_t, TORKA_COMA_FLAG_LIST)
// clang-format on

// Waits, attached, until a change would leave the actor at 1 HP or less; then it holds the actor at 1 HP
// (with canHeal in value3: never below the HP before the change) for value seconds.
class Effect_coma final : public EffectInst
{
public:
    void Init() override;

    // The coma begins now and lasts value seconds, whatever remained; the ids of value2 are attached.
    void Activate();
    bool IsActivated() const { return mActivated; }
    bool CanHeal() const { return mCanHeal; }
    const std::string& ActivatedEffect() const { return DataValue2(); }

    bool mActivated = false;
    bool mCanHeal = false;
};

// While attached the actor's HP never goes below 1; the first time it would, the determination begins:
// it lasts value seconds from then and the ids of value2 are attached.
class Effect_determination final : public EffectInst
{
public:
    // Nothing once activated.
    void Activate();
    bool IsActivated() const { return mActivated; }
    const std::string& ActivatedEffect() const { return DataValue2(); }

    bool mActivated = false;
};

// Holds the actor untargetable while its condition checks true (always without one); "noHeal" in value3
// (any case) also refuses heals.
class Effect_immuneTarget final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;
    void Close() override;

    bool NoHeal() const { return mNoHeal; }

    bool mImmuneState = false;
    bool mNoHeal = false;
};

}  // namespace Torka
