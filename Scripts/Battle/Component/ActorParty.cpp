/*
 * Keeps the live members packed at the front of mMembers, so mMemberCount both bounds each walk
 * over the squad and names the slot the next re-supply fills. CreatePartyMembers has to run first,
 * since it sets the leader, the offsets and the HP total that the other methods read. After that
 * the members' calls come in through Tick, OnActorDeath and the two DoSpawn methods, and the
 * shared work is done for the leader's call alone. A spawn action is started by a DoSpawn method,
 * counted by Tick and ended by CompleteSpawn, which queues spawn requests on the machine's command
 * instead of creating units itself.
 */
#include "Scripts/Battle/Component/ActorParty.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SquadWeapon.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/Battle/UnitSpawnParam.h"

#include <string>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {
constexpr fixfloat ClusterRadiusSq = ActorParty::ClusterRadius * ActorParty::ClusterRadius;  // 16
// The hand-over at the deploy marking waits 2 s (20 ticks).
constexpr fixfloat DeployMarkHandOverDelay = fixfloat(2);

// An actor without steering has no weight to change and is skipped.
void ChangeWeight(ActorComp* actor, SteerWeight weight)
{
    if (actor->MoveSteer())
        actor->MoveSteer()->ChangeWeight(weight);
}
}  // namespace

// mSpawnData is declared before mIsSquad in the class, so it is already filled when UnitCount is
// read. mIsSquad comes from the request, not from the live count, and stays true when a squad is
// down to one member.
ActorParty::ActorParty(std::shared_ptr<SpawnData> spawnData)
    : mSpawnData(std::move(spawnData)), mIsSquad(mSpawnData->UnitCount > 1)
{
}

// Defined here because the header only forward-declares SquadWeapon, and the unique_ptr needs the
// complete type to delete it.
ActorParty::~ActorParty() = default;

std::vector<DVector2> ActorParty::MakeSquadOffset(OstrelLib::LRandom::Inst& random, int32_t unitCount,
                                                  fixfloat spawnRadius)
{
    // Checked before the first random draw, so a refused call does not advance the generator.
    if (unitCount < 1)
        throw OstrelLib::OutOfRangeError("MakeSquadOffset: a squad of " + std::to_string(unitCount) +
                                         " units has no slot for its first member");
    // A zero radius would put the whole ring on the spawn point.
    if (spawnRadius == fixfloat::Zero)
        spawnRadius = fixfloat::One;
    std::vector<DVector2> offsets(static_cast<std::size_t>(unitCount));
    // The start angle is drawn for every squad, also for a single unit.
    const fixangle start = fixangle::FromValue(random.RandInt());
    // Member 0 stays in the centre, so 4 units leave 3 ring slots at 0, 120 and 240 degrees from
    // the start; the shuffle then mixes slots 1 and 2 and leaves slot 3. Degrees are whole
    // numbers: 8 units give 7 slots at 0, 51, 102, 154 and so on. For one unit the loop does not
    // run, which also avoids dividing by zero.
    const int32_t ringSlots = unitCount - 1;
    for (int32_t i = 0; i < ringSlots; ++i) {
        const fixangle angle = start + fixangle::degree(i * 360 / ringSlots);
        offsets[static_cast<std::size_t>(i) + 1] = DVector2::AngleVector(angle) * spawnRadius;
    }
    // Slots 1 .. unitCount - 2 only: the count is unitCount - 2, so the last ring slot keeps its place.
    random.Shuffle(offsets, 1, unitCount - 2);
    return offsets;
}

