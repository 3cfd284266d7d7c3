/*
 * These skills turn events of the player's own play into spawns or MP. Init reads the numbers of
 * the data row once, and the hooks then work from the stored values and whatever state has built
 * up, such as an open window or a running MP count. Spawns are not carried out here: deployUnitAdd
 * and deployUnitDeath queue them on the machine's command object, and deployUnitMp hands over to
 * the spawn routine of deployUnitAuto.
 */
#include "Scripts/Battle/CmdrSkillPassive.h"

#include "Externals/OstrelLib/LMath.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/CmdrSkillDeploy.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/SpawnData.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

// ---- deployUnitAdd ---------------------------------------------------------------------------------

void CmdrSkill_deployUnitAdd::Init()
{
    mUnits.emplace(mData->value3);
    // An active skill with another action type falls into the passive form, where value2 is a cost
    // limit instead of a card count.
    mIsActiveSkill = mData->kind == CmdrSkillKind::active && mData->actionType == CmdrActionType::button;
    if (mIsActiveSkill) {
        mActiveTick = -10000;
        // Ten ticks make one second: 2.25 s gives 22.5, cut to 22 ticks. mCostLimit stays 0 in
        // this form, so ExtraDeploy skips its cost test.
        mTimeLimit = static_cast<int32_t>(fixfloat::FromFloat(mData->value1) * 10);
    } else {
        mCostLimit = OstrelLib::LMath::Round(mData->value2);
    }
}

bool CmdrSkill_deployUnitAdd::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                                 MapEntrance* /*entrance*/)
{
    if (!mIsActiveSkill)
        return false;
    // A second press replaces the tick and the count, so neither time nor cards left from the
    // first press carry over.
    mActiveTick = BM().CurrentTick();
    mRemainUnit = OstrelLib::LMath::Round(mData->value2);
    mParent->SetActiveAdditionalDeploy(this);
    return true;
}

void CmdrSkill_deployUnitAdd::AdditionalDeployPassive(const UnitData* unitData, const DVector2& targetPos,
                                                      ActorComp* markActor, MapEntrance* entrance,
                                                      float deployTime)
{
    if (!mIsActiveSkill)
        ExtraDeploy(unitData, targetPos, markActor, entrance, deployTime);
}

void CmdrSkill_deployUnitAdd::AdditionalDeployActive(const UnitData* unitData, const DVector2& targetPos,
                                                     ActorComp* markActor, MapEntrance* entrance,
                                                     float deployTime)
{
    // CheckWindow stands last because it takes a card from the count; a null card must not use one
    // up.
    if (mIsActiveSkill && unitData && CheckWindow(unitData->type))
        ExtraDeploy(unitData, targetPos, markActor, entrance, deployTime);
}

bool CmdrSkill_deployUnitAdd::CheckWindow(UnitType unitType)
{
    if (!CheckUnitType(unitType))
        return false;
    // Pressed at tick 100 with a limit of 22, the window is open for ticks 100 to 121 and closed
    // at 122. Before the first press the count of 0 keeps it closed.
    if (mRemainUnit <= 0 || BM().CurrentTick() - mActiveTick >= mTimeLimit)
        return false;
    --mRemainUnit;
    return true;
}

