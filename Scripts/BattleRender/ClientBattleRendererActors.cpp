// The client renderer's reports about single actors and parties: each creates a view or forwards the
// report to the actor's UnitInstance or the party's PartyInstance. A report about an actor or party
// without a view does nothing; the guards in front of the bodies run outside the exception wrapper.
#include "Scripts/BattleRender/ClientBattleRenderer.h"

#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/CommandVFX.h"
#include "Scripts/BattleRender/DamageText.h"
#include "Scripts/BattleRender/EntranceFlags.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"

#include <algorithm>

namespace Torka {

namespace {

// The simulation counts in fixed point, while the views and gauges take float. Converting here, at
// the last moment, keeps the arithmetic before it exact.
float Seconds(OstrelLib::fixfloat value)
{
    return static_cast<float>(value);
}

}  // namespace

// The view hangs on the actor's render data slot, which OnActorCreated fills. The cast is
// unchecked, so nothing but a UnitInstance may be stored there. A null actor and an empty slot
// both give null, which is why the reports can test the result alone.
UnitInstance* ClientBattleRenderer::ViewOf(const ActorComp* actor)
{
    return actor != nullptr ? static_cast<UnitInstance*>(actor->RenderData()) : nullptr;
}

// The counterpart for squads: OnPartyCreated fills the slot and OnPartyDestroyed empties it before
// the view dies, so a report that arrives later finds no view instead of a dangling pointer.
PartyInstance* ClientBattleRenderer::ViewOf(const ActorParty* party)
{
    return party != nullptr ? static_cast<PartyInstance*>(party->RenderData()) : nullptr;
}

// Shared by OnActorProduceStart and OnActorAppearStart. An actor without a party, or a party
// without spawn data, still gets a timer request, with position and direction left as constructed;
// without a viewing player the team is none.
std::shared_ptr<ActivateTimer> ClientBattleRenderer::ShowActivateTimer(ActorComp* actor, float time)
{
    OstrelLib::LVector2 pos;
    OstrelLib::fixangle dir;
    if (const SpawnData* spawn = actor->Party() != nullptr ? actor->Party()->Spawn() : nullptr) {
        // The entrance gives the place and the spawn gives the direction, so the timer stands
        // where the squad enters and not at its spawn point.
        pos = OstrelLib::LVector2(spawn->EntrancePos);
        dir = spawn->SpawnDir;
    }
    const BattleTeam team = mPlayer != nullptr ? mPlayer->Team() : BattleTeam::none;
    std::shared_ptr<ActivateTimer> timer = ActivateTimer::Show(this, actor, team, pos, dir, time);
    // Show may return no timer. Such a result is passed on to the caller but kept out of the list,
    // so code that walks the list need not expect a null entry from here.
    if (timer)
        mActivateTimers.push_back(timer);
    return timer;
}

void ClientBattleRenderer::OnActorCreated(ActorComp* actor)
{
    ProcessException("OnActorCreated", [&] {
        auto inst = std::make_unique<UnitInstance>(actor, this);
        // The slot takes the raw address before the move, because the unique_ptr is empty
        // afterwards. The move transfers only ownership; the object stays where it is, so the
        // stored address remains valid while mUnitInstances holds the view.
        actor->SetRenderData(inst.get());
        mUnitInstances.push_back(std::move(inst));
    });
}

// The view is told of the death but stays in mUnitInstances and in the actor's slot; this report
// does not erase it.
void ClientBattleRenderer::OnActorDestroyed(ActorComp* actor, const DeathInfo* deathInfo)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorDestroyed", [&] {
        // Without a viewing player the death counts as not of the own team. An actor without unit
        // data shakes with the type NONE.
        const bool myTeam = mPlayer != nullptr && actor->Team() == mPlayer->Team();
        CameraShaker::Do(myTeam, actor->UnitData() != nullptr ? actor->UnitData()->deathCameraShakeId
                                                              : CameraShakeType::NONE);
        inst->Destroy(deathInfo);
        // Runs after Destroy and gets the same death info; the event mode is the one last given to
        // SetEventMode.
        inst->DestroyOnEventMode(deathInfo, mEventMode);
    });
}

void ClientBattleRenderer::OnActorMove(ActorComp* actor, const DVector2& pos, fixangle dir)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorMove", [&] { inst->MoveTo(OstrelLib::LVector2(pos), dir); });
}

