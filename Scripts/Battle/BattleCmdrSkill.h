// A player's commander skills and commander points in battle.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Battle/CmdrCardChange2.h"

#include <tsl/ordered_set.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class BattlePlayer;
class CmdrSkillInst;
class MapEntrance;
struct CmdrSkillData;
struct UnitData;

class BattleCmdrSkill
{
public:
    explicit BattleCmdrSkill(BattlePlayer* player);
    ~BattleCmdrSkill();

    void Init();
    void Tick();

    // The skill of a slot, or none for an invalid slot.
    CmdrSkillInst* GetActiveSkill(int32_t slot) const;
    CmdrSkillInst* GetDozadiRidSkill(int32_t slot) const;
    // Uses the skill of a slot; false when there is none or it cannot be used now.
    bool UseSkill(int32_t slot, const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, ActorComp* markActor,
                  MapEntrance* entrance);

    // Adds the effect ids that the commander skills put on a newly created actor of this player.
    void GetSpawnEffectIds(ActorComp* actor, tsl::ordered_set<std::string>& result) const;
    // Lets the deploy-add skills add units to a card deployment; no skill kind adds any yet.
    void AdditionalDeploy(const UnitData* unitData, const OstrelLib::DVector2& pos, ActorComp* markActor,
                          MapEntrance* entrance, bool flag);
    // Passes the MP just spent to a deploy-by-MP skill; there is none yet.
    void SpawnOnMp(int32_t mp);
    // The card substitutions that the commander skills register; the card deck builds its cards through it.
    CmdrCardChange2& CardChange2() { return mCardChange2; }

    void OnActorSpawn(ActorComp* /*actor*/) {}
    void OnActorDeath(ActorComp* actor);

    BattlePlayer& Player() const { return *mPlayer; }

    int32_t mLastSkillUseTick = -1;
    const CmdrSkillData* mLastUsedSkill = nullptr;

private:
    BattlePlayer* mPlayer;
    CmdrCardChange2 mCardChange2;
    std::vector<std::unique_ptr<CmdrSkillInst>> mActiveSkills;  // by slot
    std::vector<std::unique_ptr<CmdrSkillInst>> mDozadiRidSkills;
};

}  // namespace Torka
