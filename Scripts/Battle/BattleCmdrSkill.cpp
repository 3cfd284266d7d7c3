/*
 * Builds a player's commander skills, runs their cooldowns and the CP pool, and passes battle
 * events on to the skills that react to them. InitSkills fills the lists from the deck, or from
 * the arcade data in Dozadi rid mode, while mOwned holds the objects that those lists point to.
 * UseSkill takes an active skill by slot through the block, cooldown and CP checks to its Do. The
 * event methods instead look up a skill by kind with FindSkill and do nothing when the player has
 * none. Init must run first, since UseSkill and Tick stop early without a CP pool.
 */
#include "Scripts/Battle/BattleCmdrSkill.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/CmdrSkillEffect.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/CmdrSkillPassive.h"
#include "Scripts/Battle/CmdrSkillRespawn.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Share/MatchInfoData.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

using OstrelLib::fixfloat;

namespace {
CmdrSkillInst* SkillAt(const std::vector<CmdrSkillInst*>& skills, int32_t slot)
{
    // A slot outside the list gives null, which UseSkill treats as a refusal without a notice.
    if (slot < 0 || slot >= static_cast<int32_t>(skills.size()))
        return nullptr;
    return skills[static_cast<std::size_t>(slot)];
}

// A kind's own hook, reached through the kind of the skill found.
template <class Kind> Kind* As(CmdrSkillInst* skill)
{
    // The cast gives null both for a null skill and for one of another class, so callers can pass
    // a FindSkill result straight in and test once.
    return dynamic_cast<Kind*>(skill);
}
}  // namespace

BattleCmdrSkill::BattleCmdrSkill(BattlePlayer* player) : mPlayer(player) {}

BattleCmdrSkill::~BattleCmdrSkill() = default;

BattleMachine& BattleCmdrSkill::BM() const
{
    return mPlayer->BM();
}

Torka::Timer& BattleCmdrSkill::Timer() const
{
    return mPlayer->Timer();
}

void BattleCmdrSkill::Init()
{
    mLastSkillUseTick = -1;
    // The skills' own Init runs here, before the CP pool and the timers exist; none of them reads those.
    InitSkills();
    // The length given here is only an initial one: Block and AddCost pass their own duration to
    // Restart.
    mBlocked = TimeLimit(fixfloat::One);
    mAddCostTimer = TimeLimit(fixfloat::One);
    BattleMachine& bm = BM();
    const BattlePlayStyle* style = bm.StyleData();
    if (!style)
        throw OstrelLib::NullReferenceError("the commander skills of " + mPlayer->UserName() +
                                            " need a play style");
    mGlobalCooldown = TimeLimit(fixfloat::FromFloat(style->cmdrSkillCooltime));
    const auto cost = bm.Datasheet().CostData.find(style->costId);
    if (cost == bm.Datasheet().CostData.end() || !cost->second)
        throw OstrelLib::KeyNotFoundError(
            fmt::format("play style {}: costId \"{}\" names no CostData", style->type, style->costId));
    const CostData& c = *cost->second;
    // The pool comes into being only here, so until Init has got this far mCP is empty and the
    // methods that use it have to test for it.
    mCP.emplace(c.cpStartPoint, c.cpMaxPoint, fixfloat::FromFloat(c.cpRecoverySpeed));
}

CmdrSkillInst* BattleCmdrSkill::Keep(std::unique_ptr<CmdrSkillInst> skill)
{
    mOwned.push_back(std::move(skill));
    // The raw pointer stays valid while mOwned grows, because growth moves the unique_ptr and not
    // the skill. It ends when InitSkills clears mOwned.
    return mOwned.back().get();
}

// These skills live in a list of their own, which InitSkills does not clear and which neither Tick
// nor FindSkill walks.
CmdrSkillInst* BattleCmdrSkill::KeepScriptedSkill(std::unique_ptr<CmdrSkillInst> skill)
{
    mScriptedSkills.push_back(std::move(skill));
    return mScriptedSkills.back().get();
}

