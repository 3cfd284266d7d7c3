// The battle AI: plays one player of a local battle through a battle-input host, as the HUD would. It
// waits a human-like time after each action, checks its condition-action rules at a fixed interval,
// otherwise plays ordinary cards chosen by weight, dumps its cheapest card when MP stays full, and chats
// and may give up. Every draw is on the shared per-thread generator, never the battle's.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Scripts/Share/AIData.h"
#include "Scripts/Share/ConditionActionChecker.h"

#include <tsl/ordered_map.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

class ActorComp;
class BattleMachine;
class BattlePlayer;
class CardDeckInst;
struct CmdrSkillData;
class IBattleUserInput;
class MapEntrance;
class Timer;
struct TorkaGameData;
struct UnitData;

class ZetagoAI
{
public:
    static constexpr int32_t MaxMpTick = 30;

    struct SkillUseRecord
    {
        int32_t Tick = 0;
        int32_t EntranceIndex = 0;
    };

    // The game time in whole seconds that the chat window reads (LDateTime::Now unless replaced;
    // headless runs replace it with battle time so that AI battles repeat). Null: back to LDateTime::Now.
    static void SetClock(std::function<int32_t()> clock);
    static int32_t Now();

    ZetagoAI(int32_t logRoomId, IBattleUserInput* host, BattleMachine* bm, BattlePlayer* aiPlayer);
    ZetagoAI(const ZetagoAI&) = delete;
    ZetagoAI& operator=(const ZetagoAI&) = delete;
    ~ZetagoAI();

    // One decision step; `tick` is the tick about to be executed.
    void Tick(int32_t tick);
    void TogglePause() { mPaused = !mPaused; }
    void SetPause(bool pause) { mPaused = pause; }

    BattlePlayer* AIPlayer() const { return mAIPlayer; }
    const tsl::ordered_map<std::string, SkillUseRecord>& SkillUse() const { return mSkillUse; }

    // State the tests read.
    const AIControlData& ControlData() const { return *mControlData; }
    int32_t PendingTick() const { return mPendingTick; }
    const std::optional<std::string>& PendingItem() const { return mPendingItem; }
    // Forgets the item it waits to see used (its command was given up on the way).
    void ClearPendingItem() { mPendingItem.reset(); }
    bool WaitForUser() const { return mWaitForUser; }
    bool Abandoned() const { return mAbandonGame; }
    bool Paused() const { return mPaused; }
    int32_t SelectedCardIndex() const { return mSelectedCardIndex; }
    int32_t MaxMpDuration() const { return mMaxMpDuration; }
    int32_t CooltimeOf(const std::string& id) const;
    // Emoticon rule and give-up, open for the tests of their timing.
    void SendEmoticon(const std::vector<int32_t>& choices);
    void AbandonGame(float probability);

private:
    void OnBattleStart();
    void QueryPendingTick(const std::string& item);
    void CheckConditionAction();
    void CheckConditionActionCard();
    void CheckConditionActionSkill();
    void UseCardAt(int32_t position, const CardDeckInst& normal, const OstrelLib::DVector2& pos,
                   ActorComp* mark, MapEntrance* entrance, float coolTime);
    void UseNormalCard();
    void SelectCard();
    void UseAnyCard();
    OstrelLib::DVector2 GetTargetPos(const UnitData* unitData);
    int32_t GetCardEntrance(const UnitData* unitData, const OstrelLib::DVector2& target);
    OstrelLib::DVector2 AdjustDeployPos(const OstrelLib::DVector2& pos, const UnitData* unitData,
                                        const CmdrSkillData* skillData) const;
    int32_t GetMirrorTargetIndex(int32_t position) const;
    bool OffCooltime(const std::string& id) const;
    void SetCooltime(const std::string& id, float seconds);
    void OnOwnBunkerLost();
    void OnEnemyBunkerLost();

    IBattleUserInput* mHost;
    BattleMachine* mBM;
    BattlePlayer* mAIPlayer;
    std::unique_ptr<ConditionActionChecker> mConditionActionChecker;
    std::shared_ptr<AIControlData> mControlData;
    std::unique_ptr<Torka::Timer> mTimer;
    std::shared_ptr<const TorkaGameData> mGameData;
    int32_t mSelectedCardIndex = -1;
    tsl::ordered_map<std::string, int32_t> mCooltime;
    int32_t mRoomId = 0;
    bool mPaused = false;
    int32_t mPendingTick = 0;
    std::optional<std::string> mPendingItem;
    int32_t mConditionActionRemainTick = 0;
    int32_t mConditionActionCardDeployable = 0;
    std::array<int32_t, 4> mShuffleIndex = {0, 1, 2, 3};
    bool mAbandonGame = false;
    int32_t mChatReenableTime = 0;
    bool mWaitForUser = false;
    int32_t mPendingCount = 0;
    int32_t mMaxMpDuration = 0;
    bool mTeamPlay = false;
    tsl::ordered_map<std::string, SkillUseRecord> mSkillUse;

    // Subscriptions, dropped with the AI; handlers that outlive it see the flag cleared.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    std::vector<std::function<void()>> mUnsubscribe;
};

}  // namespace Torka
