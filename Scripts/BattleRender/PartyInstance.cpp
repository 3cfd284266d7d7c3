#include "Scripts/BattleRender/PartyInstance.h"

#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"

namespace Torka {

PartyInstance::PartyInstance(ActorParty* party, ClientBattleRenderer* parent) : mParty(party), mParent(parent)
{
    const BattlePlayer* viewer = parent != nullptr ? parent->Player() : nullptr;
    mIsMyTeam = viewer != nullptr && party != nullptr && viewer->Team() == party->Team();
    mIsMyParty = viewer != nullptr && party != nullptr && party->Spawn() != nullptr &&
                 party->Spawn()->Player == viewer;
}

void PartyInstance::Release()
{
    ReleaseGauge();
    mProduce.total = mHeat.total = mSpawnOnArrive.total = -1;
    mReleased = true;
}

}  // namespace Torka
