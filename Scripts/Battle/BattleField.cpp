/*
 * Keeps the units of a battle in 64-slot groups and drives them once per tick. Adding an actor
 * takes a slot, sets its bits in the group's masks and gives it a key; its removal undoes the slot
 * and the bits. A tick snapshots the used slots while rebuilding the position grids, ticks that
 * snapshot, removes its dead and then resolves collisions. Key lookups and mask filters see the
 * live slots, whereas the grid keeps the positions of the last rebuild. Slot array and masks must
 * change together, because a set bit is followed to its pointer unchecked.
 */
#include "Scripts/Battle/BattleField.h"

#include "Externals/OstrelLib/LBitTwiddle.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CollisionHandler.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/TorkaServices.h"

#include <algorithm>
#include <string>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::LBitTwiddle;
using OstrelLib::LInt4;

namespace {

// The shifted one is 64 bits wide so that slots 32 to 63 work; slot must lie in 0..63.
constexpr uint64_t Bit(int32_t slot)
{
    return uint64_t{1} << static_cast<uint32_t>(slot);
}

int32_t TypeIndex(const ActorComp* actor)
{
    return static_cast<int32_t>(actor->UnitType());
}

int32_t TeamIndex(const ActorComp* actor)
{
    return static_cast<int32_t>(actor->Team());
}

int32_t PlayerIndex(const ActorComp* actor)
{
    return actor->Player()->Index();
}

bool IsSteering(const ActorComp* actor)
{
    return actor->MoveSteer() && actor->MoveSteer()->mSteerType != SteerType2::none;
}

}  // namespace

// ---- Grid ----

int32_t BattleField::Grid::GetIndex(const DVector2& pos)
{
    // Clamping keeps the index off the border and inside the table: position (13.5, 30) gives
    // column 6 and row 13, clamped to 5 and 11, hence index 5 + 77 + 8 = 90, the last entry.
    return GetIndex(std::clamp(GetX(pos.X), 0, SizeX - 1), std::clamp(GetY(pos.Y), 0, SizeY - 1));
}

void BattleField::Grid::MakeSummedAreaTable(GridTable& table)
{
    for (int32_t cy = 0; cy < SizeY; ++cy) {
        for (int32_t cx = 0; cx < SizeX; ++cx) {
            const auto i = static_cast<std::size_t>(GetIndex(cx, cy));
            // Both loops ascend, so the entries one column and one row lower are already complete
            // ORs when they are read. At column 0 or row 0 they are border entries, which must be
            // 0.
            table[i] = table[i] | table[i - 1] | table[i - Stride];
        }
    }
}

LInt4 BattleField::Grid::GetArea(GridArea area)
{
    // The rectangles are (x1, y1, x2, y2) with both ends included. The halves split at columns 2|3
    // and rows 5|6, while the center areas overlap top and bottom.
    switch (area) {
    case GridArea::All:
        return LInt4(0, 0, 5, 11);
    case GridArea::Bottom:
        return LInt4(0, 0, 5, 5);
    case GridArea::BottomLeft:
        return LInt4(0, 0, 2, 5);
    case GridArea::BottomRight:
        return LInt4(3, 0, 5, 5);
    case GridArea::Top:
        return LInt4(0, 6, 5, 11);
    case GridArea::TopLeft:
        return LInt4(0, 6, 2, 11);
    case GridArea::TopRight:
        return LInt4(3, 6, 5, 11);
    case GridArea::Left:
        return LInt4(0, 0, 2, 11);
    case GridArea::Right:
        return LInt4(3, 0, 5, 11);
    case GridArea::Center:
        return LInt4(0, 4, 5, 9);
    case GridArea::CenterLeft:
        return LInt4(0, 4, 2, 9);
    case GridArea::CenterRight:
        return LInt4(3, 4, 5, 9);
    default:
        return LInt4(0, 0, 0, 0);  // None: the corner cell, not an empty range
    }
}