void ClientBattleRenderer::OnActorMovingChanged(ActorComp* actor, bool moving)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    // Animation, effect and sound get the same flag. The wrapper guards the body as a whole, so an
    // exception in one of them skips those that follow it.
    ProcessException("OnActorMovingChanged", [&] {
        inst->Anim()->SetMoving(moving);
        inst->Effect()->PlayMovingEffect(moving);
        inst->Sound()->SetMoving(moving);
    });
}

void ClientBattleRenderer::OnActorRotatingChanged(ActorComp* actor, bool rotating, bool moving)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorRotatingChanged", [&] { inst->Anim()->SetRotating(rotating, moving); });
}

void ClientBattleRenderer::OnShowGauge(ActorComp* mainBaseCamp)
{
    UnitInstance* inst = ViewOf(mainBaseCamp);
    if (inst == nullptr)
        return;
    ProcessException("OnShowGauge", [&] { inst->OnShowGaugeUI(); });
}

void ClientBattleRenderer::OnActorHpChanged(ActorComp* actor, int32_t fromHp, int32_t toHp,
                                            ActorComp* attacker, WeaponInst* weapon, bool isPlayHitEffect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorHpChanged",
                     [&] { inst->OnHpChanged(fromHp, toHp, attacker, weapon, isPlayHitEffect, false); });
}

void ClientBattleRenderer::DozadiRidHpChanged(ActorComp* actor, int32_t fromHp, int32_t toHp,
                                              ActorComp* attacker, WeaponInst* weapon)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    // The maximum is moved by the same difference as the hit points, and before them, so the gauge
    // update already works with the new maximum. A change from 300 to 500 first calls
    // IncreaseMaxHp(200) and then reports 300 to 500.
    ProcessException("DozadiRidHpChanged", [&] {
        inst->IncreaseMaxHp(toHp - fromHp);
        inst->OnHpAndTicksChanged(fromHp, toHp, attacker, weapon, false);
    });
}

void ClientBattleRenderer::OnActorShieldChanged(ActorComp* actor, int32_t fromHp, int32_t toHp,
                                                ActorComp* attacker, WeaponInst* weapon, bool isPlayHitEffect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorShieldChanged",
                     [&] { inst->OnShieldChanged(fromHp, toHp, attacker, weapon, isPlayHitEffect); });
}

void ClientBattleRenderer::OnActorComaState(ActorComp* actor, EffectInst* effect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorComaState", [&] { inst->OnComaState(effect); });
}

void ClientBattleRenderer::OnActorEffectAttach(ActorComp* actor, EffectInst* effect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorEffectAttach", [&] { inst->OnEffectAttach(effect); });
}

void ClientBattleRenderer::OnActorEffectDetach(ActorComp* actor, EffectInst* effect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorEffectDetach", [&] { inst->OnEffectDetach(effect); });
}

void ClientBattleRenderer::OnActorEffectApply(ActorComp* actor, EffectInst* effect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorEffectApply", [&] { inst->OnEffectApply(effect); });
}

void ClientBattleRenderer::OnActorEffectRefresh(ActorComp* actor, EffectInst* effect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorEffectRefresh", [&] { inst->OnEffectRefreshFX(effect); });
}

void ClientBattleRenderer::OnActorProduceStart(ActorComp* actor, fixfloat deployTime)
{
    UnitInstance* inst = ViewOf(actor);
    // The link to the party's view is made before the building check below, so buildings get it
    // too. If the squad has no view, the unit's present link is left as it is.
    if (inst != nullptr)
        if (PartyInstance* party = ViewOf(actor->Party()))
            inst->SetPartyInst(party);
    // A building's timer comes with its appearance.
    if (inst == nullptr || actor->UnitType() == UnitType::building)
        return;
    // The view keeps the timer as well as the renderer, because OnActorProduceCancelled finds it
    // through the view.
    ProcessException("OnActorProduceStart",
                     [&] { inst->SetActivateTimer(ShowActivateTimer(actor, Seconds(deployTime))); });
}

