// The building placement grid of 26 x 48 tiles.
#pragma once

namespace Torka {

class ActorComp;
class BattleMachine;

class TileGrid
{
public:
    explicit TileGrid(BattleMachine* machine) : mBM(machine) {}

    void Init() {}
    void Clear() {}
    // Registers a building (asBuilding) or a tile-occupying unit, and removes it again.
    void AddActor(ActorComp* /*actor*/, bool /*asBuilding*/) {}
    void RemoveActor(ActorComp* /*actor*/, bool /*asBuilding*/) {}

private:
    [[maybe_unused]] BattleMachine* mBM;
};

}  // namespace Torka
