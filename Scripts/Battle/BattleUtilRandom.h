// The seeded positions and directions of BattleUtil, and the squad expansion of actor lists. Each random
// operation draws from the generator it is given, in the order stated: with the battle's generator the
// draws are part of the simulation.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <vector>

namespace Torka {
class ActorComp;
}

namespace Torka::BattleUtil {

// (Cos(a), Sin(a)) with a the low 16 bits of RandInt() as an angle. One draw.
OstrelLib::DVector2 RandDirection(OstrelLib::LRandom::Inst& rnd);
// The direction of RandDirection (first draw) times r = RandFixFloat(inner, outer) (second draw).
OstrelLib::DVector2 RandSpread(OstrelLib::LRandom::Inst& rnd, OstrelLib::fixfloat innerRadius,
                               OstrelLib::fixfloat outerRadius);
// x = RandFixFloat(-12, 12) (first draw), y = RandFixFloat(y0, y1) (second draw) with (y0, y1) =
// (-frontLine, -17) for blue, (frontLine, 17) for red and (-17, 17) for any other team.
OstrelLib::DVector2 GetRandomPosForTeam(OstrelLib::LRandom::Inst& rnd, BattleTeam team, int32_t frontLine);
// The same with the shared per-thread generator.
OstrelLib::DVector2 GetRandomPosForTeam(BattleTeam team, int32_t frontLine);
// a = RandInt(6, 10), then b = RandInt(1, 3): (-a when the spawn x < 0, else a; -b for blue, else b).
OstrelLib::DVector2 GetTargetPosForDefense(BattleTeam team, const OstrelLib::DVector2& spawnPos,
                                           OstrelLib::LRandom::Inst& rnd);
// (floor(x) + 0.5, floor(y) + 0.5): the centre of the 1 x 1 tile under the position.
OstrelLib::DVector2 AdjustToTileCenter(const OstrelLib::DVector2& pos);

// Appends, after the listed actors, the members of each listed squad member's squad that the list does
// not hold yet: squads in order of first appearance, members in member order.
void IncludeSquadMembers(std::vector<ActorComp*>& actors);

}  // namespace Torka::BattleUtil