void ClientBattleRenderer::OnActorProduceCancelled(ActorComp* actor)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    // Only the timer is released; its entry in mActivateTimers is not touched here. A unit that
    // was given no timer, such as a building, passes through without effect.
    ProcessException("OnActorProduceCancelled", [&] {
        if (inst->GetActivateTimer())
            inst->GetActivateTimer()->Release();
    });
}

// Nothing to forward: the timer shown at the start of production ends by its own countdown.
void ClientBattleRenderer::OnActorProduceFinish(ActorComp* /*actor*/) {}

void ClientBattleRenderer::OnActorAppearStart(ActorComp* actor, fixfloat appearTime, AppearMode appearMode)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorAppearStart", [&] {
        // For a building the countdown lasts as long as the appearance, not the deploy time. The
        // returned pointer can be dropped because mActivateTimers already holds the timer.
        if (actor->UnitType() == UnitType::building)
            ShowActivateTimer(actor, Seconds(appearTime));
        inst->AppearStart(Seconds(appearTime), appearMode);
    });
}

void ClientBattleRenderer::OnActorAppearFinish(ActorComp* actor)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorAppearFinish", [&] { inst->AppearFinish(); });
}

void ClientBattleRenderer::OnActorSpawnUnit(ActorComp* actor, fixfloat duration)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorSpawnUnit", [&] { inst->Anim()->Action(Seconds(duration)); });
}

void ClientBattleRenderer::OnActorSpawnUnitCancel(ActorComp* actor)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorSpawnUnitCancel", [&] { inst->Anim()->CancelAction(); });
}

void ClientBattleRenderer::OnActorEngageSpawnFinish(ActorComp* actor)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorEngageSpawnFinish", [&] { inst->OnCompletedSpawnOnEngage(); });
}

void ClientBattleRenderer::OnProduceProgress(ActorParty* squad, float elapsed, float total)
{
    PartyInstance* party = ViewOf(squad);
    if (party == nullptr)
        return;
    ProcessException("OnProduceProgress", [&] { party->UpdateOnProduceGauge(elapsed, total); });
}

void ClientBattleRenderer::OnHeatGaugeProgress(ActorParty* squad, float elapsed, float total, bool isHeat)
{
    PartyInstance* party = ViewOf(squad);
    if (party == nullptr)
        return;
    ProcessException("OnHeatGaugeProgress", [&] { party->UpdateHeatGauge(elapsed, total, isHeat); });
}

// Shows the progress of an effect that yields points. It needs no unit view, since the result goes
// either to the party's gauge or to the HUD; the guard therefore checks the three pointers
// themselves.
void ClientBattleRenderer::OnEffectTime(ActorComp* actor, EffectInst* effect, Cooltime* timer)
{
    if (actor == nullptr || effect == nullptr || timer == nullptr)
        return;
    ProcessException("OnEffectTime", [&] {
        // Other effect types report their time here too and are dropped.
        const EffectType type = effect->Type();
        if (type != EffectType::mp && type != EffectType::cp)
            return;
        const float total = Seconds(timer->Duration());
        // The timer counts down while the gauges count up, so elapsed is the duration less the
        // remainder: with a duration of 10 and 4 remaining, elapsed is 6 and total is 10.
        const float elapsed = Seconds(timer->Duration() - timer->Remain());
        // A building outside the base shows the progress on its party's gauge. The nested report
        // does its own view check and has its own wrapper, so a squad without a view is simply
        // skipped.
        if (actor->UnitType() == UnitType::building && !actor->IsBaseBuilding()) {
            OnProduceProgress(actor->Party(), elapsed, total);
            return;
        }
        const std::string& marker = effect->DataValue3();
        // For the main base the effect's third data value must contain "mainBuilding" somewhere in
        // its text; any other effect on it shows nothing. A missing HUD throws here, and the
        // wrapper logs it.
        if (actor->IsMainBase() && marker.find("mainBuilding") != std::string::npos)
            HudOrThrow().OnTimeRefreshAddPoint(type, effect->DataValue(), elapsed, total);
    });
}

void ClientBattleRenderer::OnSupplyingSquadMember(ActorComp* supplier, ActorParty* /*squad*/,
                                                  fixfloat duration)
{
    UnitInstance* inst = ViewOf(supplier);
    if (inst == nullptr)
        return;
    // The bar belongs to the supplier's view, not to the squad being supplied, and runs for the
    // whole supply duration.
    ProcessException("OnSupplyingSquadMember", [&] {
        ProgressBarGauge::Show(inst, ProgressBarGauge::Type::Bar, Seconds(duration), {});
    });
}