ActorComp* ActorParty::CreatePartyMembers()
{
    const int32_t n = mSpawnData->UnitCount;
    mMembers.assign(static_cast<std::size_t>(n), nullptr);
    // From here until the loop below ends, Members() includes slots that are still null, and
    // mLeader is not set yet. Code that dereferences every member, such as GetHPSum, has to wait
    // until the loop is done.
    mMemberCount = n;
    BattleMachine& bm = mSpawnData->Player->BM();
    mOffsetList = MakeSquadOffset(bm.Random(), n, fixfloat::FromFloat(mSpawnData->UnitData->deployDistance));
    for (int32_t i = 0; i < n; ++i)
        mMembers[static_cast<std::size_t>(i)] = CreateActor(mOffsetList[static_cast<std::size_t>(i)]);
    mLeader = mMembers.front();
    // Set once and not raised by re-supplies, so HPRatio stays relative to the squad's first
    // strength.
    mTotalHP = GetHPSum();
    CalcClusterPos();
    bm.Renderer()->OnPartyCreated(this);
    // A second pass, so that production starts only when all members, the leader and the cluster
    // position exist.
    for (int32_t i = 0; i < n; ++i)
        mMembers[static_cast<std::size_t>(i)]->StartProducing(i);
    mSpawnData->SpawnedParty = this;
    if (OstrelLib::LExtenstion::IsValid(mSpawnData->UnitData->squadWeapon))
        mSquadWeapon = std::make_unique<Torka::SquadWeapon>(this);
    return mLeader;
}

// The container goes into mContainers before anything is attached. If that vector grows, only the
// owning pointers move, so the raw pointers to the container and its actor stay valid. Setup gives
// the actor its party and offset before the pending components are initialised, and PostInit
// follows once they are.
ActorComp* ActorParty::CreateActor(const DVector2& squadOffset)
{
    auto container = std::make_unique<OstrelLib::LComponentContainer>(this, true);
    OstrelLib::LComponentContainer* raw = container.get();
    mContainers.push_back(std::move(container));
    ActorComp* actor = raw->Attach<ActorComp>();
    actor->Setup(this, squadOffset);
    raw->ResolvePendingInit();
    actor->PostInit();
    BattleMachine& bm = mSpawnData->Player->BM();
    bm.Renderer()->OnActorCreated(actor);
    bm.OnActorSpawn(actor);
    return actor;
}

void ActorParty::Tick(ActorComp* actor)
{
    // Each member may call this, but only the leader's call gets through, so the squad's work is
    // not repeated per member.
    if (!IsLeader(actor))
        return;
    CalcClusterPos();
    // Held by copy: the tick may complete the spawn, and what that sets off may drop the data.
    if (const auto arrive = mSpawnOnArriveData)
        arrive->Tick(actor);
    if (const auto engage = mSpawnOnEngageData)
        engage->Tick(actor);
    if (mSquadWeapon)
        mSquadWeapon->Tick();
}

// Works in two passes: first the mean of all members, then the mean of those near it. With members
// at x = 0, 2 and 10 the first mean is 4 and the distances are 4, 2 and 6. Only the member at 2 is
// closer than ClusterRadius, so the cluster position is 2, while the bounding radius is 6.
void ActorParty::CalcClusterPos()
{
    if (!mLeader)
        return;
    // A single unit is its own cluster; mBoundingRadius is not written on this path.
    if (!mIsSquad) {
        mClusterPos = mLeader->Pos();
        mClusterBox = OstrelLib::LBoundBox(OstrelLib::LVector2(mClusterPos));
        return;
    }
    DVector2 sum;
    for (const ActorComp* member : Members())
        sum = sum + member->Pos();
    // The count is not zero here, because mLeader is null whenever the squad is empty and the
    // method has returned by then.
    const DVector2 mean = sum / fixfloat(mMemberCount);

    fixfloat max = fixfloat::MinValue;
    DVector2 clusterSum;
    int32_t k = 0;
    mClusterBox = OstrelLib::LBoundBox::Empty;
    for (const ActorComp* member : Members()) {
        // A member in coma counted towards the mean above but adds nothing to the cluster, the box
        // or the radius.
        if (member->EffectComp() && member->EffectComp()->IsComa())
            continue;
        const fixfloat d = (mean - member->Pos()).LengthSq();
        if (d < ClusterRadiusSq) {
            clusterSum = clusterSum + member->Pos();
            mClusterBox.Add(OstrelLib::LVector2(member->Pos()));
            ++k;
        }
        if (d > max)
            max = d;
    }
    // With no member inside the radius, for example two members standing 10 apart, the leader's
    // position stands in.
    mClusterPos = k > 0 ? clusterSum / fixfloat(k) : mLeader->Pos();
    mBoundingRadius = max.Sqrt();
    mClusterBox.Add(OstrelLib::LVector2(mClusterPos));
}

