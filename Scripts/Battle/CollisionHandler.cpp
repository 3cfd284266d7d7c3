#include "Scripts/Battle/CollisionHandler.h"

#include "Scripts/Battle/BattleField.h"

namespace Torka {

void CollisionHandler::ResolveCollision()
{
    mField->GetColldingActors(mAllActors, mCandidates, mCandIndices);
    mAllActors.clear();
    mCandidates.clear();
    mCandIndices.clear();
}

}  // namespace Torka
