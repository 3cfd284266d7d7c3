// The registry of the unit actors standing on the battlefield of one battle. Actors live in groups of 64
// slots with per-slot bit masks by unit type, team, player and steering; each group keeps a coarse
// position grid with an OR-prefix table, so a team-and-type filter costs three ANDs and a rectangle of
// grid cells three table reads per group. The field ticks every actor once per battle tick in group and
// slot order, sums their hit points for the state hash, removes the dead and answers the spatial
// queries of the simulation.
//
// Field key of an actor placed in slot s of group g as the n-th added actor: s + g x 256 + n x 65536 in
// 32-bit wrapping arithmetic (bits 0-7 slot, 8-15 group, 16-31 the spawn number's low 16 bits). Keys of
// the first 32767 actors are positive; a key <= 0 or a stale key names no actor.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LBitTwiddle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LInt.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Battle/QueryActorParam.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <tsl/ordered_set.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Torka {

class ActorComp;
class ActorParty;
class BattleMachine;
class CollisionHandler;
class UnitBounds;

class BattleField
{
public:
    using ActorList = std::vector<ActorComp*>;
    using GridTable = std::array<uint64_t, 91>;

    // The coarse grid: the field (x -13..13, y -24..24) cut into 6 columns and 12 rows. Cell (cx, cy)
    // sits at table index cx + 7 cy + 8 of a 13 x 7 table whose first row and first column are a border
    // that stays 0.
    struct Grid
    {
        static constexpr int32_t SizeX = 6;
        static constexpr int32_t SizeY = 12;
        static constexpr int32_t Stride = 7;
        static constexpr int32_t Base = 8;
        static constexpr int32_t Count = 91;
        // fixfloat 6 divided by the integer 26, raw truncated: 15123.
        static constexpr OstrelLib::fixfloat ScaleX = OstrelLib::fixfloat(6) / 26;
        // fixfloat 12 divided by the integer 48: exactly 0.25.
        static constexpr OstrelLib::fixfloat ScaleY = OstrelLib::fixfloat(12) / 48;

        // The column: trunc(x * ScaleX + 3), toward zero; a column is about 4.33 units wide. Not clamped:
        // x = -2 gives 2, x = -17 still gives 0, x = 13 gives 5 (k is truncated), x = 13.5 gives 6.
        static int32_t GetX(OstrelLib::fixfloat x)
        {
            return static_cast<int32_t>(x * ScaleX + OstrelLib::fixfloat(3));
        }
        // The row: trunc(y * 0.25 + 6); a row is 4 units tall. y = -1 gives 5.
        static int32_t GetY(OstrelLib::fixfloat y)
        {
            return static_cast<int32_t>(y * ScaleY + OstrelLib::fixfloat(6));
        }
        // The table index of the cell holding a position; positions off the field fall into the nearest
        // edge cell.
        static int32_t GetIndex(const OstrelLib::DVector2& pos);
        // cx + 7 cy + 8, unclamped.
        static constexpr int32_t GetIndex(int32_t cx, int32_t cy) { return cx + Stride * cy + Base; }
        // Turns per-cell slot masks into the OR over all cells with column <= cx and row <= cy.
        static void MakeSummedAreaTable(GridTable& table);
        // The cells (x1, y1, x2, y2), both ends included, covering pos +- (extentX, extentY), clipped to the
        // grid; empty (x2 < x1 or y2 < y1) beyond the right or top edge.
        static OstrelLib::LInt4 GetRange(const OstrelLib::DVector2& pos, OstrelLib::fixfloat extentX,
                                         OstrelLib::fixfloat extentY)
        {
            return OstrelLib::LInt4(std::max(GetX(pos.X - extentX), 0), std::max(GetY(pos.Y - extentY), 0),
                                    std::min(GetX(pos.X + extentX), SizeX - 1),
                                    std::min(GetY(pos.Y + extentY), SizeY - 1));
        }
        // The cell rectangle of a named area; values outside 1..12 give None's single corner cell.
        static OstrelLib::LInt4 GetArea(GridArea area);
        static constexpr bool IsEmpty(const OstrelLib::LInt4& r) { return r.Z < r.X || r.W < r.Y; }
    };

    // 64 slots and their masks. Iteration over a mask visits the set bits from the lowest.
    class ActorGroup
    {
    public:
        static constexpr int32_t ActorsPerGroup = 64;
        static constexpr int32_t MaxPlayerCount = 4;

        explicit ActorGroup(int32_t groupIndex);

        // slot + groupIndex x 256 + spawnNumber x 65536, wrapping in 32 bits.
        static constexpr int32_t FieldKey(int32_t spawnNumber, int32_t groupIndex, int32_t actorIndex)
        {
            return static_cast<int32_t>(static_cast<uint32_t>(actorIndex) +
                                        static_cast<uint32_t>(groupIndex) * 256u +
                                        static_cast<uint32_t>(spawnNumber) * 65536u);
        }

