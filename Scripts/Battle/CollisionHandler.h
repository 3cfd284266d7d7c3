// The pairwise collision pass of the battle field's steering actors, run once per field tick after the
// actor loop. It reads the candidate pairs from the field; the pushes between them come with the
// movement code.
#pragma once

#include <cstdint>
#include <vector>

namespace Torka {

class ActorComp;
class BattleField;

class CollisionHandler
{
public:
    explicit CollisionHandler(BattleField* field) : mField(field) {}

    // Gathers the candidate pairs (BattleField::GetColldingActors), then clears its lists.
    void ResolveCollision();

private:
    BattleField* mField;
    std::vector<ActorComp*> mAllActors;
    std::vector<ActorComp*> mCandidates;
    std::vector<int32_t> mCandIndices;
};

}  // namespace Torka
