/*
 * Changes an actor's health, points and state on behalf of attached effects. Init reads fixed
 * parameters from the data row, Apply carries out the one-time kinds, and Tick and Close keep a
 * lasting state in step with the effect's life. The coma and determination kinds stay passive
 * until Activate is called, which sets their remaining time and attaches further effects through
 * the parent component. Amounts are computed in single precision first and then turned into fixed
 * point or whole numbers, so the order of these conversions decides the exact result.
 */
#include "Scripts/Battle/Component/EffectHealthKinds.h"

#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MainBaseComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

namespace Torka {

using OstrelLib::fixfloat;

namespace {

// Attaches every id between the commas of the text to the effect's actor, with an all-zero param.
void AttachEach(EffectComp& comp, std::string_view ids)
{
    // The zero duration in the empty param makes each new effect take the duration of its own data
    // row, and it has no attacker.
    for (const std::string_view id : OstrelLib::LExtenstion::Split(ids, ','))
        comp.AddEffect(std::string(id), EffectParam());
}

// The amount of an hp-like kind: value x max HP in single precision with the ratio method, else value.
float HpAmount(const EffectInst& effect, const ActorComp& actor)
{
    // A value of -0.25 with the ratio method and 800 max HP gives -200; with another method it is
    // -0.25 itself.
    const float value = effect.DataValue();
    return effect.Data().method == EffectMethod::ratio ? value * static_cast<float>(actor.MaxHP()) : value;
}

// Truncation toward zero as the simulation converts floats: NaN gives 0, +infinity the smallest integer,
// finite values beyond the range the nearest end.
int32_t TruncateToInt(float f)
{
    // Only NaN differs from itself. It fails every range test below, and casting it to an integer
    // would be undefined.
    if (f != f)
        return 0;
    // Must come before the range test, which infinity would also pass and which gives the opposite
    // end.
    if (f == std::numeric_limits<float>::infinity())
        return std::numeric_limits<int32_t>::min();
    // The bound is 2 to the power 31, because the largest int32 has no exact single-precision
    // form. Whatever gets past both range tests can be cast.
    if (f >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

}  // namespace

void Effect_coma::Init()
{
    // The text can combine flags, so the bit is tested rather than the whole value compared.
    const auto flags = OstrelLib::LUtil::ParseEnum<ComaFlag>(DataValue3());
    mCanHeal = (static_cast<int32_t>(flags) & static_cast<int32_t>(ComaFlag::canHeal)) != 0;
}

void Effect_coma::Activate()
{
    // Unlike determination there is no guard: a further call starts the full time again and
    // attaches the ids once more.
    mRemainSec = fixfloat::FromFloat(DataValue());
    mActivated = true;
    // A unit in a coma neither sets down the units it carries nor keeps running its assault.
    if (mActor->Party())
        mActor->Party()->CancelSpawn();
    if (mActor->MoveComp())
        mActor->MoveComp()->CancelAssault();
    AttachEach(*mParent, DataValue2());
}

void Effect_determination::Activate()
{
    // Without this guard each later call would give back the full time, and the state could be
    // kept from ever running out.
    if (mActivated)
        return;
    mRemainSec = fixfloat::FromFloat(DataValue());
    mActivated = true;
    AttachEach(*mParent, DataValue2());
}

void Effect_immuneTarget::Init()
{
    mNoHeal = OstrelLib::LExtenstion::EqualsIgnoreCase(DataValue3(), "noHeal");
}

// Runs after the condition's own Tick within Advance, so it sees this tick's result. Without a
// condition the check is true and the state is entered on the first tick.
void Effect_immuneTarget::Tick()
{
    const bool enter = CheckCondition();
    // The actor is told only about changes, so each true is followed by at most one false.
    if (enter == mImmuneState)
        return;
    mImmuneState = enter;
    mActor->SetNotTargetable(enter);
}

void Effect_immuneTarget::Close()
{
    // The flag is lifted only if this effect still holds it; otherwise Tick has already done so.
    if (mImmuneState)
        mActor->SetNotTargetable(false);
}

// ---- Health and points ----------------------------------------------------------------------------

void Effect_hp::Apply()
{
    mActor->AddHp(fixfloat::FromFloat(HpAmount(*this, *mActor)));
}

void Effect_increaseMaxHp::Apply()
{
    // With the ratio method, a value of 0.25 and 250 max HP give 62.5, which raises the maximum by
    // 62.
    mActor->IncreaseMaxHp(TruncateToInt(HpAmount(*this, *mActor)));
}

void Effect_mp::Apply()
{
    BattleCardDeck& deck = mActor->Player()->CardDeck();
    PointCooltime& pool = deck.MP();
    const float value = DataValue();
    const float amount =
        Data().method == EffectMethod::ratio ? value * static_cast<float>(pool.OrgMaxPoint()) : value;
    const fixfloat r = fixfloat::FromFloat(amount);
    // An amount of 0.25 would round to 0 and be lost, so it goes to the stack instead. Amounts of
    // 1 or more and negative ones are rounded: 1.5 gives 2.
    const int32_t points = r > fixfloat::Zero && r < fixfloat::One ? deck.StackMP(r) : r.Round();
    if (points == 0)
        return;
    pool.AddPoint(points);
    BattleRenderer* renderer = mActor->BM().Renderer();
    // Both tests are needed: the word in value3 alone does not move the display to the UI for an
    // actor that is no main base. The word may stand among other text.
    if (mActor->IsMainBase() && DataValue3().find("mainBuilding") != std::string::npos)
        renderer->OnPointAcquiredFromUI(CostType::MP, points);
    else
        renderer->OnPointAcquired(mActor, CostType::MP, points);
}

void Effect_cp::Apply()
{
    BattlePlayer* player = mActor->Player();
    PointCooltime* pool = player ? player->Skill().CP() : nullptr;
    if (!pool)
        return;
    const float value = DataValue();
    const float amount =
        Data().method == EffectMethod::ratio ? value * static_cast<float>(pool->OrgMaxPoint()) : value;
    // There is no fraction stack for CP, so an amount of 0.25 counts as 0 each time and does not
    // build up.
    const int32_t points = fixfloat::FromFloat(amount).Round();
    pool->AddPoint(points);
    mActor->BM().Renderer()->OnPointAcquired(mActor, CostType::CP, points);
}

// ---- Cloak -------------------------------------------------------------------------------------------

void Effect_cloak::Init()
{
    // The pointer is kept for OnReattach and Close, which use it unchecked and so rely on Init
    // having run.
    mCloakComp = mActor->GetOrAttach<CloakComp>();
    mCloakComp->Enable(DataValue());
}

void Effect_cloak::OnReattach()
{
    // The value is read again, so a refresh picks up the actor's present level.
    mCloakComp->Enable(DataValue());
}

void Effect_cloak::Close()
{
    mCloakComp->Disable();
}

// ---- Death -------------------------------------------------------------------------------------------

void Effect_makeDeath::Apply()
{
    mActor->MakeDeath(false);
}

void Effect_demolition::Init()
{
    // The attacker's level picks only the chance; the share below comes from DataValue2, which
    // goes by the holder's level. A refresh does not run Init, so the chance stays that of the
    // first attacker.
    const int32_t level = mParam.Attacker ? mParam.Attacker->Level() : mActor->Level();
    const auto& values = Data().value;
    // A row without values has no chance: a chance of 0 never draws and never kills.
    if (!values.empty()) {
        const int32_t last = static_cast<int32_t>(values.size()) - 1;
        // Level 1 takes the first value, and levels beyond the list take the last: level 5 with
        // three values gives index 2.
        const int32_t index = std::clamp(level > 0 ? level - 1 : 0, 0, last);
        chance = fixfloat::FromFloat(values[static_cast<std::size_t>(index)]);
    }
    hpRatio = fixfloat::FromFloat(OstrelLib::LUtil::ParseFloat(DataValue2(), 0.0f));
    demolitionEffectIds.clear();
    if (!DataValue3().empty())
        for (const std::string_view id : OstrelLib::LExtenstion::Split(DataValue3(), ','))
            demolitionEffectIds.emplace_back(id);
}

void Effect_demolition::Apply()
{
    if (mActor->IsBaseBuilding())
        return;
    const fixfloat share = fixfloat(mActor->preHP()) / fixfloat(mActor->MaxHP());
    // The share is tested first, so a random number is drawn only for an actor that is weak
    // enough. With 200 of 1000 HP the share is 0.2, which passes an hpRatio of 0.25.
    if (share > hpRatio || !OstrelLib::LFixRandom::FixDice(mActor->BM().Random(), chance))
        return;
    mActor->MakeDeath(false);
    for (const std::string& id : demolitionEffectIds)
        mParent->AddEffect(id, EffectParam());
}

// ---- Base and tiles ----------------------------------------------------------------------------------

void Effect_activateBase::Apply()
{
    // A team without a living main base is left as it is.
    ActorComp* base = mActor->Player()->PlayTeam().MainBase();
    if (!base || !base->IsAlive())
        return;
    if (auto* comp = base->Get<MainBaseComp>())
        comp->ActivateMainBase();
}

void Effect_occupyTile::Apply()
{
    mActor->BM().TileGrid().AddActor(mActor, false);
}

}  // namespace Torka
