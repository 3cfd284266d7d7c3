// The commander skills that order the player's own units: moveImmediate sends all of them (of its unit
// types) to an aimed point or after a marked actor; moveBackward pulls them back toward a point by their
// own main base, vehicles that face the enemy backing up when the way back is short. Both replace each
// unit's movement with an assault order and cancel its squad's pending spawns.
#pragma once

#include "Scripts/Battle/CmdrSkillInst.h"

namespace Torka {

class CmdrSkill_moveImmediate final : public CmdrSkillInst
{
public:
    // Every own actor of the target types (0: none) that moves follows the marked actor, or goes to pos,
    // holding effectId; the range extension by effects is on exactly when an actor is marked. True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;
    bool IsShowMarkBaseBuilding() const override { return true; }
};

class CmdrSkill_moveBackward final : public CmdrSkillInst
{
public:
    // A vehicle backs up only when the way back along y is shorter than this.
    static constexpr int32_t BackwardLimitDist = 19;
    // ... and it faces its team's forward direction within this many degrees (strictly).
    static constexpr int32_t BackwardLimitAngle = 80;

    // Every own actor of the target types (0: none) that moves is held, then ordered to its target point
    // for at most value1 s, holding effectId and staying until the time is out; light and heavy units
    // approach on a curve, backing up when they face forward and the point lies less than 19 behind.
    // The aim is not used. True.
    bool Do(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* target,
            MapEntrance* entrance) override;

    // The point 2 from the home point ((0, -16) for blue, (0, 16) otherwise) toward the actor; the actor's
    // own position when it stands within 2 of the home point.
    static OstrelLib::DVector2 TargetPoint(const ActorComp& actor);
};

}  // namespace Torka
