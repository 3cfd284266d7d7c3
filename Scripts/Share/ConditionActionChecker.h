// Evaluates the battle AI's condition-action rules against the live battle for one AI player, and then
// answers where (and on whom, through which entrance) to use the card or skill. It only reads the battle;
// every random choice uses the shared per-thread generator, never the battle's.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Share/AIData.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;
class BattlePlayer;
class MapEntrance;
class ZetagoAI;

// No location could be given for the accepted rule (no selected actor, no entrance); the AI abandons the
// rest of its tick.
class NoTargetLocError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ConditionActionChecker
{
public:
    // The unit ids of every faction's main base and bunkers.
    static const std::unordered_set<std::string>& BaseSideUnits();
    static constexpr float FrontDist = 3.0f;

    ConditionActionChecker(ZetagoAI* ai, BattleMachine* bm, BattlePlayer* aiPlayer);

    // Draws Dice(prob x conditionAdjustRate); when it passes, makes the rule current and evaluates its
    // conditions in order, stopping at the first that fails. True when all pass.
    bool Check(const AIConditionActionData& actionData, const AIControlData& controlData);
    // The current rule's target location; NoTargetLocError when none can be given.
    OstrelLib::DVector2 GetTargetLoc(DeployArea deployArea);
    ActorComp* GetMarkTarget();
    MapEntrance* GetValueEntrance();

    // The coarse grid area of an AI area, seen from the AI's team.
    static GridArea ToGridArea(AIConditionLocType loc, BattleTeam aiTeam);
    // One "x,y" of a position list "x,y|x,y|...", picked by one RandIndex draw of the shared generator,
    // as a blue-side location; a missing y or an unreadable number reads 0.
    static OstrelLib::DVector2 PickPos(std::string_view posList);
    const std::vector<ActorComp*>& TargetActors() const { return mTargetActors; }

private:
    bool CheckPass(const AIConditionActionData::Condition& cond);
    void StartFilter(const AIConditionActionData::Condition& cond, AIConditionLocType area,
                     UnitTypeBits typeBits, const tsl::ordered_set<std::string>* unitIds);
    void FilterHp(float pivot, AIUpDownType dir);
    bool CheckCount(int32_t count, AIUpDownType dir) const;
    bool CheckMP(float value, AIUpDownType dir) const;
    bool CheckSkillUse(const AIConditionActionData::Condition& cond) const;
    OstrelLib::DVector2 AdjustTargetLoc(const ActorComp& actor) const;
    OstrelLib::DVector2 ParseAndGetLoc(const std::string& posExpr) const;
    ActorComp* RandomTarget() const;

    ZetagoAI* mAI;
    BattleMachine* mBM;
    BattlePlayer* mAIPlayer;
    BattleTeam mAITeam;
    std::vector<ActorComp*> mTargetActors;
    const AIConditionActionData* mActionData = nullptr;
};

}  // namespace Torka
