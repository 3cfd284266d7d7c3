// The renderer's reports of weapons and projectiles, map entrances, cards, skills and points. Most forward
// to the attacker's unit view or to the HUD. A direct-fire shot is the battle machine's; the drawn
// projectile follows it.
#include "Scripts/BattleRender/ClientBattleRenderer.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/CommandVFX.h"
#include "Scripts/BattleRender/EntranceFlags.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/Projectile.h"
#include "Scripts/BattleRender/SplashAlarm.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"

#include <algorithm>

namespace Torka {

namespace {

// Turns a battle field position into a host vector by copying the three parts MapConvert returns.
// The height is kept here, whereas CommandVFX sets its pivot to y 0.
Host::Vector3 World(const OstrelLib::DVector2& field)
{
    const OstrelLib::LVector3 w = MapConvert::ToWorld(field);
    return {w.X, w.Y, w.Z};
}

// The sign a firing offset's x takes for a start location: blue shoots Normal from x <= 0 and Reverse from
// x >= 0, red the other way round; other teams and None keep it.
float SignedFiringX(float x, BattleTeam team, ProjectileStartLocation loc)
{
    // None has to leave here: the test below would give negative = false for blue and force x to
    // be positive.
    if (loc == ProjectileStartLocation::None || (team != BattleTeam::blue && team != BattleTeam::red))
        return x;
    // Blue with Normal gives true == true, so x = 2 becomes -2 and -2 stays. Blue with Reverse
    // gives true == false, so -2 becomes 2. Red swaps both results, and an x of 0 is never
    // changed.
    const bool negative = (team == BattleTeam::blue) == (loc == ProjectileStartLocation::Normal);
    return (negative && x > 0) || (!negative && x < 0) ? -x : x;
}

}  // namespace

void ClientBattleRenderer::OnActorWeaponMountChanged(ActorComp* actor, WeaponInst* weapon, bool mount,
                                                     bool immediate)
{
    UnitInstance* inst = ViewOf(actor);
    // A view not set up yet (or already released) has no animation to mount.
    if (inst == nullptr || inst->Anim() == nullptr)
        return;
    // The lambda captures locals by reference, here and in the reports below, so ProcessException
    // must run it before returning and must not store it for later.
    ProcessException("OnActorWeaponMountChanged",
                     [&] { inst->Anim()->SetMountWeapon(weapon, mount, immediate); });
}

void ClientBattleRenderer::OnActorExecuteAttack(ActorComp* attacker, ActorComp* target, WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(attacker);
    if (inst == nullptr)
        return;
    ProcessException("OnActorExecuteAttack", [&] {
        // The animation is handed the weapon even when it is null; only the muzzle reset below
        // needs its data, and it applies just to a main weapon with more than one projectile.
        inst->Anim()->ExecuteAttack(target, weapon);
        // A salvo's muzzles start again at the first bone.
        if (weapon != nullptr && weapon->data != nullptr && weapon->type == WeaponType::main &&
            weapon->data->projectileCount > 1 && inst->Effect() != nullptr)
            inst->Effect()->ResetMultiBoneSequence();
    });
}

// This method touches the view's animation only; it does not restart the muzzle sequence as
// OnActorExecuteAttack can.
void ClientBattleRenderer::OnActorCancelPreparedAttack(ActorComp* attacker, ActorComp* target,
                                                       WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(attacker);
    if (inst == nullptr)
        return;
    ProcessException("OnActorCancelPreparedAttack",
                     [&] { inst->Anim()->CancelPreparedAttack(target, weapon); });
}

// The target is ignored: the view prepares from the weapon alone.
void ClientBattleRenderer::OnActorPrepareWeapon(ActorComp* attacker, ActorComp* /*target*/,
                                                WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(attacker);
    if (inst == nullptr)
        return;
    ProcessException("OnActorPrepareWeapon", [&] { inst->OnPrepareWeapon(weapon); });
}

// The muzzle position that OnFireWeapon returns is dropped here, because this report draws no
// projectile. FireProjectileShell and OnActorFireDirectProjectile use the same call and start
// their projectile from that position.
void ClientBattleRenderer::OnActorFireWeapon(ActorComp* attacker, ActorComp* /*target*/, WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(attacker);
    if (inst == nullptr)
        return;
    ProcessException("OnActorFireWeapon", [&] { inst->OnFireWeapon(weapon); });
}

// Spreads one reported attack over as many shells as the weapon's FX row asks for. Each shell is a
// separate step that ends in FireProjectileShell, and all of them share the same destination,
// flying time and direction, fixed when the report arrives.
void ClientBattleRenderer::OnActorFireProjectile(ActorComp* actor, const DVector2& destPos,
                                                 fixfloat flyingDuration, fixangle flyingDir,
                                                 WeaponInst* weapon, ProjectileStartLocation projStartLoc)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorFireProjectile", [&] {
        const WeaponFXData* row = UnitEffect::GetWeaponFXData(weapon);
        // A missing FX row, or a count of zero or less, still gives one shell. This also keeps the
        // division by count below from dividing by zero.
        const int32_t count = std::max(1, row != nullptr ? row->projectileCount : 1);
        // The value is used as the time between two attacks, not as a rate. The weapon's own
        // figure is only the fallback: the attack component's current value replaces it when the
        // actor has one.
        float interval = weapon->data->atkSpeed;
        if (const AttackComp* attack = actor->Get<AttackComp>())
            interval = static_cast<float>(attack->AtkSpeed());
        // Later shells run after this method has returned, so each step holds a shared pointer
        // that keeps the weapon alive until then.
        const std::shared_ptr<WeaponInst> held = weapon->Share();
        const float duration = static_cast<float>(flyingDuration);
        for (int32_t i = 0; i < count; ++i) {
            // Everything is captured by value because the step may outlive this call. Until the
            // view check has passed, actor serves only as a lookup key and inst is only compared,
            // so neither is dereferenced by this code if the view has gone.
            auto step = [this, actor, inst, destPos, duration, flyingDir, held, projStartLoc] {
                // The later shells stop with the view or its model (whose routines end with the battle).
                if (ViewOf(actor) != inst || !inst->IsInitialized())
                    return;
                FireProjectileShell(inst, destPos, duration, flyingDir, held.get(), projStartLoc);
            };
            // The shells leave evenly over one attack interval; the first at once.
            const float delay = interval / static_cast<float>(count) * static_cast<float>(i);
            // With three shells and an interval of 1.5 the delays are 0, 0.5 and 1.0. Without a
            // behaviour to carry the delayed calls, only the first shell is fired, directly, and
            // the others are dropped.
            if (inst->Behaviour() != nullptr)
                OstrelLib::Engine::LExtenstionScene::DelayedCall(inst->Behaviour(), delay, step);
            else if (i == 0)
                step();
        }
    });
}