void BattleCmdrSkill::InitSkills()
{
    // The three lists below hold plain pointers into mOwned, so they have to be emptied together
    // with it.
    mOwned.clear();
    mSkills.Clear();
    mActiveSkills.clear();
    mDozadiRidSkills.clear();
    BattleMachine& bm = BM();
    // The deck's skills are not loaded in this mode. mSkills stays empty, so the lookups by kind
    // find nothing.
    if (bm.IsDozadiRidMode()) {
        InitDozadiRidSkills();
        return;
    }
    const auto& deck = mPlayer->DeckData();
    if (!deck)
        return;
    const BattlePlayStyle* style = bm.StyleData();
    const auto& table = bm.Datasheet().CmdrSkillData;
    // The pointer is taken by copy, so that replacing it with a mapped row below leaves the deck
    // data unchanged.
    for (std::shared_ptr<CmdrSkillData> data : deck->Skills) {
        if (!data)
            throw OstrelLib::NullReferenceError("the deck of " + mPlayer->UserName() + " holds a null skill");
        if (style && style->skillMappingDic) {
            // The mapping is applied once. With a to b and b to c in the table, a deck skill a
            // becomes b, not c.
            const auto mapped = style->skillMappingDic->find(data->id);
            if (mapped != style->skillMappingDic->end()) {
                const auto row = table.find(mapped->second);
                if (row == table.end() || !row->second)
                    throw OstrelLib::KeyNotFoundError(
                        fmt::format("play style {}: skill {} maps to \"{}\", which is not in CmdrSkillData",
                                    style->type, data->id, mapped->second));
                data = row->second;
            }
        }
        CmdrSkillInst* skill = Keep(CmdrSkillInst::Create(this, data));
        // Every deck skill is filed under its skillType for Tick and the event lookups. Active
        // ones are also listed by slot, and the slots count active skills only: in a deck of
        // passive, active, active, slot 0 is the second skill.
        mSkills.Add(data->skillType, skill);
        if (data->kind == CmdrSkillKind::active)
            mActiveSkills.push_back(skill);
    }
}

void BattleCmdrSkill::InitDozadiRidSkills()
{
    // The battle's own datasheet: a machine reads only the tables it was given.
    const ArcadePlayerData* arcade = BM().PlayerData();
    if (!arcade)
        return;
    const auto& table = BM().Datasheet().CmdrSkillData;
    // At most two ids are used. An id without a row is skipped, so if the first is unknown, the
    // second skill ends up in slot 0.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, arcade->skillId.size()); ++i) {
        const auto row = table.find(arcade->skillId[i]);
        if (row == table.end() || !row->second)
            continue;
        mDozadiRidSkills.push_back(Keep(CmdrSkillInst::Create(this, row->second)));
    }
}

CmdrSkillInst* BattleCmdrSkill::GetActiveSkill(int32_t slot) const
{
    return SkillAt(mActiveSkills, slot);
}

CmdrSkillInst* BattleCmdrSkill::GetDozadiRidSkill(int32_t slot) const
{
    return SkillAt(mDozadiRidSkills, slot);
}

// The result is a slot as GetActiveSkill takes it. Passive skills and those of the Dozadi rid list
// are not searched, so their ids give -1.
int32_t BattleCmdrSkill::GetDeckIndex(const std::string& skillId) const
{
    for (std::size_t i = 0; i < mActiveSkills.size(); ++i)
        if (mActiveSkills[i]->Id() == skillId)
            return static_cast<int32_t>(i);
    return -1;
}

bool BattleCmdrSkill::UseSkill(int32_t slot, const OstrelLib::DVector2& pos, OstrelLib::fixangle dir,
                               ActorComp* markActor, MapEntrance* entrance)
{
    BattleMachine& bm = BM();
    CmdrSkillInst* skill = bm.IsDozadiRidMode() ? GetDozadiRidSkill(slot) : GetActiveSkill(slot);
    if (!skill || !mCP)
        return false;
    // Remembered before Do, which may change the toggle state. A running toggle skips the block
    // and cooldown checks so that it can be used again at once, but it still has to pass the CP
    // check.
    const bool toggleRunning = skill->IsToggleOn();
    if (!toggleRunning) {
        if (mBlocked.IsEnabled()) {
            bm.Renderer()->OnNotify(mPlayer, BattleRenderer::Notify::SkillBlocked);
            return false;
        }
        if (skill->IsCoolRemain() || mGlobalCooldown.IsEnabled()) {
            bm.Renderer()->OnNotify(mPlayer, BattleRenderer::Notify::SkillCooltime);
            return false;
        }
    }
    // Read once before Do, so that the check, the payment and CpToMp share one amount.
    const int32_t cost = skill->GetCpCost();
    if (!mCP->Check(cost)) {
        bm.Renderer()->OnNotify(mPlayer, BattleRenderer::Notify::NotEnoughCP);
        return false;
    }
    // A refusal by the skill itself leaves CP, cooldowns and the last used skill as they were.
    if (!skill->Do(pos, dir, markActor, entrance))
        return false;
    mCP->Consume(cost);
    // Using a toggle that was already running does not count as a new use, so the last skill and
    // its tick keep their values.
    if (!toggleRunning) {
        mLastUsedSkill = &skill->Data();
        mLastSkillUseTick = bm.CurrentTick();
    }
    CpToMp(cost);
    // Each successful use takes one point from the skill's own cooldown and restarts the one
    // shared by all slots, a running toggle included.
    skill->Cooldown().AddPoint(-1);
    mGlobalCooldown.Restart();
    bm.Renderer()->OnCmdrSkillUsed(mPlayer, skill, pos, dir);
    return true;
}

