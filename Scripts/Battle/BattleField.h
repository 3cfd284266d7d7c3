// The registry of the unit actors standing on the battlefield of one battle: it ticks them once per
// battle tick, sums their hit points for the state hash and finds an actor by its field key.
#pragma once

#include <cstdint>

namespace Torka {

class ActorComp;
class BattleMachine;

class BattleField
{
public:
    explicit BattleField(BattleMachine* machine) : mBM(machine) {}

    // One field tick: every actor in field order, the dead removed, collisions resolved.
    void Tick();
    // The actor with that key, or none for a key <= 0, a stale key or a key of no actor.
    ActorComp* FindFromFieldKey(int32_t key) const;
    // The sum of the hit points taken during this tick's actor loop.
    int32_t HPSum() const { return mHPSum; }

private:
    BattleMachine* mBM;
    int32_t mHPSum = 0;
};

}  // namespace Torka
