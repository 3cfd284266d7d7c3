// A player's commander skills in battle: the active skills on the buttons and the passive ones, the pool
// of commander points (CP) that pays for them, the global cool-down shared by the skills, the two timers
// through which an opponent interferes (skill block, cost-up), the last skill used, and the card-change
// tables. Commands reach it through UseSkill; the card deck, the machine and the effect component call
// its hooks so that passive skills react to deploys, MP spending and deaths.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Battle/CmdrCardChange2.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_set.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;
class BattlePlayer;
class CmdrSkillInst;
class CmdrSkill_deployUnitAdd;
class MapEntrance;
class Timer;
struct CmdrSkillData;
struct UnitData;

class BattleCmdrSkill
{
public:
    explicit BattleCmdrSkill(BattlePlayer* player);
    ~BattleCmdrSkill();

    // The skills of the deck (through the play style's skill mapping; in the tank-ace mode the two skills
    // of the arcade player data instead), then the block and cost-up timers, the global cool-down of the
    // play style and the CP pool of its CostData row. KeyNotFoundError for a mapped skill or a cost row
    // the datasheet lacks; ArgumentError for a skill kind without class.
    void Init();
    // CP maximum and recharge from the player's effects (0.5 s per point under the developer's fast
    // refill in a simulation, for a non-AI player), the tank-ace skills, the CP pool and the timers, then
    // every skill in kind order, each its cooldown pool first.
    void Tick();

    // The skill of a slot, or none for a slot outside the list.
    CmdrSkillInst* GetActiveSkill(int32_t slot) const;
    CmdrSkillInst* GetDozadiRidSkill(int32_t slot) const;
    // The first active skill with the id; -1 when none.
    int32_t GetDeckIndex(const std::string& skillId) const;
    // Uses the skill of a slot: refused without a skill (no notice), while blocked (SkillBlocked), while
    // the skill or the global cool-down cools (SkillCooltime) and without the CP (NotEnoughCP); a running
    // toggle skips the block and cool-down tests. When the skill's Do succeeds: pays the CP, records the
    // skill (not for a toggle switched off), refunds CP as MP, takes a cooldown point, restarts the
    // global cool-down and tells the renderer. Nothing is paid on a refusal.
    bool UseSkill(int32_t slot, const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* markActor,
                  MapEntrance* entrance);

    // The first skill of the kind whose unit types take the type (in kind order, same kind in deck order);
    // without one, the current copy of the first copySkill when it is of the kind and takes the type.
    CmdrSkillInst* FindSkill(CmdrSkillType kind, UnitType unitType) const;
    // The first skill of the kind.
    CmdrSkillInst* FindSkill(CmdrSkillType kind) const;

    // Hooks of the card deck, the machine and the effect component.
    // Adds the effect ids that the commander skills put on a newly created actor of this player: this
    // player's spawnEffect skills not limited to the enemy, the ally's limited to the ally, then each
    // opponent's (in team order) limited to the enemy.
    void GetSpawnEffectIds(ActorComp* actor, tsl::ordered_set<std::string>& result) const;
    // After a deployed unit card (deployTime 0) or a card of deployUnitAll (its deploy time in seconds):
    // the first matching deployUnitAdd skill in its passive form, then the armed one in its active form.
    void AdditionalDeploy(const UnitData* unitData, const OstrelLib::DVector2& pos, ActorComp* markActor,
                          MapEntrance* entrance, float deployTime);
    void SetActiveAdditionalDeploy(CmdrSkill_deployUnitAdd* skill) { mAdditionalDeploy = skill; }
    // The MP of a played card, to the first deployUnitMp skill.
    void SpawnOnMp(int32_t mp);
    // The CP of a used skill, to the first cpToMp skill.
    void CpToMp(int32_t cp);
    void OnActorSpawn(ActorComp* /*actor*/) {}
    // Respawn, then SpawnOnDeath.
    void OnActorDeath(ActorComp* actor);
    // The first matching respawn skill brings the actor back; then the first matching delayedRespawn
    // skill queues its squad.
    void Respawn(ActorComp* actor);
    // The first deployUnitDeath skill of the actor's unit type.
    void SpawnOnDeath(ActorComp* actor);
    bool HaveIdentifySkill() const { return FindSkill(CmdrSkillType::identifySkill) != nullptr; }

