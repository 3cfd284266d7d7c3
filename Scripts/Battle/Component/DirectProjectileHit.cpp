#include "Scripts/Battle/Component/DirectProjectileHit.h"

#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/CollisionHandler.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Const.h"

namespace Torka::DirectProjectileHit {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

bool TestHit(ActorComp* shooter, const DVector2& pos)
{
    if (!shooter)
        return false;
    BattleMachine& bm = shooter->BM();
    // The central building stops a shot first; a map without one has nothing there to hit.
    const CollisionHandler& collision = bm.Field().CollisionHandler();
    if (collision.CenterBound() && collision.CheckCenterBoundCollision(pos, HitRange))
        return true;
    const TargetFilter enemies = BattleExtension::Target(shooter->Team(), TargetTeam::enemy);
    const ActorComp* hit =
        bm.Field().QueryNearestActor(enemies, UnitTypeBits::armor, shooter, pos, fixfloat::Zero, HitRange,
                                     QueryCondition::ExcludeBase | QueryCondition::NotTargetable);
    return hit != nullptr;
}

bool Check(ActorComp* shooter, const DVector2& pos, WeaponInst* weapon)
{
    if (!TestHit(shooter, pos))
        return false;
    AttackMethod::DoSplashAttack(shooter, pos, weapon, BattleUtil::GetTeamDir(shooter->Team()));
    return true;
}

}  // namespace Torka::DirectProjectileHit

namespace Torka::DirectProjectileHit {

using OstrelLib::fixangle;

Shot::Shot(ActorComp* shooter, std::shared_ptr<WeaponInst> weapon, const DVector2& start, fixangle dir,
           fixfloat flightTime)
    : mShooter(shooter), mWeapon(std::move(weapon)), mStart(start), mDir(dir), mFlightTime(flightTime)
{
}

DVector2 Shot::Pos() const
{
    if (mHitPos)
        return *mHitPos;
    return mStart + mDir.Vector() * mTravelled;
}

DVector2 Shot::End() const
{
    return mStart + mDir.Vector() * FlightRange;
}

void Shot::Step()
{
    if (mFinished)
        return;
    const DVector2 unit = mDir.Vector();
    // The firing point itself is tested once, as a shot is tested before it first moves.
    if (!mStarted) {
        mStarted = true;
        if (Check(mShooter, mStart, mWeapon.get())) {
            mHitPos = mStart;
            mFinished = true;
            return;
        }
    }
    mElapsed += Const::TickDeltaTime;
    const bool over = mFlightTime <= fixfloat::Zero || mElapsed >= mFlightTime;
    const fixfloat target = over ? FlightRange : FlightRange * mElapsed / mFlightTime;
    const fixfloat span = target - mTravelled;
    if (span > fixfloat::Zero) {
        // Sub-steps of equal length, none longer than the hit range, the last one on the new point.
        const int32_t steps = (span.RawValue() + HitRange.RawValue() - 1) / HitRange.RawValue();
        const fixfloat from = mTravelled;
        for (int32_t k = 1; k <= steps; ++k) {
            const fixfloat d = k == steps ? target : from + span * k / steps;
            mTravelled = d;
            const DVector2 pos = mStart + unit * d;
            if (Check(mShooter, pos, mWeapon.get())) {
                mHitPos = pos;
                mFinished = true;
                return;
            }
        }
    }
    mTravelled = target;
    if (over)
        mFinished = true;
}

std::shared_ptr<const Shot> ShotList::Add(ActorComp* shooter, std::shared_ptr<WeaponInst> weapon,
                                          const DVector2& start, fixangle dir, fixfloat flightTime)
{
    auto shot = std::make_shared<Shot>(shooter, std::move(weapon), start, dir, flightTime);
    mShots.push_back(shot);
    return shot;
}

void ShotList::Tick()
{
    // By index over the shots present now: a hit's splash may fire new shots, which wait a tick, or
    // end the battle and clear the list.
    const std::size_t count = mShots.size();
    for (std::size_t i = 0; i < count && i < mShots.size(); ++i) {
        const std::shared_ptr<Shot> shot = mShots[i];
        shot->Step();
    }
    std::erase_if(mShots, [](const std::shared_ptr<Shot>& shot) { return shot->Finished(); });
}

}  // namespace Torka::DirectProjectileHit
