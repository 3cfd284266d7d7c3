// The pairwise collision pass of the battle field's steering actors, run once per field tick after the
// actor loop and before queued spawns become actors. Twice it pushes every overlapping pair of the field's
// grid candidates apart (shared by weight) and applies each steering's summed push; the second application
// commits every steering's position and heading to its actor.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Torka {

class ActorComp;
class BattleField;
class MoveSteer;
class UnitBounds;

class CollisionHandler
{
public:
    // Push-and-apply iterations per tick.
    static constexpr int32_t ResolveIteration = 2;
    // Margin of the resolving box-box overlap test (0.1, raw 6553).
    static constexpr OstrelLib::fixfloat BoxMargin = OstrelLib::fixfloat::FromValue(6553);

    explicit CollisionHandler(BattleField* field);
    ~CollisionHandler();

    // The central building's box wrapped in a fixed steering of building weight; every steering actor is
    // tested against it first in both iterations.
    void SetCenterBound(UnitBounds* bound);
    // The tick's resolution; the scratch lists are empty again afterwards.
    void ResolveCollision();
    // |pos - centre|^2 < (checkRange + the central box's collision radius / 2)^2. NullReferenceError
    // while no central building is set.
    bool CheckCenterBoundCollision(const OstrelLib::DVector2& pos, OstrelLib::fixfloat checkRange) const;

    // The push shares (of a, of b): a fixed one takes none; otherwise each weight is the steering weight
    // plus the box area, and a receives wb / (wa + wb), b wa / (wa + wb).
    static std::pair<OstrelLib::fixfloat, OstrelLib::fixfloat> GetWeightProportion(const MoveSteer& a,
                                                                                   const MoveSteer& b);

    MoveSteer* CenterBound() const { return mCenterBound.get(); }

    // The pair rule without the producer exception, by the two steering types: human with vehicle
    // ProcessBoxCircle (the vehicle is the box), two vehicles ProcessBoxBox, any other pair
    // ProcessCircleCircle.
    static void ResolvePair(MoveSteer& a, MoveSteer& b);

private:
    // Nothing between a unit and its producer; otherwise ResolvePair of the two steerings.
    void Resolve(ActorComp* a, ActorComp* b);
    // The producer named in the other actor's spawn data.
    static bool IsProducer(const ActorComp* actor, const ActorComp* producer);
    static void ProcessCircleCircle(MoveSteer& a, MoveSteer& b);
    static void ProcessBoxCircle(MoveSteer& box, MoveSteer& circle);
    static void ProcessBoxBox(MoveSteer& a, MoveSteer& b);

    BattleField* mField;
    std::vector<ActorComp*> mAllActors;
    std::vector<ActorComp*> mCollidingActors;
    std::vector<int32_t> mCollidingIndices;
    std::unique_ptr<MoveSteer> mCenterBound;
};

}  // namespace Torka
