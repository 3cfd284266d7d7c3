// AIPathFinder: the one way-point search of a battle machine. It also owns the central building's box,
// answers line-of-sight queries against it, and numbers every box of the battle.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/UnitBounds.h"

#include <cstdint>
#include <memory>

namespace Torka {

class BattleField;
class BattleMachine;

class AIPathFinder
{
public:
    // A way-point closer than this is reached.
    static constexpr OstrelLib::fixfloat WaypointArriveDist = OstrelLib::fixfloat::Half;
    // Half size of the square searched for obstacles.
    static constexpr OstrelLib::fixfloat BlockerSearchRadius = OstrelLib::fixfloat(20);
    // How close an obstacle must be to block a unit that does not yet see far blockers.
    static constexpr OstrelLib::fixfloat BlockerViewRadius = OstrelLib::fixfloat(6);

    explicit AIPathFinder(BattleMachine* machine);

    // The ownerless box of the map's central building at the origin, direction 0.
    void SetCenterBuilding(OstrelLib::fixfloat width, OstrelLib::fixfloat height);
    const UnitBounds* CenterBound() const { return mCenterBound.get(); }

    // True without a central building; otherwise the segment passes farther than the building's inner
    // radius from the origin.
    bool CheckLOS(const OstrelLib::DVector2& pos1, const OstrelLib::DVector2& pos2) const;
    // Distance from p to the segment s1-s2 (to s1 when the segment has zero length).
    static OstrelLib::fixfloat SegmentPointDist(const OstrelLib::DVector2& s1, const OstrelLib::DVector2& s2,
                                                const OstrelLib::DVector2& p);

    // The identity of the next box of this battle: 1, 2, 3 ... in creation order, the same on every client.
    int32_t NextBoundsSerial() { return ++mBoundsSerial; }

private:
    BattleMachine* mBM;
    BattleField* mField;
    std::unique_ptr<UnitBounds> mCenterBound;
    int32_t mBoundsSerial = 0;
};

}  // namespace Torka