    // Interference. Block and AddCost restart their timer unless it has more time left than asked;
    // AdjustCost adds the running cost-up, never beyond the current CP maximum.
    void Block(OstrelLib::fixfloat duration);
    void AddCost(OstrelLib::fixfloat duration, int32_t cost);
    int32_t AdjustCost(int32_t cpCost) const;

    // The card changes of the deck's changeCard skills by card id, for the screens.
    CmdrCardChange& CardChange() { return mCardChange; }
    const CmdrCardChange& CardChange() const { return mCardChange; }
    // The card substitutions that the commander skills register; the card deck builds its cards through it.
    CmdrCardChange2& CardChange2() { return mCardChange2; }
    const CmdrCardChange2& CardChange2() const { return mCardChange2; }
    BattlePlayer& Player() const { return *mPlayer; }
    BattleMachine& BM() const;
    Torka::Timer& Timer() const;
    // The CP pool; none before Init.
    PointCooltime* CP() { return mCP ? &*mCP : nullptr; }
    const PointCooltime* CP() const { return mCP ? &*mCP : nullptr; }
    const TimeLimit& Blocked() const { return mBlocked; }
    const TimeLimit& GlobalCooldown() const { return mGlobalCooldown; }
    bool CostAdded() const { return mAddCostTimer.IsEnabled(); }
    const CmdrSkillData* LastUsedSkill() const { return mLastUsedSkill; }
    int32_t LastSkillUseTick() const { return mLastSkillUseTick; }
    const std::vector<CmdrSkillInst*>& GetActiveSkills() const { return mActiveSkills; }
    const std::vector<CmdrSkillInst*>& GetDozadiRidSkills() const { return mDozadiRidSkills; }
    // Keeps a skill that a scripted battle step runs once, to the end of the battle: its scheduled work
    // (later drops, the return of a delayedRespawn, an armed deployUnitAdd) refers to it. It takes no part
    // in Tick, FindSkill or the hooks.
    CmdrSkillInst* KeepScriptedSkill(std::unique_ptr<CmdrSkillInst> skill);
    const std::vector<std::unique_ptr<CmdrSkillInst>>& ScriptedSkills() const { return mScriptedSkills; }
    // Every skill of the deck in kind order (same kind: deck order).
    const OstrelLib::LSortedList<CmdrSkillType, CmdrSkillInst*>& Skills() const { return mSkills; }

    int32_t mLastSkillUseTick = -1;
    const CmdrSkillData* mLastUsedSkill = nullptr;

private:
    void InitSkills();
    void InitDozadiRidSkills();
    CmdrSkillInst* Keep(std::unique_ptr<CmdrSkillInst> skill);

    BattlePlayer* mPlayer;
    std::vector<std::unique_ptr<CmdrSkillInst>> mOwned;  // every instance, in creation order
    std::vector<CmdrSkillInst*> mActiveSkills;           // by slot
    OstrelLib::LSortedList<CmdrSkillType, CmdrSkillInst*> mSkills;
    std::vector<CmdrSkillInst*> mDozadiRidSkills;
    std::vector<std::unique_ptr<CmdrSkillInst>> mScriptedSkills;  // run by scripted steps, in step order
    std::optional<PointCooltime> mCP;
    TimeLimit mBlocked{OstrelLib::fixfloat::One};
    TimeLimit mGlobalCooldown{OstrelLib::fixfloat::Zero};
    TimeLimit mAddCostTimer{OstrelLib::fixfloat::One};
    int32_t mAddCostValue = 0;
    CmdrCardChange mCardChange;
    CmdrCardChange2 mCardChange2;
    CmdrSkill_deployUnitAdd* mAdditionalDeploy = nullptr;
};

}  // namespace Torka
