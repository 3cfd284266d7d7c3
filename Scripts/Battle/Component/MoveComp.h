// The movement component of an actor: it holds the movement goals others give it and hands the winning
// one to its steering. Goal choice, arrival and assaults are added with the movement work; what is here
// is the steering and the drive-out of an appearing unit.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/MovingPos.h"

#include <memory>

namespace Torka {

class AttackComp;
class MoveSteer;

class MoveComp : public BattleComponent
{
public:
    MoveComp();
    ~MoveComp() override;

    // Makes the steering and finds the main attack component.
    void Init() override;

    // With move, the unit drives out to 8 ahead of where it stands; without, the drive-out ends. The
    // steering drives straight ahead meanwhile.
    void SetAppearMove(bool move);
    // Stops the steering at once (moving false, speed 0) without telling the renderer.
    void ResetMoving();

    Torka::AttackComp* AttackComp() const { return mAttackComp; }
    MoveSteer* Steer() const { return mSteer.get(); }
    // The steering's destination.
    const MovingPos& TargetPos() const;
    const MovingPos& AppearMove() const { return mAppearMove; }

private:
    Torka::AttackComp* mAttackComp = nullptr;
    MovingPos mAppearMove;
    std::unique_ptr<MoveSteer> mSteer;
};

}  // namespace Torka