void ClientBattleRenderer::OnShowDestroyStack(ActorComp* actor, int32_t stacked, int32_t requiredStack)
{
    // With a required stack of 1 or less there is no partial progress to show: 1 returns here,
    // while 1 of 3 goes on to the gauge.
    if (actor == nullptr || requiredStack <= 1)
        return;
    ProcessException("OnShowDestroyStack", [&] {
        if (actor->UnitType() == UnitType::building && !actor->IsBaseBuilding())
            OnDestroyStack(actor->Party(), stacked, requiredStack);
    });
}

void ClientBattleRenderer::OnDestroyStack(ActorParty* squad, int32_t stacked, int32_t requiredStack)
{
    PartyInstance* party = ViewOf(squad);
    // The gauge is checked before the wrapper, so a party without one is passed over quietly
    // instead of being logged as an exception.
    if (party == nullptr || party->Gauge() == nullptr)
        return;
    ProcessException("OnDestroyStack", [&] { party->Gauge()->UpdateOnDestroyStack(stacked, requiredStack); });
}

void ClientBattleRenderer::OnPartyCaptureWeapon(ActorParty* squad, WeaponKind kind)
{
    PartyInstance* party = ViewOf(squad);
    if (party == nullptr)
        return;
    ProcessException("OnPartyCaptureWeapon", [&] { party->OnPartyCaptureWeapon(kind); });
}

// Two views are involved and either may be missing, so each is looked up on its own and there is
// no early return. A duration of 5 starts the rebuild state and the builder's animation; a
// duration of 0 leaves the rebuilt actor's view alone and only switches the builder's animation
// off.
void ClientBattleRenderer::OnActorRebuild(ActorComp* actor, ActorComp* rebuilder, fixfloat duration)
{
    ProcessException("OnActorRebuild", [&] {
        const float seconds = Seconds(duration);
        if (UnitInstance* inst = ViewOf(actor); inst != nullptr && seconds > 0)
            inst->OnRebuildState(seconds);
        if (UnitInstance* builder = ViewOf(rebuilder))
            builder->Anim()->Rebuild(seconds > 0);
    });
}

void ClientBattleRenderer::OnActorCaptureWeapon(ActorComp* actor, WeaponKind kind)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorCaptureWeapon", [&] { inst->CaptureWeapon(kind); });
}

void ClientBattleRenderer::OnActorCloakChanged(ActorComp* actor, bool cloaked)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorCloakChanged", [&] { inst->UpdateCloak(cloaked, false); });
}

void ClientBattleRenderer::OnActorTurretRotate(ActorComp* actor, fixangle localDir, Turret* turret)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr || turret == nullptr)
        return;
    // The rotation is dropped only when all three conditions hold: the actor has an AttackComp,
    // its view is in coma or dead, and the attack is disabled. A fallen unit whose attack is still
    // enabled keeps turning its turret.
    const AttackComp* attack = actor->Get<AttackComp>();
    if (attack != nullptr && inst->IsComaOrDead() && attack->IsDisabled())
        return;
    ProcessException("OnActorTurretRotate", [&] { inst->OnTurretRotate(turret->TurretIndex(), localDir); });
}

// Must be called inside ProcessException, because it throws while there is no HUD. A missing pool,
// a missing icon or a pool that yields no object gives null instead, and position is then left
// unwritten, so callers test the result before they use it.
Host::SceneObject* ClientBattleRenderer::AcquireFloatingText(const char* widget, ActorComp* actor,
                                                             Host::Vector3& position)
{
    HudIcon* icon = HudOrThrow().Icon();
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr || icon == nullptr)
        return nullptr;
    Host::SceneObject* obj = pool->AcquireUI(widget, icon->mUIContainer);
    if (obj == nullptr)
        return nullptr;
    // The place goes through two conversions: from the field to the world, then from the world
    // into the container that is the widget's parent.
    const OstrelLib::LVector3 world = MapConvert::ToWorld(actor->Pos());
    position = icon->WorldToUIContainer(Host::Vector3(world.X, world.Y, world.Z));
    return obj;
}