        // Takes the lowest free slot and hands the actor its key; false when the group is full. The actor's
        // unit type, team and player index must have been checked (BattleField::AddActor does).
        bool Alloc(ActorComp* actor, int32_t spawnNumber);
        // Frees the slot named by the actor's key (group (key >> 8) & 0xFF, slot key & 0xFF).
        // OutOfRangeError when that group or slot does not exist.
        static void Release(std::vector<ActorGroup>& groups, ActorComp* actor);
        void Release(ActorComp* actor, int32_t slot);
        // The actor in the key's slot (whatever its own key), or none outside the groups.
        static ActorComp* FindActor(const std::vector<ActorGroup>& groups, int32_t key);

        // GetTypeBits(typeBits) AND the used slots AND the slots of the team or player; 0 for a filter
        // outside 0..7.
        uint64_t Filter(TargetFilter targetFilter, UnitTypeBits typeBits) const
        {
            const auto filter = static_cast<uint32_t>(targetFilter);
            if (filter >= mPlayerBits.size())
                return 0;
            return GetTypeBits(typeBits) & mAllBits & mPlayerBits[filter];
        }
        // The OR of the type masks of the bits set in 1..31; 0 for other values. Read from the table
        // that every Alloc and Release rebuilds from the type masks.
        uint64_t GetTypeBits(UnitTypeBits typeBits) const
        {
            const auto m = static_cast<uint32_t>(typeBits);
            return m < mTypeSets.size() ? mTypeSets[m] : 0;
        }
        // Appends the actors of the set bits, lowest first.
        void GetActors(uint64_t bits, ActorList& list) const;
        void GetAllActors(ActorList& list) const { GetActors(mAllBits, list); }
        ActorComp* GetActor(int32_t slot) const;
        uint64_t FilterSteer() const { return mSteerBits; }
        uint64_t AllBits() const { return mAllBits; }
        int32_t GroupIndex() const { return mGroupIndex; }
        // Rebuilds the grid from the used slots, appending their actors lowest slot first.
        void GetActorsAndUpdateGrid(ActorList& list);
        // The slots whose grid cell lies in the rectangle (non-empty and inside the grid).
        uint64_t GatherGrid(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

    private:
        // mTypeSets from mTypeBits.
        void UpdateTypeSets();

        int32_t mGroupIndex;
        std::array<ActorComp*, ActorsPerGroup> mActors{};
        uint64_t mPoolBits = ~uint64_t{0};    // set: free
        uint64_t mAllBits = 0;                // set: used; always ~mPoolBits
        std::array<uint64_t, 5> mTypeBits{};  // by UnitType
        // By type selection 0..31: the OR of the type masks of its bits (entry 0 stays 0).
        std::array<uint64_t, 32> mTypeSets{};
        std::array<uint64_t, 8> mPlayerBits{};  // by TargetFilter: blue, red, all, player_0..3
        uint64_t mSteerBits = 0;
        GridTable mGrid{};
    };

    explicit BattleField(BattleMachine* machine);
    BattleField(const BattleField&) = delete;
    BattleField& operator=(const BattleField&) = delete;
    ~BattleField();

    // Registers an actor in the lowest free slot of the lowest group that has one (a new group when all
    // are full) and numbers it with the running spawn number. OutOfRangeError, before anything changes,
    // for a unit type outside 0..4, a team other than blue or red or a player index outside 0..3;
    // NullReferenceError without a player.
    void AddActor(ActorComp* actor);
    // One field tick: grids rebuilt, every actor ticked in group and slot order inside its own guard
    // ("BattleField.TickActors: "), hit points summed, the dead removed, collisions resolved. Any other
    // failure is reported ("BattleField.Tick: ") and ends the field tick.
    void Tick();
    // The actor with that key, or none for a key <= 0, a stale key or a key of no actor.
    ActorComp* FindFromFieldKey(int32_t key) const;
    // Every registered actor, group by group, slots ascending.
    void QueryAllActors(ActorList& list) const;
    // The actors of that team or player and those unit types, group by group, slots ascending.
    void QueryActors(TargetFilter targetFilter, UnitTypeBits typeBits, ActorList& list) const;
    ActorList DebugAllActors() const;

    // ---- spatial queries (BattleFieldQuery.cpp) ----
    // Grid queries see the grid built at the start of the current field tick: actors added since are not
    // found, and a slot reused since is found at its former occupant's cell.

