/*
 * Gives each party that asks an assembly point round the actor and stores it, so the first request
 * fixes the point and later ones just read it back. The scout party gets a fixed angle and range;
 * other new parties take an angle from one end of a shared, shrinking list, so the order of
 * requests decides who stands where.
 */
#include "Scripts/Battle/Component/AssembleComp.h"

#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDatasheet.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

void AssembleComp::Init()
{
    mParties.clear();
    mCandidates = {0, 60, -60, 120, -120, 180};
}

DVector2 AssembleComp::GetAssemblePos(ActorParty* party, fixfloat range, fixfloat frontPivot)
{
    if (const auto known = mParties.find(party); known != mParties.end())
        return known->second;
    int32_t angle = 0;
    if (GetAssembleScout(party)) {
        angle = ScoutAngle;
        range = ScoutRange;
    } else if (mCandidates.empty()) {
        angle = BM().Random().RandInt(-180, 180);
    } else if (GetActorAttackRange(party) > frontPivot) {
        // Both ends draw on the same list: with all six free, two long-range parties get 180 and
        // -120, and a short-range one then gets 0.
        angle = mCandidates.back();
        mCandidates.pop_back();
    } else {
        angle = mCandidates.front();
        mCandidates.erase(mCandidates.begin());
    }
    const fixangle dir = BattleUtil::GetTeamDir(mActor->Team()) + fixangle::degree(angle);
    const DVector2 pos = mActor->Pos() + DVector2::AngleVector(dir) * range;
    mParties.emplace(party, pos);
    return pos;
}

bool AssembleComp::GetAssembleScout(const ActorParty* party) const
{
    const ActorParty* own = mActor->Party();
    const ActorComp* producer = own && own->mSpawnData ? own->mSpawnData->Producer : nullptr;
    // The first test matters when there is no producer: a party without a leader would otherwise
    // match null against null.
    return producer && party && party->Leader() == producer;
}

fixfloat AssembleComp::GetActorAttackRange(const ActorParty* party) const
{
    const ActorComp* leader = party ? party->Leader() : nullptr;
    const UnitData* unit = leader ? leader->UnitData() : nullptr;
    const WeaponData* weapon = unit ? BattleUtil::GetWeaponData(Datasheet(), unit->weapon) : nullptr;
    return weapon ? fixfloat::FromFloat(weapon->atkRangeMax) : fixfloat::Zero;
}

}  // namespace Torka