void BattleCmdrSkill::Tick()
{
    BattleMachine& bm = BM();
    if (!mCP)
        return;
    if (Torka::EffectComp* effects = mPlayer->EffectComp()) {
        // Both adjustments start from the pool's original values, so an effect that lasts many
        // ticks is not applied on top of itself.
        mCP->AdjustMaxPoint(effects->GetMaxCp(mCP->OrgMaxPoint()));
        mCP->AdjustDuration(effects->GetRecoveryCp(mCP->OrgDuration()));
    }
    // Comes after the effects on purpose: the fast refill duration has to replace whatever they
    // gave.
    if (bm.SimulationMode() && bm.FastRefill() && !mPlayer->IsAI())
        mCP->AdjustDuration(fixfloat::Half);
    for (CmdrSkillInst* skill : mDozadiRidSkills) {
        // The cooldown moves before the skill's own Tick, so the skill sees the value of the
        // current tick.
        skill->Cooldown().Tick();
        skill->Tick();
    }
    mCP->Tick();
    mGlobalCooldown.Tick();
    mBlocked.Tick();
    mAddCostTimer.Tick();
    // mSkills holds active and passive skills alike. Walking mActiveSkills as well would tick the
    // active ones twice.
    for (int i = 0; i < mSkills.Count(); ++i) {
        CmdrSkillInst* skill = mSkills.GetValueAt(i);
        skill->Cooldown().Tick();
        skill->Tick();
    }
}

// Among several own skills of the kind, the first that accepts the unit type wins. The copied
// skill is asked last and must match both kind and unit type. The copySkill lookup uses the
// overload without a unit type, so it cannot call back into this one.
CmdrSkillInst* BattleCmdrSkill::FindSkill(CmdrSkillType kind, UnitType unitType) const
{
    int lower = 0;
    int upper = 0;
    if (mSkills.EqualRange(kind, lower, upper))
        for (int i = lower; i < upper; ++i)
            if (mSkills.GetValueAt(i)->CheckUnitType(unitType))
                return mSkills.GetValueAt(i);
    // A copied skill answers the hooks of its kind when no own skill does.
    const auto* copy = As<CmdrSkill_copySkill>(FindSkill(CmdrSkillType::copySkill));
    CmdrSkillInst* copied = copy ? copy->CopiedSkill() : nullptr;
    if (copied && copied->Data().skillType == kind && copied->CheckUnitType(unitType))
        return copied;
    return nullptr;
}

// Returns an own skill only and never asks a copied one, so SpawnOnMp and CpToMp react just to
// skills the player holds.
CmdrSkillInst* BattleCmdrSkill::FindSkill(CmdrSkillType kind) const
{
    const int i = mSkills.IndexOf(kind);
    return i < 0 ? nullptr : mSkills.GetValueAt(i);
}

namespace {
// The spawnEffect skills of a player (deck order) whose areaLimit passes.
template <class Pass>
void GatherSpawnEffects(const BattleCmdrSkill& skills, const UnitData& unit,
                        tsl::ordered_set<std::string>& result, Pass pass)
{
    int lower = 0;
    int upper = 0;
    if (!skills.Skills().EqualRange(CmdrSkillType::spawnEffect, lower, upper))
        return;
    // The range is half open: upper is one past the last spawnEffect skill.
    for (int i = lower; i < upper; ++i) {
        CmdrSkillInst* skill = skills.Skills().GetValueAt(i);
        if (pass(skill->Data().areaLimit))
            if (const auto* spawnEffect = dynamic_cast<const CmdrSkill_spawnEffect*>(skill))
                spawnEffect->Gather(unit, result);
    }
}
}  // namespace

