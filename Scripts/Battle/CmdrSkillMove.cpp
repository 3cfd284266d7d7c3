/*
 * Each Do runs a callback over the actors found by a field query and passes over those without a
 * MoveComp. The units of a forward order share one goal, while a retreat works out a point for
 * each unit and adds steering options for vehicles. The steps per unit are ordered: pending spawns
 * are cancelled first, then comes the assault order, then the options that refine it.
 */
#include "Scripts/Battle/CmdrSkillMove.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"

#include <cstdlib>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// The player's own actors of the skill's types, in the order of the field's query.
template <class F> void ForEachOwnActor(CmdrSkillInst& skill, F&& f)
{
    // The list is borrowed from the machine and emptied before it goes back. A return inside f
    // skips only that actor.
    BattleMachine& bm = skill.BM();
    auto list = bm.AcquireActorList();
    bm.Field().QueryActors(skill.Player().MyFilter(), skill.Data().target, list);
    for (ActorComp* actor : list)
        f(*actor);
    list.clear();
    bm.ReleaseActorList(std::move(list));
}

bool IsVehicle(const ActorComp& actor)
{
    const UnitType type = actor.UnitType();
    return type == UnitType::light || type == UnitType::heavy;
}

}  // namespace

bool CmdrSkill_moveImmediate::Do(const DVector2& pos, fixangle /*dir*/, ActorComp* target,
                                 MapEntrance* /*entrance*/)
{
    const MovingPos goal = MovingPos::Select(pos, target, MovingPos::Flags::Move);
    ForEachOwnActor(*this, [&](ActorComp& actor) {
        MoveComp* move = actor.MoveComp();
        if (!move)
            return;
        if (ActorParty* party = actor.Party())
            party->CancelSpawn();
        move->AssaultTo(goal, mData->effectId, target != nullptr);
    });
    return true;
}

DVector2 CmdrSkill_moveBackward::TargetPoint(const ActorComp& actor)
{
    const DVector2 home(fixfloat::Zero, fixfloat(actor.Team() == BattleTeam::blue ? -16 : 16));
    DVector2 offset = actor.Pos() - home;
    // This also keeps a zero offset away from Normalize, for an actor standing exactly on the home
    // point.
    if (offset.Length() < fixfloat(2))
        return actor.Pos();
    // A blue actor at (0, -6) has the offset (0, 10), which becomes (0, 1), so its point is (0,
    // -14).
    offset.Normalize();
    return home + offset * fixfloat(2);
}

bool CmdrSkill_moveBackward::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                                MapEntrance* /*entrance*/)
{
    const fixfloat maxDuration = fixfloat::FromFloat(mData->value1);
    const int32_t limitAngle = fixangle::degree(BackwardLimitAngle).RawValue();
    const fixfloat limitDist(BackwardLimitDist);
    ForEachOwnActor(*this, [&](ActorComp& actor) {
        const DVector2 point = TargetPoint(actor);
        MoveComp* move = actor.MoveComp();
        if (!move)
            return;
        if (ActorParty* party = actor.Party())
            party->CancelSpawn();
        MoveSteer* steer = actor.MoveSteer();
        // The hold comes before the new order; a unit without a MoveSteer still gets the order.
        if (steer)
            steer->SetBusy();
        move->AssaultTo(MovingPos::Make(point, MovingPos::Flags::Move), mData->effectId, maxDuration,
                        std::string(), true, false);
        if (!IsVehicle(actor))
            return;
        const bool blue = actor.Team() == BattleTeam::blue;
        const int32_t off = (actor.Dir() - BattleUtil::GetTeamDir(actor.Team())).RawValue();
        const fixfloat dy = point.Y - actor.Pos().Y;
        // The sign of dy tells whether the point lies behind the unit. Blue retreats toward
        // negative y: from y -6 to -14 dy is -8 and the way is short, from y 10 it is -24 and too
        // long. A blue unit already behind its point has a positive dy and does not back up.
        const bool shortWay =
            blue ? (-limitDist < dy && dy < fixfloat::Zero) : (fixfloat::Zero < dy && dy < limitDist);
        if (std::abs(off) < limitAngle && shortWay && steer)
            steer->SetBackwardMove(true);
        // Vehicles get the curve whether or not they back up.
        move->CurvedAssault();
    });
    return true;
}

}  // namespace Torka
