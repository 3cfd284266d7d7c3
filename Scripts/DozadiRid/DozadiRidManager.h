// The tank-ace run manager: deploys the player's ace on the local battle machine of the tank-ace host,
// sends the scripted waves of each round, hands out the round rewards, changes the ace's target when it
// has not fired for a while, saves each round and the end of the run on the server ("SaveDozadiRid") and
// gives the host the run's result. It acts on the simulation directly (spawns, effects, point pools);
// the run is played alone, so nothing has to stay in step with a peer. Its timed sequences run on the
// renderer's battle component and wait in scaled time, so they stand still while the time scale is 0.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/MatchRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;
class BattlePlayer;
class ClientBattleRenderer;
class ClientDozadiRid;
struct ArcadeCardData;
struct ArcadeData;
struct CardData;
struct TorkaGameData;

class DozadiRidManager
{
public:
    // The entrances enemies come through: indexes into the map's entrance list.
#define TORKA_DOZADIRID_MAPENTRANCE_LIST(X)                                                                  \
    X(BOT_RIGHT_SIDE, 0)                                                                                     \
    X(TOP_LEFT_SIDE, 1)                                                                                      \
    X(BOT_LEFT_SIDE, 2)                                                                                      \
    X(TOP_RIGHT_SIDE, 3)                                                                                     \
    X(BOT_LEFT_BACK, 8) X(TOP_LEFT_BACK, 9) X(BOT_RIGHT_BACK, 10) X(TOP_RIGHT_BACK, 11)
    OSTREL_ENUM_IN_CLASS(Mapentrance, int32_t, TORKA_DOZADIRID_MAPENTRANCE_LIST)

    // Seconds without a shot after which the ace's target is changed.
    static constexpr float ResetTime = 3.0f;
    // A save that failed on the client's side is sent this many times more, this far apart.
    static constexpr int32_t SaveRetries = 2;
    static constexpr float SaveRetryDelay = 2.0f;

    DozadiRidManager(BattleMachine* bm, ClientDozadiRid* parent);
    ~DozadiRidManager();
    DozadiRidManager(const DozadiRidManager&) = delete;
    DozadiRidManager& operator=(const DozadiRidManager&) = delete;

    // Before the battle starts: the run's settings, the wave set drawn, the round-start sequence started.
    void Init(Faction faction, const std::string& challengeId, const std::string& id, int32_t level,
              bool isAd);
    // Once per frame from the host while the battle runs; nothing once the run is over.
    void Tick();
    // Developer commands: the current round's remaining waves come without waiting; the ace dies at once.
    void SkipRound();
    void Finish();
    // Ends the run: the checks stop, the notice is shown and the final save sent. Only the first call
    // acts; the host calls it as well when the machine ended the battle by itself.
    void GameOver();
    // A bought upgrade on the ace: its label over the ace, its effect added, its price taken from the
    // user's MP. Nothing without an ace.
    void DozadiRidUpgreade(const ArcadeCardData& upgrade);

    int32_t Round() const
    {
        return mRound;
    }
    // Seconds left before an idle gun is given a new target.
    float TargetResetTime() const
    {
        return mTargetResetTime;
    }
    ActorComp* PlayerActor() const
    {
        return mPlayerActor;
    }
    bool PlayerLive() const;
    const std::string& SetId() const
    {
        return mSetId;
    }
    int32_t MaxRound() const
    {
        return mMaxRound;
    }
    bool IsGameOver() const
    {
        return mGameOver;
    }
    // The run was entered through a watched ad (its MP bonus comes with the ace).
    bool IsAd() const
    {
        return mIsAd;
    }

private:
    void InitSetId();
    Host::Routine RoundStart();
    Host::Routine EnemySpwan();
    Host::Routine ClearSequence();
    void ShowRoundStart();
    void DozadiRidPlayerSpawn();
    void EnemySpawn(const CardData& cardData, const std::string& spawnEffectId, int32_t unitCount,
                    int32_t unitLv, const std::string& deployLoc);
    OstrelLib::DVector2 EnemyTargetPlayer(const std::string& deployLoc, int32_t index) const;
    void GetRoundClearReward();
    void CheckDestoryEnemy();
    void CheckClear();
    void CheckDozadiRidLive();
    void CheckDozadiRidTarget();
    void OnSaveDozadiRidProcess();
    void SendSave(const C_SaveDozadiRid& request, int32_t retriesLeft, int32_t saveId);
    int32_t GetCostIndex() const;
    void FinishGame();
    void AddEffects(ActorComp* actor, const std::string& effectIds) const;

    ClientDozadiRid* mParent = nullptr;
    BattleMachine* mBM = nullptr;
    BattlePlayer* mPlayer = nullptr;
    ClientBattleRenderer* mRenderer = nullptr;
    ActorComp* mPlayerActor = nullptr;
    int32_t mFireCount = 0;
    ActorComp* mTargetActor = nullptr;
    std::shared_ptr<const ArcadeData> mArcadeData;
    std::shared_ptr<const TorkaGameData> mGameData;  // the run's tables
    std::optional<std::vector<ActorComp*>> mEnemyList;
    int32_t mRound = 1;
    int32_t mMaxRound = 0;
    int32_t mSkip = 1;
    int32_t mPlayerLevel = 0;
    std::string mPlayerId;
    bool mIsAd = false;
    Faction mCurrFaction = Faction::none;
    std::string mChallengeId;
    std::string mSetId;
    float mTargetResetTime = ResetTime;
    bool mGameOver = false;
    bool mSpwanEnemy = false;
    bool mGameClear = true;
    OstrelLib::Engine::LRoutine mRoutine;
    std::optional<S_SaveDozadiRid> mRepkt;
    // The retry timer of a save that failed on the client's side, and the number of the latest save
    // (a failure of an older one repeats nothing).
    OstrelLib::Engine::LRoutine mSaveRetry;
    int32_t mSaveId = 0;
    bool mOverHandled = false;  // GameOver has run
    // Expires with the manager: a reply arriving after the host discarded it finds no manager.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

}  // namespace Torka
