// The view of one simulated actor: its model from the battle object pool (built when the actor starts to
// appear), the components that animate and colour it, the extra meshes of its render row, the damaged meshes
// of a main base, and the death sequence that gives everything back to the pool.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/BattleRender/UnitAnimation.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/BattleRender/UnitPosLerper.h"
#include "Scripts/BattleRender/UnitSound.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataTables.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host
namespace OstrelLib::Engine {
class LEmptyComponent;
}

namespace Torka {

class ActivateTimer;
class ActorComp;
class ClientBattleRenderer;
class DeathInfo;
class EffectInst;
class PartyInstance;
class ProgressBarGauge;
class UnitGaugeUI;
class WeaponInst;

class UnitInstance
{
public:
    UnitInstance(ActorComp* actor, ClientBattleRenderer* parent);
    ~UnitInstance();
    UnitInstance(const UnitInstance&) = delete;
    UnitInstance& operator=(const UnitInstance&) = delete;

    void AppearStart(float appearTime, AppearMode appearMode);
    void AppearFinish();
    void Destroy(const DeathInfo* deathInfo);
    void DestroyOnEventMode(const DeathInfo* deathInfo, EventModeType eventModeType);
    void Release(bool removeFromParent);
    void FrameStep();
    void LateFrameStep();
    void Tick();
    void SetVisible(bool visible);

    // Simulation reports.
    void MoveTo(const OstrelLib::LVector2& pos, OstrelLib::fixangle dir);
    void OnHpChanged(int32_t fromHp, int32_t toHp, ActorComp* attacker, WeaponInst* weapon,
                     bool isPlayHitEffect, bool shielded);
    void OnShieldChanged(int32_t fromHp, int32_t toHp, ActorComp* attacker, WeaponInst* weapon,
                         bool isPlayHitEffect);
    // The tank-ace mode's report: the gauge also redraws its length and ticks; no damaged-mesh step.
    void OnHpAndTicksChanged(int32_t fromHp, int32_t toHp, ActorComp* attacker, WeaponInst* weapon,
                             bool shielded);
    void IncreaseMaxHp(int32_t hp);
    void OnShowGaugeUI();
    void OnComaState(EffectInst* effectInst);
    void OnRebuildState(float duration);
    void OnCompletedSpawnOnEngage();
    void OnEffectAttach(EffectInst* inst);
    void OnEffectDetach(EffectInst* inst);
    void OnEffectApply(EffectInst* inst);
    void OnEffectRefreshFX(EffectInst* inst);
    void UpdateCloak(bool cloaked, bool imm);
    void OnTurretRotate(int32_t turretIndex, OstrelLib::fixangle localDir);
    void CaptureWeapon(WeaponKind kind);
    // Attacks: the prepare and muzzle effects (where they were placed, or none), the splash effect that
    // the view of the attacking team's main base plays, and the hits that bounce off this unit.
    std::optional<Host::Vector3> OnPrepareWeapon(WeaponInst* weapon);
    std::optional<Host::Vector3> OnFireWeapon(WeaponInst* weapon);
    void OnAttackUnit(ActorComp* /*target*/, WeaponInst* /*weapon*/) {}
    void OnAttackSplash(ActorComp* attacker, const OstrelLib::LVector2& targetPos, WeaponInst* weapon,
                        OstrelLib::fixangle atkAngle);
    void OnBounceAttack(ActorComp* attacker, WeaponInst* weapon);
    void OnBounceAttackByAngledArmor(ActorComp* attacker, WeaponInst* weapon);
    void OnCriticalAttack();
    // Gauges shown over this unit; each is hidden (SetProgress(-1, -1)) and forgotten when cleared.
    ProgressBarGauge* AddProgressBarGague(std::unique_ptr<ProgressBarGauge> gauge);
    void ClearProgressBarGague();
    const std::vector<std::unique_ptr<ProgressBarGauge>>& AttachedGauges() const { return mAttachedGauges; }
    // The gauge of the unit's squad, or none.
    UnitGaugeUI* PartyGauge() const;
    const std::shared_ptr<ActivateTimer>& GetActivateTimer() const { return mActivateTimer; }
    void SetActivateTimer(std::shared_ptr<ActivateTimer> timer) { mActivateTimer = std::move(timer); }

