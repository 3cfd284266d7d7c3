/*
 * Holds an actor's effects and computes the stats they change. mEffectDic owns the effects by id,
 * mEffects sorts the same effects by type, and mTypeBits tells quickly which types are present;
 * AddEffect fills all three and CloseAndDetach empties them, so they must change together. Tick
 * and RemoveEffect both end effects through CloseAndDetach and attach the collected chain effects
 * only after their walk. A stat query builds a context, lets Gather collect from the effects of
 * one type, and clamps the result to the stat's own limits.
 */
#include "Scripts/Battle/Component/EffectComp.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/Component/EffectRebuildKind.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>
#include <optional>

namespace Torka {

using OstrelLib::fixfloat;

namespace {

// Raw fixed-point units of 1/65536: 0.1 x 65536 is 6553.6, cut to 6553.
constexpr fixfloat kTenth = fixfloat::FromValue(6553);     // 0.1 truncated
constexpr fixfloat kHundredth = fixfloat::FromValue(655);  // 0.01 truncated

// The null for an unknown id is what ends the "#" walks of AddEffect and RemoveEffect.
const EffectData* FindEffectData(const BattleDatasheet& sheet, const std::string& id)
{
    const auto found = sheet.EffectData.find(id);
    return found == sheet.EffectData.end() ? nullptr : found->second.get();
}

bool HasWeaponBit(int32_t bits, WeaponType weaponType)
{
    // The mask keeps the shift within 32 bits, and the unsigned cast lets the top bit be read like
    // the others. Bits 4 and weapon type 2 give true.
    const auto shift = static_cast<uint32_t>(weaponType) & 31u;
    return ((static_cast<uint32_t>(bits) >> shift) & 1u) != 0;
}

}  // namespace

EffectComp::EffectComp() = default;

EffectComp::~EffectComp() = default;

BattleMachine& EffectComp::Machine() const
{
    // Fails with a clear error instead of following a null pointer when the component is used
    // before it has an owner.
    if (!mActor || !mActor->Player())
        throw OstrelLib::NullReferenceError("EffectComp: the component has no actor with a player");
    return mActor->BM();
}

// ---- Attach, remove, tick ----------------------------------------------------------------------------

void EffectComp::AddEffect(const std::string& id, EffectParam param)
{
    // Tested before Machine(), so an empty id is harmless even without an actor.
    if (id.empty())
        return;
    BattleMachine& bm = Machine();
    std::string current = id;
    // The mapped id is not looked up again, and its parts are built from it: "a" mapped to "b"
    // attaches "b", "b#" and so on.
    if (const BattlePlayStyle* style = bm.StyleData(); style && style->effectMappingDic) {
        const auto mapped = style->effectMappingDic->find(current);
        if (mapped != style->effectMappingDic->end())
            current = mapped->second;
    }
    const BattleDatasheet& sheet = bm.Datasheet();
    // With "x", "x#" and "x###" in the datasheet the walk attaches the first two and stops at the
    // missing "x##".
    while (const EffectData* data = FindEffectData(sheet, current)) {
        // Asked anew for each part, so an immunity attached by an earlier part already counts.
        // Parts attached before the refusal stay.
        if (GetImmuneEffect(current))
            break;
        // The map is keyed by the row's own id while RemoveEffect searches by datasheet key, so
        // the two have to be equal.
        const auto attached = mEffectDic.find(data->id);
        if (attached != mEffectDic.end()) {
            attached->second->Reattach(param);
        } else {
            // Created before any container is touched, so an error from the factory leaves them
            // unchanged. The effect is registered before the attach hooks run, so they can already
            // look it up.
            std::unique_ptr<EffectInst> owned = EffectInst::Create(this, data, param);
            EffectInst* inst = owned.get();
            mEffects.Add(data->type, inst);
            MarkType(data->type);
            mEffectDic.emplace(data->id, std::move(owned));
            OnEffectAttach(inst);
            // An effect with a condition is left for that condition to apply.
            if (!inst->Condition())
                inst->DoApply();
        }
        current += '#';
    }
}

void EffectComp::RemoveEffect(const std::string& id, bool addChainEffects)
{
    if (id.empty())
        return;
    const BattleDatasheet& sheet = Machine().Datasheet();
    // Collected first and attached after the walk; a chain effect "x#" attached while removing "x"
    // would otherwise be taken away again by the next step.
    tsl::ordered_set<std::string> chainIds;
    std::string current = id;
    // The walk follows the datasheet, not the attached effects, so "x#" is still removed when "x"
    // has already expired.
    while (FindEffectData(sheet, current)) {
        const auto attached = mEffectDic.find(current);
        if (attached != mEffectDic.end()) {
            EffectInst* inst = attached->second.get();
            if (CloseAndDetach(inst) && addChainEffects && !inst->Data().chainEffect.empty())
                chainIds.insert(inst->Data().chainEffect);
        }
        current += '#';
    }
    AddChainEffects(chainIds);
}

void EffectComp::Tick(float deltaTime)
{
    if (mEffects.Count() == 0 && mRetired.empty())
        return;  // nothing to count down, expire or release
    // Frees what was removed since the last tick. Tick must therefore not be called from inside an
    // effect, which might be one of those.
    mRetired.clear();
    const fixfloat dt = fixfloat::FromFloat(deltaTime);
    // Made only when an effect expires with a chain effect; most ticks expire none.
    std::optional<tsl::ordered_set<std::string>> chainIds;
    // Effects added or removed during the walk shift the others; the walk goes on with the next lower
    // index without correction.
    for (int i = mEffects.Count() - 1; i >= 0; --i) {
        // An effect can remove several others while it advances. If five shrink to two at index 4,
        // indices 3 and 2 are skipped and the walk resumes at 1.
        if (i >= mEffects.Count())
            continue;
        EffectInst* inst = mEffects.GetValueAt(i);
        if (!inst->Advance(dt))
            continue;
        // If Advance already removed this effect, the call returns false and its chain effect is
        // not added a second time. The pointer stays valid because ended effects are kept in
        // mRetired or mEnded.
        if (CloseAndDetach(inst) && !inst->Data().chainEffect.empty()) {
            if (!chainIds)
                chainIds.emplace();
            chainIds->insert(inst->Data().chainEffect);
        }
    }
    // Attached after the walk, so chain effects do not lose time in the tick that created them.
    if (chainIds)
        AddChainEffects(*chainIds);
    mRetired.clear();
}

void EffectComp::AddSpawnEffects()
{
    // The set drops repeats but keeps the first position: A and B from the skills and "B,C" from
    // the unit give A, B, C. A repeated id would otherwise reattach its effect.
    tsl::ordered_set<std::string> ids;
    BattlePlayer* player = mActor->Player();
    if (player)
        player->Skill().GetSpawnEffectIds(mActor, ids);
    if (mActor->UnitData())
        for (auto& part : OstrelLib::LExtenstion::ParseCSV(mActor->UnitData()->effectIds))
            ids.insert(std::move(part));
    const SpawnData* spawn = mActor->Party() ? mActor->Party()->mSpawnData.get() : nullptr;
    if (spawn && !spawn->SpawnEffectId.empty())
        ids.insert(spawn->SpawnEffectId);
    if (player) {
        const BattlePlayStyle* style = player->BM().StyleData();
        const int32_t team = player->TeamIndex();
        // A team index beyond the style's list simply adds nothing.
        if (style && team >= 0 && team < static_cast<int32_t>(style->spawnEffect.size()))
            for (auto& part :
                 OstrelLib::LExtenstion::ParseCSV(style->spawnEffect[static_cast<std::size_t>(team)]))
                ids.insert(std::move(part));
    }
    if (spawn && !spawn->EntranceEffect.empty())
        ids.insert(spawn->EntranceEffect);
    for (const std::string& id : ids)
        AddEffect(id, EffectParam());
}

bool EffectComp::CloseAndDetach(EffectInst* inst)
{
    if (inst->mClosed)
        return false;
    // Set before Close, so a Close that leads back here for the same effect returns false instead
    // of closing it twice.
    inst->mClosed = true;
    inst->Close();
    OnEffectDetech(inst);
    // Searched only now, because Close and the detach hook may change the map and make an earlier
    // iterator invalid. Until here the effect can still be found in both containers.
    auto attached = mEffectDic.find(inst->Data().id);
    if (attached != mEffectDic.end() && attached->second.get() == inst) {
        const EffectCondition* cond = inst->Condition();
        // The subscription may still call into the effect, so a subscribed one moves to mEnded,
        // which Tick does not clear.
        const bool subscribed = (cond && cond->HasHolderSubscription()) || inst->HasHolderSubscription();
        (subscribed ? mEnded : mRetired).push_back(std::move(attached.value()));
        // Ownership has been moved out above, so erasing the entry does not destroy the effect.
        mEffectDic.erase(attached);
    }
    // Has to come before the bit test, which would otherwise still find this effect and leave the
    // type marked.
    mEffects.Remove(inst->Type(), inst);
    UnmarkTypeIfGone(inst->Type());
    return true;
}

void EffectComp::AddChainEffects(const tsl::ordered_set<std::string>& chainIds)
{
    // Chain effects start with an empty param, not that of the effect that ended, and pass through
    // mapping and immunity like any other.
    for (const std::string& chain : chainIds)
        AddEffect(chain, EffectParam());
}

void EffectComp::OnEffectAttach(EffectInst* inst)
{
    BattleMachine& bm = Machine();
    mActor->OnEffectAttach(inst->Data().id);
    bm.Renderer()->OnActorEffectAttach(mActor, inst);
    bm.LogNormal("[{0}] Effect attached : {1}", mActor->DebugName, inst->Data().id);
}

void EffectComp::OnEffectDetech(EffectInst* inst)
{
    BattleMachine& bm = Machine();
    mActor->OnEffectDetach(inst->Data().id);
    bm.Renderer()->OnActorEffectDetach(mActor, inst);
    bm.LogNormal("[{0}] Effect finished : {1}", mActor->DebugName, inst->Data().id);
}

// ---- Events ------------------------------------------------------------------------------------------

void EffectComp::TriggerEvent(EffectConditionType type, const EffectParam& param)
{
    // OnEvent may attach or remove effects and so shift mEffects, hence the copy. An effect
    // removed by an earlier receiver still gets the event, one attached meanwhile does not.
    std::vector<EffectCondition*> receivers;
    for (int i = 0; i < mEffects.Count(); ++i) {
        EffectInst* inst = mEffects.GetValueAt(i);
        if (inst->Data().condition == type && inst->Condition())
            receivers.push_back(inst->Condition());
    }
    for (EffectCondition* cond : receivers)
        cond->OnEvent(param);
}

void EffectComp::UpdateWeaponUsage(WeaponInst* weaponInst)
{
    TriggerEvent(EffectConditionType::weaponUsage,
                 EffectParam(nullptr, OstrelLib::DVector2(), weaponInst, 0));
}

int32_t EffectComp::CheckComaState(int32_t hp, int32_t prevHp)
{
    auto* coma = GetEffectInst<Effect_coma>(EffectType::coma);
    // Comes before the coma, so with both attached a drop from 30 to -20 gives 1 and the coma is
    // not activated.
    if (auto* determination = GetEffectInst<Effect_determination>(EffectType::determination);
        determination && hp <= 1) {
        determination->Activate();
        return 1;
    }
    if (!coma)
        return hp;
    // With healing allowed, HP can only rise: 5 after 3 gives 5, but 2 after 8 gives 8.
    if (coma->IsActivated())
        return coma->CanHeal() ? std::max({hp, prevHp, 1}) : 1;
    if (hp > 1)
        return hp;
    coma->Activate();
    Machine().Renderer()->OnActorComaState(mActor, coma);
    return 1;
}

// ---- Look-ups ----------------------------------------------------------------------------------------

std::vector<EffectInst*> EffectComp::GetAttachedEffects() const
{
    // A separate list, so a caller can add or remove effects while walking it.
    std::vector<EffectInst*> result;
    result.reserve(mEffectDic.size());
    for (const auto& [id, inst] : mEffectDic)
        result.push_back(inst.get());
    return result;
}

void EffectComp::GatherAttachedEffects(tsl::ordered_set<const EffectData*>& result) const
{
    for (const auto& [id, inst] : mEffectDic)
        if (inst->CheckCondition())
            result.insert(&inst->Data());
}

bool EffectComp::IsComa() const
{
    const auto* coma = GetEffectInst<Effect_coma>(EffectType::coma);
    return coma && coma->IsActivated();
}

ActorComp* EffectComp::GetRebuildTarget() const
{
    const auto* rebuild = GetEffectInst<Effect_rebuild>(EffectType::rebuild);
    ActorComp* target = rebuild ? rebuild->Target() : nullptr;
    // The target's own effects decide; the start effect on it means a rebuild is already under
    // way.
    if (!target || !target->EffectComp() || !target->EffectComp()->IsComa() ||
        target->EffectComp()->HaveEffect(std::string(Effect_rebuild::RebuildStartEffect)))
        return nullptr;
    return target;
}

Effect_rebuild* EffectComp::GetRebuilderEffect() const
{
    auto* rebuild = GetEffectInst<Effect_rebuild>(EffectType::rebuild);
    return rebuild && rebuild->IsRebuilding() ? rebuild : nullptr;
}

bool EffectComp::ImmuneHeal() const
{
    const auto* immune = GetEffectInst<Effect_immuneTarget>(EffectType::immuneTarget);
    return immune && immune->NoHeal();
}

// ---- Gathering ---------------------------------------------------------------------------------------

void EffectComp::MarkType(EffectType type)
{
    const auto t = static_cast<uint32_t>(type);
    // Type 70 is bit 6 of the second word (70 / 64 = 1, rest 6). A type of 128 or more gets no
    // bit, and MayHaveType then says yes and leaves the answer to the list.
    if (t < TypeBitCount)
        mTypeBits[t >> 6] |= uint64_t{1} << (t & 63u);
}

void EffectComp::UnmarkTypeIfGone(EffectType type)
{
    const auto t = static_cast<uint32_t>(type);
    // The bit stays while another effect of the same type is attached.
    if (t < TypeBitCount && !mEffects.ContainsKey(type))
        mTypeBits[t >> 6] &= ~(uint64_t{1} << (t & 63u));
}

void EffectComp::Gather(EffectGatherContext& ctx, EffectType type)
{
    if (!MayHaveType(type))
        return;  // the type's run below would be empty
    // The run is half open, from lower up to but not including upper.
    int lower = 0;
    int upper = 0;
    if (!mEffects.EqualRange(type, lower, upper))
        return;
    // Indexed and re-checked, so that a kind or condition that changes the list cannot step outside it.
    for (int i = lower; i < upper && i < mEffects.Count(); ++i) {
        if (mEffects.GetKeyAt(i) != type)
            break;
        EffectInst* inst = mEffects.GetValueAt(i);
        // The condition sees the same context, so it can depend on the weapon or target in
        // question. Results add up in ctx, which lets a caller gather several types into one.
        if (inst->CheckCondition(ctx))
            inst->Gather(ctx);
    }
}

fixfloat EffectComp::GatherFloatOf(EffectType type, fixfloat pivot, UserData userData1, UserData userData2)
{
    EffectGatherContext ctx(userData1, userData2);
    Gather(ctx, type);
    return ctx.CalcValue(pivot);
}

bool EffectComp::GatherBoolOf(EffectType type, UserData userData1, UserData userData2)
{
    EffectGatherContext ctx(userData1, userData2);
    Gather(ctx, type);
    return ctx.IsTrue();
}

int32_t EffectComp::GatherIntOf(EffectType type, UserData userData1, UserData userData2)
{
    EffectGatherContext ctx(userData1, userData2);
    Gather(ctx, type);
    return ctx.GetIntValue();
}

// ---- Stat queries ------------------------------------------------------------------------------------

fixfloat EffectComp::GetAtk(fixfloat pivot, UnitType targetType, const WeaponInst* weaponInst)
{
    // A heal is negative, so the floor of 0 below would wipe it out.
    if (weaponInst && weaponInst->IsHealerWeapon())
        return pivot;
    EffectGatherContext ctx(targetType, weaponInst);
    Gather(ctx, EffectType::atk);
    return ctx.CalcValue(pivot).Max(fixfloat::Zero);
}

fixfloat EffectComp::GetPrepareSec(const WeaponInst* weaponInst)
{
    // The pivot itself comes from the weapon's data, so there is no value to fall back on.
    if (!weaponInst)
        throw OstrelLib::NullReferenceError("EffectComp.GetPrepareSec: no weapon");
    return GatherFloat(EffectType::atkPrepareSec, fixfloat::FromFloat(weaponInst->data->prepareSec),
                       weaponInst);
}

std::vector<float> EffectComp::GetAtkSplashRange(const WeaponInst* weaponInst)
{
    std::vector<float> result;
    if (!weaponInst)
        return result;
    const auto& rings = weaponInst->data->splashRange;
    result.assign(rings.size(), 0.0f);
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (rings[i] > 0.0f)
            result[i] =
                static_cast<float>(GatherFloat(EffectType::atkSplashRange, fixfloat::FromFloat(rings[i])));
    return result;
}

fixfloat EffectComp::GetTurretSpeed(fixfloat pivot)
{
    // The lower limit keeps the turret turning, however strong the slowdown.
    return GatherFloat(EffectType::turretSpeed, pivot).Clamp(kHundredth, fixfloat(1000));
}

int32_t EffectComp::GetMaxHp(int32_t pivot)
{
    return std::max(GatherFloat(EffectType::maxHp, fixfloat(pivot)).Round(), 1);
}

int32_t EffectComp::GetShieldHp(int32_t pivot)
{
    return GatherFloat(EffectType::shieldHp, fixfloat(pivot)).Round();
}

fixfloat EffectComp::GetRecoveryMp(fixfloat pivot)
{
    return GatherFloat(EffectType::recoveryMp, pivot).Clamp(kTenth, fixfloat(100));
}

int32_t EffectComp::GetMaxMp(int32_t pivot)
{
    return std::max(GatherFloat(EffectType::maxMp, fixfloat(pivot)).Round(), 1);
}

int32_t EffectComp::GetCostMp(int32_t pivot, UnitType cardUnitType)
{
    // No card is free: even a pivot of 0 costs 1.
    return std::clamp(GatherFloat(EffectType::costMp, fixfloat(pivot), cardUnitType).Round(), 1, 100);
}

fixfloat EffectComp::GetRecoveryCp(fixfloat pivot)
{
    return GatherFloat(EffectType::recoveryCp, pivot).Clamp(kTenth, fixfloat(100));
}

int32_t EffectComp::GetMaxCp(int32_t pivot)
{
    return GatherFloat(EffectType::maxCp, fixfloat(pivot)).Round();
}

fixfloat EffectComp::GetAtkRange(fixfloat pivot, const WeaponInst* weaponInst)
{
    return GatherFloat(EffectType::atkRange, pivot, weaponInst).Clamp(kTenth, fixfloat(100));
}

fixfloat EffectComp::GetAtkSpeedOf(fixfloat pivot, const WeaponInst* weaponInst)
{
    // The inline shortcut in the header uses these constants, so they must match the clamp here.
    static_assert(AtkSpeedMin == kTenth && AtkSpeedMax == fixfloat(100));
    // Nothing to gather: CalcValue gives the pivot, clamped below. A pivot the clamp keeps comes back as it
    // is on either path, so the weapon test is not needed for it.
    const bool nothing = !MayHaveType(EffectType::atkSpeed) && !MayHaveType(EffectType::atkSpeedBsk);
    if (nothing && pivot == pivot.Clamp(kTenth, fixfloat(100)))
        return pivot;
    // These weapons skip the clamp too: a pivot of 150 stays 150, where other weapons get 100.
    if (weaponInst && (weaponInst->IsHealerWeapon() || weaponInst->IsSupplyWeapon()))
        return pivot;
    if (nothing)
        return pivot.Clamp(kTenth, fixfloat(100));
    EffectGatherContext ctx(weaponInst, {});
    // Both types go into one context and act on the pivot together in a single CalcValue, not one
    // on top of the other.
    Gather(ctx, EffectType::atkSpeed);
    Gather(ctx, EffectType::atkSpeedBsk);
    return ctx.CalcValue(pivot).Clamp(kTenth, fixfloat(100));
}

fixfloat EffectComp::GetTrainingSpeed(fixfloat pivot)
{
    EffectGatherContext ctx;
    Gather(ctx, EffectType::trainingSpeed);
    return ctx.CalcValue(pivot).Clamp(fixfloat::Zero, fixfloat(100));
}

fixfloat EffectComp::GetReduceDamage(fixfloat origDamage, ActorComp* attacker, const WeaponInst* weapon,
                                     OstrelLib::fixangle firedAngle)
{
    // The context has two slots, so attacker and weapon share one, damage and angle the other.
    EffectGatherContext ctx(EffectGatherContext::AttackerWeapon(attacker, weapon),
                            EffectGatherContext::DamageAngle(origDamage, firedAngle));
    Gather(ctx, EffectType::reduceDamage);
    // Reduction stops at 0 and cannot turn a hit into a heal.
    return ctx.CalcValue(origDamage).Max(fixfloat::Zero);
}

fixfloat EffectComp::GetHeal(fixfloat pivot, ActorComp* /*attacker*/, const WeaponInst* /*weapon*/)
{
    if (pivot >= fixfloat::Zero)
        return fixfloat::Zero;
    // Capped at 0, so a weakened heal can shrink to nothing but not do damage.
    return GatherFloat(EffectType::healUp, pivot).Min(fixfloat::Zero);
}

fixfloat EffectComp::GetMoveSpeed(fixfloat pivot)
{
    // The lower limit is 0, so effects can bring the actor to a halt.
    return GatherFloat(EffectType::moveSpeed, pivot).Clamp(fixfloat::Zero, fixfloat(100));
}

fixfloat EffectComp::GetSyncMoveSpeed(fixfloat pivot, fixfloat currMoveSpeed)
{
    // A standing actor stays standing, whatever the sync effects would give.
    if (currMoveSpeed <= fixfloat::Zero)
        return fixfloat::Zero;
    return GatherFloat(EffectType::syncSpeed, pivot).Clamp(fixfloat::Zero, fixfloat(100));
}

fixfloat EffectComp::GetSlowStart(fixfloat pivot)
{
    return GatherFloat(EffectType::slowStart, pivot).Clamp(fixfloat::Zero, fixfloat(100));
}

fixfloat EffectComp::GetLifeDuration(fixfloat pivot)
{
    return GatherFloat(EffectType::lifeDuration, pivot).Clamp(fixfloat::Zero, fixfloat(1000));
}

fixfloat EffectComp::GetDeployTime(fixfloat pivot)
{
    return GatherFloat(EffectType::deployTime, pivot).Clamp(fixfloat::Zero, fixfloat(1000));
}

fixfloat EffectComp::GetAppearTime(fixfloat pivot)
{
    return GatherFloat(EffectType::appearTime, pivot).Clamp(fixfloat::Zero, fixfloat(1000));
}

fixfloat EffectComp::GetRotateSpeed(fixfloat pivot)
{
    // Without this the clamp below would lift an actor that cannot turn to about 0.01.
    if (pivot == fixfloat::Zero)
        return fixfloat::Zero;
    return GatherFloat(EffectType::rotateSpeed, pivot).Clamp(kHundredth, fixfloat(1000));
}

fixfloat EffectComp::GetSyncRotateSpeed(fixfloat pivot, fixfloat syncSpeedRatio)
{
    const fixfloat value = GetRotateSpeed(pivot);
    // Only a ratio above 1 counts: 40 with 1.5 gives 60, with 0.8 it stays 40. A speed held at the
    // lower limit is not scaled up.
    if (syncSpeedRatio > fixfloat::One && value != kHundredth)
        return value * syncSpeedRatio;
    return value;
}

bool EffectComp::GetAtkDisableOf(WeaponType weaponType)
{
    const int32_t disabled = GatherInt(EffectType::atkDisable);
    const int32_t limited = GatherInt(EffectType::weaponUsageLimit);
    // Either set is enough to disable the weapon type.
    return HasWeaponBit(disabled | limited, weaponType);
}

bool EffectComp::GetInstantKill(WeaponType weaponType)
{
    return HasWeaponBit(GatherInt(EffectType::instantDeath), weaponType);
}

UnitTypeBits EffectComp::GetCloakDetect()
{
    return static_cast<UnitTypeBits>(GatherInt(EffectType::cloakDetect));
}

UnitTypeBits EffectComp::GetWeaponTarget(UnitTypeBits pivot)
{
    // Each gathered bit flips the pivot's: 6 with 4 gathered leaves 2.
    return static_cast<UnitTypeBits>(static_cast<int32_t>(pivot) ^ GatherInt(EffectType::ignoreWeaponTarget));
}

bool EffectComp::GetImmuneEffect(std::string_view effectId)
{
    return GatherBool(EffectType::immuneEffect, effectId);
}

}  // namespace Torka