// ---- ActorGroup ----

BattleField::ActorGroup::ActorGroup(int32_t groupIndex) : mGroupIndex(groupIndex)
{
    // With every bit set, the "all" filter leaves the other masks in Filter unchanged, and Alloc
    // and Release need not maintain it.
    mPlayerBits[static_cast<std::size_t>(TargetFilter::all)] = ~uint64_t{0};
}

bool BattleField::ActorGroup::Alloc(ActorComp* actor, int32_t spawnNumber)
{
    if (mPoolBits == 0)
        return false;
    // The lowest set bit is the lowest free slot: pool bits ending in 110100 give slot 2.
    const int32_t slot = LBitTwiddle::CountTrailingZeroes(mPoolBits);
    const uint64_t bit = Bit(slot);
    mActors[static_cast<std::size_t>(slot)] = actor;
    actor->SetFieldKey(FieldKey(spawnNumber, mGroupIndex, slot), spawnNumber);
    mPoolBits &= ~bit;
    mAllBits = ~mPoolBits;
    mTypeBits.at(static_cast<std::size_t>(TypeIndex(actor))) |= bit;
    UpdateTypeSets();
    mPlayerBits.at(static_cast<std::size_t>(TeamIndex(actor))) |= bit;
    mPlayerBits.at(static_cast<std::size_t>(4 + PlayerIndex(actor))) |= bit;
    // Steering is sampled once, when the slot is taken; a later change of the steer type does not
    // update this bit.
    if (IsSteering(actor))
        mSteerBits |= bit;
    return true;
}

void BattleField::ActorGroup::Release(std::vector<ActorGroup>& groups, ActorComp* actor)
{
    const int32_t key = actor->FieldKey;
    const auto group = static_cast<std::size_t>((key >> 8) & 0xFF);
    const int32_t slot = key & 0xFF;
    if (group >= groups.size() || slot >= ActorsPerGroup)
        throw OstrelLib::OutOfRangeError("BattleField: no slot for the key " + std::to_string(key) + " of " +
                                         actor->DebugName);
    groups[group].Release(actor, slot);
}

void BattleField::ActorGroup::Release(ActorComp* actor, int32_t slot)
{
    const uint64_t bit = Bit(slot);
    mActors.at(static_cast<std::size_t>(slot)) = nullptr;
    mPoolBits |= bit;
    mAllBits = ~mPoolBits;
    // Type, team and player must still be those seen by Alloc. Otherwise the old masks would keep
    // the bit and attribute it to the slot's next occupant.
    mTypeBits.at(static_cast<std::size_t>(TypeIndex(actor))) &= ~bit;
    UpdateTypeSets();
    mPlayerBits.at(static_cast<std::size_t>(TeamIndex(actor))) &= ~bit;
    mPlayerBits.at(static_cast<std::size_t>(4 + PlayerIndex(actor))) &= ~bit;
    // Cleared whatever the steering is now: an effect may have changed the type since the slot was taken,
    // and a set bit must never name a free slot.
    mSteerBits &= ~bit;
}

void BattleField::ActorGroup::UpdateTypeSets()
{
    // Each m is a selection of unit types: m = 5 (binary 101) ORs the masks of types 0 and 2.
    // Filters then need one table read instead of a loop.
    for (std::size_t m = 1; m < mTypeSets.size(); ++m) {
        uint64_t bits = 0;
        for (std::size_t i = 0; i < mTypeBits.size(); ++i)
            if ((m >> i & 1) != 0)
                bits |= mTypeBits[i];
        mTypeSets[m] = bits;
    }
}

ActorComp* BattleField::ActorGroup::FindActor(const std::vector<ActorGroup>& groups, int32_t key)
{
    const auto group = static_cast<std::size_t>((key >> 8) & 0xFF);
    const int32_t slot = key & 0xFF;
    if (group >= groups.size() || slot >= ActorsPerGroup)
        return nullptr;
    return groups[group].GetActor(slot);
}

