#include "Scripts/Battle/Component/ActorParty.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SquadWeapon.h"
#include "Scripts/Battle/SpawnData.h"

#include <string>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {
constexpr fixfloat ClusterRadiusSq = ActorParty::ClusterRadius * ActorParty::ClusterRadius;  // 16
}  // namespace

ActorParty::ActorParty(std::shared_ptr<SpawnData> spawnData)
    : mSpawnData(std::move(spawnData)), mIsSquad(mSpawnData->UnitCount > 1)
{
}

ActorParty::~ActorParty() = default;

std::vector<DVector2> ActorParty::MakeSquadOffset(OstrelLib::LRandom::Inst& random, int32_t unitCount,
                                                  fixfloat spawnRadius)
{
    if (unitCount < 1)
        throw OstrelLib::OutOfRangeError("MakeSquadOffset: a squad of " + std::to_string(unitCount) +
                                         " units has no slot for its first member");
    if (spawnRadius == fixfloat::Zero)
        spawnRadius = fixfloat::One;
    std::vector<DVector2> offsets(static_cast<std::size_t>(unitCount));
    // The start angle is drawn for every squad, also for a single unit.
    const fixangle start = fixangle::FromValue(random.RandInt());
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
    mMemberCount = n;
    BattleMachine& bm = mSpawnData->Player->BM();
    mOffsetList = MakeSquadOffset(bm.Random(), n, fixfloat::FromFloat(mSpawnData->UnitData->deployDistance));
    for (int32_t i = 0; i < n; ++i)
        mMembers[static_cast<std::size_t>(i)] = CreateActor(mOffsetList[static_cast<std::size_t>(i)]);
    mLeader = mMembers.front();
    mTotalHP = GetHPSum();
    CalcClusterPos();
    bm.Renderer()->OnPartyCreated(this);
    for (int32_t i = 0; i < n; ++i)
        mMembers[static_cast<std::size_t>(i)]->StartProducing(i);
    mSpawnData->SpawnedParty = this;
    if (OstrelLib::LExtenstion::IsValid(mSpawnData->UnitData->squadWeapon))
        mSquadWeapon = std::make_unique<Torka::SquadWeapon>(this);
    return mLeader;
}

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
    if (!IsLeader(actor))
        return;
    CalcClusterPos();
    if (mSquadWeapon)
        mSquadWeapon->Tick();
}

void ActorParty::CalcClusterPos()
{
    if (!mLeader)
        return;
    if (!mIsSquad) {
        mClusterPos = mLeader->Pos();
        return;
    }
    DVector2 sum;
    for (const ActorComp* member : Members())
        sum = sum + member->Pos();
    const DVector2 mean = sum / fixfloat(mMemberCount);

    fixfloat max = fixfloat::MinValue;
    DVector2 clusterSum;
    int32_t k = 0;
    for (const ActorComp* member : Members()) {
        if (member->EffectComp() && member->EffectComp()->IsComa())
            continue;
        const fixfloat d = (mean - member->Pos()).LengthSq();
        if (d < ClusterRadiusSq) {
            clusterSum = clusterSum + member->Pos();
            ++k;
        }
        if (d > max)
            max = d;
    }
    mClusterPos = k > 0 ? clusterSum / fixfloat(k) : mLeader->Pos();
    mBoundingRadius = max.Sqrt();
}

void ActorParty::OnActorDeath(ActorComp* member)
{
    const bool wasLeader = IsLeader(member);
    if (OstrelLib::LExtenstion::Remove(mMembers, member))
        --mMemberCount;
    if (mSquadWeapon)
        mSquadWeapon->ResetOnDeath(member);
    if (mMemberCount == 0) {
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
    mLeader = mMembers.front();
    mLeader->OnBecameLeader();
    mSpawnData->Player->BM().Renderer()->OnPartyLeaderChanged(this, mLeader);
}

void ActorParty::SupplySquadMember(ActorComp* supplier)
{
    ++mQueuedSupply;
    const DVector2 pos = supplier->Pos() - DVector2::AngleVector(supplier->Dir()) * fixfloat::One;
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
    if (mMemberCount >= static_cast<int32_t>(mOffsetList.size()))
        return nullptr;
    const bool hadMember = mMemberCount > 0;
    ActorComp* actor = CreateActor(mOffsetList[static_cast<std::size_t>(mMemberCount)]);
    mMembers[static_cast<std::size_t>(mMemberCount)] = actor;
    ++mMemberCount;
    if (!hadMember)
        ElectLeader();
    actor->StartProducing(0);
    return actor;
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
    if (mLeader->EffectComp() && mLeader->EffectComp()->GetNoBaseMove())
        return MovingPos::Make(goal.Pos(), MovingPos::Flags::RotateOnly);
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
        if (member && member->MoveSteer())
            member->MoveSteer()->PathFindContext().CanSeeFarBlockers = true;
    }
}

BattleTeam ActorParty::Team() const
{
    return mSpawnData->Player->Team();
}

int32_t ActorParty::GetHPSum() const
{
    uint32_t sum = 0;
    for (const ActorComp* member : Members())
        sum += static_cast<uint32_t>(member->HP());
    return static_cast<int32_t>(sum);
}

fixfloat ActorParty::HPRatio() const
{
    return fixfloat(GetHPSum()) / mTotalHP;
}

bool ActorParty::IsFullSquad() const
{
    return mIsSquad && int64_t{mMemberCount} + mQueuedSupply >= mSpawnData->UnitCount;
}

}  // namespace Torka
