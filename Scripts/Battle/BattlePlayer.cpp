/*
 * Runs the players and teams of a battle and links them to their base buildings. A player forwards
 * bunker, facing and opponent queries to its team, while the team reads each member's level and
 * stats to build shared bases. Teams must have their members added before SetupBase, which spawns
 * the buildings and then gives each member its effect component. Associate must link the two teams
 * before a query reaches for opposing players. Players, teams and buildings point at one another
 * through raw pointers, and a player owns just its deck, skills, timer and optional effect
 * carrier.
 */
#include "Scripts/Battle/BattlePlayer.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/BareboneActor.h"
#include "Scripts/Battle/Component/MainBaseComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Component/UnitStat.h"
#include "Scripts/Battle/SpawnData.h"

#include <algorithm>
#include <array>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

namespace {
// Adds in unsigned arithmetic because signed overflow is undefined in C++; INT32_MAX plus 1
// becomes INT32_MIN.
void AddCount(int32_t& entry, int32_t count)
{
    entry = static_cast<int32_t>(static_cast<uint32_t>(entry) + static_cast<uint32_t>(count));
}
}  // namespace

void BattleStatCounter::AddCardUsageCount(const std::string& cardId, int32_t count)
{
    AddCount(CardUsageCounts[cardId], count);
}

void BattleStatCounter::AddUnitKillsCount(const std::string& unitId, int32_t count)
{
    AddCount(UnitKillsCounts[unitId], count);
}

void BattleStatCounter::AddTowerDestructionCount(TowerType type, int32_t count)
{
    AddCount(TowerDestructionCounts[type], count);
}

void BattleStatCounter::AddAceCardUsageCount(const std::string& cardId)
{
    constexpr std::string_view kAce = "_Ace";
    // The length test must come first: for an id shorter than four characters the unsigned
    // subtraction would wrap and compare would throw. For "Tank_Ace" the comparison starts at
    // position 4.
    if (cardId.size() >= kAce.size() && cardId.compare(cardId.size() - kAce.size(), kAce.size(), kAce) == 0)
        AddCount(AceCardUsageCount, 1);
}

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
    // These parts receive this player while it is still being constructed, so they are created
    // last, once the fields above, faction and category included, are set.
    mTimer = std::make_unique<Torka::Timer>(machine);
    mCardDeck = std::make_unique<BattleCardDeck>(this);
    mCmdrSkill = std::make_unique<BattleCmdrSkill>(this);
}

// Defined here because deleting the unique_ptr members needs the complete types, which the header
// just forward-declares.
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
    // Null for a member that shares the main base's effect component; that component is not ticked
    // from here.
    if (mEffectActor)
        mEffectActor->Tick();
}

// mEffectComp is a borrowed pointer, into either the main base or mEffectActor, so both fields
// have to change together.
void BattlePlayer::SetupEffectComp(bool useMainBase)
{
    if (useMainBase) {
        const ActorComp* mainBase = mPlayTeam->MainBase();
        if (!mainBase)
            throw OstrelLib::NullReferenceError("SetupEffectComp: the team of " + mUserName +
                                                " has no main base");
        // Redirect the pointer before dropping the carrier, so it never refers to a destroyed
        // component.
        mEffectComp = mainBase->EffectComp();
        mEffectActor.reset();
        return;
    }
    auto spawn = SpawnData::MainBase(this, mFactionLevel);
    if (!spawn->UnitData)
        throw OstrelLib::NullReferenceError("SetupEffectComp: no main-base unit for " + mUserName);
    mEffectActor = std::make_unique<BareboneActor>(std::move(spawn));
    mEffectComp = mEffectActor->EffectComp();
}

void BattlePlayer::SetAsAI()
{
    if (mBM->SimulationMode())
        mAIPlayer = true;
}

TargetFilter BattlePlayer::TargetFilter(TargetPlayer targetPlayer)
{
    switch (targetPlayer) {
    case TargetPlayer::me:
        return MyFilter();
    case TargetPlayer::myTeam:
        return mPlayTeam->TeamFilter();
    case TargetPlayer::randomEnemy: {
        // Throws through OpponentPlayers when no opposing team is linked. The draw advances the
        // battle's shared generator, so an added or removed call shifts the later random results.
        const BattlePlayer* enemy = mBM->Random().SelectAny(OpponentPlayers());
        return enemy ? enemy->MyFilter() : Torka::TargetFilter::none;
    }
    case TargetPlayer::enemyTeam:
        // The cast keeps the number, so the team entries of TargetFilter must have the same values
        // as BattleTeam.
        return static_cast<Torka::TargetFilter>(OpponentTeam());
    default:
        return Torka::TargetFilter::all;
    }
}

BattleTeam BattlePlayer::OpponentTeam() const
{
    // Derived from the team value alone, so unlike OpponentPlayTeam it does not depend on
    // Associate.
    return BattleExtension::Opponent(Team());
}

BattlePlayTeam* BattlePlayer::OpponentPlayTeam() const
{
    return mPlayTeam->OpponentPlayTeam();
}

const std::vector<BattlePlayer*>& BattlePlayer::OpponentPlayers() const
{
    const BattlePlayTeam* opponent = OpponentPlayTeam();
    if (!opponent)
        throw OstrelLib::NullReferenceError("the team of " + mUserName + " has no opponent");
    return opponent->Members();
}

BattlePlayer* BattlePlayer::AllyPlayer() const
{
    return mPlayTeam->GetAllyPlayer(this);
}

