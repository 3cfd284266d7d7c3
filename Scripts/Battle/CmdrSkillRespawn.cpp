/*
 * Drives enemy units off and turns own losses into new spawn requests. The retreat does its whole
 * work inside Do. The two respawn skills work as a window instead: Init builds the clocks, Do
 * opens the window, Tick closes it and lifts the mark, and deaths passed in meanwhile go to
 * Respawn or QueueRespawn. No dead actor is revived: each return is a fresh SpawnData enqueued on
 * the battle's command object, at once in Respawn and through the player's timer in Return.
 */
#include "Scripts/Battle/CmdrSkillRespawn.h"

#include "Externals/OstrelLib/LMath.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectRebuildKind.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"

#include <algorithm>
#include <array>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// The respawn kinds' mark on the player's own actors of the skill's types (0: none of them).
void MarkUnits(CmdrSkillInst& skill, bool add)
{
    const CmdrSkillData& data = skill.Data();
    if (data.effectId.empty())
        return;
    BattleMachine& bm = skill.BM();
    auto list = bm.AcquireActorList();
    // The units are queried afresh on each call, so a refresh also reaches units that came onto
    // the field after the window opened.
    bm.Field().QueryActors(skill.Player().MyFilter(), data.target, list);
    for (ActorComp* actor : list) {
        if (EffectComp* effects = actor->EffectComp()) {
            if (add)
                effects->AddEffect(data.effectId, EffectParam());
            else
                effects->RemoveEffect(data.effectId, false);
        }
    }
    // The borrowed list goes back empty and by move, so nothing here may use it afterwards.
    list.clear();
    bm.ReleaseActorList(std::move(list));
}

}  // namespace

// ---- retreat ---------------------------------------------------------------------------------------

bool CmdrSkill_retreat::Do(const DVector2& pos, fixangle /*dir*/, ActorComp* /*target*/,
                           MapEntrance* /*entrance*/)
{
    BattleMachine& bm = BM();
    // One map point serves both teams, mirrored through the origin: (3, -20) for a red player
    // becomes (-3, 20) for a blue one.
    DVector2 point = bm.MapDesign().GetMapDesignItemVector(MapItemType::retreat);
    if (Player().Team() == BattleTeam::blue)
        point = -point;
    auto list = bm.AcquireActorList();
    bm.Field().QueryActorsAtPos(static_cast<TargetFilter>(Player().OpponentTeam()), mData->target, pos,
                                fixfloat::FromFloat(mData->value2), false, list);
    BattleUtil::IncludeSquadMembers(list);
    const fixfloat maxDuration = fixfloat::FromFloat(mData->value1);
    for (ActorComp* actor : list) {
        if (ActorParty* party = actor->Party())
            party->CancelSpawn();
        AttackMethod::CancelPendingAttack(actor);
        if (AttackComp* attack = actor->Get<AttackComp>())
            attack->UnmountWeaponImmediately();
        if (EffectComp* effects = actor->EffectComp())
            if (Effect_rebuild* rebuild = effects->GetRebuilderEffect())
                rebuild->OnRebuilderRetreat();
        if (MoveComp* move = actor->MoveComp())
            move->AssaultTo(MovingPos::Make(point, MovingPos::Flags::Move), mData->effectId, maxDuration,
                            std::string(), false, false);
    }
    list.clear();
    bm.ReleaseActorList(std::move(list));
    return true;
}

// ---- respawn ---------------------------------------------------------------------------------------

void CmdrSkill_respawn::Init()
{
    mTimer = TimeLimit(fixfloat::FromFloat(mData->value1));
    mIconCool.emplace(10, false, false);
}

bool CmdrSkill_respawn::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                           MapEntrance* /*entrance*/)
{
    mTimer.Restart();
    // A value2 of 2.5 gives 3 respawns here, while the LMath rounding of the delayed kind turns
    // 2.5 into 2.
    mSpawnCountRemain = fixfloat::FromFloat(mData->value2).Round();
    mEnabled = true;
    MarkUnits(*this, true);
    return true;
}

void CmdrSkill_respawn::Tick()
{
    const bool wasEnabled = mEnabled;
    mTimer.Tick();
    // The count is 0 until the first Do, which keeps the window shut whatever the clock says.
    // Later either limit can end it.
    mEnabled = mSpawnCountRemain > 0 && mTimer.IsEnabled();
    if (mEnabled && mIconCool->Tick())
        MarkUnits(*this, true);
    if (wasEnabled && !mEnabled) {
        // When the time runs out first, the unused respawns are forfeited, so a closed window
        // reports none.
        mSpawnCountRemain = 0;
        MarkUnits(*this, false);
    }
}

