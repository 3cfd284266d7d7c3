// The squad made from one spawn request: one unit for most cards, several for infantry squads. It creates
// its members around the spawn point, keeps a leader (the earliest remaining member) and a cluster
// position for path finding, runs the squad's spawn actions (units it sets down on arrival or when it
// engages), and re-creates members that a supplier brings back. It owns its members' containers for the
// life of the battle, so an actor stays readable after it died.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LBoundBox.h"
#include "Externals/OstrelLib/LComponent.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class SpawnData;
struct EffectParam;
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

    // A timed spawn action of the squad: its spawner stands still and weighs as a heavy unit while the
    // spawn time is counted in gauge steps of 0.2 s, then the carried units are queued as new spawns.
    // Made by the leader, which becomes the spawner. When the spawner dies, the count goes on in the next
    // leader's tick until that leader reaches the spot itself: it takes over, the count pauses, and it
    // walks to the saved position to start the remaining time. Once completed the data stays on the squad
    // and does nothing more.
    class SpawnActionData
    {
    public:
        SpawnActionData(const SpawnActionData&) = delete;
        SpawnActionData& operator=(const SpawnActionData&) = delete;
        virtual ~SpawnActionData() = default;

        // One tick of the count, inside the leader's tick; completes the spawn once the time is used up.
        void Tick(ActorComp* leader);
        // Ends the spawner's action: the display and the gauge are hidden, its spawn step is dropped
        // without finishing, its steering weight is its own again.
        virtual void CancelSpawn();

        bool Completed() const { return mCompleted; }
        bool SpawnActionStarted() const { return mSpawnActionStarted; }
        ActorComp* Spawner() const { return mSpawner; }
        const OstrelLib::DVector2& SpawnPos() const { return mSpawnPos; }
        OstrelLib::fixfloat ElapsedTime() const { return mElapsedTime; }
        OstrelLib::fixfloat TotalTime() const { return mTotalTime; }

        // Tag of the spawner's timed step while the action runs.
        static constexpr int32_t SpawnActionTag = 123;

    protected:
        // The leader is the spawner; its position is kept. `time` is truncated to fixed point.
        SpawnActionData(ActorParty* party, ActorComp* leader, float time);
        // A time of 0 completes at once; otherwise the gauge is shown empty.
        void Begin();
        // OnArrive / OnEngage: a live spawner starts the action once; a dead one hands it to `leader`.
        void OnLeaderReached(ActorComp* leader);
        void StartSpawn();
        void StartNewTick();
        virtual void CompleteSpawn() = 0;
        // The carried units of `expr`, one spawn request per picked entry at the spawner's level, each
        // at the saved position (a building moved onto free tiles).
        std::vector<std::shared_ptr<SpawnData>> MakeSpawns(const std::string& expr) const;

        ActorParty* mParty;
        ActorComp* mSpawner;
        OstrelLib::DVector2 mSpawnPos;
        OstrelLib::fixfloat mElapsedTime;
        OstrelLib::fixfloat mTotalTime;
        bool mCompleted = false;
        bool mSpawnActionStarted = false;
        OstrelLib::fixfloat mUnitTick;
        OstrelLib::fixfloat mCurrTick;
    };

    // Unloads the unit's spawnOnArriveUnit at its mark after spawnOnArriveTime.
    class SpawnOnArriveData : public SpawnActionData
    {
    public:
        SpawnOnArriveData(ActorParty* party, ActorComp* leader);
        void OnArrive(ActorComp* leader) { OnLeaderReached(leader); }

    private:
        friend class ActorParty;
        // The units are queued with the spawner as their producer; every member hears the finish.
        void CompleteSpawn() override;
    };

    // Calls up the given units when the squad first engages, 1.0 behind the spawner's rear edge.
    class SpawnOnEngageData : public SpawnActionData
    {
    public:
        SpawnOnEngageData(ActorParty* party, ActorComp* leader, std::string spawnExpr, float time);
        void OnEngage(ActorComp* leader) { OnLeaderReached(leader); }
        // Also unstarts the action: a later engagement starts it again with the time counted so far.
        void CancelSpawn() override;

    private:
        friend class ActorParty;
        // The units are queued without producer; the spawner stops waiting for an engagement and
        // CompleteSpawnOnEngageEvent is raised on it.
        void CompleteSpawn() override;

        std::string mSpawnExpr;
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

    // A member reached its spawn-on-arrive mark. The leader makes the action (first time) and starts or
    // takes it over; true once the units were spawned. Another member gets false until then and waits.
    bool DoSpawnOnArrive(ActorComp* member);
    // The same for spawn on engagement (the member was hit or found a target, or reached its mark).
    bool DoSpawnOnEngage(ActorComp* member);
    // Cancels the arrival action and drops it: a later arrival starts from 0.
    void CancelSpawnOnArrive();
    // Cancels the engagement action; it stays, keeping its counted time.
    void CancelSpawnOnEngage();
    // Both of the above.
    void CancelSpawn();
    // A member reached the squad's deploy marking: every member that still holds one hands it over
    // (SetDeployMarkArrived) 2 s later, on its own timer.
    void DeployMarkArrived();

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
    // Attaches the effect to every live member in member order, each with its own copy of the param.
    void AddEffect(const std::string& effectId, const EffectParam& param);
    bool MembersWithinRange(OstrelLib::fixfloat range) const { return mBoundingRadius < range; }
    void SetRenderData(void* renderData) { mRenderData = renderData; }

    bool IsSquad() const { return mIsSquad; }
    bool IsSolo() const { return !mIsSquad; }
    ActorComp* Leader() const { return mLeader; }
    bool IsLeader(const ActorComp* actor) const { return actor != nullptr && actor == mLeader; }
    const OstrelLib::DVector2& ClusterPos() const { return mClusterPos; }
    // The float box of the clustered members and the cluster position (field units; z 0), for the
    // views; the simulation never reads it.
    const OstrelLib::LBoundBox& ClusterBox() const { return mClusterBox; }
    OstrelLib::fixfloat BoundingRadius() const { return mBoundingRadius; }
    int32_t MemberCount() const { return mMemberCount; }
    // The request that made the party (its player, unit, entrance and spawn direction).
    SpawnData* Spawn() const { return mSpawnData.get(); }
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
    SpawnOnArriveData* SpawnOnArrive() const { return mSpawnOnArriveData.get(); }
    SpawnOnEngageData* SpawnOnEngage() const { return mSpawnOnEngageData.get(); }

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
    OstrelLib::LBoundBox mClusterBox;
    OstrelLib::fixfloat mBoundingRadius;
    // Shared: a running call keeps its data alive when something it sets off cancels and drops it.
    std::shared_ptr<SpawnOnArriveData> mSpawnOnArriveData;
    std::shared_ptr<SpawnOnEngageData> mSpawnOnEngageData;
    int32_t mTotalHP = 0;
    void* mRenderData = nullptr;
    std::vector<std::unique_ptr<OstrelLib::LComponentContainer>> mContainers;  // every member ever made
};

}  // namespace Torka
