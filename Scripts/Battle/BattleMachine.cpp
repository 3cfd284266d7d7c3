/*
 * Assembles the parts of one battle and runs them from set-up through ticks to the finish.
 * SetMatchInfo seeds two random generators, chooses the play style and adds the players;
 * StartBattle insists on that style and on a member in both teams before it initialises the parts.
 * Tick then hands the commands to BattleCommand and steps the parts in a fixed order, recording a
 * throw as a failure, until FinishBattle sets the flag that stops it. Actor code calls back
 * through the spawn and death hooks, which update the tile grid and the player's skill.
 */
#include "Scripts/Battle/BattleMachine.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LTypeName.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/Share/TorkaGameData.h"

#include <cxxabi.h>

#include <mutex>
#include <typeinfo>

namespace Torka {

namespace {

// The battle component classes get their type ids before any machine exists.
void TouchComponentsOnce()
{
    // The flag is shared by the whole process, so machines built on several threads run the
    // registration once, and the others wait for it to complete.
    static std::once_flag once;
    std::call_once(once, [] { Const::TouchComponents(); });
}

// The type of the exception being handled; inside a catch (...) this also names a thrown int or class
// that does not derive from std::exception.
std::string CurrentExceptionTypeName()
{
    // The runtime gives null when no exception is being handled, so this is meaningful just inside
    // a catch block.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? OstrelLib::TypeName(*type) : "unknown type";
}

}  // namespace

// The parts receive this while the machine is still being built, so a part's constructor may use
// just what was set before it; mRenderer, for one, stays null until near the end. The pool's lists
// start with room for 32 actors and are cleared through the last callback.
BattleMachine::BattleMachine(std::shared_ptr<const BattleDatasheet> datasheet,
                             std::shared_ptr<const TorkaGameData> gameData)
    : mDatasheet(std::move(datasheet)), mGameData(std::move(gameData)),
      mActorListPool(
          BattlePool::DefaultPoolCount,
          [] {
              ActorList list;
              list.reserve(BattlePool::DefaultActorListCapacity);
              return list;
          },
          nullptr, [](ActorList& list) { list.clear(); })
{
    TouchComponentsOnce();
    if (!mDatasheet)
        throw OstrelLib::ArgumentError("BattleMachine: no datasheet");
    // Creation order: players, command executor, generator, field, blue then red team, play status,
    // scratch lists, log, map design, tile grid, path finder (the generator, lists and log are members).
    mCommand = std::make_unique<BattleCommand>(this);
    mBattleField = std::make_unique<BattleField>(this);
    mPlayTeams[0] = std::make_unique<BattlePlayTeam>(this, BattleTeam::blue);
    mPlayTeams[1] = std::make_unique<BattlePlayTeam>(this, BattleTeam::red);
    mPlayTeams[0]->Associate(mPlayTeams[1].get());
    mPlayStatus = std::make_unique<BattlePlayStatus>(this);
    mMapDesign = std::make_unique<BattleMapDesign>(this);
    mTileGrid = std::make_unique<Torka::TileGrid>(this);
    mPathFinder = std::make_unique<AIPathFinder>(this);
    mRenderer = BattleRenderer::NullRenderer();
    LogNormal("BattleMachine Created.");
}

// Defined here because the unique_ptr members point to types that the header merely declares;
// destroying them needs the full definitions.
BattleMachine::~BattleMachine() = default;

void BattleMachine::SetMatchInfo(const MatchInfoData& mid)
{
    SetRandSeed(mid.RandSeed);
    mArena = mid.ArenaNum;
    std::string styleName = "normal";
    // Without game data, or with an arena that is unknown or has a null entry, the style stays
    // "normal".
    if (mGameData) {
        const auto arena = mGameData->ArenaData.find(mArena);
        if (arena != mGameData->ArenaData.end() && arena->second)
            styleName = arena->second->battlePlayType;
    }
    SetPlayStyle(styleName);
    const auto count = mid.Players.size();
    // The first half of the list plays blue: of four players, 0 and 1 are blue, 2 and 3 red. An
    // odd count gives red the extra one, so a single player lands in red and leaves blue empty,
    // which StartBattle refuses.
    for (std::size_t i = 0; i < count; ++i)
        AddPlayer(mid.Players[i], i < count / 2 ? BattleTeam::blue : BattleTeam::red);
}

void BattleMachine::SetRandSeed(int32_t seed)
{
    mRandSeed = seed;
    // The seed widens with its sign, as the runtime's conversion of a negative integer does.
    const auto wide = static_cast<uint64_t>(static_cast<int64_t>(seed));
    // A seed of -1 becomes 64 one bits, not 0x00000000FFFFFFFF; widening it otherwise would start
    // a different random sequence and break replays.
    mRandom.Seed(wide, wide);
    // A stream of its own from the same seed: the words swapped in roles and mixed with a constant.
    mPatrolRandom.Seed(~wide, wide ^ 0x9E3779B97F4A7C15ull);
    LogNormal("Random Seed : {0}", seed);
}

// An empty name changes nothing. An unknown name clears the style, which surfaces later as the
// error in StartBattle. The duplicate-card mode follows from the name's text alone, whether or not
// the table has that style.
void BattleMachine::SetPlayStyle(const std::string& name)
{
    if (name.empty())
        return;
    const auto style = mDatasheet->BattlePlayStyle.find(name);
    mStyleData = style == mDatasheet->BattlePlayStyle.end() ? nullptr : style->second;
    mEnableDuplicateCardMode = name.find("TotalWar") != std::string::npos;
}

BattlePlayer* BattleMachine::AddPlayer(const MatchInfoData::Player& playerInfo, BattleTeam team)
{
    BattlePlayTeam* playTeam = GetPlayTeam(team);
    // Taken before the push, so the player's index equals its position in mPlayers and GetPlayer
    // finds it. The unique_ptr keeps the returned pointer valid when the vector grows.
    const auto index = static_cast<int32_t>(mPlayers.size());
    mPlayers.push_back(std::make_unique<BattlePlayer>(this, playerInfo, playTeam, index));
    BattlePlayer* player = mPlayers.back().get();
    playTeam->AddPlayer(player);
    LogNormal("AddPlayer: {0} (team:{1})", playerInfo.UserName, OstrelLib::LEnum<BattleTeam>::ToString(team));
    return player;
}

void BattleMachine::SetRenderer(BattleRenderer* renderer)
{
    // Null selects the do-nothing renderer, so calls through mRenderer need no null test. The
    // machine does not own the pointer; the renderer must outlive its use here.
    mRenderer = renderer ? renderer : BattleRenderer::NullRenderer();
}

void BattleMachine::SetDozadiRidMode(std::shared_ptr<const ArcadePlayerData> playerData)
{
    mPlayerData = std::move(playerData);
    mDozadiRidMode = true;
}

void BattleMachine::StartBattle()
{
    // Checked before anything changes: the clock needs a play style, and every team needs a member to
    // build its bases.
    if (!mStyleData)
        throw OstrelLib::InvalidOperationError("StartBattle: no play style is set (an unknown style name?)");
    for (const auto& team : mPlayTeams)
        if (team->Members().empty())
            throw OstrelLib::InvalidOperationError("StartBattle: team " +
                                                   OstrelLib::LEnum<BattleTeam>::ToString(team->Team()) +
                                                   " has no member");
    mRenderer->OnBattleStart();
    mPlayStatus->Init();
    for (const auto& player : mPlayers)
        player->Init();
    // The bases come after the players' Init, blue before red; that fixed order has to be the same
    // on all clients.
    mPlayTeams[0]->SetupBase();
    mPlayTeams[1]->SetupBase();
    mMapDesign->Init();
    mTileGrid->Init();
    mRenderer->OnPlayerInitialized();
}

void BattleMachine::Tick(int32_t tick, const std::vector<CmdData>& commands)
{
    if (mFinished)
        return;
    mTick = tick;
    // The step running now, named in the log when it throws.
    const char* step = "OnBeforeTick";
    // A throw skips the remaining steps of this tick, and nothing is rolled back: what the earlier
    // steps changed remains. Updating step before each call is what lets the handlers name the
    // culprit.
    try {
        mRenderer->OnBeforeTick(this, tick);
        step = "DirectShots.Tick";
        mDirectShots.Tick();
        step = "BattleCommand.Execute";
        mCommand->Execute(commands);
        step = "BattlePlayer.Tick";
        for (const auto& player : mPlayers)
            player->Tick();
        step = "BattleMapDesign.Tick";
        mMapDesign->Tick();
        step = "BattleField.Tick";
        mBattleField->Tick();
        step = "BattleCommand.ExecuteQueuedSpawn";
        mCommand->ExecuteQueuedSpawn();
        step = "BattlePlayStatus.Tick";
        mPlayStatus->Tick();
        step = "OnAfterTick";
        mRenderer->OnAfterTick(this, tick);
    } catch (const std::exception& e) {
        OnTickFailure(tick, e.what(), CurrentExceptionTypeName(), step);
    } catch (...) {
        OnTickFailure(tick, "unknown exception", CurrentExceptionTypeName(), step);
    }
}

void BattleMachine::OnTickFailure(int32_t tick, std::string message, std::string type, std::string step)
{
    // Logged before the strings are moved into the record; the other way round the line would be
    // written from moved-from strings.
    LogNormal("BM Exception : {0} / {1} in {2}", message, type, step);
    mTickFailures.push_back({tick, std::move(message), std::move(type), std::move(step)});
}

void BattleMachine::FinishBattle()
{
    // Tick reads the flag just on entry, so a call from inside a tick lets the remaining steps of
    // that tick run.
    mFinished = true;
    mRenderer->OnBattleFinish();
    LogNormal("Game Finished. Blue:{0} vs Red:{1}", mPlayStatus->GetScore(BattleTeam::blue),
              mPlayStatus->GetScore(BattleTeam::red));
    mDebug.OnFinish();
}

// The players, the tick number and mFinished stay as they are, so a cleared machine is not ready
// for a new battle.
void BattleMachine::Clear()
{
    mDirectShots.Clear();
    mTileGrid->Clear();
    mRenderer->OnBattleClear();
}

BattlePlayTeam* BattleMachine::GetPlayTeam(BattleTeam team) const
{
    // Blue (1) maps to slot 0 and red (2) to slot 1. A team value of 0 wraps to 4294967295 in
    // unsigned arithmetic, so the single upper-limit test catches it too.
    const auto slot = static_cast<uint32_t>(team) - 1u;
    if (slot >= mPlayTeams.size())
        throw OstrelLib::OutOfRangeError("GetPlayTeam: no play team for " +
                                         OstrelLib::LEnum<BattleTeam>::ToString(team));
    return mPlayTeams[slot].get();
}

BattlePlayer* BattleMachine::GetPlayer(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mPlayers.size()))
        return nullptr;
    return mPlayers[static_cast<std::size_t>(index)].get();
}