void ActorParty::OnActorDeath(ActorComp* member)
{
    const bool wasLeader = IsLeader(member);
    // The count drops only when the member was found in the list, so a repeated report does not
    // count one death twice.
    if (OstrelLib::LExtenstion::Remove(mMembers, member))
        --mMemberCount;
    if (mSquadWeapon)
        mSquadWeapon->ResetOnDeath(member);
    if (mMemberCount == 0) {
        // Reported before mLeader is cleared, so Leader() still gives the last member during this
        // call.
        mSpawnData->Player->BM().Renderer()->OnPartyDestroyed(this);
        mLeader = nullptr;
    } else if (wasLeader) {
        ElectLeader();
    }
}

void ActorParty::ElectLeader()
{
    if (mMemberCount == 0)
        return;
    // mLeader is set before the calls below, so IsLeader already answers true for the new leader
    // inside them.
    mLeader = mMembers.front();
    mLeader->OnBecameLeader();
    mSpawnData->Player->BM().Renderer()->OnPartyLeaderChanged(this, mLeader);
}

void ActorParty::SupplySquadMember(ActorComp* supplier)
{
    // Counted when queued, not when the unit appears, so IsFullSquad already includes it.
    ++mQueuedSupply;
    const DVector2 pos = supplier->Pos() - DVector2::AngleVector(supplier->Dir()) * fixfloat::One;
    // The squad's own request is reused, so these lines overwrite the position, marking and
    // supplier left by the first spawn or an earlier supply.
    mSpawnData->SetSpawnPos(pos, supplier->Dir());
    mSpawnData->DeployMarking = MovingPos::Empty;
    mSpawnData->Supplier = supplier;
    mSpawnData->Player->BM().Command().EnqueueSpawn(mSpawnData);
}

ActorComp* ActorParty::ExecuteSupply(const std::shared_ptr<SpawnData>& /*spawnData*/)
{
    if (mQueuedSupply <= 0)
        return nullptr;
    --mQueuedSupply;
    // mOffsetList keeps its first size, so it gives the squad's full strength even after deaths.
    if (mMemberCount >= static_cast<int32_t>(mOffsetList.size()))
        return nullptr;
    const bool hadMember = mMemberCount > 0;
    // With 2 of 4 members left, the new one takes offset 2 and member slot 2, right behind the
    // live members.
    ActorComp* actor = CreateActor(mOffsetList[static_cast<std::size_t>(mMemberCount)]);
    mMembers[static_cast<std::size_t>(mMemberCount)] = actor;
    ++mMemberCount;
    // An empty squad has no leader. The election comes after the count was raised, because
    // ElectLeader does nothing at zero.
    if (!hadMember)
        ElectLeader();
    actor->StartProducing(0);
    return actor;
}

// --- Spawn on arrival and on engagement ---

bool ActorParty::DoSpawnOnArrive(ActorComp* member)
{
    if (!IsLeader(member))
        return mSpawnOnArriveData && mSpawnOnArriveData->Completed();
    // The local copy keeps the data alive if something set off by Begin or OnArrive cancels the
    // action and clears mSpawnOnArriveData.
    auto data = mSpawnOnArriveData;
    if (!data) {
        data = std::make_shared<SpawnOnArriveData>(this, member);
        // Stored before Begin, which completes the spawn at once for a zero time, so calls made
        // from there already find it. In that case OnArrive does nothing and this call returns
        // true.
        mSpawnOnArriveData = data;
        data->Begin();
    }
    data->OnArrive(member);
    return data->Completed();
}

bool ActorParty::DoSpawnOnEngage(ActorComp* member)
{
    if (!IsLeader(member))
        return mSpawnOnEngageData && mSpawnOnEngageData->Completed();
    // Data left by CancelSpawnOnEngage is found here again, so Begin is not repeated and the
    // counted time goes on.
    auto data = mSpawnOnEngageData;
    if (!data) {
        const Torka::UnitData* unit = member->UnitData();
        data = std::make_shared<SpawnOnEngageData>(this, member, unit->spawnOnEngageUnit,
                                                   unit->spawnOnEngageTime);
        mSpawnOnEngageData = data;
        data->Begin();
    }
    data->OnEngage(member);
    return data->Completed();
}

