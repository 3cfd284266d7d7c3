// The local simulator: runs a battle machine on the client alone, for developer test battles, training
// against the battle AI, the tutorial battle, replays, 2v2 team battles with AI players, and AI-versus-AI
// battles. It builds the match description (or takes a replay's), creates the machine and the AI players,
// and advances the machine by whole ticks of 0.1 s of accumulated scaled frame time. Commands from the HUD
// and the AIs go into one tick-keyed queue and run ten ticks after they were issued.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Host/Component.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/CmdData.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class BattleMachine;
class BattlePlayer;
class BattleRenderer;
class ReplayData;
class ZetagoAI;
struct AIDeckData;
struct Account;
struct AccountFaction;
struct BattleDatasheet;
struct DeckData;
struct CardData;
struct TorkaGameData;
class MapEntrance;

// A developer overlay of a local battle, updated once per frame while the battle runs.
class ISimulatorTools
{
public:
    virtual ~ISimulatorTools() = default;
    virtual void Update() = 0;
};

class Simulator : public Host::Cloneable<Simulator>
{
public:
#define TORKA_SIMULATOR_RUN_MODE_LIST(X)                                                                     \
    X(DevTest, 0) X(Training, 1) X(Tutorial, 2) X(Replay, 3) X(TeamPlay, 4)
    OSTREL_ENUM_IN_CLASS(RunMode, int32_t, TORKA_SIMULATOR_RUN_MODE_LIST)