    // The matching actors of the cells of a rectangle, group by group, lowest slot first; counts the
    // query statistics. Nothing (and no statistics) for an empty rectangle; OutOfRangeError for a
    // non-empty one reaching outside the grid.
    void GetActorsOnGrid(TargetFilter targetFilter, UnitTypeBits typeBits, const OstrelLib::LInt4& rect,
                         ActorList& list);
    void GetActorsOnGrid(TargetFilter targetFilter, UnitTypeBits typeBits, const OstrelLib::DVector2& pos,
                         OstrelLib::fixfloat extentX, OstrelLib::fixfloat extentY, ActorList& list);
    void GetActorsOnArea(TargetFilter targetFilter, UnitTypeBits typeBits, GridArea area, ActorList& list);
    // The boxes of the actors (steering or not) in the cells of pos +- extent whose steering weight is at
    // least `steerWeight`. No filter, no statistics.
    void GetSteerBounds(int32_t steerWeight, const OstrelLib::DVector2& pos, OstrelLib::fixfloat extentX,
                        OstrelLib::fixfloat extentY, std::vector<UnitBounds*>& list) const;
    // The actor's box when its steering weight (none without a steering) is at least steerWeight, else
    // none; NullReferenceError for such an actor without a box.
    static UnitBounds* SteerBoundsOf(const ActorComp* actor, int32_t steerWeight);
    // Appends the actors within range of pos (centres, or with exactBound boxes touching the circle),
    // then removes from the whole list, previous entries included, every actor out of range.
    void QueryActorsAtPos(TargetFilter targetFilter, UnitTypeBits typeBits, const OstrelLib::DVector2& pos,
                          OstrelLib::fixfloat range, bool exactBound, ActorList& list);
    // The actors within range of pos (centres), but the excepted one and, given a set, only those ids.
    int32_t CountActorsAtPos(TargetFilter targetFilter, UnitTypeBits typeBits, const OstrelLib::DVector2& pos,
                             OstrelLib::fixfloat range, const ActorComp* exceptActor, const IdSet* unitIds);
    // Appends the candidates of the query, then removes from the whole list every actor scoring below 0.
    void QueryActors(const QueryActorParam& param, ActorList& list);
    // The best candidate (lowest score; ties keep the lower group and slot), or none.
    ActorComp* QueryNearestActor(const QueryActorParam& param);
    // The same with `reach` in place of RangeMax for the grid reach only.
    ActorComp* QueryNearestActor(const QueryActorParam& param, OstrelLib::fixfloat reach);
    // Through the field's own parameter: no sector, no extra range, hit-point, id or flag filter.
    ActorComp* QueryNearestActor(TargetFilter targetFilter, UnitTypeBits typeBits, ActorComp* exceptActor,
                                 const OstrelLib::DVector2& pos, OstrelLib::fixfloat rangeMin,
                                 OstrelLib::fixfloat rangeMax, QueryCondition condition);
    QueryActorStatus CheckActorValidity(const ActorComp* actor, const QueryActorParam& param) const;
    // d^2 to Pos, plus 2000 for a full-HP healing target and 2000 for a full squad with SupplyMember;
    // -2 when a condition fails, -1 when the distance fails.
    static OstrelLib::fixfloat EvaluateActorScore(const ActorComp* actor, const QueryActorParam& param);
    static bool CheckActorCondition(const ActorComp* actor, const QueryActorParam& param,
                                    OstrelLib::fixfloat distSq);
    static bool CheckActorDistance(const ActorComp* actor, const QueryActorParam& param,
                                   OstrelLib::fixfloat distSq);
    // Removes every actor scoring below 0, keeping the order of the rest.
    static void FilterActors(ActorList& list, const QueryActorParam& param);
    static ActorComp* FindNearestActor(const ActorList& list, const QueryActorParam& param);
    // The opposing left bunker for x <= 0, else the right bunker for x >= 0, else the main base, each
    // only while alive; none when all are dead. NullReferenceError while the opposing team lacks one.
    ActorComp* FindEnemyBase(const ActorComp* actor) const;
    // Every steering actor A in group and slot order into allActors, the later steering actors whose cell
    // lies within A's box radius + UnitMaxRadius into candidates, and after each A the candidates' count
    // into candIndices. Appends; clears nothing.
    void GetColldingActors(ActorList& allActors, ActorList& candidates,
                           std::vector<int32_t>& candIndices) const;

    const ActorList& LastDeadActors() const { return mLastDeadActors; }
    const tsl::ordered_set<ActorParty*>& LastDeadSquad() const { return mLastDeadSquad; }
    const ActorList& LastSpawnedActors() const { return mLastSpawnedActors; }
    Torka::CollisionHandler& CollisionHandler() const { return *mCollisionHandler; }
    // The sum of the hit points taken during this tick's actor loop (wrapping).
    int32_t HPSum() const { return mHPSum; }
    const std::vector<ActorGroup>& Groups() const { return mGroups; }
    int32_t SpawnNumber() const { return mSpawnNumber; }

private:
    void RemoveDeadActors(const ActorList& list);
    // Adds one rectangle query to the statistics.
    void CountQuery(const OstrelLib::LInt4& rect);

    BattleMachine* mBM;
    std::vector<ActorGroup> mGroups;
    ActorList mLastDeadActors;
    tsl::ordered_set<ActorParty*> mLastDeadSquad;
    ActorList mLastSpawnedActors;
    int32_t mSpawnNumber = 0;
    int32_t mHPSum = 0;
    QueryActorParam mTempParam;
    std::unique_ptr<Torka::CollisionHandler> mCollisionHandler;
};

}  // namespace Torka
