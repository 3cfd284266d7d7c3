// The one channel through which the simulation tells the outside world what happens. Every operation
// does nothing here; the presentation derives from it and overrides what it draws. The simulation calls
// it synchronously, in simulation order, and never reads anything back, so a battle reaches the same
// state whatever renderer is installed.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace OstrelLib {
struct DVector2;
}

namespace Torka {

class ActorComp;
class ActorParty;
class BattleMachine;
class BattlePlayer;
class BattleRoomSetting;
class CardDeckInst;
class CmdrSkillInst;
class Cooltime;
class DeathInfo;
class EffectInst;
class MapEntrance;
class Turret;
class WeaponInst;
struct BattleSequence;
struct WeaponData;

class BattleRenderer
{
public:
    using fixfloat = OstrelLib::fixfloat;
    using fixangle = OstrelLib::fixangle;
    using DVector2 = OstrelLib::DVector2;

    // Notices addressed to one player.
    // clang-format off
#define TORKA_BATTLE_RENDERER_NOTIFY_LIST(X)                                                           \
    X(None, 0) X(NotEnoughMP, 1) X(NotEnoughCP, 2) X(AlreadyOccupied, 3) X(SkillBlocked, 4)            \
    X(SkillCooltime, 5) X(NoCopySkill, 6) X(NoCopyCard, 7) X(NoDeployableUnit, 8) X(NetworkProblem, 9) \
    X(OneShotSkill, 10) X(NoDisableRoad, 11) X(RoundReady, 12) X(GameOver, 13) X(SpawnLimit, 14)
    OSTREL_ENUM_IN_CLASS(Notify, int32_t, TORKA_BATTLE_RENDERER_NOTIFY_LIST)

#define TORKA_BATTLE_RENDERER_RENDER_EVENT_LIST(X) X(None, 0) X(CustomMapIndex, 1)
    OSTREL_ENUM_IN_CLASS(RenderEvent, int32_t, TORKA_BATTLE_RENDERER_RENDER_EVENT_LIST)
    // clang-format on

    BattleRenderer() = default;
    BattleRenderer(const BattleRenderer&) = delete;
    BattleRenderer& operator=(const BattleRenderer&) = delete;
    virtual ~BattleRenderer() = default;

    // The renderer that draws nothing, shared by every machine whose driver sets no other.
    static BattleRenderer* NullRenderer();

    // Battle level. `data` of a game event is empty or holds a fixfloat (DoubleMP: the new MP speed);
    // of a render event empty or an int32_t map index.
    virtual void OnBeforeTick(BattleMachine* /*machine*/, int32_t /*tick*/) {}
    virtual void OnAfterTick(BattleMachine* /*machine*/, int32_t /*tick*/) {}
    virtual void OnNotify(BattlePlayer* /*player*/, Notify /*msg*/) {}
    virtual void OnGameEvent(BattlePlayEvent /*evt*/, const std::any& /*data*/) {}
    virtual void OnBattleStart() {}
    virtual void OnBattleFinish() {}
    virtual void OnBattleClear() {}
    virtual void OnPlayerInitialized() {}
    virtual void OnPlayerScoreChanged(BattleTeam /*team*/, int32_t /*score*/) {}
    virtual void Log(const std::string& /*message*/) {}
    virtual void OnBattleSequence(int32_t /*tick*/, const BattleSequence* /*sequence*/) {}
    virtual void OnRenderEvent(RenderEvent /*evt*/, const std::any& /*data*/) {}
    // The parsed setting of the room; shared, so a presentation may keep it for the whole battle.
    virtual void SetBattleRoomSetting(std::shared_ptr<const BattleRoomSetting> /*setting*/) {}

