// Where a player marked a deploy: an actor, a ground point, both or neither.
#pragma once

#include "Externals/OstrelLib/DVector.h"

#include <optional>

namespace Torka {

class ActorComp;

struct DeployMarking
{
    ActorComp* MarkActor = nullptr;
    std::optional<OstrelLib::DVector2> MarkGround;

    static const DeployMarking None;

    static DeployMarking Ground(const OstrelLib::DVector2& pos) { return {nullptr, pos}; }
    static DeployMarking Actor(ActorComp* actor) { return {actor, std::nullopt}; }
    static DeployMarking Make(ActorComp* actor, const std::optional<OstrelLib::DVector2>& ground)
    {
        return {actor, ground};
    }

    // The actor's position, else the ground point, else zero.
    OstrelLib::DVector2 GetMarkingPos() const;
};

}  // namespace Torka
