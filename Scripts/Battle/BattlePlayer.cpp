#include "Scripts/Battle/BattlePlayer.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/BareboneActor.h"
#include "Scripts/Battle/Component/MainBaseComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/SpawnData.h"

namespace Torka {

BattlePlayer::BattlePlayer(BattleMachine* machine, const MatchInfoData::Player& playerInfo,
                           BattlePlayTeam* playTeam, int32_t index)
    : mBM(machine), mPlayTeam(playTeam), mIndex(index), mUserName(playerInfo.UserName),
      mCorpsName(playerInfo.CorpsName), mFactionLevel(playerInfo.FactionLevel),
      mSkillScore(playerInfo.SkillScore), mCorpsBadge(playerInfo.CorpsBadge),
      mHaveTorkaPass(playerInfo.HaveTorkaPass), mSkinList(playerInfo.SkinList), mDeckData(playerInfo.DeckData)
{
    if (mDeckData && mDeckData->CmdrData) {
        mFaction = mDeckData->CmdrData->faction;
        mCategory = mDeckData->CmdrData->category;
    }
    mTimer = std::make_unique<Torka::Timer>(machine);
    mCardDeck = std::make_unique<BattleCardDeck>(this);
    mCmdrSkill = std::make_unique<BattleCmdrSkill>(this);
}

BattlePlayer::~BattlePlayer() = default;

BattleTeam BattlePlayer::Team() const
{
    return mPlayTeam->Team();
}

void BattlePlayer::Init()
{
    mCmdrSkill->Init();
    mCardDeck->Init();
}

void BattlePlayer::Tick()
{
    mCardDeck->Tick();
    mCmdrSkill->Tick();
    mTimer->Tick();
    if (mEffectActor)
        mEffectActor->Tick();
}

BattlePlayTeam::BattlePlayTeam(BattleMachine* machine, BattleTeam team) : mBM(machine), mTeam(team) {}

void BattlePlayTeam::Associate(BattlePlayTeam* opponent)
{
    mOpponentTeam = opponent;
    opponent->mOpponentTeam = this;
}

void BattlePlayTeam::SetupBase()
{
    if (mMembers.empty())
        throw OstrelLib::InvalidOperationError("SetupBase: team " +
                                               OstrelLib::LEnum<BattleTeam>::ToString(mTeam) +
                                               " has no member, so its bases cannot be built");
    BattlePlayer* primary = mMembers.front();
    int64_t levelSum = 0;
    for (const BattlePlayer* member : mMembers)
        levelSum += member->UserLevel();
    const auto count = static_cast<int64_t>(mMembers.size());
    const auto level = static_cast<int32_t>((levelSum + count - 1) / count);

    mMainBase = SpawnBaseBuilding(SpawnData::MainBase(primary, level));
    mLeftBunker = SpawnBaseBuilding(SpawnData::Bunker(primary, level, true));
    mRightBunker = SpawnBaseBuilding(SpawnData::Bunker(primary, level, false));
    if (mMainBase)
        mMainBase->Container()->Attach<MainBaseComp>();
}

ActorComp* BattlePlayTeam::SpawnBaseBuilding(const std::shared_ptr<SpawnData>& spawnData)
{
    if (!mBaseSpawnEffectId.empty())
        spawnData->SpawnEffectId = mBaseSpawnEffectId;
    return mBM->Command().SpawnActor(spawnData);
}

namespace {
const ActorComp& RequireBase(const ActorComp* base, BattleTeam team, const char* what)
{
    if (!base)
        throw OstrelLib::NullReferenceError("team " + OstrelLib::LEnum<BattleTeam>::ToString(team) +
                                            " has no " + what);
    return *base;
}
}  // namespace

bool BattlePlayTeam::IsDefeated() const
{
    return RequireBase(mMainBase, mTeam, "main base").IsDead();
}

int32_t BattlePlayTeam::DeadBunkerCount() const
{
    return (RequireBase(mLeftBunker, mTeam, "left bunker").IsDead() ? 1 : 0) +
           (RequireBase(mRightBunker, mTeam, "right bunker").IsDead() ? 1 : 0);
}

}  // namespace Torka