void ClientBattleRenderer::ShowDamageText(ActorComp* actor, int32_t damage)
{
    if (actor == nullptr)
        return;
    ProcessException("ShowDamageText", [&] {
        Host::Vector3 position;
        Host::SceneObject* obj = AcquireFloatingText("DamageText", actor, position);
        if (obj == nullptr)
            return;
        // A pooled object may still carry the component from an earlier use. Adding one only when
        // none is found avoids a second on the same object, and Init gives the reused one its new
        // values.
        DamageText* text = obj->GetComponent<DamageText>();
        if (text == nullptr)
            text = &obj->AddComponent<DamageText>();
        text->Init(actor, position, damage);
    });
}

void ClientBattleRenderer::ShowUpgradeText(ActorComp* actor, const std::string& upgradeText)
{
    if (actor == nullptr)
        return;
    ProcessException("ShowUpgradeText", [&] {
        Host::Vector3 position;
        Host::SceneObject* obj = AcquireFloatingText("UpgradeText", actor, position);
        if (obj == nullptr)
            return;
        // The same reuse as for the damage text, but Init gets only the place and the string, so
        // this text is not handed the actor.
        UpgradeText* text = obj->GetComponent<UpgradeText>();
        if (text == nullptr)
            text = &obj->AddComponent<UpgradeText>();
        text->Init(position, upgradeText);
    });
}

void ClientBattleRenderer::ShowTargetMark(ActorComp* actor)
{
    // The mode is asked of the machine, not of the renderer's own mDozadiRidMode flag; without a
    // machine nothing is marked.
    if (mBM == nullptr || !mBM->IsDozadiRidMode())
        return;
    ProcessException("ShowTargetMark", [&] {
        // The cast gives null both for a missing HUD and for a HUD of another kind. Either case
        // ends quietly, where HudOrThrow would have raised an exception.
        if (auto* hud = dynamic_cast<IDozadiRidHud*>(mHud.get());
            hud != nullptr && hud->ControlInterface() != nullptr)
            hud->ControlInterface()->MarkChangeTarget(actor);
    });
}

void ClientBattleRenderer::OnPartyCreated(ActorParty* squad)
{
    ProcessException("OnPartyCreated", [&] {
        auto party = std::make_unique<PartyInstance>(squad, this);
        // Init runs before the view is registered. If it throws, the slot stays unset, the
        // unique_ptr destroys the view, and later reports about this squad find none.
        party->Init();
        squad->SetRenderData(party.get());
        mPartyInstances.push_back(std::move(party));
        // Only a squad with spawn data shows the command effect. It stands at the spawn point, not
        // at the entrance, and faces the team's direction instead of the spawn's own.
        if (const SpawnData* spawn = squad->Spawn())
            CommandVFX::Show(this, spawn->Player, spawn->UnitData, OstrelLib::LVector2(spawn->SpawnPos),
                             BattleUtil::GetTeamDir(squad->Team()));
    });
}

void ClientBattleRenderer::OnPartyDestroyed(ActorParty* squad)
{
    PartyInstance* party = ViewOf(squad);
    if (party == nullptr)
        return;
    ProcessException("OnPartyDestroyed", [&] {
        party->Release();
        // The units live on after their party's view and hold a plain pointer to it, so the
        // pointer has to be cleared in each of them before the view is deleted.
        for (const auto& inst : mUnitInstances)
            if (inst->PartyInst() == party)
                inst->SetPartyInst(nullptr);
        squad->SetRenderData(nullptr);
        // Must come last: erasing the unique_ptr deletes the view, after which party dangles. Here
        // it is only compared as an address to find its entry.
        std::erase_if(mPartyInstances, [party](const auto& p) { return p.get() == party; });
    });
}

// A change of leader has no effect on the views here.
void ClientBattleRenderer::OnPartyLeaderChanged(ActorParty* /*squad*/, ActorComp* /*leader*/) {}

void ClientBattleRenderer::OnPartySpawnOnArriveGauge(ActorParty* squad, fixfloat elapsed, fixfloat total)
{
    PartyInstance* party = ViewOf(squad);
    if (party == nullptr)
        return;
    ProcessException("OnPartySpawnOnArriveGauge",
                     [&] { party->UpdateSpawnOnArriveGauge(Seconds(elapsed), Seconds(total)); });
}

}  // namespace Torka
