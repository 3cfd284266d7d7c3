// The root of one battle: a deterministic simulation that every client, the local simulator and the
// replay player run from the same data tables, seed and command stream. A driver builds it, calls
// SetMatchInfo, sets its modes and renderer, calls StartBattle and then Tick(t, commands) for
// t = 1, 2, 3 ...; nothing here reads a clock, a thread or the engine.
//
// The order of the steps of Tick is part of the protocol: changing it changes the state hash.
#pragma once

#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LStackPool.h"
#include "Externals/OstrelLib/LTuple.h"
#include "Scripts/Battle/BattleDebug.h"
#include "Scripts/Battle/Component/DirectProjectileHit.h"
#include "Scripts/Share/ArcadePlayerData.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CmdData.h"
#include "Scripts/Share/MatchInfoData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Torka {

class AIPathFinder;
class ActorComp;
class BattleCommand;
class BattleField;
class BattleMapDesign;
class BattlePlayStatus;
class BattlePlayTeam;
class BattlePlayer;
class BattleRenderer;
class TileGrid;
struct TorkaGameData;

// The sizes of the machine's pool of scratch actor lists.
struct BattlePool
{
    static constexpr int DefaultPoolCount = 4;
    static constexpr int DefaultActorListCapacity = 32;
};

class BattleMachine
{
public:
    using ActorList = std::vector<ActorComp*>;

    // The machine reads only what it is given: the datasheet, and the game data (may be none) for what
    // lies beyond the battle tables, such as the arena's play style and a room's challenge.
    explicit BattleMachine(std::shared_ptr<const BattleDatasheet> datasheet,
                           std::shared_ptr<const TorkaGameData> gameData = nullptr);
    BattleMachine(const BattleMachine&) = delete;
    BattleMachine& operator=(const BattleMachine&) = delete;
    ~BattleMachine();

    // Set-up, in the order a driver uses them.
    void SetMatchInfo(const MatchInfoData& mid);
    void SetRandSeed(int32_t seed);
    void SetPlayStyle(const std::string& name);
    BattlePlayer* AddPlayer(const MatchInfoData::Player& playerInfo, BattleTeam team);
    void SetRenderer(BattleRenderer* renderer);
    void SetArena(ArenaType arena) { mArena = arena; }
    void SetSimulationMode(bool flag) { mSimulationMode = flag; }
    // The developer's fast refill: in simulation mode, the point pools of non-AI players recharge at
    // 0.5 s per point (the card deck's MP and the commander's CP). May change during the battle; it counts
    // from the next tick.
    void SetFastRefill(bool flag) { mFastRefill = flag; }
    void SetTutorialMode(bool flag) { mTutorialMode = flag; }
    void SetDozadiRidMode(std::shared_ptr<const ArcadePlayerData> playerData);
    void SetTick(int32_t tick) { mTick = tick; }
    // Initialises the play status, the players, the bases, the map and the tile grid. Fails, before
    // changing anything, without a play style or with a team that has no member.
    void StartBattle();

    // Running.
    // Advances the battle by one tick with the commands queued for it, in execution order. An exception
    // of any type inside the tick ends that tick, is logged ("BM Exception : <message> / <type> in <step>")
    // and is kept in TickFailures; the next tick runs normally.
    // Does nothing once the battle has finished.
    void Tick(int32_t tick, const std::vector<CmdData>& commands);
    void FinishBattle();
    void Clear();

    // A tick that an exception ended, for drivers and tools that show them (the battle log has its line).
    struct TickFailure
    {
        int32_t Tick = 0;
        std::string Message;  // the exception's text; "unknown exception" when it is no std::exception
        std::string Type;     // the exception's type name (e.g. "std::runtime_error", "int")
        std::string Step;     // the tick step that threw (e.g. "BattleField.Tick")
    };
    // Every tick failure so far, in tick order.
    const std::vector<TickFailure>& TickFailures() const { return mTickFailures; }

    // Queries. GetPlayTeam takes blue or red (OutOfRangeError for other values); the others answer none
    // for an index or team without a player.
    BattlePlayTeam* GetPlayTeam(BattleTeam team) const;
    BattlePlayer* GetPlayer(int32_t index) const;
    BattlePlayer* GetPrimaryPlayer(BattleTeam team) const;

    // Logging: one line prefixed by the current tick.
    template <class... Args>
    void Log(BattleDebug::Type type, fmt::format_string<Args...> format, Args&&... args)
    {
        mDebug.Log(type, mTick, format, std::forward<Args>(args)...);
    }
    template <class... Args> void LogNormal(fmt::format_string<Args...> format, Args&&... args)
    {
        Log(BattleDebug::Type::Normal, format, std::forward<Args>(args)...);
    }
    template <class... Args> void LogInput(fmt::format_string<Args...> format, Args&&... args)
    {
        Log(BattleDebug::Type::Input, format, std::forward<Args>(args)...);
    }

