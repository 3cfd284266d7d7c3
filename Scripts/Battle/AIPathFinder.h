// The way-point search of the actors; the machine creates it and holds it for the actor code.
#pragma once

namespace Torka {

class BattleMachine;

class AIPathFinder
{
public:
    explicit AIPathFinder(BattleMachine* machine) : mBM(machine) {}

private:
    [[maybe_unused]] BattleMachine* mBM;
};

}  // namespace Torka