// Fires one shell: the view reacts to the shot and yields the muzzle position, a projectile is
// created and initialised from there, and the landing is announced. It runs once for each shell,
// so a salvo calls OnFireWeapon and announces a landing several times.
void ClientBattleRenderer::FireProjectileShell(UnitInstance* inst, const DVector2& destPos,
                                               float flyingDuration, fixangle flyingDir, WeaponInst* weapon,
                                               ProjectileStartLocation projStartLoc)
{
    // Only shells due inside a skipped tick are dropped.
    if (mSkipMode)
        return;
    ActorComp* actor = inst->Actor();
    // Called before the projectile is created, so the view reacts to the shot even when Create
    // returns null and nothing flies.
    const std::optional<Host::Vector3> muzzle = inst->OnFireWeapon(weapon);
    Projectile* projectile = Projectile::Create(this, mBattleContainer, weapon, inst->IsMyTeam());
    if (projectile == nullptr)
        return;
    // A view that reports no muzzle makes the shell start from the actor's own field position.
    const Host::Vector3 firing = muzzle ? *muzzle : World(actor->Pos());
    // The flipped sign stays in the pooled instance.
    projectile->FiringPos.x = SignedFiringX(projectile->FiringPos.x, actor->Team(), projStartLoc);
    projectile->Init(inst, firing, World(destPos), flyingDuration, flyingDir);
    // The list holds plain pointers, so a projectile has to be taken out through RemoveProjectile
    // before its pointer stops being valid.
    mProjectiles.push_back(projectile);
    // The shell flies either way; an attack hold only suppresses the landing alarm, the same rule
    // as in OnActorStartProjectile.
    if (actor->EffectComp() == nullptr || !actor->EffectComp()->GetAtkHold())
        SplashAlarm::ShowProjectile(weapon->data, World(destPos), flyingDuration);
}

// Announces the landing only; no projectile is made here. The view is needed just to tell whether
// the attacker is on the local side.
void ClientBattleRenderer::OnActorStartProjectile(ActorComp* actor, const DVector2& destPos,
                                                  WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr || weapon == nullptr)
        return;
    ProcessException("OnActorStartProjectile", [&] {
        // A held attacker announces no landing.
        if (actor->EffectComp() != nullptr && actor->EffectComp()->GetAtkHold())
            return;
        SplashAlarm::Show(actor, weapon->data, OstrelLib::LVector2(destPos), inst->IsMyTeam());
    });
}