void ActorParty::CancelSpawnOnArrive()
{
    // The move empties the member before CancelSpawn runs, so a nested cancel finds nothing to do.
    if (const auto data = std::move(mSpawnOnArriveData))
        data->CancelSpawn();
}

void ActorParty::CancelSpawnOnEngage()
{
    if (const auto data = mSpawnOnEngageData)
        data->CancelSpawn();
}

void ActorParty::CancelSpawn()
{
    CancelSpawnOnArrive();
    CancelSpawnOnEngage();
}

void ActorParty::DeployMarkArrived()
{
    for (ActorComp* member : Members()) {
        const Torka::MoveComp* move = member->MoveComp();
        if (!move || !move->DeployMarking().IsValid())
            continue;
        // The party owns the member's container for the whole battle, so the pointer outlives the entry.
        member->Timer().Add(
            DeployMarkHandOverDelay, [member] { member->MoveComp()->SetDeployMarkArrived(); }, 0);
    }
}

ActorParty::SpawnActionData::SpawnActionData(ActorParty* party, ActorComp* leader, float time)
    : mParty(party), mSpawner(leader), mSpawnPos(leader->Pos()), mTotalTime(fixfloat::FromFloat(time))
{
}

// Kept apart from the constructor because it may call CompleteSpawn, which is pure virtual here
// and cannot reach the derived class during construction.
void ActorParty::SpawnActionData::Begin()
{
    if (mTotalTime == fixfloat::Zero) {
        // Set before CompleteSpawn, so anything that call sets off already sees the action as
        // done.
        mCompleted = true;
        CompleteSpawn();
        return;
    }
    mSpawner->BM().Renderer()->OnPartySpawnOnArriveGauge(mParty, fixfloat::Zero, mTotalTime);
}

void ActorParty::SpawnActionData::OnLeaderReached(ActorComp* leader)
{
    if (mCompleted)
        return;
    if (mSpawner->IsDead() && leader != mSpawner) {
        // The new leader takes over where the dead spawner stood; the time counted so far stays.
        mSpawner = leader;
        // Pauses the count in Tick. The next call finds the new leader as spawner and goes on to
        // StartSpawn with the time that is left.
        mSpawnActionStarted = false;
        if (leader->MoveComp())
            leader->MoveComp()->ChangeSpawnOnArrivePos(mSpawnPos);
        return;
    }
    if (!mSpawnActionStarted)
        StartSpawn();
}

void ActorParty::SpawnActionData::StartSpawn()
{
    mSpawnActionStarted = true;
    // Starts a fresh gauge step. mElapsedTime grows only by finished steps, so the part of a step
    // that was running at a takeover is counted again.
    StartNewTick();
    // Busy for the rest of the time: its movement is held and only same-time weapons fire.
    mSpawner->TimeAction().Add(mTotalTime - mElapsedTime, nullptr, nullptr, SpawnActionTag);
    ChangeWeight(mSpawner, SteerWeight::heavy);
    mSpawner->BM().Renderer()->OnActorSpawnUnit(mSpawner, mTotalTime);
}

void ActorParty::SpawnActionData::StartNewTick()
{
    mCurrTick = fixfloat::Zero;
    // The last step is cut to what remains: with 0.1 s left it is 0.1 instead of 0.2.
    mUnitTick = Const::SpawnOnArriveTickTime.Min(mTotalTime - mElapsedTime);
}

void ActorParty::SpawnActionData::Tick(ActorComp* leader)
{
    if (mCompleted)
        return;
    if (mSpawnActionStarted) {
        mCurrTick += Const::TickDeltaTime;
        if (mCurrTick >= mUnitTick) {
            // Adds the time actually counted, not the planned step, so an overshoot is not lost.
            mElapsedTime += mCurrTick;
            // Goes through the leader that is ticking, since mSpawner may be dead while the count
            // runs on.
            leader->BM().Renderer()->OnPartySpawnOnArriveGauge(leader->Party(), mElapsedTime, mTotalTime);
            StartNewTick();
        }
    }
    mCompleted = mElapsedTime >= mTotalTime;
    if (mCompleted)
        CompleteSpawn();
}