void BattleCmdrSkill::GetSpawnEffectIds(ActorComp* actor, tsl::ordered_set<std::string>& result) const
{
    if (!actor || !actor->UnitData())
        return;
    const UnitData& unit = *actor->UnitData();
    // areaLimit is read from the side of the skill's owner. A skill limited to ally therefore
    // passes here and also in the ally's own call, while one limited to enemy passes only in the
    // opponents' loop.
    GatherSpawnEffects(*this, unit, result, [](TargetTeam area) { return area != TargetTeam::enemy; });
    // The set keeps insertion order and drops duplicates, so an id given by both this player and
    // the ally stays at its first place.
    if (const BattlePlayer* ally = mPlayer->AllyPlayer())
        GatherSpawnEffects(ally->Skill(), unit, result,
                           [](TargetTeam area) { return area == TargetTeam::ally; });
    if (const BattlePlayTeam* opponents = mPlayer->OpponentPlayTeam())
        for (const BattlePlayer* opponent : opponents->Members())
            GatherSpawnEffects(opponent->Skill(), unit, result,
                               [](TargetTeam area) { return area == TargetTeam::enemy; });
}

void BattleCmdrSkill::AdditionalDeploy(const UnitData* unitData, const OstrelLib::DVector2& pos,
                                       ActorComp* markActor, MapEntrance* entrance, float deployTime)
{
    if (!unitData)
        return;
    // The passive skill and mAdditionalDeploy are independent, so one deployed unit can trigger
    // both, the passive first.
    if (auto* passive = As<CmdrSkill_deployUnitAdd>(FindSkill(CmdrSkillType::deployUnitAdd, unitData->type)))
        passive->AdditionalDeployPassive(unitData, pos, markActor, entrance, deployTime);
    if (mAdditionalDeploy)
        mAdditionalDeploy->AdditionalDeployActive(unitData, pos, markActor, entrance, deployTime);
}

// UseCard calls this with the MP it has just paid, after the card has been rotated out.
void BattleCmdrSkill::SpawnOnMp(int32_t mp)
{
    if (auto* skill = As<CmdrSkill_deployUnitMp>(FindSkill(CmdrSkillType::deployUnitMp)))
        skill->SpawnOnMp(mp);
}

// UseSkill passes the CP it has just paid, also when the skill was a running toggle.
void BattleCmdrSkill::CpToMp(int32_t cp)
{
    if (auto* skill = As<CmdrSkill_cpToMp>(FindSkill(CmdrSkillType::cpToMp)))
        skill->CpToMp(cp);
}

void BattleCmdrSkill::OnActorDeath(ActorComp* actor)
{
    // Respawn handling comes before the units spawned by the death. Both methods check for a null
    // actor themselves.
    Respawn(actor);
    SpawnOnDeath(actor);
}

void BattleCmdrSkill::Respawn(ActorComp* actor)
{
    if (!actor || !actor->UnitData())
        return;
    const UnitType type = actor->UnitData()->type;
    // The immediate and the delayed kind are looked up separately, so a player with both gets both
    // for the same death.
    if (auto* respawn = As<CmdrSkill_respawn>(FindSkill(CmdrSkillType::respawn, type)))
        respawn->Respawn(actor);
    if (auto* delayed = As<CmdrSkill_delayedRespawn>(FindSkill(CmdrSkillType::delayedRespawn, type)))
        delayed->QueueRespawn(actor);
}

void BattleCmdrSkill::SpawnOnDeath(ActorComp* actor)
{
    if (!actor || !actor->UnitData())
        return;
    if (auto* skill =
            As<CmdrSkill_deployUnitDeath>(FindSkill(CmdrSkillType::deployUnitDeath, actor->UnitData()->type)))
        skill->SpawnOnDeath(actor);
}

void BattleCmdrSkill::Block(fixfloat duration)
{
    // A new block never shortens a running one: with 3 left, a block of 2 is ignored and one of 5
    // restarts the timer at 5.
    if (mBlocked.Remain() > duration)
        return;
    mBlocked.Restart(duration);
}

void BattleCmdrSkill::AddCost(fixfloat duration, int32_t cost)
{
    // Duration alone decides, not the amount. With 5 left at +1, a call for 3 at +2 is ignored,
    // while one for 6 at +2 replaces the raise; the two are never summed.
    if (mAddCostTimer.Remain() > duration)
        return;
    mAddCostTimer.Restart(duration);
    mAddCostValue = cost;
}

int32_t BattleCmdrSkill::AdjustCost(int32_t cpCost) const
{
    if (!mAddCostTimer.IsEnabled())
        return cpCost;
    // Added in 64 bits so that a large raise cannot overflow before the cap below.
    const int64_t raised = int64_t{cpCost} + mAddCostValue;
    const int32_t maxPoint = mCP ? mCP->MaxPoint() : 0;
    // The cap keeps a raised cost payable from a full pool: cost 4 with a raise of 3 and a maximum
    // of 6 gives 6. Without a pool the cap is 0.
    return static_cast<int32_t>(std::min<int64_t>(maxPoint, raised));
}

}  // namespace Torka
