// The squad made from one spawn request: one unit for most cards, several for infantry squads. It owns
// its members' containers for the life of the battle.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LComponent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Torka {

class ActorComp;
class SpawnData;

class ActorParty
{
public:
    explicit ActorParty(std::shared_ptr<SpawnData> spawnData);
    ActorParty(const ActorParty&) = delete;
    ActorParty& operator=(const ActorParty&) = delete;
    ~ActorParty();

    // Creates every member (each reported to the renderer and counted by the machine before the next),
    // reports the squad, links the request to it and returns the leader.
    ActorComp* CreatePartyMembers();
    // Creates and initialises one member at an offset from the spawn point.
    ActorComp* CreateActor(const OstrelLib::DVector2& squadOffset);
    // Re-supplies the squad from a queued supply: none when no supply is queued or no slot is free.
    ActorComp* ExecuteSupply(const std::shared_ptr<SpawnData>& spawnData);

    // A member leaves the squad: the first entry equal to it is taken out and the later ones move up; with
    // no member left the squad is reported destroyed, else a new leader is elected when it led.
    void OnActorDeath(ActorComp* member);

    bool IsAllDead() const { return mMemberCount == 0; }
    // A squad whose live members plus queued supplies reach the request's unit count.
    bool IsFullSquad() const;
    ActorComp* Leader() const { return mLeader; }
    const std::vector<ActorComp*>& Members() const { return mMembers; }

    std::shared_ptr<SpawnData> mSpawnData;
    bool mIsSquad = false;
    int32_t mMemberCount = 0;
    int32_t mQueuedSupply = 0;

private:
    void ElectLeader();

    ActorComp* mLeader = nullptr;
    std::vector<ActorComp*> mMembers;  // live members first; later slots none
    std::vector<OstrelLib::DVector2> mOffsetList;
    std::vector<std::unique_ptr<OstrelLib::LComponentContainer>> mContainers;  // every member ever made
};

}  // namespace Torka
