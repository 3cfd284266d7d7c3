// The battle renderer of the client: it turns the simulation's reports into the battle view (unit and
// party views in the scene object "BattleContainer"), chooses the map and the players' skins, and keeps
// the view modes. Every report is guarded: a failing view writes one line to the battle's normal log and
// the battle goes on. The frame hooks are driven by the container's BattleRoomComponent.
#pragma once

#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Share/GameDataTables.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class ActivateTimer;
class BattleRoomComponent;
class EntranceFlags;
class FXComp;
class IHud;
class PartyInstance;
class Preloader;
class Projectile;
class UnitDebug;
class UnitInstance;

class ClientBattleRenderer : public BattleRenderer
{
public:
    static constexpr int32_t MAP_COUNT = 8;

    // Without a machine (tests of the frame hooks) nothing is logged and no map is chosen.
    explicit ClientBattleRenderer(BattleMachine* bm = nullptr);
    ~ClientBattleRenderer() override;

    // The viewing player: its team turns the view (red: top side), then the map and the skins.
    void SetPlayer(BattlePlayer* player) override;
    void SelectMap(ArenaType arena);
    void SelectRandomMap();
    int32_t GetMapVariation() const;
    void SetupSkinData();
    int32_t GetSkinIdForCard(int32_t playerIndex, std::string cardId) const;

    void SetDozadiRidMode(bool flag) { mDozadiRidMode = flag; }
    void SetSkipMode(bool flag) override { mSkipMode = flag; }
    void SetReplayMode(bool flag) override { mReplayMode = flag; }
    void SetWatchingMode(bool flag) override { mWatchingMode = flag; }
    void SetEventMode(EventModeType mode) { mEventMode = mode; }
    // Creates the preloader on the machine with the chosen map and runs it on the battle component.
    void Preload(std::function<void(float)> onProgress, std::function<void()> onComplete) override;

    // Each frame, after every update, and at the end of each frame (the debug overlay).
    virtual void FrameStep();
    virtual void LateFrameStep();
    virtual void ShowDebug();
    // Battle music: the bonus clip in double-MP time, else the normal one; stopped with NoBgm.
    void UpdateBGM();
    // A dynamic sound group that a unit view loaded, released by Clear.
    void AddSoundGroup(const std::string& creator) { mLoadedSounds.insert(creator); }
    // A notice at a field position; nothing in replay mode. The HUD's touch handling calls it directly.
    void OnNotify(Notify evt, const DVector2& relavantTouchPos);
    // The activation timer of an actor in production, at its party's entrance, facing its spawn. The
    // renderer keeps every shown timer until it has released itself (its countdown ended or it was
    // cancelled); the battle's end releases those left.
    std::shared_ptr<ActivateTimer> ShowActivateTimer(ActorComp* actor, float time);
    const std::vector<std::shared_ptr<ActivateTimer>>& ActivateTimers() const { return mActivateTimers; }
    // Tear-down: every view released, the pool emptied, the container destroyed.
    void Clear();
    void RemoveInstance(UnitInstance* inst);
    // A unit model that the pool could not give; logged once per path.
    void ReportMissingModel(const std::string& path);

    // Runs a report's body; a failure of any kind is logged as "ClientBattleRenderer Exception : {0} / {1}"
    // and marks ExceptionOccurred, and the battle goes on.
    void ProcessException(const char* where, const std::function<void()>& body);

