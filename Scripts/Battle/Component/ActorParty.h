// The squad made from one spawn request: one unit for most cards, several for infantry squads. It creates
// its members around the spawn point, keeps a leader (the earliest remaining member) and a cluster
// position for path finding, and re-creates members that a supplier brings back. It owns its members'
// containers for the life of the battle, so an actor stays readable after it died.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LComponent.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Torka {

class ActorComp;
class SpawnData;
class SquadWeapon;

class ActorParty
{
public:
    // Walks the live members as they were when it was made, without allocating.
    class Enumerator
    {
    public:
        Enumerator(ActorComp* const* actors, int32_t count) : mActors(actors), mCount(count) {}
        bool MoveNext() { return ++mIndex < mCount; }
        ActorComp* Current() const { return mActors[mIndex]; }
        void Reset() { mIndex = -1; }

    private:
        ActorComp* const* mActors;
        int32_t mCount;
        int32_t mIndex = -1;
    };

    // Members standing farther than this from the members' mean do not pull the cluster position.
    static constexpr OstrelLib::fixfloat ClusterRadius = OstrelLib::fixfloat(4);

    explicit ActorParty(std::shared_ptr<SpawnData> spawnData);
    ActorParty(const ActorParty&) = delete;
    ActorParty& operator=(const ActorParty&) = delete;
    ~ActorParty();

    // The offsets of a squad's members from its spawn point: member 0 on the point, the others on a ring
    // of spawnRadius (0 counts as 1.0) from a random start angle, slots 1 .. unitCount - 2 shuffled (the
    // last slot never moves). Draws 1 + max(0, unitCount - 3) times from `random`. OutOfRangeError for
    // fewer than one unit.
    static std::vector<OstrelLib::DVector2>
    MakeSquadOffset(OstrelLib::LRandom::Inst& random, int32_t unitCount, OstrelLib::fixfloat spawnRadius);

    // Draws the offsets, creates every member (each reported to the renderer and counted by the machine
    // before the next), reports the squad, starts each member's production in member order, links the
    // request to the squad and returns the leader.
    ActorComp* CreatePartyMembers();
    // Creates and initialises one member at an offset from the spawn point.
    ActorComp* CreateActor(const OstrelLib::DVector2& squadOffset);
    // The squad's own work, done inside its leader's tick; nothing for another member.
    void Tick(ActorComp* actor);
    // The member leaves the squad (the later ones move up); a new leader is elected, or the squad is
    // reported destroyed when none is left.
    void OnActorDeath(ActorComp* member);
    // The earliest remaining member leads; its offset becomes zero. Nothing when none is left.
    void ElectLeader();
    // Mean position of the members standing close together (see ClusterRadius), and the largest
    // distance of a member from the members' mean.
    void CalcClusterPos();

    // Queues a re-supply: the same request again, 1.0 behind the supplier and facing its way.
    void SupplySquadMember(ActorComp* supplier);
    // Runs a queued re-supply: none when none is queued or no slot is free (the supply is used up
    // either way); otherwise a new member at the offset slot of the current member count, produced at
    // once.
    ActorComp* ExecuteSupply(const std::shared_ptr<SpawnData>& spawnData);

    // The members' target nearest to `actor` (the first of equally near ones), to move to; Empty for a
    // single unit or when no member has a target.
    MovingPos GetPartyAttackTarget(ActorComp* actor) const;
    // For a follower: the leader's movement goal shifted by the follower's offset (turn only when the
    // leader may not move); Empty for the leader or a single unit.
    MovingPos GetPartyLeaderTarget(ActorComp* actor) const;
    // The cluster position when the actor stands within ClusterRadius of it, else its own position.
    OstrelLib::DVector2 GetPathFindingPivot(ActorComp* actor) const;
    // Sets the can-see-far-blockers flag in every live member's path-finding context.
    void CanSeeFarBlockers();
    // Cancel the pending spawn on arrival, on engagement, or both (arrival first). The party carries no
    // such spawn yet, so nothing is pending.
    void CancelSpawnOnArrive() {}
    void CancelSpawnOnEngage() {}
    void CancelSpawn()
    {
        CancelSpawnOnArrive();
        CancelSpawnOnEngage();
    }
    bool MembersWithinRange(OstrelLib::fixfloat range) const { return mBoundingRadius < range; }
    void SetRenderData(void* renderData) { mRenderData = renderData; }

    bool IsSquad() const { return mIsSquad; }
    bool IsSolo() const { return !mIsSquad; }
    ActorComp* Leader() const { return mLeader; }
    bool IsLeader(const ActorComp* actor) const { return actor != nullptr && actor == mLeader; }
    const OstrelLib::DVector2& ClusterPos() const { return mClusterPos; }
    OstrelLib::fixfloat BoundingRadius() const { return mBoundingRadius; }
    int32_t MemberCount() const { return mMemberCount; }
    void* RenderData() const { return mRenderData; }
    BattleTeam Team() const;
    int32_t TotalHP() const { return mTotalHP; }
    // Sum of the live members' HP (wrapping in 32 bits).
    int32_t GetHPSum() const;
    // GetHPSum / TotalHP: raw sum x 65536 / total, truncated; 0 for a zero total.
    OstrelLib::fixfloat HPRatio() const;
    // A squad whose live members and queued re-supplies reach its unit count.
    bool IsFullSquad() const;
    bool IsAllDead() const { return mMemberCount == 0; }
    // The live members, in order.
    std::span<ActorComp* const> Members() const
    {
        return {mMembers.data(), static_cast<std::size_t>(mMemberCount)};
    }
    Enumerator GetEnumerator() const { return Enumerator(mMembers.data(), mMemberCount); }
    const std::vector<OstrelLib::DVector2>& OffsetList() const { return mOffsetList; }
    int32_t QueuedSupply() const { return mQueuedSupply; }
    Torka::SquadWeapon* SquadWeapon() const { return mSquadWeapon.get(); }

    std::shared_ptr<SpawnData> mSpawnData;
    bool mIsSquad = false;
    int32_t mMemberCount = 0;
    int32_t mQueuedSupply = 0;
    std::unique_ptr<Torka::SquadWeapon> mSquadWeapon;  // the squad's shared weapon, or none

private:
    ActorComp* mLeader = nullptr;
    std::vector<ActorComp*> mMembers;  // UnitCount slots: live members first, then none
    std::vector<OstrelLib::DVector2> mOffsetList;
    OstrelLib::DVector2 mClusterPos;
    OstrelLib::fixfloat mBoundingRadius;
    int32_t mTotalHP = 0;
    void* mRenderData = nullptr;
    std::vector<std::unique_ptr<OstrelLib::LComponentContainer>> mContainers;  // every member ever made
};

}  // namespace Torka