void ActorParty::SpawnActionData::CancelSpawn()
{
    BattleRenderer* renderer = mSpawner->BM().Renderer();
    renderer->OnActorSpawnUnitCancel(mSpawner);
    // Negative values instead of a time make the gauge disappear.
    renderer->OnPartySpawnOnArriveGauge(mSpawner->Party(), -fixfloat::One, -fixfloat::One);
    mSpawner->TimeAction().Remove(SpawnActionTag, false);
    ChangeWeight(mSpawner, SteerWeight::none);
}

std::vector<std::shared_ptr<SpawnData>> ActorParty::SpawnActionData::MakeSpawns(const std::string& expr) const
{
    BattleMachine& bm = mSpawner->BM();
    std::vector<std::shared_ptr<SpawnData>> spawns;
    for (const auto& entry : UnitSpawnParam(expr).GetUnits(bm)) {
        auto spawn = std::make_shared<SpawnData>(mSpawner->Player(), entry, mSpawner->Level());
        // A new copy for each entry: the grid adjusts it in place, and the next entry must start
        // from the saved spot again. An entry without unit data keeps that spot unadjusted.
        DVector2 pos = mSpawnPos;
        if (spawn->UnitData)
            bm.TileGrid().AdjustSpawnOnArrivePos(pos, *spawn->UnitData);
        spawn->SetSpawnPos(pos);
        spawns.push_back(std::move(spawn));
    }
    return spawns;
}

ActorParty::SpawnOnArriveData::SpawnOnArriveData(ActorParty* party, ActorComp* leader)
    : SpawnActionData(party, leader, leader->UnitData()->spawnOnArriveTime)
{
}

void ActorParty::SpawnOnArriveData::CompleteSpawn()
{
    BattleMachine& bm = mSpawner->BM();
    // The same call as on a cancel, used here to end the spawner's display after a normal finish.
    bm.Renderer()->OnActorSpawnUnitCancel(mSpawner);
    for (auto& spawn : MakeSpawns(mSpawner->UnitData()->spawnOnArriveUnit)) {
        spawn->Producer = mSpawner;
        bm.Command().EnqueueSpawn(std::move(spawn));
    }
    for (ActorComp* member : mSpawner->Party()->Members()) {
        if (member->EffectComp())
            member->EffectComp()->ActivateArriveSpawnFinish();
    }
    ChangeWeight(mSpawner, SteerWeight::none);
}

ActorParty::SpawnOnEngageData::SpawnOnEngageData(ActorParty* party, ActorComp* leader, std::string spawnExpr,
                                                 float time)
    : SpawnActionData(party, leader, time), mSpawnExpr(std::move(spawnExpr))
{
}

void ActorParty::SpawnOnEngageData::CancelSpawn()
{
    SpawnActionData::CancelSpawn();
    // The arrival data is dropped after a cancel, but this data stays on the squad. With the flag
    // left up, OnLeaderReached would not start the action again.
    mSpawnActionStarted = false;
}

void ActorParty::SpawnOnEngageData::CompleteSpawn()
{
    BattleMachine& bm = mSpawner->BM();
    bm.Renderer()->OnActorSpawnUnitCancel(mSpawner);
    // The units land 1.0 behind the spawner's rear edge: below its lowest corner for the blue team
    // (facing +y), beyond its highest for the other.
    const fixangle dir = BattleUtil::GetTeamDir(mSpawner->Team());
    const DVector2 back = DVector2::AngleVector(dir) * fixfloat::One;
    for (auto& spawn : MakeSpawns(mSpawnExpr)) {
        fixfloat y = spawn->SpawnPos.Y;
        // A spawner without bounds keeps the y that MakeSpawns set.
        if (const UnitBounds* bounds = mSpawner->Bounds()) {
            const UnitBounds::Vertices corners = bounds->GetWorldVertices();
            y = corners[0].Y;
            for (const DVector2& corner : corners)
                y = dir == fixangle::D0 ? y.Min(corner.Y) : y.Max(corner.Y);
        }
        // For corners from y 3 to 5, a spawner facing +y gets its units at 3 - 1 = 2 and one
        // facing the other way at 5 + 1 = 6. The x still comes from MakeSpawns.
        spawn->SetSpawnPos(DVector2(spawn->SpawnPos.X, y) - back);
        bm.Command().EnqueueSpawn(std::move(spawn));
    }
    ChangeWeight(mSpawner, SteerWeight::none);
    if (mSpawner->MoveComp())
        mSpawner->MoveComp()->SetSpawnOnEngage(false);
    // Raised after the units are queued and the wait is switched off, so subscribers see the
    // finished state.
    mSpawner->InvokeCompleteSpawnOnEngageEvent();
    bm.Renderer()->OnActorEngageSpawnFinish(mSpawner);
}