    BattleMachine* BM() const { return mBM; }
    BattlePlayer* Player() const { return mPlayer; }
    bool TopSideView() const { return mTopSideView; }
    Host::Transform* Container() const { return mBattleContainer; }
    BattleRoomComponent* Behaviour() const { return mBehaviour; }
    IHud* Hud() const { return mHud.get(); }
    UnitDebug* GetUnitDebug() const { return mDebug.get(); }
    EntranceFlags* GetEntranceFlags() const { return mEntranceFlags.get(); }
    const std::set<std::string>& LoadedSounds() const { return mLoadedSounds; }
    const std::vector<std::unique_ptr<UnitInstance>>& UnitInstances() const { return mUnitInstances; }
    const std::vector<std::unique_ptr<PartyInstance>>& PartyInstances() const { return mPartyInstances; }
    bool SkipMode() const { return mSkipMode; }
    bool ReplayMode() const { return mReplayMode; }
    bool WatchingMode() const { return mWatchingMode; }
    bool DozadiRidMode() const { return mDozadiRidMode; }
    bool TeamPlayMode() const;
    EventModeType EventMode() const { return mEventMode; }
    int32_t MapIndex() const { return mMapIndex; }
    int32_t MapVariation() const { return mMapVariation; }
    const std::shared_ptr<const BattleRoomSetting>& RoomSetting() const { return mRoomSetting; }
    bool ExceptionOccurred() const { return mExceptionOccurred; }
    // The frame's delta time of the current host world (0 without one).
    float FrameDeltaTime() const;
    // Frame's delta time for the frame hooks; set by a driver with a fixed clock, else the world's.
    void SetFixedDeltaTime(std::optional<float> dt) { mFixedDeltaTime = dt; }

    // Battle level.
    void OnAfterTick(BattleMachine* machine, int32_t tick) override;
    void OnNotify(BattlePlayer* player, Notify evt) override;
    void OnGameEvent(BattlePlayEvent evt, const std::any& data) override;
    void OnBattleStart() override;
    void OnBattleFinish() override;
    void OnBattleClear() override;
    void OnPlayerInitialized() override;
    void OnPlayerScoreChanged(BattleTeam team, int32_t score) override;
    void Log(const std::string& message) override;
    void OnBattleSequence(int32_t tick, const BattleSequence* sequence) override;
    void OnRenderEvent(RenderEvent evt, const std::any& data) override;
    void SetBattleRoomSetting(std::shared_ptr<const BattleRoomSetting> setting) override;
    void SetCurrentRound() override;
    void SetRoundClear() override;

    // Actors and parties.
    void OnActorCreated(ActorComp* actor) override;
    void OnActorDestroyed(ActorComp* actor, const DeathInfo* deathInfo) override;
    void OnActorMove(ActorComp* actor, const DVector2& pos, fixangle dir) override;
    void OnActorMovingChanged(ActorComp* actor, bool moving) override;
    void OnActorRotatingChanged(ActorComp* actor, bool rotating, bool moving) override;
    void OnShowGauge(ActorComp* mainBaseCamp) override;
    void OnActorHpChanged(ActorComp* actor, int32_t fromHp, int32_t toHp, ActorComp* attacker,
                          WeaponInst* weapon, bool isPlayHitEffect) override;
    void DozadiRidHpChanged(ActorComp* actor, int32_t fromHp, int32_t toHp, ActorComp* attacker,
                            WeaponInst* weapon) override;
    void OnActorShieldChanged(ActorComp* actor, int32_t fromHp, int32_t toHp, ActorComp* attacker,
                              WeaponInst* weapon, bool isPlayHitEffect) override;
    void OnActorComaState(ActorComp* actor, EffectInst* effect) override;
    void OnActorEffectAttach(ActorComp* actor, EffectInst* effect) override;
    void OnActorEffectDetach(ActorComp* actor, EffectInst* effect) override;
    void OnActorEffectApply(ActorComp* actor, EffectInst* effect) override;
    void OnActorEffectRefresh(ActorComp* actor, EffectInst* effect) override;
    void OnActorProduceStart(ActorComp* actor, fixfloat deployTime) override;
    void OnActorProduceCancelled(ActorComp* actor) override;
    void OnActorProduceFinish(ActorComp* actor) override;
    void OnActorAppearStart(ActorComp* actor, fixfloat appearTime, AppearMode appearMode) override;
    void OnActorAppearFinish(ActorComp* actor) override;
    void OnActorSpawnUnit(ActorComp* actor, fixfloat duration) override;
    void OnActorSpawnUnitCancel(ActorComp* actor) override;
    void OnActorEngageSpawnFinish(ActorComp* actor) override;
    void OnProduceProgress(ActorParty* squad, float elapsed, float total) override;
    void OnHeatGaugeProgress(ActorParty* squad, float elapsed, float total, bool isHeat) override;
    void OnEffectTime(ActorComp* actor, EffectInst* effect, Cooltime* timer) override;
    void OnSupplyingSquadMember(ActorComp* supplier, ActorParty* squad, fixfloat duration) override;
    void OnShowDestroyStack(ActorComp* actor, int32_t stacked, int32_t requiredStack) override;
    void OnDestroyStack(ActorParty* squad, int32_t stacked, int32_t requiredStack) override;
    void OnPartyCaptureWeapon(ActorParty* squad, WeaponKind kind) override;
    void OnActorRebuild(ActorComp* actor, ActorComp* rebuilder, fixfloat duration) override;
    void OnActorCaptureWeapon(ActorComp* actor, WeaponKind kind) override;
    void OnActorCloakChanged(ActorComp* actor, bool cloaked) override;
    void OnActorTurretRotate(ActorComp* actor, fixangle localDir, Turret* turret) override;
    void ShowDamageText(ActorComp* actor, int32_t damage) override;
    void ShowUpgradeText(ActorComp* actor, const std::string& upgradeText) override;
    void ShowTargetMark(ActorComp* actor) override;
    void OnPartyCreated(ActorParty* squad) override;
    void OnPartyDestroyed(ActorParty* squad) override;
    void OnPartyLeaderChanged(ActorParty* squad, ActorComp* leader) override;
    void OnPartySpawnOnArriveGauge(ActorParty* squad, fixfloat elapsed, fixfloat total) override;

