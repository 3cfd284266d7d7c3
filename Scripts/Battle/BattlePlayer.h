// One participant of a battle and one side: who plays, the deck brought, the deck and commander skills
// in battle, the player's timer and statistics; a team's members, bases and opponent.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/MatchInfoData.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Torka {

class ActorComp;
class BareboneActor;
class BattleCardDeck;
class BattleCmdrSkill;
class BattleMachine;
class BattlePlayTeam;
class EffectComp;
class SpawnData;
class Timer;

// Per-battle statistics of a player that feed the daily quests.
struct BattleStatCounter
{
    int32_t CommanderSkillUsageCount = 0;
    tsl::ordered_map<std::string, int32_t> CardUsageCounts;
    tsl::ordered_map<std::string, int32_t> UnitKillsCounts;
    int32_t AceCardUsageCount = 0;
};

class BattlePlayer
{
public:
    BattlePlayer(BattleMachine* machine, const MatchInfoData::Player& playerInfo, BattlePlayTeam* playTeam,
                 int32_t index);
    BattlePlayer(const BattlePlayer&) = delete;
    BattlePlayer& operator=(const BattlePlayer&) = delete;
    ~BattlePlayer();

    // Commander skills first, then the card deck: the deck reads the card changes the skills set up.
    void Init();
    // Card deck, commander skills, the player's timer, then the effect carrier when the player has one.
    void Tick();

    BattleMachine& BM() const { return *mBM; }
    const std::string& UserName() const { return mUserName; }
    void SetUserName(std::string name) { mUserName = std::move(name); }
    int32_t UserLevel() const { return mFactionLevel; }
    int32_t Index() const { return mIndex; }
    BattlePlayTeam& PlayTeam() const { return *mPlayTeam; }
    BattleTeam Team() const;
    int32_t TeamIndex() const { return static_cast<int32_t>(Team()) - 1; }  // blue 0, red 1
    Torka::Faction Faction() const { return mFaction; }
    const std::string& Category() const { return mCategory; }
    const std::shared_ptr<RunningDeckData>& DeckData() const { return mDeckData; }
    BattleCardDeck& CardDeck() const { return *mCardDeck; }
    BattleCmdrSkill& Skill() const { return *mCmdrSkill; }
    Torka::Timer& Timer() const { return *mTimer; }
    BattleStatCounter& QuestCounter() { return mQuestCounter; }
    bool IsAI() const { return mAIPlayer; }

private:
    BattleMachine* mBM;
    BattlePlayTeam* mPlayTeam;
    int32_t mIndex;
    std::string mUserName;
    std::string mCorpsName;
    int32_t mFactionLevel = 0;
    int32_t mSkillScore = 0;
    Torka::Faction mFaction = Torka::Faction::none;
    std::string mCategory;
    int32_t mCorpsBadge = 0;
    bool mHaveTorkaPass = false;
    std::vector<int32_t> mSkinList;
    std::shared_ptr<RunningDeckData> mDeckData;
    std::unique_ptr<BattleCardDeck> mCardDeck;
    std::unique_ptr<BattleCmdrSkill> mCmdrSkill;
    std::unique_ptr<Torka::Timer> mTimer;
    EffectComp* mEffectComp = nullptr;
    std::unique_ptr<BareboneActor> mEffectActor;
    BattleStatCounter mQuestCounter;
    bool mAIPlayer = false;
};

class BattlePlayTeam
{
public:
    BattlePlayTeam(BattleMachine* machine, BattleTeam team);

    // Makes the two teams each other's opponent.
    void Associate(BattlePlayTeam* opponent);
    void AddPlayer(BattlePlayer* player) { mMembers.push_back(player); }

    // Spawns the team's main base and bunkers at the average faction level of the members, rounded up.
    // InvalidOperationError for a team without members.
    void SetupBase();
    ActorComp* SpawnBaseBuilding(const std::shared_ptr<SpawnData>& spawnData);

    BattleMachine& BM() const { return *mBM; }
    BattleTeam Team() const { return mTeam; }
    const std::vector<BattlePlayer*>& Members() const { return mMembers; }
    BattlePlayTeam* OpponentPlayTeam() const { return mOpponentTeam; }
    BattlePlayer* PrimaryPlayer() const { return mMembers.empty() ? nullptr : mMembers.front(); }
    ActorComp* MainBase() const { return mMainBase; }
    ActorComp* LeftBunker() const { return mLeftBunker; }
    ActorComp* RightBunker() const { return mRightBunker; }
    // The main base is dead. NullReferenceError while the team has no main base.
    bool IsDefeated() const;
    // The number of this team's bunkers that are dead (0, 1 or 2). NullReferenceError while a bunker is
    // missing.
    int32_t DeadBunkerCount() const;

private:
    BattleMachine* mBM;
    BattleTeam mTeam;
    ActorComp* mMainBase = nullptr;
    ActorComp* mLeftBunker = nullptr;
    ActorComp* mRightBunker = nullptr;
    BattlePlayTeam* mOpponentTeam = nullptr;
    std::vector<BattlePlayer*> mMembers;
    std::string mBaseSpawnEffectId;
};

}  // namespace Torka