void CmdrSkill_deployUnitAdd::ExtraDeploy(const UnitData* unitData, const DVector2& targetPos,
                                          ActorComp* markActor, MapEntrance* entrance, float deployTime)
{
    if (!unitData)
        return;
    BattlePlayer& player = Player();
    BattleMachine& bm = BM();
    const auto items = mUnits->GetUnits(bm);
    const auto changes = mParent->CardChange2().GetChangeList();
    for (const auto& item : items) {
        std::string unitId = item.Id;
        // Follows card changes through a chain, so a to b and b to c spawns c. The bound of ten
        // steps ends the walk when changes form a circle.
        for (int step = 0; step < 10; ++step) {
            const auto next = changes.find(unitId);
            if (next == changes.end() || next->second.empty())
                break;
            unitId = next->second;
        }
        auto spawn = std::make_shared<SpawnData>(&player, unitId, mLevel, item.Count);
        // The cost tested is that of the played card, not of the extra unit. With a limit of 3 a
        // card of 2 MP adds nothing and one of 3 does. A card without a row in the table passes.
        if (mCostLimit > 0) {
            const auto card = Datasheet().CardData.find(unitData->id);
            if (card != Datasheet().CardData.end() && card->second && card->second->mpCost < mCostLimit)
                continue;
        }
        const DeployArea area = unitData->deployArea;
        const DeployArea extraArea = spawn->UnitData ? spawn->UnitData->deployArea : DeployArea::none;
        // The extra unit shares the card's entrance unless the card may be placed anywhere or in
        // the center and the extra unit has a different area. In that case it comes in through the
        // own side or back entrance nearest to the target position.
        if ((area != DeployArea::anywhere && area != DeployArea::center) || area == extraArea) {
            spawn->SetSpawnPos(entrance);
        } else {
            const auto entrances =
                bm.MapDesign().GetEntrance(player.Team(), {MapItemType::side, MapItemType::back});
            spawn->SetSpawnPos(BattleMapDesign::GetNearestEntrance(entrances, targetPos));
        }
        spawn->DeployMarking = markActor ? MovingPos::Make(markActor, MovingPos::Flags::Move)
                                         : MovingPos::Make(targetPos, MovingPos::Flags::Move);
        spawn->SpawnEffectId = mData->effectId;
        spawn->HideActivateTimer = true;
        // A given time above 0 wins; otherwise the played card's deploy time is used, not the
        // extra unit's own.
        spawn->OverrideDeployTime =
            deployTime > 0 ? fixfloat::FromFloat(deployTime) : fixfloat::FromFloat(unitData->deployTime);
        bm.Command().EnqueueSpawn(spawn);
    }
}

// ---- deployUnitDeath -------------------------------------------------------------------------------

void CmdrSkill_deployUnitDeath::Init()
{
    mUnits.emplace(mData->value3);
}

// The actor must not be null; its position and direction are read for each spawn.
void CmdrSkill_deployUnitDeath::SpawnOnDeath(ActorComp* actor)
{
    BattleMachine& bm = BM();
    for (const auto& item : mUnits->GetUnits(bm)) {
        auto spawn = std::make_shared<SpawnData>(&Player(), item, mLevel);
        spawn->SetSpawnPos(actor->Pos(), actor->Dir());
        spawn->SpawnEffectId = mData->effectId;
        bm.Command().EnqueueSpawn(spawn);
    }
}

// ---- deployUnitMp ----------------------------------------------------------------------------------

void CmdrSkill_deployUnitMp::Init()
{
    mUnits.emplace(mData->value3);
    mSpawnMp = OstrelLib::LMath::Round(mData->value1);
}

void CmdrSkill_deployUnitMp::SpawnOnMp(int32_t usedMp)
{
    if (mSpawnMp < 1)
        return;  // the counting loop would never end
    // The remainder carries over between calls. With 10 MP per spawn, spending 7 and then 15 makes
    // 22, which gives two spawns and leaves 2.
    mUsedMp += usedMp;
    while (mUsedMp >= mSpawnMp) {
        mUsedMp -= mSpawnMp;
        CmdrSkill_deployUnitAuto::Spawn(Player(), *mUnits, mLevel, mData->effectId);
    }
}

// ---- cpToMp ----------------------------------------------------------------------------------------

void CmdrSkill_cpToMp::Init()
{
    mRatio = fixfloat::FromFloat(mData->value1);
}

void CmdrSkill_cpToMp::CpToMp(int32_t usedCp)
{
    // Rounding up favours the player: a ratio of 0.5 on 3 CP is 1.5 and gives 2 MP. Each call
    // rounds by itself and no fraction is kept.
    const int32_t add = (mRatio * usedCp).SafeCeil();
    if (add <= 0)
        return;
    BattlePlayer& player = Player();
    player.CardDeck().MP().AddPoint(add);
    // The renderer is told the computed amount, even when the pool's maximum lets less of it in.
    BM().Renderer()->OnPointAcquired(player.PlayTeam().MainBase(), CostType::MP, add);
}

}  // namespace Torka