bool BattlePlayer::HaveLeftBunker() const
{
    return mPlayTeam->HaveLeftBunker();
}

bool BattlePlayer::HaveRightBunker() const
{
    return mPlayTeam->HaveRightBunker();
}

ActorComp* BattlePlayer::RelativeLeftBunker() const
{
    return mPlayTeam->RelativeLeftBunker();
}

ActorComp* BattlePlayer::RelativeRightBunker() const
{
    return mPlayTeam->RelativeRightBunker();
}

DVector2 BattlePlayer::FrontDir() const
{
    return mPlayTeam->FrontDir();
}

BattlePlayTeam::BattlePlayTeam(BattleMachine* machine, BattleTeam team) : mBM(machine), mTeam(team) {}

// Sets both directions, so one call per pair is enough; opponent must not be null.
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
    // Adding count - 1 before the integer division rounds up: levels 10 and 11 give (21 + 1) / 2 =
    // 11, while 10 and 10 give 21 / 2 = 10.
    const auto level = static_cast<int32_t>((levelSum + count - 1) / count);

    mMainBase = SpawnBaseBuilding(SpawnData::MainBase(primary, level));
    mLeftBunker = SpawnBaseBuilding(SpawnData::Bunker(primary, level, true));
    mRightBunker = SpawnBaseBuilding(SpawnData::Bunker(primary, level, false));
    // Has to follow the main-base spawn, because the primary member takes its component from
    // mMainBase and throws if that is null. The other members get carriers at their own level, not
    // the average.
    for (BattlePlayer* member : mMembers)
        member->SetupEffectComp(member == primary);
    if (mMainBase)
        mMainBase->Container()->Attach<MainBaseComp>();
}

ActorComp* BattlePlayTeam::SpawnBaseBuilding(const std::shared_ptr<SpawnData>& spawnData)
{
    if (!mBaseSpawnEffectId.empty())
        spawnData->SpawnEffectId = mBaseSpawnEffectId;
    if (mMembers.size() > 1)
        OverrideForTeamPlay(spawnData);
    return mBM->Command().SpawnActor(spawnData);
}

// Evaluates the same request once per member at that member's level, and writes the overrides
// after the loop, so no member's stats are computed from a partly averaged request.
void BattlePlayTeam::OverrideForTeamPlay(const std::shared_ptr<SpawnData>& spawn) const
{
    if (mMembers.empty())
        return;
    SpawnData& spawnData = *spawn;
    int64_t hpSum = 0;
    std::array<fixfloat, 5> atkSum{};
    for (BattlePlayer* member : mMembers) {
        const UnitStat stat(member, spawn, spawnData.UnitData, member->UserLevel());
        hpSum += stat.HP;
        if (!stat.Atk)
            throw OstrelLib::NullReferenceError(
                "OverrideForTeamPlay: base unit " +
                (spawnData.UnitData ? spawnData.UnitData->id : std::string()) + " has no main weapon");
        for (std::size_t t = 0; t < atkSum.size(); ++t)
            atkSum[t] += (*stat.Atk)[t];
    }
    const auto count = static_cast<int64_t>(mMembers.size());
    // HP of 1000 and 1101 gives 2101 / 2 = 1050. The sum is 64-bit and the clamp keeps the result
    // within int32_t before the cast.
    spawnData.OverrideHP = static_cast<int32_t>(std::clamp<int64_t>(hpSum / count, 1, INT32_MAX));
    // Clearing first makes a repeated call replace the five values instead of appending to them;
    // their order is the index order of the weapon's attack table.
    spawnData.OverrideAtk.clear();
    for (const fixfloat sum : atkSum)
        spawnData.OverrideAtk.push_back(std::max(0, (sum / static_cast<int32_t>(count)).Round()));
}

BattlePlayer* BattlePlayTeam::GetAllyPlayer(const BattlePlayer* player) const
{
    for (BattlePlayer* member : mMembers)
        if (member != player)
            return member;
    return nullptr;
}

bool BattlePlayTeam::HaveLeftBunker() const
{
    return mLeftBunker && mLeftBunker->IsAlive();
}

bool BattlePlayTeam::HaveRightBunker() const
{
    return mRightBunker && mRightBunker->IsAlive();
}

DVector2 BattlePlayTeam::FrontDir() const
{
    return DVector2::AngleVector(BattleUtil::GetTeamDir(mTeam));
}

// Starting from -1 lets a use at tick 0 count, and the strict comparison keeps the earlier member
// on equal ticks.
const CmdrSkillData* BattlePlayTeam::LastUsedSkill() const
{
    const CmdrSkillData* skill = nullptr;
    int32_t lastTick = -1;
    for (const BattlePlayer* member : mMembers) {
        const BattleCmdrSkill& skills = member->Skill();
        if (skills.mLastSkillUseTick > lastTick) {
            lastTick = skills.mLastSkillUseTick;
            skill = skills.mLastUsedSkill;
        }
    }
    return skill;
}

namespace {
// Turns a missing building into an error naming the team and the building. The defeat and score
// queries therefore fail on an unbuilt base, whereas HaveLeftBunker and HaveRightBunker report a
// missing bunker as false.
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

// Both bunkers must have been spawned, even if one is already dead, since each is checked on every
// call.
int32_t BattlePlayTeam::DeadBunkerCount() const
{
    return (RequireBase(mLeftBunker, mTeam, "left bunker").IsDead() ? 1 : 0) +
           (RequireBase(mRightBunker, mTeam, "right bunker").IsDead() ? 1 : 0);
}

}  // namespace Torka
