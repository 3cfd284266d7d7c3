// One participant of a battle and one side: who plays, the deck brought, the deck and commander skills
// in battle, the player's timer and statistics; a team's members, bases and opponent.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/QueryActorParam.h"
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

// clang-format off
#define TORKA_TOWER_TYPE_LIST(X) X(none, 0) X(main, 1) X(side, 2)
OSTREL_ENUM(TowerType, int32_t, TORKA_TOWER_TYPE_LIST)
// clang-format on

// Per-battle statistics of a player that feed the daily quests.
struct BattleStatCounter
{
    int32_t CommanderSkillUsageCount = 0;
    tsl::ordered_map<std::string, int32_t> CardUsageCounts;
    tsl::ordered_map<std::string, int32_t> UnitKillsCounts;
    tsl::ordered_map<TowerType, int32_t> TowerDestructionCounts;
    int32_t AceCardUsageCount = 0;

    // Add to the entry, creating it with the count when absent (sums wrap in 32 bits).
    void AddCardUsageCount(const std::string& cardId, int32_t count);
    void AddUnitKillsCount(const std::string& unitId, int32_t count);
    void AddTowerDestructionCount(TowerType type, int32_t count);
    // Adds 1 when the id ends with "_Ace".
    void AddAceCardUsageCount(const std::string& cardId);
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

    // With true the player's effect component is the team's main base's; with false the player gets its
    // own effect carrier, built from the main base's spawn request for this player at its own faction
    // level. NullReferenceError when the team has no main base (true) or no main-base unit (false).
    void SetupEffectComp(bool useMainBase);
    // Marks the player as driven by the battle AI; only in simulation mode, otherwise nothing happens.
    void SetAsAI();
    void ChangeName(std::string name) { mUserName = std::move(name); }
    // me: this player's filter; myTeam: the own team; randomEnemy: the filter of one opponent chosen with
    // the battle's generator (one draw; none without opponents, and then no draw); enemyTeam: the opposing
    // team; all and any other value: all.
    Torka::TargetFilter TargetFilter(TargetPlayer targetPlayer);

    BattleMachine& BM() const { return *mBM; }
    const std::string& UserName() const { return mUserName; }
    void SetUserName(std::string name) { mUserName = std::move(name); }
    const std::string& CorpsName() const { return mCorpsName; }
    bool HaveTorkaPass() const { return mHaveTorkaPass; }
    int32_t CorpsBadge() const { return mCorpsBadge; }
    int32_t UserLevel() const { return mFactionLevel; }
    int32_t SkillScore() const { return mSkillScore; }
    int32_t Index() const { return mIndex; }
    BattlePlayTeam& PlayTeam() const { return *mPlayTeam; }
    BattleTeam Team() const;
    int32_t TeamIndex() const { return static_cast<int32_t>(Team()) - 1; }  // blue 0, red 1
    // red for blue, blue for red, none otherwise.
    BattleTeam OpponentTeam() const;
    BattlePlayTeam* OpponentPlayTeam() const;
    const std::vector<BattlePlayer*>& OpponentPlayers() const;
    // The other member of the own team, or none.
    BattlePlayer* AllyPlayer() const;
    bool HaveLeftBunker() const;
    bool HaveRightBunker() const;
    // Left and right as seen from the team's own side: the right bunker is a red player's left one.
    ActorComp* RelativeLeftBunker() const;
    ActorComp* RelativeRightBunker() const;
    // The unit vector of the team's facing.
    OstrelLib::DVector2 FrontDir() const;
    // player_0 + index.
    Torka::TargetFilter MyFilter() const { return PlayerFilter(mIndex); }
    Torka::Faction Faction() const { return mFaction; }
    const std::string& Category() const { return mCategory; }
    const std::shared_ptr<RunningDeckData>& DeckData() const { return mDeckData; }
    BattleCardDeck& CardDeck() const { return *mCardDeck; }
    BattleCmdrSkill& Skill() const { return *mCmdrSkill; }
    Torka::Timer& Timer() const { return *mTimer; }
    // The effects on the whole player; none until the bases are set up.
    Torka::EffectComp* EffectComp() const { return mEffectComp; }
    const std::vector<int32_t>& SkinList() const { return mSkinList; }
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
    Torka::EffectComp* mEffectComp = nullptr;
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

    // Replaces the spawn effect of the team's base buildings.
    void SetBaseEffectId(std::string id) { mBaseSpawnEffectId = std::move(id); }
    // Spawns, at once and in this order, the team's main base, left and right bunkers at the members'
    // average faction level rounded up ((sum + count - 1) / count), sets up each member's effect component
    // (the first member shares the main base's) and attaches the main-base component.
    // InvalidOperationError for a team without members.
    void SetupBase();
    // Applies the base spawn effect and, with more than one member, the team-play override, then spawns.
    ActorComp* SpawnBaseBuilding(const std::shared_ptr<SpawnData>& spawnData);
    // The base of a 2-vs-2 team averages its members' strength: OverrideHP = the sum of the members' HP
    // divided by the member count (integer division, at least 1); OverrideAtk per unit type = the
    // fixed-point sum of their attacks divided by the count (truncating), rounded, at least 0.
    // NullReferenceError when the unit has no main weapon.
    void OverrideForTeamPlay(const std::shared_ptr<SpawnData>& spawnData) const;
    // The first member that is not `player`, or none.
    BattlePlayer* GetAllyPlayer(const BattlePlayer* player) const;

    BattleMachine& BM() const { return *mBM; }
    BattleTeam Team() const { return mTeam; }
    const std::vector<BattlePlayer*>& Members() const { return mMembers; }
    BattlePlayTeam* OpponentPlayTeam() const { return mOpponentTeam; }
    BattleTeam OpponentTeam() const { return mOpponentTeam ? mOpponentTeam->mTeam : BattleTeam::none; }
    Torka::TargetFilter TeamFilter() const { return static_cast<Torka::TargetFilter>(mTeam); }
    BattlePlayer* PrimaryPlayer() const { return mMembers.empty() ? nullptr : mMembers.front(); }
    ActorComp* MainBase() const { return mMainBase; }
    ActorComp* LeftBunker() const { return mLeftBunker; }
    ActorComp* RightBunker() const { return mRightBunker; }
    // The bunker exists and is alive.
    bool HaveLeftBunker() const;
    bool HaveRightBunker() const;
    // Left and right as seen from the team's own side: for red the sides swap.
    ActorComp* RelativeLeftBunker() const { return mTeam == BattleTeam::red ? mRightBunker : mLeftBunker; }
    ActorComp* RelativeRightBunker() const { return mTeam == BattleTeam::red ? mLeftBunker : mRightBunker; }
    // The unit vector of the team's facing (BattleUtil::GetTeamDir).
    OstrelLib::DVector2 FrontDir() const;
    // The skill last used by the member with the greatest last-use tick (the earlier member on a tie);
    // none when no member used one.
    const CmdrSkillData* LastUsedSkill() const;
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
