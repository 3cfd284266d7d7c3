// AIPathFinder: the one way-point search of a battle machine. It also owns the central building's box,
// answers line-of-sight queries against it, and numbers every box of the battle.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/UnitBounds.h"

#include <cstdint>
#include <memory>

namespace Torka {

class BattleMachine;

class AIPathFinder
{
public:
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
    [[maybe_unused]] BattleMachine* mBM;
    std::unique_ptr<UnitBounds> mCenterBound;
    int32_t mBoundsSerial = 0;
};

}  // namespace Torka
