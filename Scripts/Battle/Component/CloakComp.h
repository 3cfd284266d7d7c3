// The cloaking component of an actor: while a cloak effect holds it, the actor cannot be targeted by the
// other team until it attacks, is hit or comes within sight of an enemy that detects its unit type. The
// state is re-evaluated every third tick, and on the next tick after Enable, Disable and UpdateNow.
//
// Attached by the first cloak effect, which enables it with its value (seconds the actor stays visible
// after an own attack) and disables it when it ends. The actor is cloaked from attachment, before it is
// enabled. Every change of state moves the actor's not-targetable counter by one, so the counter is back
// where it began once the component ends visible.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/Cooltime.h"

#include <cstdint>

namespace Torka {

class CloakComp : public BattleComponent
{
public:
    static constexpr int32_t CheckIntervalTick = 3;
    // The visible time of a cloak whose value is 0 or below: in practice the rest of the battle.
    static constexpr int32_t EndlessVisibleTick = 9999;
    // Detectors are looked for up to this distance, whatever their own view range.
    static constexpr int32_t DetectRange = 100;

    // Cloaked at once: the actor's not-targetable counter + 1; the first tick re-evaluates.
    void Init() override;
    // On a check tick: the new state; on a change, the not-targetable counter, cloakDetected for a
    // decloak forced by a hit or a detector, and the renderer's OnActorCloakChanged.
    void Tick(float deltaTime) override;

    // Cloaking in force; visible for floor(10 x seconds) ticks after an attack, a hit or a detection
    // (EndlessVisibleTick for 0 or below). The next tick re-evaluates.
    void Enable(float cloakVisibleSec);
    // Cloaking no longer in force; the next tick re-evaluates (and uncloaks).
    void Disable();
    // The next tick re-evaluates.
    void UpdateNow() { mCooltime.Clear(); }

    bool IsCloaked() const { return mCloaked; }
    bool IsEnabled() const { return mEnabled; }
    int32_t VisibleCheckTick() const { return mVisibleCheckTick; }
    int32_t LastDetectedTick() const { return mLastDetectedTick; }

private:
    // Whether the actor should be cloaked now; sets mForcedDecloak when a hit or a detector reveals it.
    bool IsCloakedStatus();
    // An enemy within DetectRange whose cloak-detect bits hold this unit's type and whose own view range
    // reaches this actor.
    bool IsDetectedByDetector();

    TickCooltime mCooltime{CheckIntervalTick, true, false};
    bool mCloaked = false;
    int32_t mVisibleCheckTick = 0;
    int32_t mLastDetectedTick = -10000;
    bool mEnabled = false;
    bool mForcedDecloak = false;
};

}  // namespace Torka