// Unlike OnActorStartProjectile, this takes the duration from the caller, looks up no view and
// does not test for an attack hold, so a caller that wants held attackers to stay silent must
// check that first.
void ClientBattleRenderer::ShowSplashAlram(ActorComp* attacker, const WeaponData* weapon,
                                           const DVector2& destPos, float totalDuration)
{
    ProcessException("ShowSplashAlram", [&] {
        SplashAlarm::Show(attacker, weapon, OstrelLib::LVector2(destPos), totalDuration);
    });
}

// Draws the single projectile of a direct-fire shot and ties it to the shot the battle machine
// recorded. The reported destination is ignored; the end point is worked out from the shooter's
// position and the flying direction. No landing alarm is shown.
void ClientBattleRenderer::OnActorFireDirectProjectile(ActorComp* actor, const DVector2& /*destPos*/,
                                                       fixfloat flyingDuration, fixangle flyingDir,
                                                       WeaponInst* weapon)
{
    if (actor == nullptr || weapon == nullptr)
        return;
    UnitInstance* inst = ViewOf(actor);
    // In skip mode nothing at all happens, not even the view's reaction to the shot.
    if (inst == nullptr || mSkipMode)
        return;
    // The shot the battle has just recorded for this firing; it flies from the shooter's position.
    std::shared_ptr<const DirectProjectileHit::Shot> shot =
        mBM != nullptr ? mBM->DirectShots().Latest() : nullptr;
    // Latest returns the newest shot whoever fired it. If it belongs to another shooter it is
    // discarded, because following it would tie this projectile to the wrong shot.
    if (shot != nullptr && shot->Shooter() != actor)
        shot = nullptr;
    ProcessException("OnActorFireDirectProjectile", [&] {
        const std::optional<Host::Vector3> muzzle = inst->OnFireWeapon(weapon);
        Projectile* projectile = Projectile::Create(this, mBattleContainer, weapon, inst->IsMyTeam());
        if (projectile == nullptr)
            return;
        // The drawn start may be the muzzle, but the end below is measured from the actor's
        // position, as the battle does, so the two need not lie exactly along flyingDir.
        const Host::Vector3 firing = muzzle ? *muzzle : World(actor->Pos());
        // Aimed where the battle's shot ends, 150 field units from the shooter along the direction.
        const DVector2 end = actor->Pos() + flyingDir.Vector() * DirectProjectileHit::FlightRange;
        // Without a matching shot the projectile is still launched, with only the end point,
        // duration and direction given to Init. The shot is attached before Init is called.
        if (shot != nullptr)
            projectile->FollowShot(shot);
        projectile->Init(inst, firing, World(end), static_cast<float>(flyingDuration), flyingDir);
        mProjectiles.push_back(projectile);
    });
}

// Played on the attacker's view, with the target passed along; when the attacker has no view the
// hit is not shown through this report.
void ClientBattleRenderer::OnActorAttackUnit(ActorComp* attacker, ActorComp* target, WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(attacker);
    if (inst == nullptr)
        return;
    ProcessException("OnActorAttackUnit", [&] { inst->OnAttackUnit(target, weapon); });
}

// Finds the view of a team's main base. The result is null for a team other than blue or red,
// before a battle machine is set, or when the team or the base's view is missing, so callers must
// test it.
UnitInstance* ClientBattleRenderer::MainBaseView(BattleTeam team) const
{
    if (mBM == nullptr || (team != BattleTeam::blue && team != BattleTeam::red))
        return nullptr;
    const BattlePlayTeam* playTeam = mBM->GetPlayTeam(team);
    return playTeam != nullptr ? ViewOf(playTeam->MainBase()) : nullptr;
}

// The splash centre and the angle limits are ignored; the view gets the target position and the
// attack angle only.
void ClientBattleRenderer::OnActorAttackSplash(ActorComp* attacker, const DVector2& targetPos,
                                               WeaponInst* weapon, fixangle atkAngle,
                                               const DVector2& /*splashCenter*/, fixangle /*angleCenter*/,
                                               fixangle /*angleLimit*/)
{
    // Played on the view of the attacking team's main base, so it plays after the attacker's view is gone.
    UnitInstance* base = attacker != nullptr ? MainBaseView(attacker->Team()) : nullptr;
    // Without an attacker there is no team to pick a base by, so the splash is not shown, just as
    // when the base has no view.
    if (base == nullptr)
        return;
    ProcessException("OnActorAttackSplash", [&] {
        base->OnAttackSplash(attacker, OstrelLib::LVector2(targetPos), weapon, atkAngle);
    });
}

