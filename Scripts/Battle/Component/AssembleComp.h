// The assembly point of a flag unit: every squad that assembles at the flag gets a point of its own on
// a ring round it, kept for the flag's life. Short-range squads take the front slots (0, 60, -60, 120,
// -120, 180 degrees from the team's facing, in this order), long-range ones the rear slots from 180
// backwards; once the slots are gone a squad gets a random direction. The squad led by the unit that
// produced the flag scouts at -80 degrees, 2.0 out. Attached by the first assemble effect on the flag.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/BattleComponent.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Torka {

class ActorParty;

class AssembleComp : public BattleComponent
{
public:
    // No points given, every slot free.
    void Init() override;
    // The party's point: the same one again for a known party; otherwise the flag position plus the
    // unit vector of (team facing + the slot's angle) times range, stored for the party. A party whose
    // attack range is above frontPivot takes the last free slot, another the first; without a free slot
    // the angle is RandInt(-180, 180) of the battle's generator (one draw).
    OstrelLib::DVector2 GetAssemblePos(ActorParty* party, OstrelLib::fixfloat range,
                                       OstrelLib::fixfloat frontPivot);

    const std::vector<int32_t>& Candidates() const { return mCandidates; }

    static constexpr int32_t ScoutAngle = -80;
    static constexpr OstrelLib::fixfloat ScoutRange = OstrelLib::fixfloat(2);

private:
    // The party is led by the unit that produced the flag.
    bool GetAssembleScout(const ActorParty* party) const;
    // The atkRangeMax of the leader's main weapon; 0 without one.
    OstrelLib::fixfloat GetActorAttackRange(const ActorParty* party) const;

    tsl::ordered_map<const ActorParty*, OstrelLib::DVector2> mParties;
    std::vector<int32_t> mCandidates;
};

}  // namespace Torka