void CmdrSkill_respawn::Respawn(ActorComp* actor)
{
    if (!mEnabled || !actor || !actor->UnitData())
        return;
    // The count is spent before the entrance is looked up, so a skipped respawn uses one up too.
    // The effect test further down sees the reduced count: with two respawns the first unit
    // carries the effect (1 left) and the second does not (0 left).
    --mSpawnCountRemain;
    BattleMachine& bm = BM();
    const auto backs = bm.MapDesign().GetEntrance(Player().Team(), {MapItemType::back});
    MapEntrance* entrance = BattleMapDesign::GetNearestEntrance(backs, actor->Pos());
    if (!entrance) {
        // Without an entrance the unit would appear at the origin; the respawn is left out instead.
        bm.LogNormal("CmdrSkill : {0}, no unblocked back entrance, the respawn is skipped",
                     Player().UserName());
        return;
    }
    auto spawn = std::make_shared<SpawnData>(&Player(), actor->UnitData(), actor->Level(), 1);
    spawn->SetSpawnPos(entrance);
    spawn->DeployMarking = MovingPos::Make(actor->Pos(), MovingPos::Flags::Move);
    if (mSpawnCountRemain > 0)
        spawn->SpawnEffectId = mData->effectId;
    bm.Command().EnqueueSpawn(spawn);
}

// ---- delayedRespawn --------------------------------------------------------------------------------

void CmdrSkill_delayedRespawn::Init()
{
    mTimer = TimeLimit(fixfloat::FromFloat(mData->value1));
    mIconCool.emplace(10, false, false);
    mQueuedSpawn.clear();
    mAdjustLevel = OstrelLib::LMath::Round(mData->value2);
}

bool CmdrSkill_delayedRespawn::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                                  MapEntrance* /*entrance*/)
{
    mTimer.Restart();
    mEnabled = true;
    MarkUnits(*this, true);
    // The window runs on mTimer but the return on the player's timer, both for value1. The
    // callback holds this, so the skill must still exist when it fires.
    Player().Timer().Add(
        fixfloat::FromFloat(mData->value1), [this] { Return(); }, 0);
    return true;
}

void CmdrSkill_delayedRespawn::Tick()
{
    const bool wasEnabled = mEnabled;
    mTimer.Tick();
    mEnabled = mTimer.IsEnabled();
    if (mEnabled && mIconCool->Tick())
        MarkUnits(*this, true);
    if (wasEnabled && !mEnabled)
        MarkUnits(*this, false);
}

void CmdrSkill_delayedRespawn::QueueRespawn(ActorComp* actor)
{
    if (!mEnabled || !actor)
        return;
    // A squad is queued by the death that leaves it empty. The party must therefore have dropped
    // the dead actor before this call, or its last member would still be counted.
    const ActorParty* party = actor->Party();
    if (!party || party->MemberCount() != 0 || !party->mSpawnData)
        return;
    const SpawnData& request = *party->mSpawnData;
    // With an adjustment of 3, level 14 becomes 17 and is cut to 15; with -3, level 2 becomes -1
    // and is raised to 1.
    const int32_t level = std::clamp(actor->Level() + mAdjustLevel, 1, Const::MaxLevel);
    // Only the unit, level and original count go into the new request; the entrance is chosen in
    // Return.
    mQueuedSpawn.push_back(
        std::make_shared<SpawnData>(&Player(), request.UnitData, level, request.UnitCount));
}

void CmdrSkill_delayedRespawn::Return()
{
    BattleMachine& bm = BM();
    BattlePlayer& player = Player();
    auto entrances = BattleUtil::GetDeployMultiEntrances(player, true);
    std::array<fixfloat, 4> delays{};
    // Both shuffles draw from the battle's random source, so swapping them would change the result
    // for the same random sequence.
    bm.Random().Shuffle(mQueuedSpawn);
    bm.Random().Shuffle(entrances);
    const BattlePlayStyle* style = bm.StyleData();
    const bool defense =
        style && (static_cast<int32_t>(style->flags) & static_cast<int32_t>(PlayStyleFlags::defense)) != 0;
    for (std::size_t i = 0; i < mQueuedSpawn.size(); ++i) {
        // The slot indexes the entrances and the four delays alike, so the entrance list must hold
        // one to four entries.
        const std::size_t slot = i % entrances.size();
        std::shared_ptr<SpawnData> spawn = mQueuedSpawn[i];
        // The delay is read before this squad's own deploy time is added. With four entrances,
        // squad 0 starts at 0 s; if it deploys for 2 s, squad 4 shares its entrance and starts at
        // 2 s.
        const fixfloat delay = delays[slot];
        if (spawn->UnitData)
            delays[slot] += fixfloat::FromFloat(spawn->UnitData->deployTime);
        spawn->SetSpawnPos(entrances[slot]);
        spawn->ByRespawn = true;
        if (defense)
            spawn->DeployMarking = MovingPos::Make(
                BattleUtil::GetTargetPosForDefense(player.Team(), entrances[slot]->Pos, bm.Random()),
                MovingPos::Flags::Move);
        // The callback shares ownership of the request, which therefore outlives the clearing of
        // the queue below.
        player.Timer().Add(
            delay, [&bm, spawn] { bm.Command().EnqueueSpawn(spawn); }, 0);
    }
    mQueuedSpawn.clear();
}

}  // namespace Torka