    // Weapons, projectiles, entrances, cards, skills and points.
    void OnActorWeaponMountChanged(ActorComp* actor, WeaponInst* weapon, bool mount, bool immediate) override;
    void OnActorExecuteAttack(ActorComp* attacker, ActorComp* target, WeaponInst* weapon) override;
    void OnActorCancelPreparedAttack(ActorComp* attacker, ActorComp* target, WeaponInst* weapon) override;
    void OnActorPrepareWeapon(ActorComp* attacker, ActorComp* target, WeaponInst* weapon) override;
    void OnActorFireWeapon(ActorComp* attacker, ActorComp* target, WeaponInst* weapon) override;
    void OnActorStartProjectile(ActorComp* actor, const DVector2& destPos, WeaponInst* weapon) override;
    void ShowSplashAlram(ActorComp* attacker, const WeaponData* weapon, const DVector2& destPos,
                         float totalDuration) override;
    void OnActorFireProjectile(ActorComp* actor, const DVector2& destPos, fixfloat flyingDuration,
                               fixangle flyingDir, WeaponInst* weapon,
                               ProjectileStartLocation projStartLoc) override;
    void OnActorFireDirectProjectile(ActorComp* actor, const DVector2& destPos, fixfloat flyingDuration,
                                     fixangle flyingDir, WeaponInst* weapon) override;
    void OnActorAttackUnit(ActorComp* attacker, ActorComp* target, WeaponInst* weapon) override;
    void OnActorAttackSplash(ActorComp* attacker, const DVector2& targetPos, WeaponInst* weapon,
                             fixangle atkAngle, const DVector2& splashCenter, fixangle angleCenter,
                             fixangle angleLimit) override;
    void OnActorBounceAttack(ActorComp* actor, ActorComp* attacker, WeaponInst* weapon) override;
    void OnActorBounceAttackByAngledArmor(ActorComp* actor, ActorComp* attacker, WeaponInst* weapon) override;
    void OnActorCriticalAttack(ActorComp* actor) override;
    void OnMapEntrancePlace(MapEntrance* entrance) override;
    void OnMapEntranceOwnerChanged(MapEntrance* entrance) override;
    void OnMapEntranceBlockChanged(MapEntrance* entrance) override;
    void OnMapEntranceApplyEffectChanged(MapEntrance* entrance) override;
    void OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam) override;
    void OnExecuteCard(BattlePlayer* player, int32_t deckIndex, CardDeckInst* cardInst,
                       bool succeeded) override;
    void OnExecuteSkill(BattlePlayer* player, int32_t deckIndex, CmdrSkillInst* skillInst,
                        bool succeeded) override;
    void OnPointAcquired(ActorComp* actor, CostType costType, int32_t delta) override;
    void OnPointAcquiredFromUI(CostType costType, int32_t delta) override;
    void OnCardDeckUsed(BattlePlayer* player, CardDeckInst* cardInst, const DVector2& pos) override;
    void OnCmdrSkillUsed(BattlePlayer* player, CmdrSkillInst* skillInst, const DVector2& pos,
                         fixangle dir) override;
    void OnCmdrSkillVFX(BattlePlayer* player, CmdrSkillInst* skillInst, const DVector2& pos,
                        fixangle dir) override;
    void OnCardDeckRotated(BattlePlayer* player) override;

    // A projectile that finished leaves the list (it released itself).
    void RemoveProjectile(Projectile* projectile);
    const std::vector<Projectile*>& Projectiles() const { return mProjectiles; }
    const std::map<MapEntrance*, FXComp*>& EntranceFxComps() const { return mEntranceFxComps; }
    // The view of an actor or a squad, or none.
    static UnitInstance* ViewOf(const ActorComp* actor);
    static PartyInstance* ViewOf(const ActorParty* party);

