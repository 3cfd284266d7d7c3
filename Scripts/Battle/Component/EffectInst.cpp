/*
 * Creates effect instances from data rows and runs what they share: time, condition, apply, value
 * lookup and the gathering of stat changes. Creation picks the class from a constant table, sets
 * the instance up, attaches its condition and calls the kind's Init. Advance then drives it,
 * ticking the condition, the kind and the clock in that order, and reports the moment the time
 * runs out. Either the condition or other code may trigger DoApply. For a stat query, values are
 * collected in an EffectGatherContext by method, and CalcValue turns the base value into the final
 * one.
 */
#include "Scripts/Battle/Component/EffectInst.h"

#include "Externals/OstrelLib/LKindTable.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectAceKinds.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/Component/EffectMoveKinds.h"
#include "Scripts/Battle/Component/EffectRebuildKind.h"
#include "Scripts/Battle/Component/EffectSpreadKinds.h"
#include "Scripts/Battle/Component/EffectStatKinds.h"
#include "Scripts/Battle/Component/EffectWeaponKinds.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>

namespace Torka {

using OstrelLib::fixfloat;

// ---- EffectParam -------------------------------------------------------------------------------------

EffectParam::EffectParam(ActorComp* attacker, const OstrelLib::DVector2& attackPos, WeaponInst* attackWeapon,
                         fixfloat duration)
    : Attacker(attacker), AttackPos(attackPos), AttackWeapon(attackWeapon ? attackWeapon->Share() : nullptr),
      Duration(duration)
{
}

// ---- EffectGatherContext ---------------------------------------------------------------------------

void EffectGatherContext::Append(EffectMethod method, fixfloat value)
{
    // Ratios and additions are summed, while an absolute value replaces an earlier absolute one,
    // so among several the last appended wins. Other methods leave the context unchanged.
    switch (method) {
    case EffectMethod::absolute:
        mFixedValue = value;
        break;
    case EffectMethod::add:
        mAbsolute += value;
        break;
    case EffectMethod::ratio:
        mRelative += value;
        break;
    default:
        break;
    }
}

fixfloat EffectGatherContext::CalcValue(fixfloat pivotValue) const
{
    // One absolute value overrides the base and both sums.
    if (mFixedValue)
        return *mFixedValue;
    // Ratios add up instead of compounding, and they act on the base alone: a base of 100 with
    // ratios 0.25 and 0.25 and an addition of 10 gives 100 + 50 + 10 = 160. The outcome of ratios
    // and additions thus does not hang on the order in which effects were appended.
    return (pivotValue + pivotValue * mRelative) + mAbsolute;
}

// Applies a single value without looking at what was gathered. For a base of 100 and a value of
// 0.5, ratio gives 150, add 100.5 and absolute 0.5; another method gives the base back.
fixfloat EffectGatherContext::CalcValue(fixfloat pivotValue, EffectMethod method, fixfloat value)
{
    switch (method) {
    case EffectMethod::ratio:
        return pivotValue * (fixfloat::One + value);
    case EffectMethod::add:
        return pivotValue + value;
    case EffectMethod::absolute:
        return value;
    default:
        return pivotValue;
    }
}

// ---- The kind table --------------------------------------------------------------------------------

namespace {

using EffectKinds = OstrelLib::LKindTable<EffectType, EffectInst>;

// Every effect kind with its class. A kind joins the battle by its line here.
constexpr EffectKinds::Entry kEffectEntries[] = {
    {EffectType::hp, EffectKinds::Make<Effect_hp>},
    {EffectType::maxHp, EffectKinds::Make<Effect_maxHp>},
    {EffectType::increaseMaxHp, EffectKinds::Make<Effect_increaseMaxHp>},
    {EffectType::shieldHp, EffectKinds::Make<Effect_shieldHp>},
    {EffectType::mp, EffectKinds::Make<Effect_mp>},
    {EffectType::recoveryMp, EffectKinds::Make<Effect_recoveryMp>},
    {EffectType::maxMp, EffectKinds::Make<Effect_maxMp>},
    {EffectType::costMp, EffectKinds::Make<Effect_costMp>},
    {EffectType::cp, EffectKinds::Make<Effect_cp>},
    {EffectType::recoveryCp, EffectKinds::Make<Effect_recoveryCp>},
    {EffectType::maxCp, EffectKinds::Make<Effect_maxCp>},
    {EffectType::atk, EffectKinds::Make<Effect_atk>},
    {EffectType::atkSpeed, EffectKinds::Make<Effect_atkSpeed>},
    {EffectType::atkRange, EffectKinds::Make<Effect_atkRange>},
    {EffectType::atkSplashRange, EffectKinds::Make<Effect_atkSplashRange>},
    {EffectType::reduceDamage, EffectKinds::Make<Effect_reduceDamage>},
    {EffectType::reduceDamage2, EffectKinds::Make<Effect_reduceDamage2>},
    {EffectType::moveSpeed, EffectKinds::Make<Effect_moveSpeed>},
    {EffectType::lifeDuration, EffectKinds::Make<Effect_lifeDuration>},
    {EffectType::deployTime, EffectKinds::Make<Effect_deployTime>},
    {EffectType::appearTime, EffectKinds::Make<Effect_appearTime>},
    {EffectType::atkDisable, EffectKinds::Make<Effect_atkDisable>},
    {EffectType::atkSpeedBsk, EffectKinds::Make<Effect_atkSpeedBsk>},
    {EffectType::atkPrepareSec, EffectKinds::Make<Effect_atkPrepareSec>},
    {EffectType::atkHold, EffectKinds::Make<Effect_atkHold>},
    {EffectType::arriveStop, EffectKinds::Make<Effect_arriveStop>},
    {EffectType::cloakDetect, EffectKinds::Make<Effect_cloakDetect>},
    {EffectType::cloak, EffectKinds::Make<Effect_cloak>},
    {EffectType::immuneEffect, EffectKinds::Make<Effect_immuneEffect>},
    {EffectType::immuneTarget, EffectKinds::Make<Effect_immuneTarget>},
    {EffectType::rotateSpeed, EffectKinds::Make<Effect_rotateSpeed>},
    {EffectType::turretSpeed, EffectKinds::Make<Effect_turretSpeed>},
    {EffectType::movingShotDisable, EffectKinds::Make<Effect_movingShotDisable>},
    {EffectType::coma, EffectKinds::Make<Effect_coma>},
    {EffectType::slowStart, EffectKinds::Make<Effect_slowStart>},
    {EffectType::noBaseMove, EffectKinds::Make<Effect_noBaseMove>},
    {EffectType::decelerationDisable, EffectKinds::Make<Effect_decelerationDisable>},
    {EffectType::healUp, EffectKinds::Make<Effect_healUp>},
    {EffectType::makeDeath, EffectKinds::Make<Effect_makeDeath>},
    {EffectType::spawnReplica, EffectKinds::Make<Effect_spawnReplica>},
    {EffectType::noop, EffectKinds::Make<Effect_noop>},
    {EffectType::activateBase, EffectKinds::Make<Effect_activateBase>},
    {EffectType::determination, EffectKinds::Make<Effect_determination>},
    {EffectType::disableExtraRange, EffectKinds::Make<Effect_disableExtraRange>},
    {EffectType::instantDeath, EffectKinds::Make<Effect_instantDeath>},
    {EffectType::secondRangeCheck, EffectKinds::Make<Effect_secondRangeCheck>},
    {EffectType::occupyTile, EffectKinds::Make<Effect_occupyTile>},
    {EffectType::demolition, EffectKinds::Make<Effect_demolition>},
    {EffectType::syncSpeed, EffectKinds::Make<Effect_syncSpeed>},
    {EffectType::trainingSpeed, EffectKinds::Make<Effect_trainingSpeed>},
    {EffectType::ignoreWeaponTarget, EffectKinds::Make<Effect_ignoreWeaponTarget>},
    {EffectType::holdRotateTurret, EffectKinds::Make<Effect_holdRotateTurret>},
    {EffectType::applyEffect, EffectKinds::Make<Effect_applyEffect>},
    {EffectType::assignEffect, EffectKinds::Make<Effect_assignEffect>},
    {EffectType::clearEffect, EffectKinds::Make<Effect_clearEffect>},
    {EffectType::atkTogether, EffectKinds::Make<Effect_atkTogether>},
    {EffectType::redirectTarget, EffectKinds::Make<Effect_redirectTarget>},
    {EffectType::provocation, EffectKinds::Make<Effect_provocation>},
    {EffectType::spawnCard, EffectKinds::Make<Effect_spawnCard>},
    {EffectType::useWeapon, EffectKinds::Make<Effect_useWeapon>},
    {EffectType::deathBlow, EffectKinds::Make<Effect_deathBlow>},
    {EffectType::coolReset, EffectKinds::Make<Effect_coolReset>},
    {EffectType::changePrimaryWeapon, EffectKinds::Make<Effect_changePrimaryWeapon>},
    {EffectType::changeWeapon, EffectKinds::Make<Effect_changeWeapon>},
    {EffectType::captureWeapon, EffectKinds::Make<Effect_captureWeapon>},
    {EffectType::weaponUsageLimit, EffectKinds::Make<Effect_weaponUsageLimit>},
    {EffectType::overHeat, EffectKinds::Make<Effect_overHeat>},
    {EffectType::coolTimeWeapon, EffectKinds::Make<Effect_coolTimeWeapon>},
    {EffectType::delayedDamage, EffectKinds::Make<Effect_delayedDamage>},
    {EffectType::assemble, EffectKinds::Make<Effect_assemble>},
    {EffectType::patrol, EffectKinds::Make<Effect_patrol>},
    {EffectType::moveRush, EffectKinds::Make<Effect_moveRush>},
    {EffectType::retreat, EffectKinds::Make<Effect_retreat>},
    {EffectType::rebuild, EffectKinds::Make<Effect_rebuild>},
    {EffectType::vordalAce, EffectKinds::Make<Effect_vordalAce>},
    {EffectType::vordalAce2, EffectKinds::Make<Effect_vordalAce2>},
};

// The text opens the error message for a type that has no line above.
constexpr EffectKinds kEffectKinds(kEffectEntries, "invalid effect type : ");

// Stands in for a missing text. The getters return references, so it has to outlive their calls; a
// local string would leave the caller with a dangling reference.
const std::string kEmptyText;

// max(0, level - 1), without overflow.
int32_t LevelIndex(int32_t level)
{
    // The sign is tested before subtracting, since the smallest int32 minus 1 would overflow.
    return level > 0 ? level - 1 : 0;
}

}  // namespace

// ---- EffectInst ------------------------------------------------------------------------------------

EffectInst::~EffectInst() = default;

// The object comes without parent, actor or data, so most of its methods cannot be used until the
// longer Create has filled them in.
std::unique_ptr<EffectInst> EffectInst::Create(EffectType type)
{
    return kEffectKinds.Create(type);
}

// Tells whether a type has a line in the table without building an object.
bool EffectInst::HasKind(EffectType type)
{
    return kEffectKinds.Has(type);
}

// The order of the steps matters: the time needs the param and the data, the condition reads the
// data and the actor, and Init comes last because kinds use all of these. The data row is kept by
// pointer, so it has to outlive the instance.
std::unique_ptr<EffectInst> EffectInst::Create(EffectComp* parent, const EffectData* data,
                                               const EffectParam& param)
{
    auto inst = Create(data->type);
    inst->mParent = parent;
    inst->mActor = parent->Actor();
    inst->mData = data;
    inst->mParam = param;
    inst->RestartTime();
    // The condition stores this raw pointer. It stays valid when the instance is handed on,
    // because moving a unique_ptr does not move the object.
    inst->mCond = EffectCondition::Create(inst.get());
    inst->Init();
    return inst;
}

EffectType EffectInst::Type() const
{
    return mData->type;
}

// A duration of 0 in the param means "use the data row's": 0 with a row of 8 gives 8, while a
// param of 3 keeps 3. The choice is written back to mParam. If both are 0, the remaining time is
// 0, which Advance treats as no time limit.
void EffectInst::RestartTime()
{
    if (mParam.Duration == fixfloat::Zero)
        mParam.Duration = fixfloat::FromFloat(mData->duration);
    mRemainSec = mParam.Duration;
}

// Refreshes an attached effect in place. The param is replaced as a whole, attacker included, and
// the time starts over, but neither Init nor the creation of the condition runs again. What a
// condition has built up, such as a cooldown or a once-only mark, therefore carries on. Kinds that
// need more do it in OnReattach, which already sees the new param and time.
void EffectInst::Reattach(const EffectParam& param)
{
    mParam = param;
    RestartTime();
    OnReattach();
}

// The renderer is told after the kind has acted, and also when its Apply returned early without
// doing anything.
void EffectInst::DoApply()
{
    Apply();
    mActor->BM().Renderer()->OnActorEffectApply(mActor, this);
}

// Returns true on the one call in which the time runs out, which is the caller's sign that the
// effect has ended. With 0.05 left and a step of 0.1 it returns true; the next call finds -1 and
// returns false.
bool EffectInst::Advance(fixfloat deltaTime)
{
    // The condition goes first so that the kind's Tick works with this tick's result.
    if (mCond)
        mCond->Tick();
    Tick();
    // Tested after the ticks, so a time set in them counts from this very step. At 0 or below no
    // time is counted and the effect stays until something else removes it.
    if (mRemainSec <= fixfloat::Zero)
        return false;
    mRemainSec -= deltaTime;
    if (mRemainSec <= fixfloat::Zero) {
        // A fixed mark below 0 keeps later calls from reporting the end again.
        mRemainSec = fixfloat(-1);
        return true;
    }
    return false;
}

void EffectInst::Stop()
{
    // Leaves a small remainder for the next Advance to use up, so the effect ends by the usual
    // path. Setting 0 here would do the reverse and make it last without limit.
    mRemainSec = fixfloat::Small;
}

// Reads the result stored by the last check and evaluates nothing; an effect without a condition
// passes.
bool EffectInst::CheckCondition() const
{
    return !mCond || mCond->CheckedResult();
}

// Asks the condition with the query at hand, so a kind can judge the single case, as the attacked
// angle does for each hit.
bool EffectInst::CheckCondition(EffectGatherContext& ctx) const
{
    return !mCond || mCond->CheckResult(ctx);
}

bool EffectInst::CheckUnitType(UnitType targetType) const
{
    // A row that names no target types matches every type.
    return mData->target == UnitTypeBits::none || BattleExtension::Contains(mData->target, targetType);
}

// Looks the value up by the actor's level at the time of the call, so a level change shows at the
// next read. A row without values gives 0.
float EffectInst::DataValue() const
{
    const auto& values = mData->value;
    if (values.empty())
        return 0.0f;
    // The empty list has returned by now, so `last` is at least 0, as clamp needs its lower bound
    // not above the upper.
    const int32_t last = static_cast<int32_t>(values.size()) - 1;
    // Levels start at 1 and the list at 0. With three values, level 2 reads index 1, and level 7
    // is held at index 2.
    const int32_t index = std::clamp(LevelIndex(mActor->Level()), 0, last);
    return values[static_cast<std::size_t>(index)];
}

// Picks by level as DataValue does. The reference points into the data row or to the shared empty
// text, so it stays usable as long as the row does.
const std::string& EffectInst::DataValue2() const
{
    const auto& values = mData->value2;
    if (values.empty())
        return kEmptyText;
    const int32_t last = static_cast<int32_t>(values.size()) - 1;
    const int32_t index = std::clamp(LevelIndex(mActor->Level()), 0, last);
    const auto& text = values[static_cast<std::size_t>(index)];
    // Single entries can be unset within a filled list; they read as empty text and do not fall
    // back to a lower level's entry.
    return text ? *text : kEmptyText;
}

const std::string& EffectInst::DataValue3() const
{
    // One text for the whole row, whatever the level.
    return mData->value3;
}

}  // namespace Torka