// The view used is that of actor, with the attacker passed as an argument, the reverse of
// OnActorAttackUnit, which plays on the attacker's view.
void ClientBattleRenderer::OnActorBounceAttack(ActorComp* actor, ActorComp* attacker, WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorBounceAttack", [&] { inst->OnBounceAttack(attacker, weapon); });
}

// Kept apart from OnActorBounceAttack so that the view can tell the two kinds of bounce apart; the
// lookup is the same.
void ClientBattleRenderer::OnActorBounceAttackByAngledArmor(ActorComp* actor, ActorComp* attacker,
                                                            WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorBounceAttackByAngledArmor",
                     [&] { inst->OnBounceAttackByAngledArmor(attacker, weapon); });
}

void ClientBattleRenderer::OnActorCriticalAttack(ActorComp* actor)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorCriticalAttack", [&] { inst->OnCriticalAttack(); });
}

void ClientBattleRenderer::OnMapEntrancePlace(MapEntrance* entrance)
{
    ProcessException("OnMapEntrancePlace", [&] {
        if (mEntranceFlags)
            mEntranceFlags->Add(entrance, false);
    });
}

void ClientBattleRenderer::OnMapEntranceOwnerChanged(MapEntrance* entrance)
{
    ProcessException("OnMapEntranceOwnerChanged", [&] {
        // Without a HUD (a renderer of its own) the flags still follow the entrance.
        if (mHud)
            mHud->OnEntranceChanged(entrance);
        if (mEntranceFlags)
            mEntranceFlags->UpdateOwnership(entrance);
    });
}

void ClientBattleRenderer::OnMapEntranceBlockChanged(MapEntrance* entrance)
{
    ProcessException("OnMapEntranceBlockChanged", [&] {
        // Without a HUD (a renderer of its own) the flags still follow the entrance.
        if (mHud)
            mHud->OnEntranceChanged(entrance);
        if (mEntranceFlags)
            mEntranceFlags->UpdateBlock(entrance);
    });
}

// Keeps at most one smoke effect for each entrance in mEntranceFxComps. Turning the effect on
// creates the smoke, a repeated report while it is on changes nothing, and turning it off stops
// the smoke and forgets it.
void ClientBattleRenderer::OnMapEntranceApplyEffectChanged(MapEntrance* entrance)
{
    ProcessException("OnMapEntranceApplyEffectChanged", [&] {
        if (entrance == nullptr)
            return;
        const auto it = mEntranceFxComps.find(entrance);
        if (entrance->AppliedEffect()) {
            // In skip mode no smoke is made, and the next change tries again.
            if (it != mEntranceFxComps.end() && it->second != nullptr)
                return;
            FXComp* smoke =
                UnitEffect::PlayFX(this, "Misc/FX_Misc_Smoke", World(entrance->Pos), entrance->Dir);
            // The result is stored even when it is null; the test above treats a null entry like a
            // missing one, which is what lets a later report try again.
            mEntranceFxComps[entrance] = smoke;
        } else if (it != mEntranceFxComps.end()) {
            // An entry may hold null if no smoke was made; it is erased all the same.
            if (it->second != nullptr)
                it->second->Stop(false);
            mEntranceFxComps.erase(it);
        }
    });
}

// HudOrThrow is called inside the lambda, here and in the reports below, so that what it throws
// passes through ProcessException. These reports need a HUD, unlike the entrance reports, which
// test for one.
void ClientBattleRenderer::OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam)
{
    ProcessException("OnEffectLane", [&] { HudOrThrow().OnEffectLane(duration, gridArea, battleTeam); });
}

void ClientBattleRenderer::OnExecuteCard(BattlePlayer* player, int32_t deckIndex, CardDeckInst* cardInst,
                                         bool succeeded)
{
    ProcessException("OnExecuteCard", [&] {
        // A missing card is still reported, with an empty id, so the HUD learns of the result and
        // the deck index in any case.
        HudOrThrow().OnCardUseResult(player, cardInst != nullptr ? cardInst->Data().id : std::string(),
                                     deckIndex, succeeded);
    });
}