    // Main base only: steps to the "02" then "03" mesh as the hit points fall below two thirds and one
    // third of the maximum; never back.
    void ChangeDamagedMesh(int32_t hp, int32_t maxHp);
    // The step a main base's meshes reach at hp of maxHp: 0 intact, 1 ("02"), 2 ("03").
    static int32_t DamagedMeshStep(int32_t hp, int32_t maxHp);
    // "FX/Misc/FX_Misc_{Base|Bunker}_{Gold|Gem}"; empty outside a rush event.
    static std::string GoodsEffectName(bool mainBase, EventModeType eventModeType);
    // Swaps the model for "CH/" + assetName from the pool; a missing mesh keeps the current model.
    bool ChangeMesh(const std::string& assetName);
    // Developer skin test: the model named by the render data's asset name followed by `suffix` ("" for the
    // unit's own, "_S1" for its first skin); a missing model keeps the current one.
    bool SkinTest(const std::string& suffix);

    ClientBattleRenderer* Parent() const { return mParent; }
    const UnitRenderData& RenderData() const { return *mRenderData; }
    PartyInstance* PartyInst() const { return mPartyInst; }
    void SetPartyInst(PartyInstance* party) { mPartyInst = party; }
    ActorComp* Actor() const { return mActor; }
    Host::SceneObject* Go() const { return mGo; }
    Host::Transform* Tm() const { return mTm; }
    OstrelLib::Engine::LEmptyComponent* Behaviour() const { return mBehaviour; }
    bool IsMyTeam() const { return mIsMyTeam; }
    bool IsMyUnit() const { return mIsMyUnit; }
    bool IsInitialized() const { return mGo != nullptr; }
    bool IsComaOrDead() const;
    bool IsComaState() const { return mIsComaState; }
    int32_t MeshStep() const { return mMeshStep; }
    const std::string& AssetPath() const { return mAssetPath; }
    UnitAnimation* Anim() const { return mAnim.get(); }
    UnitMaterial* Material() const { return mMaterial.get(); }
    UnitPosLerper* PosLerper() const { return mPosLerper.get(); }
    UnitEffect* Effect() const { return mEffect.get(); }
    UnitSound* Sound() const { return mSound.get(); }
    Host::SceneObject* ShieldObj() const { return mShieldObj; }
    Host::SceneObject* SpawnUnitObj() const { return mSpawnUnitObj; }
    Host::SceneObject* AdditionalObj() const { return mAdditionalObj; }

private:
    void Init();
    Host::SceneObject* AcquireModel();
    void CreateAttachedMeshes(Host::SceneObject& model);
    void UpdateModel(Host::SceneObject* model);
    void ScaleSoldierBone();
    // A loss of hit points dealt by a weapon: its hit effect, and the team's hit flicker unless the
    // unit is in coma or dead.
    void PlayHit(int32_t fromHp, int32_t toHp, ActorComp* attacker, WeaponInst* weapon);

    ClientBattleRenderer* mParent = nullptr;
    Host::SceneObject* mGo = nullptr;
    Host::Transform* mTm = nullptr;
    OstrelLib::Engine::LEmptyComponent* mBehaviour = nullptr;
    ActorComp* mActor = nullptr;
    std::shared_ptr<const UnitRenderData> mRenderData;
    PartyInstance* mPartyInst = nullptr;
    std::unique_ptr<UnitAnimation> mAnim;
    std::unique_ptr<UnitMaterial> mMaterial;
    std::unique_ptr<UnitPosLerper> mPosLerper;
    std::unique_ptr<UnitEffect> mEffect;
    std::unique_ptr<UnitSound> mSound;
    Host::SceneObject* mAdditionalObj = nullptr;
    Host::SceneObject* mShieldObj = nullptr;
    Host::SceneObject* mSpawnUnitObj = nullptr;
    std::unique_ptr<UnitMaterial> mAdditionMaterial;
    std::shared_ptr<ActivateTimer> mActivateTimer;
    bool mIsComaState = false;
    int32_t mMeshStep = 0;
    bool mIsMyTeam = false;
    bool mIsMyUnit = false;
    std::string mAssetPath;
    std::vector<std::unique_ptr<ProgressBarGauge>> mAttachedGauges;
};

}  // namespace Torka