    // Actors.
    virtual void OnActorCreated(ActorComp* /*actor*/) {}
    virtual void OnActorDestroyed(ActorComp* /*actor*/, const DeathInfo* /*deathInfo*/) {}
    virtual void OnActorMove(ActorComp* /*actor*/, const DVector2& /*pos*/, fixangle /*dir*/) {}
    virtual void OnActorMovingChanged(ActorComp* /*actor*/, bool /*moving*/) {}
    virtual void OnActorRotatingChanged(ActorComp* /*actor*/, bool /*rotating*/, bool /*moving*/) {}
    virtual void OnShowGauge(ActorComp* /*mainBaseCamp*/) {}
    virtual void OnActorHpChanged(ActorComp* /*actor*/, int32_t /*fromHp*/, int32_t /*toHp*/,
                                  ActorComp* /*attacker*/, WeaponInst* /*weapon*/, bool /*isPlayHitEffect*/)
    {
    }
    virtual void DozadiRidHpChanged(ActorComp* /*actor*/, int32_t /*fromHp*/, int32_t /*toHp*/,
                                    ActorComp* /*attacker*/, WeaponInst* /*weapon*/)
    {
    }
    virtual void OnActorShieldChanged(ActorComp* /*actor*/, int32_t /*fromHp*/, int32_t /*toHp*/,
                                      ActorComp* /*attacker*/, WeaponInst* /*weapon*/,
                                      bool /*isPlayHitEffect*/)
    {
    }
    virtual void OnActorComaState(ActorComp* /*actor*/, EffectInst* /*effect*/) {}
    virtual void OnActorEffectAttach(ActorComp* /*actor*/, EffectInst* /*effect*/) {}
    virtual void OnActorEffectDetach(ActorComp* /*actor*/, EffectInst* /*effect*/) {}
    virtual void OnActorEffectApply(ActorComp* /*actor*/, EffectInst* /*effect*/) {}
    virtual void OnActorEffectRefresh(ActorComp* /*actor*/, EffectInst* /*effect*/) {}
    virtual void OnActorProduceStart(ActorComp* /*actor*/, fixfloat /*deployTime*/) {}
    virtual void OnActorProduceCancelled(ActorComp* /*actor*/) {}
    virtual void OnActorProduceFinish(ActorComp* /*actor*/) {}
    virtual void OnActorAppearStart(ActorComp* /*actor*/, fixfloat /*appearTime*/, AppearMode /*appearMode*/)
    {
    }
    virtual void OnActorAppearFinish(ActorComp* /*actor*/) {}
    virtual void OnActorSpawnUnit(ActorComp* /*actor*/, fixfloat /*duration*/) {}
    virtual void OnActorSpawnUnitCancel(ActorComp* /*actor*/) {}
    virtual void OnActorEngageSpawnFinish(ActorComp* /*actor*/) {}
    virtual void OnProduceProgress(ActorParty* /*squad*/, float /*elapsed*/, float /*total*/) {}
    virtual void OnHeatGaugeProgress(ActorParty* /*squad*/, float /*elapsed*/, float /*total*/,
                                     bool /*isHeat*/)
    {
    }
    virtual void OnEffectTime(ActorComp* /*actor*/, EffectInst* /*effect*/, Cooltime* /*timer*/) {}
    virtual void OnSupplyingSquadMember(ActorComp* /*supplier*/, ActorParty* /*squad*/, fixfloat /*duration*/)
    {
    }
    virtual void OnShowDestroyStack(ActorComp* /*actor*/, int32_t /*stacked*/, int32_t /*requiredStack*/) {}
    virtual void OnDestroyStack(ActorParty* /*squad*/, int32_t /*stacked*/, int32_t /*requiredStack*/) {}
    virtual void OnPartyCaptureWeapon(ActorParty* /*squad*/, WeaponKind /*kind*/) {}
    virtual void OnActorRebuild(ActorComp* /*actor*/, ActorComp* /*rebuilder*/, fixfloat /*duration*/) {}
    virtual void OnActorCaptureWeapon(ActorComp* /*actor*/, WeaponKind /*kind*/) {}
    virtual void OnActorWeaponMountChanged(ActorComp* /*actor*/, WeaponInst* /*weapon*/, bool /*mount*/,
                                           bool /*immediate*/)
    {
    }