    // One player's battle input: forwards to the simulator for that player.
    class InputHost : public IBattleUserInput
    {
    public:
        InputHost(Simulator* simulator, BattlePlayer* player) : mSimulator(simulator), mPlayer(player) {}
        void UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                     ActorComp* markActor, int32_t entranceIndex, int32_t extData) override;
        void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* actor,
                      int32_t entranceIndex) override;
        void SendEmoticon(int32_t emoticon) override;

    private:
        Simulator* mSimulator;
        BattlePlayer* mPlayer;
    };

    // The battle input while a replay plays: touches issue nothing.
    class NullHost : public IBattleUserInput
    {
    public:
        void UseCard(int32_t, OstrelLib::DVector2, OstrelLib::fixangle, ActorComp*, int32_t, int32_t) override
        {
        }
        void UseSkill(int32_t, OstrelLib::DVector2, OstrelLib::fixangle, ActorComp*, int32_t) override {}
        void SendEmoticon(int32_t) override {}
    };

    // Makes the renderer of a machine (the presentation installs it); none: the null renderer.
    using RendererFactory = std::function<std::unique_ptr<BattleRenderer>(BattleMachine&)>;
    static void SetRendererFactory(RendererFactory factory);
    static const RendererFactory& GetRendererFactory();
    // Makes the developer overlay of a DevTest or TeamPlay simulator (the screens install it).
    using ToolsFactory = std::function<std::unique_ptr<ISimulatorTools>(Simulator&)>;
    static void SetToolsFactory(ToolsFactory factory);
    // A match of players from AI decks (two, or four for two against two), each named after its deck,
    // as an AI battle makes them; `randSeed` is the battle seed.
    static MatchInfoData AIDeckMatchInfo(const TorkaGameData& gameData,
                                         const std::vector<std::shared_ptr<const AIDeckData>>& decks,
                                         int32_t randSeed);

    // Entry points: each creates the simulator (none while match-making is entered, an online battle
    // room exists or a simulator exists) and initialises it; a set-up that fails clears it and throws.
    static Simulator* StartDevTest(std::shared_ptr<const AIDeckData> aiData);
    static Simulator* StartTraining(std::shared_ptr<const AIDeckData> aiData);
    static Simulator* StartTutorial(const std::string& playStyle);
    static Simulator* StartReplay(std::shared_ptr<const ReplayData> replayData, int32_t relavantPlayerIndex,
                                  ReplayViewType viewType, std::function<void()> onLoadComplete);
    static Simulator* StartTeamPlay();
    // AI versus AI in DevTest mode: both players from predefined AI decks, a ZetagoAI on each.
    static Simulator* StartAIBattle(std::shared_ptr<const AIDeckData> blueDeck,
                                    std::shared_ptr<const AIDeckData> redDeck);

    // The user's entry as the lobby shows it, for the local battle drivers: name and corps from the
    // screens; faction level and skill score of the selected commander's faction; the current deck
    // (`adjustDeck` may change it before it is written and read with the faction, its ally and the
    // shared unit factions; none: as stored); the faction's active skins. Without an account, a sheet,
    // faction data or a deck, the entry stops there. FactData and Ally are the faction data read.
    struct LobbyUser
    {
        MatchInfoData::Player Player;
        const AccountFaction* FactData = nullptr;
        const AccountFaction* Ally = nullptr;
    };
    static LobbyUser ReadLobbyUser(const BattleDatasheet* sheet,
                                   const std::function<void(const AccountFaction&, DeckData&)>& adjustDeck);

    // Hooks of the online rooms for the creation guard, installed by the room hub (none: never entered,
    // no room).
    static std::function<bool()>& IsMatchEnteredHook();
    static std::function<bool()>& HasOnlineBattleRoomHook();

    Simulator() = default;
    Simulator(const Simulator& other);
    ~Simulator() override;

    void UseCard(BattlePlayer* player, int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                 ActorComp* markActor, int32_t entranceIndex, int32_t extData);
    void UseSkill(BattlePlayer* player, int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                  ActorComp* actor, int32_t entranceIndex);
    void SendEmoticon(BattlePlayer* player, int32_t emoticon);
    void Pause(bool isPause);
    void TogglePause();
    void SetPlaySpeed(float speed);
    void AIPause();
    // A battle AI plays the user's player from now on, beside the person (the tutorial walk lets it play
    // a tutorial battle's free part); once per battle.
    void PlayUserByAI();
    void Stop(bool fastStop);
    void SetBattleReward(int32_t gold, const std::string& boxGrade, std::shared_ptr<Account> newAccount);
    void DeployAny(const CardData& cardData, int32_t cardLevel, OstrelLib::DVector2 pos, bool aiPlayer,
                   MapEntrance* entrance);
    void Clear();

    // The developer overlay (DevTest and TeamPlay only).
    ISimulatorTools* Tools() const
    {
        return mTools.get();
    }
    BattleMachine* BM() const
    {
        return mBM.get();
    }
    const BattleView& Renderer() const
    {
        return mView;
    }
    BattlePlayer* Player() const
    {
        return mPlayer;
    }
    bool GameStarted() const
    {
        return mGameStarted;
    }
    bool Paused() const
    {
        return mGamePaused;
    }
    bool IsDevTest() const
    {
        return mRunMode == RunMode::DevTest;
    }
    bool IsTrainingMode() const
    {
        return mRunMode == RunMode::Training;
    }
    bool IsTutorialMode() const
    {
        return mRunMode == RunMode::Tutorial;
    }
    bool IsReplayMode() const
    {
        return mRunMode == RunMode::Replay;
    }
    bool IsTeamPlayMode() const
    {
        return mRunMode == RunMode::TeamPlay;
    }
    RunMode Mode() const
    {
        return mRunMode;
    }

    // For the driver, tests and benchmarks.
    int32_t CurrentTick() const
    {
        return mTick;
    }
    const MatchInfoData& MatchInfo() const
    {
        return mMatchInfo;
    }
    const std::vector<std::unique_ptr<ZetagoAI>>& AIList() const
    {
        return mAIList;
    }
    // Every command queued so far as frame records (issue tick, player), as a relay would pass them on.
    const std::vector<uint8_t>& FrameRecords() const
    {
        return mFrameRecords;
    }
    // Called after every tick the machine ran, with the tick.
    void SetOnTick(std::function<void(int32_t)> onTick)
    {
        mOnTick = std::move(onTick);
    }
    // Time spent in the AIs' ticks, accumulated by a clock the benchmark gives (none: not measured).
    void SetAIClock(std::function<double()> clock)
    {
        mAIClock = std::move(clock);
    }
    double AISeconds() const
    {
        return mAISeconds;
    }
    bool Finished() const;
    // Runs every tick up to nowTick (the per-frame update's step, open for the tests).
    void Tick(int32_t nowTick);

