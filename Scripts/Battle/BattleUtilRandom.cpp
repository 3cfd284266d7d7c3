/*
 * Turns generator draws into fixed-point positions and directions, and widens actor lists to whole
 * squads. Adding, dropping or reordering a draw shifts what later users of the same generator get.
 */
#include "Scripts/Battle/BattleUtilRandom.h"

#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"

#include <algorithm>

namespace Torka::BattleUtil {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;
using OstrelLib::LFixRandom;
using OstrelLib::LRandom;

namespace {
fixangle RandAngle(LRandom::Inst& rnd)
{
    // The mask also brings a negative draw into 0 to 65535.
    return fixangle::FromValue(rnd.RandInt() & 0xFFFF);
}
}  // namespace

DVector2 RandDirection(LRandom::Inst& rnd)
{
    const fixangle a = RandAngle(rnd);
    return {LFixMath::Cos(a), LFixMath::Sin(a)};
}

DVector2 RandSpread(LRandom::Inst& rnd, fixfloat innerRadius, fixfloat outerRadius)
{
    // Separate statements keep the angle draw ahead of the radius draw.
    const fixangle a = RandAngle(rnd);
    const fixfloat r = LFixRandom::RandFixFloat(rnd, innerRadius, outerRadius);
    return {LFixMath::Cos(a) * r, LFixMath::Sin(a) * r};
}

DVector2 GetRandomPosForTeam(LRandom::Inst& rnd, BattleTeam team, int32_t frontLine)
{
    const fixfloat x = LFixRandom::RandFixFloat(rnd, fixfloat(-12), fixfloat(12));
    fixfloat y0(-17);
    fixfloat y1(17);
    if (team == BattleTeam::blue) {
        // The front line is the first bound for both teams: with frontLine 5, blue passes -5 and
        // -17, red 5 and 17.
        y0 = -fixfloat(frontLine);
        y1 = fixfloat(-17);
    } else if (team == BattleTeam::red) {
        y0 = fixfloat(frontLine);
    }
    return {x, LFixRandom::RandFixFloat(rnd, y0, y1)};
}

DVector2 GetRandomPosForTeam(BattleTeam team, int32_t frontLine)
{
    return GetRandomPosForTeam(LRandom::GetInst(), team, frontLine);
}

DVector2 GetTargetPosForDefense(BattleTeam team, const DVector2& spawnPos, LRandom::Inst& rnd)
{
    const int32_t a = rnd.RandInt(6, 10);
    const int32_t b = rnd.RandInt(1, 3);
    // A spawn x of exactly 0 counts as the positive side. Blue spawning at x = -3 with draws 8 and
    // 2 gets (-8, -2).
    return {fixfloat(spawnPos.X < fixfloat::Zero ? -a : a), fixfloat(team == BattleTeam::blue ? -b : b)};
}

DVector2 AdjustToTileCenter(const DVector2& pos)
{
    // Floor, not truncation, keeps negative positions in their own tile: -1.2 becomes -1.5, not
    // -0.5.
    return {fixfloat(pos.X.Floor()) + fixfloat::Half, fixfloat(pos.Y.Floor()) + fixfloat::Half};
}

void IncludeSquadMembers(std::vector<ActorComp*>& actors)
{
    // Squads are collected first because appending to actors while looping over it would
    // invalidate the loop's iterators.
    std::vector<ActorParty*> squads;
    for (const ActorComp* actor : actors) {
        ActorParty* party = actor ? actor->Party() : nullptr;
        if (party && party->mIsSquad && std::find(squads.begin(), squads.end(), party) == squads.end())
            squads.push_back(party);
    }
    for (const ActorParty* squad : squads)
        for (ActorComp* member : squad->Members())
            if (member && std::find(actors.begin(), actors.end(), member) == actors.end())
                actors.push_back(member);
}

}  // namespace Torka::BattleUtil
