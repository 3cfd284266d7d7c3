// The tank-ace battle host: runs one single-player survival run on the client alone. It builds the match
// (the user against an AI that never plays cards), switches the machine into the arcade mode of the
// chosen ace, gives it a renderer in tank-ace mode, creates the run manager, preloads, then advances the
// machine by whole ticks of 0.1 s from its own time base (tick 0 one second after loading, no catch-up
// limit) and feeds it the user's skill commands ten ticks late. Draws of the run (the battle seed, the
// AI's score, the manager's wave set and entrances) come from the host's own generator, seeded once from
// the shared one, so that no other draw moves a wave.
#pragma once

#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Host/Component.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/CmdData.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class BattleMachine;
class BattlePlayer;
class BattleRenderer;
class ClientBattleRenderer;
class DozadiRidManager;
struct ArcadePlayerData;
struct TorkaGameData;

class ClientDozadiRid : public Host::Cloneable<ClientDozadiRid>
{
public:
    // The run's battle input: skills go to the host for the user; the mode has no card hand and no chat.
    class InputHost : public IBattleUserInput
    {
    public:
        InputHost(ClientDozadiRid* clientDozadiRid, BattlePlayer* player)
            : mClientDozadiRid(clientDozadiRid), mPlayer(player)
        {
        }
        void UseCard(int32_t, OstrelLib::DVector2, OstrelLib::fixangle, ActorComp*, int32_t, int32_t) override
        {
        }
        void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir, ActorComp* actor,
                      int32_t entranceIndex) override;
        void SendEmoticon(int32_t) override {}

    private:
        ClientDozadiRid* mClientDozadiRid;
        BattlePlayer* mPlayer;
    };

    // Creates the host and initialises it once the server accepted the entry; none when no host could
    // be created.
    static ClientDozadiRid* StartDozadiRid(std::shared_ptr<const ArcadePlayerData> arcadePlayerData,
                                           int32_t level, Faction faction, const std::string& challengeId,
                                           bool isAd);
    // A new host on the context's scene object, kept in the locator's slot; none while match-making is
    // entered, an online battle room exists or a host exists.
    static ClientDozadiRid* CreateDozadiRid();

    ClientDozadiRid() = default;
    ClientDozadiRid(const ClientDozadiRid& other);
    ~ClientDozadiRid() override;

    void Init(std::shared_ptr<const ArcadePlayerData> playerData, int32_t playerLevel, Faction faction,
              const std::string& challengeId, bool isAd);

    void UseSkill(BattlePlayer* player, int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                  ActorComp* actor, int32_t entranceIndex);
    void Pause(bool isPause);
    void TogglePause();
    void UpdateTimeScale();
    // The run's end with its result: the machine finished, the battle-end presentation and the result
    // screen. Once per run: a later call does nothing.
    void Finish(const BattleResult& result);
    // Stops ticking, plays the battle-end presentation and cancels an open confirmation dialog.
    void OnGameFinish();
    // The return to the lobby: the machine cleared, both slots emptied, the host destroyed.
    void Clear();

    // The run manager (none before Init).
    DozadiRidManager* Manager() const { return mDozadiRidManager.get(); }
    bool GameStarted() const { return mGameStarted; }
    bool Paused() const { return mGamePaused; }
    bool Finished() const { return mFinished; }
    BattleMachine* BM() const { return mBM.get(); }
    BattlePlayer* Player() const { return mPlayer; }
    ClientBattleRenderer* Renderer() const { return mRenderer; }
    // What the match flow reads of the run's view.
    const BattleView& View() const { return mView; }
    const MatchInfoData& MatchInfo() const { return mMatchInfo; }
    const std::shared_ptr<const ArcadePlayerData>& PlayerData() const { return mPlayerData; }
    int32_t PlayerLevel() const { return mPlayerLevel; }
    const std::string& ChallengeId() const { return mChallengeId; }
    Faction CurrFaction() const { return mCurrFaction; }
    // The last tick handed to the machine (-1 before the first).
    int32_t CurrentTick() const { return mTick; }
    // The host's own generator, seeded once from the shared one at Init.
    OstrelLib::LRandom::Inst& Random() { return mRandom; }
    // Runs every tick up to nowTick, then the run manager once (the per-frame step, open for tests).
    void Tick(int32_t nowTick);
    // Called after every tick the machine ran, with the tick.
    void SetOnTick(std::function<void(int32_t)> onTick) { mOnTick = std::move(onTick); }
    // How often the run manager has been ticked (once per frame while the battle runs).
    int32_t ManagerTicks() const { return mManagerTicks; }

protected:
    void OnUpdate() override;

private:
    MatchInfoData CreateMatchInfo(const std::string& challengeId);
    MatchInfoData::Player GetUserPlayer();
    MatchInfoData::Player GetAIPlayer(const MatchInfoData::Player& player);
    void SetUpBattleMachine(const MatchInfoData& matchInfo, int32_t playerIndex, bool isAd);
    void Preload();
    void OnPreloadProgress(float value);
    void OnPreloadComplete();
    void StartBattle();
    const std::vector<CmdData>& GetQueuedCommands();
    void TickManager();
    void ReleasePause();

    bool mGameStarted = false;
    bool mGamePaused = false;
    bool mFinished = false;  // the result was handed over: Finish runs once per run
    bool mEndShown = false;  // the battle-end presentation was played
    float mTime = 0;
    int32_t mTick = -1;
    int32_t mManagerTicks = 0;
    std::unique_ptr<BattleMachine> mBM;
    std::unique_ptr<BattleRenderer> mRendererImpl;  // the renderer the machine reports to
    ClientBattleRenderer* mRenderer = nullptr;      // the same renderer as the client's
    BattleView mView;
    BattlePlayer* mPlayer = nullptr;
    std::unique_ptr<DozadiRidManager> mDozadiRidManager;
    std::shared_ptr<const ArcadePlayerData> mPlayerData;
    int32_t mPlayerLevel = 0;
    std::string mChallengeId;
    Faction mCurrFaction = Faction::none;
    OstrelLib::LSortedList<int32_t, CmdData> mQueuedCommands;
    std::vector<CmdData> mTempCmds;
    std::unique_ptr<InputHost> mInput;
    MatchInfoData mMatchInfo;
    std::shared_ptr<const TorkaGameData> mGameData;
    OstrelLib::LRandom::Inst mRandom;
    std::function<void(int32_t)> mOnTick;
};

}  // namespace Torka