private:
    // The salvo step of ordinary projectiles: one shell, unless the renderer is skipping.
    void FireProjectileShell(UnitInstance* inst, const DVector2& destPos, float flyingDuration,
                             fixangle flyingDir, WeaponInst* weapon, ProjectileStartLocation projStartLoc);
    // The view of the main base of a team, or none.
    UnitInstance* MainBaseView(BattleTeam team) const;
    void CreateBattleContainer();
    // The HUD; a NullReferenceError before the battle starts.
    IHud& HudOrThrow() const;
    // A floating text widget from the UI pool under the HUD icon's container, at the actor's place.
    Host::SceneObject* AcquireFloatingText(const char* widget, ActorComp* actor, Host::Vector3& position);

    BattleMachine* mBM = nullptr;
    Host::Transform* mBattleContainer = nullptr;
    BattleRoomComponent* mBehaviour = nullptr;
    Host::Ref<Host::SceneObject> mContainerObject;  // the container's object, none once destroyed
    BattlePlayer* mPlayer = nullptr;
    std::vector<std::unique_ptr<UnitInstance>> mUnitInstances;
    // Views removed during a frame step die at the next one, so a view may release itself from its own
    // routine.
    std::vector<std::unique_ptr<UnitInstance>> mRemoved;
    std::vector<std::unique_ptr<PartyInstance>> mPartyInstances;
    std::unique_ptr<UnitDebug> mDebug;
    std::unique_ptr<EntranceFlags> mEntranceFlags;
    std::unique_ptr<Preloader> mPreloader;
    std::vector<std::optional<std::map<std::string, int32_t>>> mCardSkin;
    bool mTopSideView = false;
    bool mSkipMode = false;
    bool mReplayMode = false;
    bool mDozadiRidMode = false;
    bool mWatchingMode = false;
    EventModeType mEventMode = EventModeType::none;
    std::shared_ptr<IHud> mHud;
    std::set<std::string> mLoadedSounds;
    int32_t mMapIndex = 1;
    int32_t mMapVariation = 0;
    std::shared_ptr<const BattleRoomSetting> mRoomSetting;
    bool mExceptionOccurred = false;
    std::set<std::string> mMissingModels;
    std::optional<float> mFixedDeltaTime;
    std::vector<Projectile*> mProjectiles;
    std::map<MapEntrance*, FXComp*> mEntranceFxComps;
    std::vector<std::shared_ptr<ActivateTimer>> mActivateTimers;
};

}  // namespace Torka