protected:
    void OnUpdate() override;

private:
    static Simulator* CreateSimulator();
    void InitOrClear(RunMode runMode, std::shared_ptr<const AIDeckData> aiData, const std::string& playStyle,
                     std::shared_ptr<const ReplayData> replayData, int32_t replayViewer,
                     ReplayViewType viewType, std::function<void()> onLoadComplete);
    void Init(RunMode runMode, std::shared_ptr<const AIDeckData> aiData, const std::string& playStyle,
              std::shared_ptr<const ReplayData> replayData, int32_t replayViewer, ReplayViewType viewType,
              std::function<void()> onLoadComplete);
    void SetPlayableMode(std::shared_ptr<const AIDeckData> aiData, const std::string& playStyle);
    MatchInfoData CreateMatchInfo(const std::string& playStyle, std::shared_ptr<const AIDeckData> aiData,
                                  bool playerIsBlue);
    MatchInfoData::Player GetUserPlayer();
    MatchInfoData::Player GetAIPlayer(std::shared_ptr<const AIDeckData> aiData,
                                      const MatchInfoData::Player& player, bool friendlyAI,
                                      const std::string& namePostfix);
    void SetReplayMode(const ReplayData& replayData, int32_t replayViewer, bool useRenderer,
                       ReplayViewType viewType);
    void SetupBattleMachine(const MatchInfoData& matchInfo, int32_t playerIndex, bool useRenderer);
    void Preload();
    void OnPreloadComplete();
    void StartBattle();
    void CreateAI();
    void OnGameFinish();
    void UpdateTimeScale();
    void Queue(int32_t tick, const CmdData& cmd);

    std::unique_ptr<BattleMachine> mBM;
    std::unique_ptr<BattleRenderer> mRendererImpl;  // from the factory; none: the null renderer
    BattleView mView;
    BattlePlayer* mPlayer = nullptr;
    int32_t mTick = -1;
    OstrelLib::LSortedList<int32_t, CmdData> mQueuedCommands;
    std::vector<CmdData> mTempCmds;
    std::vector<std::unique_ptr<ZetagoAI>> mAIList;
    std::vector<std::unique_ptr<InputHost>> mHosts;
    std::unique_ptr<IBattleUserInput> mInput;  // the battle-input slot's host
    float mTime = 0;
    std::unique_ptr<ISimulatorTools> mTools;  // DevTest and TeamPlay: the developer overlay, if installed
    bool mUserAI = false;                     // PlayUserByAI added the user's AI
    bool mGameStarted = false;
    bool mGamePaused = false;
    std::shared_ptr<const ReplayData> mReplayData;
    ReplayViewType mReplayViewType = ReplayViewType::ReplayNormal;
    float mPlaySpeed = 1;
    RunMode mRunMode = RunMode::DevTest;
    std::function<void()> mOnLoadComplete;

    MatchInfoData mMatchInfo;
    std::shared_ptr<const AIDeckData> mBlueAIDeck;  // StartAIBattle only
    std::shared_ptr<const AIDeckData> mRedAIDeck;
    std::shared_ptr<const TorkaGameData> mGameData;
    OstrelLib::Engine::LRoutine mRewardRoutine;
    std::vector<uint8_t> mFrameRecords;
    std::function<void(int32_t)> mOnTick;
    std::function<double()> mAIClock;
    double mAISeconds = 0;
};

}  // namespace Torka
