#include "Scripts/Battle/Component/ActorParty.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/SpawnData.h"

#include <algorithm>

namespace Torka {

ActorParty::ActorParty(std::shared_ptr<SpawnData> spawnData)
    : mSpawnData(std::move(spawnData)), mIsSquad(mSpawnData->UnitCount > 1)
{
}

ActorParty::~ActorParty() = default;

ActorComp* ActorParty::CreatePartyMembers()
{
    const int32_t n = mSpawnData->UnitCount;
    mMembers.assign(static_cast<std::size_t>(n), nullptr);
    mMemberCount = n;
    mOffsetList.assign(static_cast<std::size_t>(n), OstrelLib::DVector2());
    for (int32_t i = 0; i < n; ++i)
        mMembers[static_cast<std::size_t>(i)] = CreateActor(mOffsetList[static_cast<std::size_t>(i)]);
    mLeader = mMembers.front();
    mSpawnData->Player->BM().Renderer()->OnPartyCreated(this);
    mSpawnData->SpawnedParty = this;
    return mLeader;
}

ActorComp* ActorParty::CreateActor(const OstrelLib::DVector2& squadOffset)
{
    auto container = std::make_unique<OstrelLib::LComponentContainer>(this, true);
    ActorComp* actor = container->Attach<ActorComp>();
    OstrelLib::LComponentContainer* raw = container.get();
    mContainers.push_back(std::move(container));
    actor->Setup(this, squadOffset);
    raw->ResolvePendingInit();
    BattleMachine& bm = mSpawnData->Player->BM();
    bm.Renderer()->OnActorCreated(actor);
    bm.OnActorSpawn(actor);
    return actor;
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
    return actor;
}

void ActorParty::OnActorDeath(ActorComp* member)
{
    const auto it = std::find(mMembers.begin(), mMembers.end(), member);
    if (it != mMembers.end()) {
        std::move(it + 1, mMembers.end(), it);
        mMembers.back() = nullptr;
        --mMemberCount;
    }
    if (mMemberCount == 0) {
        mSpawnData->Player->BM().Renderer()->OnPartyDestroyed(this);
        mLeader = nullptr;
    } else if (member == mLeader) {
        ElectLeader();
    }
}

bool ActorParty::IsFullSquad() const
{
    return mIsSquad && mMemberCount + mQueuedSupply >= mSpawnData->UnitCount;
}

void ActorParty::ElectLeader()
{
    if (mMemberCount == 0)
        return;
    mLeader = mMembers.front();
    mLeader->mSquadOffset = OstrelLib::DVector2();
    mSpawnData->Player->BM().Renderer()->OnPartyLeaderChanged(this, mLeader);
}

}  // namespace Torka