BattlePlayer* BattleMachine::GetPrimaryPlayer(BattleTeam team) const
{
    return GetPlayTeam(team)->PrimaryPlayer();
}

BattleMachine::ActorList BattleMachine::AcquireActorList()
{
    return mActorListPool.Acquire();
}

// Takes the list by value, so callers move it in and must not use their variable afterwards.
void BattleMachine::ReleaseActorList(ActorList list)
{
    mActorListPool.Release(std::move(list));
}

void BattleMachine::OnActorSpawn(ActorComp* actor)
{
    // The actor must already have its party with spawn data, its player and its unit data, since
    // they are read here without a test.
    const SpawnData& spawn = *actor->Party()->mSpawnData;
    LogNormal("Spawn : {0}, {1}, {2}", actor->Player()->UserName(), actor->UnitData()->id,
              spawn.SpawnPos.ToString());
    ++mDebug.mStat.SpawnedActors;
    if (actor->UnitType() == UnitType::building)
        mTileGrid->AddActor(actor, true);
    actor->Player()->Skill().OnActorSpawn(actor);
}

void BattleMachine::OnActorDeath(ActorComp* actor)
{
    // The skill hook runs while a dying building is still on the tile grid, mirroring
    // OnActorSpawn, where the building is added before the hook.
    actor->Player()->Skill().OnActorDeath(actor);
    if (actor->IsBaseBuilding())
        mMapDesign->UpdateEntranceOwnership();
    if (actor->UnitType() == UnitType::building)
        mTileGrid->RemoveActor(actor, true);
    // Independent of the check above: a building that carries an occupyTile effect is removed
    // twice, with true and then with false.
    if (actor->EffectComp() && actor->EffectComp()->GetEffectInst(EffectType::occupyTile))
        mTileGrid->RemoveActor(actor, false);
}

OstrelLib::LTuple<int32_t, int32_t> BattleMachine::StateHash() const
{
    return OstrelLib::LTuple<int32_t, int32_t>(mTick, mPlayStatus->StateHashValue());
}

}  // namespace Torka