    // Scratch lists for queries: borrowed from the pool and given back cleared.
    ActorList AcquireActorList();
    void ReleaseActorList(ActorList list);

    // Hooks of the actor code.
    void OnActorSpawn(ActorComp* actor);
    void OnActorDeath(ActorComp* actor);

    // Read-only properties.
    const ArcadePlayerData* PlayerData() const { return mPlayerData.get(); }
    int32_t CurrentTick() const { return mTick; }
    bool Finished() const { return mFinished; }
    ArenaType Arena() const { return mArena; }
    int32_t RandSeed() const { return mRandSeed; }
    BattleField& Field() const { return *mBattleField; }
    BattleRenderer* Renderer() const { return mRenderer; }
    BattlePlayStatus& PlayStatus() const { return *mPlayStatus; }
    const BattlePlayStyle* StyleData() const { return mStyleData.get(); }
    const BattleDatasheet& Datasheet() const { return *mDatasheet; }
    // The game data the machine was given; none when it was built from a datasheet alone.
    const std::shared_ptr<const TorkaGameData>& GameData() const { return mGameData; }
    OstrelLib::LRandom::Inst& Random() { return mRandom; }
    // The patrol effects' own generator: seeded with the battle, apart from Random, whose draws it
    // leaves as they are.
    OstrelLib::LRandom::Inst& PatrolRandom() { return mPatrolRandom; }
    const OstrelLib::LRandom::Inst& Random() const { return mRandom; }
    BattleDebug& Debug() { return mDebug; }
    const BattleDebug& Debug() const { return mDebug; }
    BattleDebug::StatT& Stat() { return mDebug.mStat; }
    BattleMapDesign& MapDesign() const { return *mMapDesign; }
    Torka::TileGrid& TileGrid() const { return *mTileGrid; }
    const std::vector<std::unique_ptr<BattlePlayer>>& Players() const { return mPlayers; }
    BattleCommand& Command() const { return *mCommand; }
    AIPathFinder& PathFinder() const { return *mPathFinder; }
    // The direct-fire shots in flight, stepped at the start of every tick whatever renderer is installed.
    DirectProjectileHit::ShotList& DirectShots() { return mDirectShots; }
    const DirectProjectileHit::ShotList& DirectShots() const { return mDirectShots; }
    bool IsDozadiRidMode() const { return mDozadiRidMode; }
    bool SimulationMode() const { return mSimulationMode; }
    bool FastRefill() const { return mFastRefill; }
    bool TutorialMode() const { return mTutorialMode; }
    bool EnableDuplicateCardMode() const { return mEnableDuplicateCardMode; }
    bool IsTeamPlayMode() const { return mPlayers.size() > 2; }
    // (current tick, state hash of the last tick), which drivers send to the server.
    OstrelLib::LTuple<int32_t, int32_t> StateHash() const;

private:
    void OnTickFailure(int32_t tick, std::string message, std::string type, std::string step);

    int32_t mTick = 0;
    bool mFinished = false;
    bool mSimulationMode = false;
    bool mFastRefill = false;
    bool mEnableDuplicateCardMode = false;
    bool mTutorialMode = false;
    bool mDozadiRidMode = false;
    ArenaType mArena = ArenaType::arena_0;
    int32_t mRandSeed = 0;
    std::shared_ptr<const BattleDatasheet> mDatasheet;
    std::shared_ptr<const TorkaGameData> mGameData;
    std::shared_ptr<const BattlePlayStyle> mStyleData;
    std::vector<std::unique_ptr<BattlePlayer>> mPlayers;
    std::array<std::unique_ptr<BattlePlayTeam>, 2> mPlayTeams;  // blue, red
    std::unique_ptr<BattlePlayStatus> mPlayStatus;
    std::unique_ptr<BattleField> mBattleField;
    std::unique_ptr<BattleCommand> mCommand;
    BattleRenderer* mRenderer = nullptr;  // not owned
    OstrelLib::LRandom::Inst mRandom;
    OstrelLib::LRandom::Inst mPatrolRandom;
    BattleDebug mDebug;
    std::unique_ptr<BattleMapDesign> mMapDesign;
    std::unique_ptr<Torka::TileGrid> mTileGrid;
    std::unique_ptr<AIPathFinder> mPathFinder;
    DirectProjectileHit::ShotList mDirectShots;
    OstrelLib::LStackPool<ActorList> mActorListPool;
    std::shared_ptr<const ArcadePlayerData> mPlayerData;
    std::vector<TickFailure> mTickFailures;
};

}  // namespace Torka
