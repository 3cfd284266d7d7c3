// An actor that never enters the battle field: a container without owner holding an actor component
// and an effect component. A player without its team's main base for player-wide effects carries them
// on one; stat previews build one to read a unit's effect-adjusted stats.
#pragma once

#include "Externals/OstrelLib/LComponent.h"

#include <cstdint>
#include <memory>

namespace Torka {

class ActorComp;
class BattlePlayer;
class EffectComp;
class SpawnData;
struct UnitData;

class BareboneActor
{
public:
    // Attaches the actor and effect components (their Init never runs) and sets the actor up for the
    // player, the unit at the level and the optional spawn request: flags, spawn effects, HP.
    // NullReferenceError without player or unit data; OutOfRangeError when the unit has no HP entries.
    BareboneActor(BattlePlayer* player, std::shared_ptr<SpawnData> spawnData, const UnitData* unitData,
                  int32_t level);
    // Player, unit and level from the spawn request.
    explicit BareboneActor(std::shared_ptr<SpawnData> spawnData);
    BareboneActor(const BareboneActor&) = delete;
    BareboneActor& operator=(const BareboneActor&) = delete;
    ~BareboneActor();

    ActorComp* Actor() const { return mActor; }
    Torka::EffectComp* EffectComp() const { return mEffectComp; }

    // Ticks the actor (its timers), then its effects, with the tick length.
    void Tick();

private:
    std::unique_ptr<OstrelLib::LComponentContainer> mContainer;
    ActorComp* mActor = nullptr;
    Torka::EffectComp* mEffectComp = nullptr;
};

}  // namespace Torka
