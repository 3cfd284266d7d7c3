// The main base, life time, spawn-on-death and attack-on-death components.
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/AttackOnDeathComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/LifeDurationComp.h"
#include "Scripts/Battle/Component/MainBaseComp.h"
#include "Scripts/Battle/Component/SpawnOnDeathComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include "Externals/OstrelLib/LRandom.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

// ---- MainBaseComp ----

void MainBaseComp::Init()
{
    ActorComp* base = mActor;
    BattlePlayTeam& team = base->Player()->PlayTeam();
    // Either bunker may be absent. The handlers hold a raw this, so the component must still exist
    // when a bunker dies.
    for (ActorComp* bunker : {team.LeftBunker(), team.RightBunker()})
        if (bunker)
            bunker->DeathEvent.Add([this] { ActivateMainBase(); });
    // A damage event of zero leaves the base asleep.
    base->DamageEvent.Add([this](fixfloat atk) {
        if (atk > fixfloat::Zero)
            ActivateMainBase();
    });
    base->DeathEvent.Add([this] { OnMainBaseDestroy(); });
    // Covers an effect that is already present at Init; one added later is not noticed here.
    if (base->EffectComp() && base->EffectComp()->GetEffectInst(EffectType::activateBase))
        ActivateMainBase();
}

// Several triggers can arrive, such as both bunkers falling. The flag is set before anything else
// happens, so the attack is activated and the gauge shown once.
void MainBaseComp::ActivateMainBase()
{
    if (mActivated)
        return;
    mActivated = true;
    if (AttackComp* attack = AttackMethod::MainAttackComp(mActor))
        attack->Activate();
    BM().Renderer()->OnShowGauge(mActor);
}

// The bunkers fall with their main base; one that is absent is skipped.
void MainBaseComp::OnMainBaseDestroy()
{
    BattlePlayTeam& team = mActor->Player()->PlayTeam();
    if (ActorComp* left = team.LeftBunker())
        left->MakeDeath(false);
    if (ActorComp* right = team.RightBunker())
        right->MakeDeath(false);
}

// ---- LifeDurationComp ----

void LifeDurationComp::Init()
{
    const Torka::UnitData& unit = *mActor->UnitData();
    // Effects alter the base part alone, not the part per level. A base of 30 s with 2 s per level
    // gives 40 s at level 5; with 800 hit points that is 20 per second, or 2 per tick of 0.1 s.
    const fixfloat life = mActor->EffectComp()->GetLifeDuration(fixfloat::FromFloat(unit.lifeDuration)) +
                          fixfloat::FromFloat(unit.lifeDurationAdd) * mActor->Level();
    mDamagePerTick = (fixfloat(mActor->MaxHP()) / life) * Const::SecondPerTick;
    mDamageAccumulated = fixfloat::Zero;
}

void LifeDurationComp::Tick(float /*deltaTime*/)
{
    // Wear pauses while deploying or invincible, which lengthens the unit's life by that time. The
    // fraction gathered so far is kept.
    if (mActor->IsDeploying() || mActor->IsInvincible())
        return;
    mDamageAccumulated += mDamagePerTick;
    // Takes the whole part of the 16.16 value, as damage is dealt in whole points. At 0.75 per
    // tick the sums are 0.75, 1.5, 1.25 and 1.0, so the damage is 0, 1, 1 and 1, with the
    // remainder carried over each time.
    const int32_t n = mDamageAccumulated.RawValue() >> 16;
    if (n <= 0)
        return;
    mDamageAccumulated -= fixfloat(n);
    mActor->AddDamageDirect(n, mActor, nullptr, DVector2(), true, true);
}

// ---- SpawnOnDeathComp ----

void SpawnOnDeathComp::Init()
{
    mActor->DeathEvent.Add([this] { Do(); });
}

void SpawnOnDeathComp::Do()
{
    ActorComp* actor = mActor;
    // A building destroyed before it finished deploying leaves no units behind.
    if (actor->IsBuilding() && actor->IsDeploying())
        return;
    const Torka::UnitData& unit = *actor->UnitData();
    BattleMachine& bm = BM();
    const float p = unit.spawnOnDeathProb;
    // The dice are rolled for a chance strictly between 0 and 1. A value of 0 spawns just as 1
    // does, and neither draws from the battle's random sequence.
    if (p > 0.0f && p < 1.0f && !OstrelLib::LFixRandom::FixDice(bm.Random(), fixfloat::FromFloat(p)))
        return;
    BattlePlayer* player = actor->Player();
    // Position, direction, level and expression are copied now, so the delayed callback does not
    // read the dead actor. It still uses the machine and the player, which must exist when the
    // timer fires.
    const DVector2 pos = actor->Pos();
    const auto dir = actor->Dir();
    const int32_t level = actor->Level();
    const std::string expr = unit.spawnOnDeathUnit;
    player->Timer().Add(
        fixfloat::FromFloat(unit.spawnOnDeathTime),
        [&bm, player, pos, dir, level, expr] {
            const UnitSpawnParam param(expr);
            for (const auto& info : param.GetUnits(bm)) {
                const auto found = bm.Datasheet().UnitData.find(info.Id);
                // An unknown unit id is skipped, and the rest of the expression still spawns.
                if (found == bm.Datasheet().UnitData.end())
                    continue;
                auto spawn = std::make_shared<SpawnData>(player, found->second.get(), level, info.Count);
                spawn->SetSpawnPos(pos, dir);
                spawn->HideActivateTimer = true;
                bm.Command().EnqueueSpawn(std::move(spawn));
            }
        },
        0);
}

// ---- AttackOnDeathComp ----

void AttackOnDeathComp::Init()
{
    mActor->DeathEvent.Add([this] { Do(); });
}

void AttackOnDeathComp::Do()
{
    // Shared: the death infos and effects of the units it hits keep it beyond this call.
    const std::shared_ptr<WeaponInst> weapon = BattleUtil::GetWeaponInst(
        Datasheet(), mActor->UnitData()->weaponIdOnDeath, mActor->Level(), WeaponType::main);
    // The splash receives a raw pointer, so the local above must own the weapon throughout the
    // call.
    if (weapon)
        AttackMethod::DoSplashAttack(mActor, mActor->Pos(), weapon.get());
}

}  // namespace Torka