// The deck index is not passed on; the HUD gets the skill's id, or an empty one when there is no
// skill instance.
void ClientBattleRenderer::OnExecuteSkill(BattlePlayer* player, int32_t /*deckIndex*/,
                                          CmdrSkillInst* skillInst, bool succeeded)
{
    ProcessException("OnExecuteSkill", [&] {
        HudOrThrow().OnSkillUseResult(player, skillInst != nullptr ? skillInst->Id() : std::string(),
                                      succeeded);
    });
}

void ClientBattleRenderer::OnPointAcquired(ActorComp* actor, CostType costType, int32_t delta)
{
    // Only gains are shown; zero and negative changes end here, before a HUD is required.
    if (delta <= 0)
        return;
    ProcessException("OnPointAcquired",
                     [&] { HudOrThrow().ShowPointAcquiredEffect(actor, costType, delta); });
}

// Same rule as OnPointAcquired, but with no actor to show the gain at.
void ClientBattleRenderer::OnPointAcquiredFromUI(CostType costType, int32_t delta)
{
    if (delta <= 0)
        return;
    ProcessException("OnPointAcquiredFromUI",
                     [&] { HudOrThrow().ShowPointAcquiredEffectFromUI(costType, delta); });
}

void ClientBattleRenderer::OnCardDeckUsed(BattlePlayer* player, CardDeckInst* cardInst, const DVector2& pos)
{
    ProcessException("OnCardDeckUsed", [&] {
        if (player == nullptr || cardInst == nullptr)
            return;
        const fixangle dir = BattleUtil::GetTeamDir(player->Team());
        // A mirror card shows the effect of the card it copied, or its own while it has copied
        // none. Only one level is followed.
        const CardDeckInst* source = cardInst;
        if (const auto* mirror = dynamic_cast<const CardDeck_mirror*>(cardInst);
            mirror && mirror->CopiedCard())
            source = mirror->CopiedCard();
        CommandVFX::Show(this, player, &source->Data(), OstrelLib::LVector2(pos), dir);
    });
}

void ClientBattleRenderer::OnCmdrSkillUsed(BattlePlayer* player, CmdrSkillInst* skillInst,
                                           const DVector2& pos, fixangle dir)
{
    if (player == nullptr || skillInst == nullptr)
        return;
    // A copy skill shows what it copied; one that copied nothing shows itself.
    const CmdrSkillInst* source = skillInst;
    if (const auto* copy = dynamic_cast<const CmdrSkill_copySkill*>(skillInst); copy && copy->CopiedSkill())
        source = copy->CopiedSkill();
    ProcessException("OnCmdrSkillUsed", [&] {
        const CmdrSkillData& data = source->Data();
        HudOrThrow().ShowSkillName(player, &data);
        // Only a ground_and_direction skill uses the direction passed in; the others face the way
        // of the player's team.
        const fixangle shown = data.actionType == CmdrActionType::ground_and_direction
                                   ? dir
                                   : BattleUtil::GetTeamDir(player->Team());
        CommandVFX::Show(this, player, &data, OstrelLib::LVector2(pos), shown);
        // The main HUD's touch control drops its selection after a deploy-all skill.
        if (data.skillType == CmdrSkillType::deployUnitAll)
            if (auto* main = dynamic_cast<IMainHud*>(mHud.get());
                main != nullptr && main->TouchControl() != nullptr)
                main->TouchControl()->Deselect();
    });
}

// Looks the effect up by the key "vfx_" plus the id of the skill instance itself. A copy skill is
// not replaced by what it copied here, unlike in OnCmdrSkillUsed.
void ClientBattleRenderer::OnCmdrSkillVFX(BattlePlayer* player, CmdrSkillInst* skillInst, const DVector2& pos,
                                          fixangle dir)
{
    if (skillInst == nullptr)
        return;
    ProcessException("OnCmdrSkillVFX", [&] {
        CommandVFX::Show(this, player, "vfx_" + skillInst->Id(), OstrelLib::LVector2(pos), dir);
    });
}

void ClientBattleRenderer::OnCardDeckRotated(BattlePlayer* player)
{
    ProcessException("OnCardDeckRotated", [&] { HudOrThrow().OnCardRotated(player); });
}

// Only takes the pointer out of the list; the projectile itself is not released here. A pointer
// that is not in the list changes nothing. Erasing can invalidate iterators, so do not call this
// from a loop over mProjectiles.
void ClientBattleRenderer::RemoveProjectile(Projectile* projectile)
{
    std::erase(mProjectiles, projectile);
}

}  // namespace Torka