    // Attacks and projectiles.
    virtual void OnActorExecuteAttack(ActorComp* /*attacker*/, ActorComp* /*target*/, WeaponInst* /*weapon*/)
    {
    }
    virtual void OnActorCancelPreparedAttack(ActorComp* /*attacker*/, ActorComp* /*target*/,
                                             WeaponInst* /*weapon*/)
    {
    }
    virtual void OnActorPrepareWeapon(ActorComp* /*attacker*/, ActorComp* /*target*/, WeaponInst* /*weapon*/)
    {
    }
    virtual void OnActorFireWeapon(ActorComp* /*attacker*/, ActorComp* /*target*/, WeaponInst* /*weapon*/) {}
    virtual void OnActorStartProjectile(ActorComp* /*attacker*/, const DVector2& /*destPos*/,
                                        WeaponInst* /*weapon*/)
    {
    }
    virtual void OnActorFireProjectile(ActorComp* /*attacker*/, const DVector2& /*destPos*/,
                                       fixfloat /*flyingDuration*/, fixangle /*flyingDir*/,
                                       WeaponInst* /*weapon*/, ProjectileStartLocation /*startLocation*/)
    {
    }
    virtual void OnActorFireDirectProjectile(ActorComp* /*attacker*/, const DVector2& /*destPos*/,
                                             fixfloat /*flyingDuration*/, fixangle /*flyingDir*/,
                                             WeaponInst* /*weapon*/)
    {
    }
    virtual void OnActorAttackUnit(ActorComp* /*attacker*/, ActorComp* /*target*/, WeaponInst* /*weapon*/) {}
    virtual void OnActorAttackSplash(ActorComp* /*attacker*/, const DVector2& /*targetPos*/,
                                     WeaponInst* /*weapon*/, fixangle /*atkAngle*/,
                                     const DVector2& /*splashCenter*/, fixangle /*angleCenter*/,
                                     fixangle /*angleLimit*/)
    {
    }
    virtual void OnActorBounceAttack(ActorComp* /*actor*/, ActorComp* /*attacker*/, WeaponInst* /*weapon*/) {}
    virtual void OnActorBounceAttackByAngledArmor(ActorComp* /*actor*/, ActorComp* /*attacker*/,
                                                  WeaponInst* /*weapon*/)
    {
    }
    virtual void OnActorCriticalAttack(ActorComp* /*actor*/) {}
    virtual void OnActorCloakChanged(ActorComp* /*actor*/, bool /*cloaked*/) {}
    virtual void OnActorTurretRotate(ActorComp* /*actor*/, fixangle /*localDir*/, Turret* /*turret*/) {}
    virtual void ShowSplashAlram(ActorComp* /*attacker*/, const WeaponData* /*weapon*/,
                                 const DVector2& /*destPos*/, float /*totalDuration*/)
    {
    }
    virtual void ShowDamageText(ActorComp* /*actor*/, int32_t /*damage*/) {}
    virtual void ShowUpgradeText(ActorComp* /*actor*/, const std::string& /*upgradeText*/) {}
    virtual void ShowTargetMark(ActorComp* /*actor*/) {}

    // Map entrances and lanes.
    virtual void OnMapEntrancePlace(MapEntrance* /*entrance*/) {}
    virtual void OnMapEntranceOwnerChanged(MapEntrance* /*entrance*/) {}
    virtual void OnMapEntranceBlockChanged(MapEntrance* /*entrance*/) {}
    virtual void OnMapEntranceApplyEffectChanged(MapEntrance* /*entrance*/) {}
    virtual void OnEffectLane(float /*duration*/, GridArea /*area*/, BattleTeam /*team*/) {}
    virtual void SetCurrentRound() {}
    virtual void SetRoundClear() {}

    // Cards, skills and points.
    virtual void OnExecuteCard(BattlePlayer* /*player*/, int32_t /*deckIndex*/, CardDeckInst* /*card*/,
                               bool /*succeeded*/)
    {
    }
    virtual void OnExecuteSkill(BattlePlayer* /*player*/, int32_t /*deckIndex*/, CmdrSkillInst* /*skill*/,
                                bool /*succeeded*/)
    {
    }
    virtual void OnPointAcquired(ActorComp* /*actor*/, CostType /*type*/, int32_t /*delta*/) {}
    virtual void OnPointAcquiredFromUI(CostType /*type*/, int32_t /*delta*/) {}
    virtual void OnCardDeckUsed(BattlePlayer* /*player*/, CardDeckInst* /*card*/, const DVector2& /*pos*/) {}
    virtual void OnCmdrSkillUsed(BattlePlayer* /*player*/, CmdrSkillInst* /*skill*/, const DVector2& /*pos*/,
                                 fixangle /*dir*/)
    {
    }
    virtual void OnCmdrSkillVFX(BattlePlayer* /*player*/, CmdrSkillInst* /*skill*/, const DVector2& /*pos*/,
                                fixangle /*dir*/)
    {
    }
    virtual void OnCardDeckRotated(BattlePlayer* /*player*/) {}

    // Squads.
    virtual void OnPartyCreated(ActorParty* /*squad*/) {}
    virtual void OnPartyDestroyed(ActorParty* /*squad*/) {}
    virtual void OnPartyLeaderChanged(ActorParty* /*squad*/, ActorComp* /*leader*/) {}
    virtual void OnPartySpawnOnArriveGauge(ActorParty* /*squad*/, fixfloat /*elapsed*/, fixfloat /*total*/) {}

    // What a battle driver sets on its renderer: the viewing player and the view modes (a renderer that
    // draws nothing ignores them).
    virtual void SetPlayer(BattlePlayer* /*player*/) {}
    virtual void SetSkipMode(bool /*flag*/) {}
    virtual void SetReplayMode(bool /*flag*/) {}
    virtual void SetWatchingMode(bool /*flag*/) {}
    // Loads what the battle will show, reporting progress 0..1, then calls onComplete once; with nothing to
    // load (this default) at once.
    virtual void Preload(std::function<void(float)> onProgress, std::function<void()> onComplete)
    {
        onProgress(1.0f);
        onComplete();
    }
};

}  // namespace Torka