MovingPos ActorParty::GetPartyAttackTarget(ActorComp* actor) const
{
    if (!mIsSquad)
        return MovingPos::Empty;
    ActorComp* nearest = nullptr;
    fixfloat nearestDist;
    for (const ActorComp* member : Members()) {
        const AttackComp* attack = member->Container()->Get<AttackComp>();
        ActorComp* target = attack ? attack->Target() : nullptr;
        if (!target)
            continue;
        const fixfloat d = (target->Pos() - actor->Pos()).LengthSq();
        // The first target found is taken without reading nearestDist. The strict comparison then
        // keeps the earlier of two equally near ones, and squared distances are enough for the
        // order.
        if (!nearest || d < nearestDist) {
            nearest = target;
            nearestDist = d;
        }
    }
    return nearest ? MovingPos::Make(nearest, MovingPos::Flags::Move) : MovingPos::Empty;
}

MovingPos ActorParty::GetPartyLeaderTarget(ActorComp* actor) const
{
    if (!mIsSquad || !mLeader || actor == mLeader || !mLeader->MoveComp())
        return MovingPos::Empty;
    const MovingPos& goal = mLeader->MoveComp()->TargetPos();
    // The goal is passed without the offset here, as the follower only turns towards it.
    if (mLeader->EffectComp() && mLeader->EffectComp()->GetNoBaseMove())
        return MovingPos::Make(goal.Pos(), MovingPos::Flags::RotateOnly);
    // A goal of (10, 20) and an offset of (1, 0) send the follower to (11, 20), which keeps the
    // formation. A goal without a vector is handed on unchanged below.
    if (goal.HaveVector())
        return MovingPos::Make(goal.Pos() + actor->SquadOffset(), MovingPos::Flags::Move);
    return goal;
}

DVector2 ActorParty::GetPathFindingPivot(ActorComp* actor) const
{
    return (actor->Pos() - mClusterPos).LengthSq() < ClusterRadiusSq ? mClusterPos : actor->Pos();
}

void ActorParty::CanSeeFarBlockers()
{
    for (ActorComp* member : Members()) {
        // The null test covers slots that CreatePartyMembers has counted but not yet filled.
        if (member && member->MoveSteer())
            member->MoveSteer()->PathFindContext().CanSeeFarBlockers = true;
    }
}

void ActorParty::AddEffect(const std::string& effectId, const EffectParam& param)
{
    // An attached effect may act on the squad at once; the members of this moment each get it.
    const std::vector<ActorComp*> members(Members().begin(), Members().end());
    for (ActorComp* member : members)
        if (member->EffectComp())
            member->EffectComp()->AddEffect(effectId, param);
}

BattleTeam ActorParty::Team() const
{
    return mSpawnData->Player->Team();
}

int32_t ActorParty::GetHPSum() const
{
    // Unsigned, because the sum may wrap and signed overflow would be undefined.
    uint32_t sum = 0;
    for (const ActorComp* member : Members())
        sum += static_cast<uint32_t>(member->HP());
    return static_cast<int32_t>(sum);
}

fixfloat ActorParty::HPRatio() const
{
    // 150 HP left of a first total of 400 gives 0.375.
    return fixfloat(GetHPSum()) / mTotalHP;
}

bool ActorParty::IsFullSquad() const
{
    // With a unit count of 4, 3 live members and 1 queued supply count as full. The sum is taken
    // in 64 bits so that it cannot overflow.
    return mIsSquad && int64_t{mMemberCount} + mQueuedSupply >= mSpawnData->UnitCount;
}

}  // namespace Torka