void BattleField::ActorGroup::GetActors(uint64_t bits, ActorList& list) const
{
    while (bits != 0) {
        // The bits must be a subset of the used slots, since a free slot would append a null
        // pointer.
        list.push_back(mActors[static_cast<std::size_t>(LBitTwiddle::CountTrailingZeroes(bits))]);
        bits = LBitTwiddle::ClearLSB(bits);
    }
}

ActorComp* BattleField::ActorGroup::GetActor(int32_t slot) const
{
    return slot >= 0 && slot < ActorsPerGroup ? mActors[static_cast<std::size_t>(slot)] : nullptr;
}

void BattleField::ActorGroup::GetActorsAndUpdateGrid(ActorList& list)
{
    // The table still holds last tick's ORs, and new bits are only ORed in, so old positions would
    // persist without this reset.
    mGrid.fill(0);
    for (uint64_t bits = mAllBits; bits != 0; bits = LBitTwiddle::ClearLSB(bits)) {
        const int32_t slot = LBitTwiddle::CountTrailingZeroes(bits);
        ActorComp* actor = mActors[static_cast<std::size_t>(slot)];
        list.push_back(actor);
        const int32_t cell = Grid::GetIndex(actor->Pos());
        mGrid[static_cast<std::size_t>(cell)] |= Bit(slot);
    }
    Grid::MakeSummedAreaTable(mGrid);
}

// A slot is in entry (x, y) when its cell is at or below both coordinates. The first term keeps
// cells up to the far corner, the others drop those below y1 and left of x1. For (1, 2, 4, 5), a
// slot in cell (2, 3) stays, while one in (0, 3) is dropped by entry (0, 5). This is exact because
// each slot is in one cell.
uint64_t BattleField::ActorGroup::GatherGrid(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    // Row -1 and column -1 land on the zero border of the table.
    return mGrid[static_cast<std::size_t>(Grid::GetIndex(x2, y2))] &
           ~mGrid[static_cast<std::size_t>(Grid::GetIndex(x2, y1 - 1))] &
           ~mGrid[static_cast<std::size_t>(Grid::GetIndex(x1 - 1, y2))];
}

// ---- BattleField ----

BattleField::BattleField(BattleMachine* machine) : mBM(machine)
{
    mCollisionHandler = std::make_unique<Torka::CollisionHandler>(this);
    mGroups.emplace_back(0);
}

// Defined here because the unique_ptr needs the complete CollisionHandler type, which the header
// only forward-declares.
BattleField::~BattleField() = default;

void BattleField::AddActor(ActorComp* actor)
{
    if (!actor->Player())
        throw OstrelLib::NullReferenceError("BattleField.AddActor: actor " + actor->DebugName +
                                            " has no player");
    const int32_t type = TypeIndex(actor);
    const int32_t team = TeamIndex(actor);
    const int32_t player = PlayerIndex(actor);
    // Checked before anything changes: a bad index would corrupt the masks (a team "both" would clear
    // slots of the "all" mask on release).
    if (type < 0 || type > static_cast<int32_t>(UnitType::object) ||
        (actor->Team() != BattleTeam::blue && actor->Team() != BattleTeam::red) || player < 0 ||
        player >= ActorGroup::MaxPlayerCount)
        throw OstrelLib::OutOfRangeError("BattleField.AddActor: actor " + actor->DebugName +
                                         " has unit type " + std::to_string(type) + ", team " +
                                         std::to_string(team) + ", player " + std::to_string(player));

    // Counts in unsigned arithmetic so that overflow wraps instead of being undefined.
    mSpawnNumber = static_cast<int32_t>(static_cast<uint32_t>(mSpawnNumber) + 1u);
    mLastSpawnedActors.push_back(actor);
    bool placed = false;
    for (ActorGroup& group : mGroups) {
        if (group.Alloc(actor, mSpawnNumber)) {
            placed = true;
            break;
        }
    }
    if (!placed) {
        // The key has only 8 bits for the group, so a group index of 256 would spill into the
        // spawn number.
        if (mGroups.size() >= 256)
            throw OstrelLib::OutOfRangeError("BattleField.AddActor: all 256 groups are full");
        mGroups.emplace_back(static_cast<int32_t>(mGroups.size()));
        mGroups.back().Alloc(actor, mSpawnNumber);
    }
    mBM->Stat().ActorGroups = static_cast<int32_t>(mGroups.size());
}

void BattleField::Tick()
{
    ActorList list = mBM->AcquireActorList();
    try {
        // All grids are complete before the first actor ticks, so every actor queries the same
        // start-of-tick positions, whatever its place in the order.
        for (ActorGroup& group : mGroups)
            group.GetActorsAndUpdateGrid(list);
        mHPSum = 0;
        auto& stat = mBM->Stat();
        stat.MaxActiveActors = std::max(stat.MaxActiveActors, static_cast<int32_t>(list.size()));

        const auto deltaTime = static_cast<float>(Const::TickDeltaTime);
        // Walks the snapshot, not the groups: AddActor may grow mGroups meanwhile, and an actor
        // added now gets its first tick in the next field tick.
        for (ActorComp* actor : list) {
            try {
                actor->Container()->Tick(deltaTime);
            } catch (const std::exception& e) {
                SendException("BattleField.TickActors: ", e);
            }
            // Read right after the actor's own tick, even if that tick threw; damage dealt to it
            // by later actors is not in this sum.
            mHPSum = static_cast<int32_t>(static_cast<uint32_t>(mHPSum) + static_cast<uint32_t>(actor->HP()));
        }

        // Removal waits until the loop is over, so an actor killed by a later one is still caught
        // in the same tick.
        RemoveDeadActors(list);
        mLastSpawnedActors.clear();
        mBM->ReleaseActorList(std::move(list));
        mCollisionHandler->ResolveCollision();
    } catch (const std::exception& e) {
        SendException("BattleField.Tick: ", e);
    }
}

void BattleField::RemoveDeadActors(const ActorList& list)
{
    // Both results describe one tick only and stay readable until the next removal pass.
    mLastDeadActors.clear();
    mLastDeadSquad.clear();
    for (ActorComp* actor : list) {
        if (actor->HP() > 0)
            continue;
        // The slot is freed before OnDeath, so during that call the actor can no longer be found
        // by its key, and a new spawn may take the slot.
        ActorGroup::Release(mGroups, actor);
        actor->OnDeath();
        mLastDeadActors.push_back(actor);
        // Several members of a squad can die in one tick; the set holds their party once, in the
        // order of insertion.
        ActorParty* party = actor->Party();
        if (party && (party->mIsSquad || (actor->UnitData() && actor->UnitData()->isSquad)) &&
            party->IsAllDead())
            mLastDeadSquad.insert(party);
    }
}

ActorComp* BattleField::FindFromFieldKey(int32_t key) const
{
    if (key <= 0)
        return nullptr;
    ActorComp* actor = ActorGroup::FindActor(mGroups, key);
    // Comparing the whole key rejects a reused slot, whose new occupant carries another spawn
    // number.
    return actor && actor->FieldKey == key ? actor : nullptr;
}

void BattleField::QueryAllActors(ActorList& list) const
{
    for (const ActorGroup& group : mGroups)
        group.GetAllActors(list);
}

void BattleField::QueryActors(TargetFilter targetFilter, UnitTypeBits typeBits, ActorList& list) const
{
    // Works on the live masks, so actors added during the current tick are included.
    for (const ActorGroup& group : mGroups)
        group.GetActors(group.Filter(targetFilter, typeBits), list);
}

BattleField::ActorList BattleField::DebugAllActors() const
{
    ActorList list;
    QueryAllActors(list);
    return list;
}

}  // namespace Torka
