/*
 * Draws one battle actor. It takes a model from the object pool, binds helpers for animation,
 * material, movement, effects and sound to it, and turns battle events such as hits, shots,
 * effects, cloaking and death into calls on those helpers and on the party's gauge. AppearStart
 * has to come first, because its Init makes the helpers and sets mGo, and many handlers do nothing
 * while mGo is null. ChangeMesh swaps the model during battle and rebinds the helpers through
 * UpdateModel. Destroy plays the death and, except for base buildings, leads to Release, which
 * gives the model back and clears mGo.
 */
#include "Scripts/BattleRender/UnitInstance.h"

#include "Externals/OstrelLib/Engine/IntColor.h"
#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/CameraShaker.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/TransformHolder.h"
#include "Scripts/BattleRender/UnitGaugeUI.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Torka {

namespace {

std::shared_ptr<const UnitRenderData> NotFoundRow()
{
    static const auto row = [] {
        auto r = std::make_shared<UnitRenderData>();
        r->id = "NotFound";
        r->asset = "NotFound";
        r->scale = 1;
        return r;
    }();
    return row;
}

// An empty part matches any text that is not empty, as the search then stops at the first
// character.
bool ContainsNoCase(std::string_view text, std::string_view part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               // The cast matters: tolower is undefined for negative values, which a plain char
               // can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// Visits the transform itself first, then its children depth first. The child count is read again
// on each turn, so fn should not add or remove children.
void ForEachTransform(Host::Transform& tm, const auto& fn)
{
    fn(tm);
    for (int32_t i = 0; i < tm.ChildCount(); ++i)
        ForEachTransform(tm.GetChild(i), fn);
}

Host::Transform* ParentOf(Host::SceneObject* obj)
{
    return obj != nullptr ? obj->GetTransform().Parent() : nullptr;
}

}  // namespace

UnitInstance::UnitInstance(ActorComp* actor, ClientBattleRenderer* parent) : mParent(parent), mActor(actor)
{
    const BattlePlayer* viewer = parent != nullptr ? parent->Player() : nullptr;
    mIsMyTeam = viewer != nullptr && viewer->Team() == actor->Team();
    mIsMyUnit = viewer != nullptr && viewer == actor->Player();
    mRenderData = NotFoundRow();
}

UnitInstance::~UnitInstance() = default;

bool UnitInstance::IsComaOrDead() const
{
    return mIsComaState || mActor->IsDead();
}

Host::SceneObject* UnitInstance::AcquireModel()
{
    mRenderData = NotFoundRow();
    if (const auto& gameData = GetGameData(); gameData && mActor->UnitData() != nullptr) {
        const auto row = gameData->UnitRenderData.find(mActor->UnitData()->id);
        if (row != gameData->UnitRenderData.end() && row->second)
            mRenderData = row->second;
    }
    int32_t skinId = 0;
    if (mParent != nullptr && mActor->Player() != nullptr && mActor->UnitData() != nullptr) {
        // Skins belong to the original card, so a unit whose card was changed is first traced back
        // to it. Skin 0 is used when there is no renderer, player or unit data.
        const std::string origin =
            mActor->Player()->Skill().CardChange2().GetOriginCardId(mActor->UnitData()->id);
        skinId = mParent->GetSkinIdForCard(mActor->Player()->Index(), origin);
    }
    mAssetPath = BattleUtil::GetUnitAsset(skinId, mRenderData->asset);
    Host::SceneObject* model = nullptr;
    if (ObjectPool* pool = RenderServices::Pool())
        model = pool->AcquireObject("CH/" + mAssetPath, mParent != nullptr ? mParent->Container() : nullptr);
    if (model == nullptr) {
        if (mParent != nullptr)
            mParent->ReportMissingModel("CH/" + mAssetPath);
        model = OstrelLib::LUtil::Instantiate("CH/NotFound");
    }
    if (model == nullptr)
        return nullptr;
    auto* holder = model->GetComponent<TransformHolder>();
    if (holder == nullptr)
        holder = &model->AddComponent<TransformHolder>();
    holder->Init();
    return model;
}

// The helpers are made even when no model could be had, so later calls find them. They must exist
// before UpdateModel, which uses them without a null check.
void UnitInstance::Init()
{
    Host::SceneObject* model = AcquireModel();
    mAnim = std::make_unique<UnitAnimation>(this);
    mMaterial = std::make_unique<UnitMaterial>(this, false);
    mPosLerper = std::make_unique<UnitPosLerper>(this);
    mEffect = std::make_unique<UnitEffect>(this);
    mSound = std::make_unique<UnitSound>(this);
    mPosLerper->Init();
    if (model == nullptr)
        return;
    CreateAttachedMeshes(*model);
    UpdateModel(model);
}

// Adds up to three extra meshes: a second asset beside the model, the unit to be spawned on its
// body point, and the shield. Without a pool it returns at once, so the shield mesh is not made
// either.
void UnitInstance::CreateAttachedMeshes(Host::SceneObject& model)
{
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr)
        return;
    if (!mRenderData->additionalAsset.empty()) {
        // This mesh shares the model's parent instead of hanging under the model. It therefore
        // needs its own position, rotation and scale here, and its own handling in SetVisible,
        // UpdateCloak and Release.
        mAdditionalObj = pool->AcquireObject("CH/" + mRenderData->additionalAsset, ParentOf(&model));
        if (mAdditionalObj != nullptr) {
            const OstrelLib::LVector3 world = MapConvert::ToWorld(mActor->Pos());
            Host::Transform& tm = mAdditionalObj->GetTransform();
            tm.SetLocalPosition(Host::Vector3(world.X, world.Y, world.Z));
            tm.SetLocalRotation(OstrelLib::Engine::Quaternion(mActor->Dir()));
            const float s = mRenderData->scale2;
            tm.SetLocalScale(Host::Vector3(s, s, s));
        }
    }
    if (!mRenderData->spawnUnitAsset.empty()) {
        Host::Transform* body = model.GetTransform().Find("Dummy_root/Point_Body");
        mSpawnUnitObj = pool->AcquireObject("CH/" + mRenderData->spawnUnitAsset, body);
        if (mSpawnUnitObj != nullptr) {
            Host::Transform& tm = mSpawnUnitObj->GetTransform();
            tm.SetLocalPosition(Host::Vector3(0, 0, 0));
            tm.SetLocalRotation(Host::Quaternion::AngleAxis(90, Host::Vector3(1, 0, 0)));
            tm.SetLocalScale(Host::Vector3::One());
        }
    }
    // Both the current and the maximum shield must be at least 1, so an actor whose shield is
    // already used up gets no shield mesh.
    if (mActor->Shield() >= 1 && mActor->MaxShield() >= 1) {
        mShieldObj = OstrelLib::LUtil::Instantiate("CH/" + mAssetPath + "_Shield", &model.GetTransform());
        if (mShieldObj != nullptr) {
            Host::Transform& tm = mShieldObj->GetTransform();
            tm.SetLocalPosition(Host::Vector3(0, 0, 0));
            tm.SetLocalRotation(Host::Quaternion::Identity());
            tm.SetLocalScale(Host::Vector3::One());
        }
    }
}

// Binds the view to a model, at first by Init and later by each ChangeMesh. mGo, mTm and
// mBehaviour always change together, and mBehaviour is the component that delayed calls are tied
// to.
void UnitInstance::UpdateModel(Host::SceneObject* model)
{
    mGo = model;
    mTm = &model->GetTransform();
    mBehaviour = model->GetComponent<OstrelLib::Engine::LEmptyComponent>();
    if (mBehaviour == nullptr)
        mBehaviour = &model->AddComponent<OstrelLib::Engine::LEmptyComponent>();
    mAnim->UpdateModel(*model);
    mMaterial->UpdateModel();
    // The additional mesh was not swapped, but its material is taken out of any appear fade and
    // set fully opaque.
    if (mAdditionMaterial) {
        mAdditionMaterial->StopAppear();
        mAdditionMaterial->SetAppearAlpha(1);
        mAdditionMaterial->SetNeedUpdate();
    }
    mPosLerper->UpdateModel();
    mSound->UpdateModel();
}

// Swaps the model for another pooled one under the same parent. On failure it returns false and
// leaves the old model and its effects untouched, so callers can ask for a mesh that may not
// exist.
bool UnitInstance::ChangeMesh(const std::string& assetName)
{
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr || mGo == nullptr)
        return false;
    // The new model is acquired before anything of the old one is given up, which is what makes a
    // failed swap harmless.
    Host::SceneObject* model = pool->AcquireObject("CH/" + assetName, ParentOf(mGo));
    if (model == nullptr)
        return false;
    // Effects are cleared while the old model is still held, before it goes back to the pool.
    mEffect->ClearLoopFX();
    mEffect->ClearEffectFX();
    pool->ReleaseObject(mGo);
    UpdateModel(model);
    mEffect->InitShadowMeshes();
    return true;
}

bool UnitInstance::SkinTest(const std::string& suffix)
{
    return mRenderData != nullptr && ChangeMesh(mRenderData->asset + suffix);
}

// Builds the view and starts its entry. Without a model it stops after Init, so the party is not
// told and no effect is replayed.
void UnitInstance::AppearStart(float appearTime, AppearMode appearMode)
{
    Init();
    if (mGo == nullptr)
        return;
    mAnim->Appear(appearTime, appearMode);
    mEffect->Appear(appearTime, appearMode);
    mMaterial->Appear();
    mSound->Appear();
    // Acts only on actors with a CloakComp: these start out cloaked, at once and without a fade.
    UpdateCloak(true, true);
    if (mActor->UnitType() == UnitType::object && mActor->UnitData() != nullptr &&
        mActor->UnitData()->showGauge)
        ProgressBarGauge::Show(this, ProgressBarGauge::Type::Bar, appearTime, {});
    ScaleSoldierBone();
    if (mPartyInst != nullptr)
        mPartyInst->AppearStart(mActor, appearTime, appearMode);
    // Effects attached before the model existed reached only the gauge, if there was one. They are
    // replayed here so that the animation and effect helpers learn of them.
    if (const EffectComp* effects = mActor->EffectComp())
        for (EffectInst* inst : effects->GetAttachedEffects())
            OnEffectAttach(inst);
}

void UnitInstance::ScaleSoldierBone()
{
    const float s = mRenderData->soldierScale;
    if (s <= 0 || mTm == nullptr)
        return;
    // The scale is set, not multiplied, so running this again on the same model changes nothing.
    ForEachTransform(*mTm, [s](Host::Transform& tm) {
        if (ContainsNoCase(tm.Owner().Name(), "Dummy_Sol"))
            tm.SetLocalScale(Host::Vector3(s, s, s));
    });
}

void UnitInstance::AppearFinish()
{
    if (mPartyInst != nullptr)
        mPartyInst->AppearFinish(mActor);
    if (mAnim)
        mAnim->AppearFinish();
    // mAdditionMaterial exists only after a cloak change on a unit with an additional mesh, so the
    // second entry is often null.
    for (UnitMaterial* m : {mMaterial.get(), mAdditionMaterial.get()}) {
        if (m == nullptr)
            continue;
        m->StopAppear();
        m->SetAppearAlpha(1);
        m->SetNeedUpdate();
    }
}

void UnitInstance::MoveTo(const OstrelLib::LVector2& pos, OstrelLib::fixangle dir)
{
    if (mPosLerper)
        mPosLerper->MoveTo(pos, dir, UnitPosLerper::TickDuration);
}

// Serves hit points and, through OnShieldChanged, shield points; shielded tells which of the two
// fromHp and toHp count.
void UnitInstance::OnHpChanged(int32_t fromHp, int32_t toHp, ActorComp* attacker, WeaponInst* weapon,
                               bool isPlayHitEffect, bool shielded)
{
    // Lets every loss through, but drops a change without loss that starts at the actor's maximum
    // hit points. With a maximum of 500, 500 to 500 is ignored, while 300 to 400 and 500 to 450
    // are reported.
    if (toHp < fromHp || fromHp != mActor->MaxHP()) {
        if (mPartyInst != nullptr)
            mPartyInst->OnHpChanged(fromHp, toHp, weapon != nullptr || shielded);
        if (isPlayHitEffect)
            PlayHit(fromHp, toHp, attacker, weapon);
    }
    if (toHp == 0 && shielded && mShieldObj != nullptr) {
        Host::SceneObject* shield = mShieldObj;
        // The pointer is cleared before the shield is handed on, so that Release does not destroy
        // it a second time and a repeated report of 0 does not replay the break.
        mShieldObj = nullptr;
        RenderUtil::DestroyShield(*this, *shield);
        if (mEffect)
            mEffect->PlayShieldDestroyEffect();
        if (mSound)
            mSound->ShieldDestroy();
    }
    // Only hit points step the damaged meshes: stepping them by the shield's points would show a
    // shielded base at full health as ruined.
    if (!shielded)
        ChangeDamagedMesh(toHp, mActor->MaxHP());
}

// Only a loss with both a known attacker and a weapon is shown as a hit. The hit effect plays even
// on a unit in coma or dead, but the colour flicker does not.
void UnitInstance::PlayHit(int32_t fromHp, int32_t toHp, ActorComp* attacker, WeaponInst* weapon)
{
    if (toHp >= fromHp || attacker == nullptr || weapon == nullptr || mEffect == nullptr)
        return;
    mEffect->PlayHitEffect(attacker, weapon, false);
    if (IsComaOrDead() || mMaterial == nullptr)
        return;
    const auto& gameData = GetGameData();
    if (!gameData)
        return;
    const auto row = gameData->UnitFlickeringData.find(mIsMyTeam ? FlickeringType::allyDamage
                                                                 : FlickeringType::enemyDamage);
    if (row == gameData->UnitFlickeringData.end() || !row->second)
        return;
    mMaterial->FlickerOverlayColor(OstrelLib::Engine::IntColor(row->second->color), row->second->speed);
}

// Splits the hit points into thirds. Of 3000, 2000 gives floor(2.0) = 2 and step 0, 1999 gives
// step 1, 999 gives step 2, and full health gives -1. maxHp must be above 0, which
// ChangeDamagedMesh checks.
int32_t UnitInstance::DamagedMeshStep(int32_t hp, int32_t maxHp)
{
    const auto a =
        static_cast<int32_t>(std::floor(static_cast<float>(hp) * 3.0f / static_cast<float>(maxHp)));
    return 2 - a;
}

void UnitInstance::ChangeDamagedMesh(int32_t hp, int32_t maxHp)
{
    if (!mActor->IsMainBase() || maxHp <= 0)
        return;
    const int32_t step = DamagedMeshStep(hp, maxHp);
    // The step only ever rises, so healing a main base does not bring back a less damaged mesh.
    if (step <= mMeshStep)
        return;
    mMeshStep = step;
    // The suffix is the step plus one in two digits, so step 1 loads the asset name followed by
    // "02". The step is recorded before the swap, so a missing mesh is not tried again at each
    // hit.
    ChangeMesh(fmt::format("{}{:02}", mRenderData->asset, 1 + step));
    if (mAnim)
        mAnim->UpdateIdleAnim(false);
    if (mEffect && mTm != nullptr)
        mEffect->PlayFX("Death/FX_Death_Tower_Dust", mTm->Position(), mActor->Dir());
}

void UnitInstance::OnTurretRotate(int32_t turretIndex, OstrelLib::fixangle localDir)
{
    if (mAnim)
        mAnim->OnTurretRotate(turretIndex, localDir);
}

void UnitInstance::CaptureWeapon(WeaponKind kind)
{
    if (kind == WeaponKind::none || mGo == nullptr)
        return;
    const std::string name(OstrelLib::LEnum<WeaponKind>::ToString(kind));
    ChangeMesh(mAssetPath + "_" + name);
    if (mActor->UnitData() != nullptr)
        mSound->SetSoundData(mActor->UnitData()->id + "_" + name);
    // The idle animation is chosen again because the swap has put a new model under the animation
    // helper.
    mAnim->UpdateIdleAnim(false);
}

std::optional<Host::Vector3> UnitInstance::OnPrepareWeapon(WeaponInst* weapon)
{
    return mEffect ? mEffect->PlayPrepare(weapon) : std::nullopt;
}

std::optional<Host::Vector3> UnitInstance::OnFireWeapon(WeaponInst* weapon)
{
    // Only the unit's own weapons (or one that asks for it) sound; captured and spawned ones stay silent.
    const UnitData* unit = mActor != nullptr ? mActor->UnitData() : nullptr;
    if (mSound && weapon != nullptr && unit != nullptr &&
        (weapon->forceFireWeaponSound || weapon->data->id == unit->weapon ||
         weapon->data->id == unit->secondWeapon || weapon->data->id == unit->squadWeapon))
        mSound->FireWeapon(weapon->type);
    return mEffect ? mEffect->PlayMuzzle(weapon) : std::nullopt;
}

// Called on the view of the unit that was hit. The splash effect is this view's, while the impact
// sound comes from the attacker's view. An attacker that was already destroyed has null render
// data and makes no sound.
void UnitInstance::OnAttackSplash(ActorComp* attacker, const OstrelLib::LVector2& targetPos,
                                  WeaponInst* weapon, OstrelLib::fixangle atkAngle)
{
    if (weapon == nullptr || !weapon->IsSplash())
        return;
    if (mEffect)
        mEffect->PlaySplashEffect(attacker, targetPos, weapon, atkAngle);
    if (auto* attackerView =
            attacker != nullptr ? static_cast<UnitInstance*>(attacker->RenderData()) : nullptr;
        attackerView != nullptr && attackerView->mSound)
        attackerView->mSound->HitWeapon(weapon->type);
    CameraShaker::Do(mIsMyTeam, weapon->data->hitCameraShakeId);
}

void UnitInstance::OnBounceAttack(ActorComp* attacker, WeaponInst* weapon)
{
    if (mEffect && attacker != nullptr && weapon != nullptr)
        mEffect->PlayHitEffect(attacker, weapon, true);
    if (UnitGaugeUI* gauge = PartyGauge())
        gauge->FX().OnBounceAttack();
}

void UnitInstance::OnBounceAttackByAngledArmor(ActorComp* attacker, WeaponInst* weapon)
{
    if (mEffect && attacker != nullptr && weapon != nullptr)
        mEffect->PlayHitEffect(attacker, weapon, true);
    if (UnitGaugeUI* gauge = PartyGauge())
        gauge->FX().OnBounceAttackByAngledArmor();
}

void UnitInstance::OnCriticalAttack()
{
    if (UnitGaugeUI* gauge = PartyGauge())
        gauge->FX().OnCriticalAttack();
}

// Null when the unit has no party view or that view has no gauge, so each caller checks it.
UnitGaugeUI* UnitInstance::PartyGauge() const
{
    return mPartyInst != nullptr ? mPartyInst->Gauge() : nullptr;
}

void UnitInstance::OnShieldChanged(int32_t fromHp, int32_t toHp, ActorComp* attacker, WeaponInst* weapon,
                                   bool isPlayHitEffect)
{
    OnHpChanged(fromHp, toHp, attacker, weapon, isPlayHitEffect, true);
}

// Like OnHpChanged, but also lays out the gauge's length and tick marks again, for changes that
// move the total. It neither breaks the shield mesh nor steps the damaged meshes.
void UnitInstance::OnHpAndTicksChanged(int32_t fromHp, int32_t toHp, ActorComp* attacker, WeaponInst* weapon,
                                       bool shielded)
{
    if (toHp < fromHp || fromHp != mActor->MaxHP()) {
        if (mPartyInst != nullptr) {
            mPartyInst->OnHpChanged(fromHp, toHp, weapon != nullptr || shielded);
            if (UnitGaugeUI* gauge = PartyGauge())
                gauge->SetLengthAndTicks();
        }
        PlayHit(fromHp, toHp, attacker, weapon);
    }
}

void UnitInstance::IncreaseMaxHp(int32_t hp)
{
    if (UnitGaugeUI* gauge = PartyGauge())
        gauge->IncreaseMaxHp(hp);
}

void UnitInstance::OnShowGaugeUI()
{
    // A change from 0 to 0 is neither loss nor gain, so it brings up the gauge's parts without a
    // flicker or a heal icon.
    if (UnitGaugeUI* gauge = PartyGauge())
        gauge->OnHpChanged(0, 0, false);
}

// The flags are bits of one number: 6 is 2 + 4, so the gauge stays and a timer is shown. A missing
// effect or unreadable text counts as 0, which means no timer.
void UnitInstance::OnComaState(EffectInst* effectInst)
{
    // The third data value holds the coma's flags: canHeal 1, showGauge 2, showTimer 4.
    constexpr int32_t showGauge = 2;
    constexpr int32_t showTimer = 4;
    int32_t flags = 0;
    if (effectInst != nullptr)
        flags = OstrelLib::LNumberParse::ParseInt<int32_t>(effectInst->DataValue3()).value_or(0);
    // The gauge belongs to the whole party, so it is released only when this unit is the party's
    // single member.
    if ((flags & showGauge) == 0 && mActor->Party() != nullptr && mActor->Party()->MemberCount() == 1)
        if (UnitGaugeUI* gauge = PartyGauge())
            gauge->Release();
    const float duration = effectInst != nullptr ? effectInst->DataValue() : 0.0f;
    if (duration > 0 && (flags & showTimer) != 0)
        ProgressBarGauge::Show(this, ProgressBarGauge::Type::Bomb, duration, {});
    mIsComaState = true;
    if (mSound)
        mSound->Coma();
}

void UnitInstance::OnRebuildState(float duration)
{
    // Older progress gauges go first, so that the rebuild timer is not shown along with one left
    // from the coma.
    ClearProgressBarGague();
    ProgressBarGauge::Show(this, ProgressBarGauge::Type::Bomb, duration, {});
}

// The view owns the gauge. The returned pointer is only borrowed and is invalid after
// ClearProgressBarGague.
ProgressBarGauge* UnitInstance::AddProgressBarGague(std::unique_ptr<ProgressBarGauge> gauge)
{
    return mAttachedGauges.emplace_back(std::move(gauge)).get();
}

void UnitInstance::ClearProgressBarGague()
{
    for (const auto& gauge : mAttachedGauges)
        gauge->SetProgress(-1, -1);
    mAttachedGauges.clear();
}

void UnitInstance::OnCompletedSpawnOnEngage()
{
    if (mSpawnUnitObj == nullptr)
        return;
    Host::SceneObject* mesh = mSpawnUnitObj;
    // Cleared before the fade starts, so that Release does not destroy a mesh that is already
    // fading out.
    mSpawnUnitObj = nullptr;
    RenderUtil::FadeSpawnUnitAsset(*this, *mesh);
}

void UnitInstance::OnEffectAttach(EffectInst* inst)
{
    // The gauge keeps the bounce and critical texts even before the model is there.
    if (UnitGaugeUI* gauge = PartyGauge(); gauge != nullptr && inst != nullptr)
        gauge->FX().OnEffectAttach(inst->Data());
    if (mGo == nullptr)
        return;
    mAnim->OnEffectAttach(inst);
    mEffect->OnEffectAttach(inst);
}

void UnitInstance::OnEffectDetach(EffectInst* inst)
{
    if (UnitGaugeUI* gauge = PartyGauge())
        gauge->FX().SetNeedRefresh();
    if (mGo == nullptr)
        return;
    mAnim->OnEffectDetach(inst);
    mEffect->OnEffectDetach(inst);
}

void UnitInstance::OnEffectApply(EffectInst* inst)
{
    if (UnitGaugeUI* gauge = PartyGauge(); gauge != nullptr && inst != nullptr)
        gauge->FX().OnEffectApply(inst->Data());
}

void UnitInstance::OnEffectRefreshFX(EffectInst* /*inst*/)
{
    if (UnitGaugeUI* gauge = PartyGauge())
        gauge->FX().SetNeedRefresh();
}

// Does nothing for actors without a CloakComp, so callers need not check for one.
void UnitInstance::UpdateCloak(bool cloaked, bool imm)
{
    if (mGo == nullptr || mActor->Get<CloakComp>() == nullptr)
        return;
    mMaterial->UpdateCloak(cloaked, imm);
    if (UnitGaugeUI* gauge = PartyGauge())
        gauge->UpdateCloak(imm);
    mEffect->UpdateCloak(cloaked, imm);
    mSound->UpdateCloak(cloaked);
    if (mAdditionalObj != nullptr) {
        // The additional mesh gets its own material helper at the first cloak change, since most
        // of a view's life may pass without one.
        if (!mAdditionMaterial) {
            mAdditionMaterial = std::make_unique<UnitMaterial>(this, true);
            mAdditionMaterial->UpdateModel();
        }
        mAdditionMaterial->UpdateCloak(cloaked, imm);
    }
}

// Tells the party, detaches the view from the actor, plays the death and plans the release. The
// actor's render data is cleared even without a model, so the battle no longer reaches this view
// through it.
void UnitInstance::Destroy(const DeathInfo* deathInfo)
{
    if (mPartyInst != nullptr)
        mPartyInst->OnMemberDestroy(mActor);
    mActor->SetRenderData(nullptr);
    if (mGo == nullptr)
        return;
    const auto& gameData = GetGameData();
    const DeathCommonData* death = gameData ? gameData->DeathCommonData.get() : nullptr;
    const auto type = static_cast<std::size_t>(mActor->UnitType());
    float bodyTime = death != nullptr && type < death->remainTime.size() ? death->remainTime[type] : 0.0f;
    const float fade = death != nullptr ? death->fadeOut : 0.0f;
    // Skip mode leaves out the sound, the dead mesh and the death animation, so the body time is
    // then the table's remain time alone.
    if (mParent == nullptr || !mParent->SkipMode()) {
        mSound->Death();
        ChangeMesh(mAssetPath + "_Dead");
        bodyTime += mAnim->Death(deathInfo);
    }
    UpdateCloak(false, true);
    mEffect->PlayDeathEffect(deathInfo, bodyTime);
    mEffect->ClearLoopFX();
    // A destroyed base building stays on the field: it is neither faded nor released here.
    if (mActor->IsBaseBuilding())
        return;
    const bool mine = mRenderData->mine;
    // The body rests for d seconds and then fades for f. With a remain time of 1, a death
    // animation of 2 and a fade of 0.5, the release comes after 3.5 seconds. A mine has 0 for both
    // and goes at once.
    const float d = mine ? 0.0f : bodyTime;
    const float f = mine ? 0.0f : fade;
    mMaterial->SetAlpha(0, f, d);
    if (d + f <= 0) {
        Release(true);
        return;
    }
    // The call is tied to mBehaviour as it is now, after ChangeMesh may have replaced it with the
    // dead model's component.
    OstrelLib::Engine::LExtenstionScene::DelayedCall(mBehaviour, d + f, [this] { Release(true); });
}

// For example, a main base in goldRush gives "FX/Misc/FX_Misc_Base_Gold" and a bunker in gemRush
// "FX/Misc/FX_Misc_Bunker_Gem". An empty name means that the mode has no such effect.
std::string UnitInstance::GoodsEffectName(bool mainBase, EventModeType eventModeType)
{
    if (eventModeType != EventModeType::goldRush && eventModeType != EventModeType::gemRush)
        return {};
    return fmt::format("FX/Misc/FX_Misc_{}_{}", mainBase ? "Base" : "Bunker",
                       eventModeType == EventModeType::goldRush ? "Gold" : "Gem");
}

// Plays only for base buildings of the other team, outside team play. The effect hangs on the
// model and is destroyed after the fade, remain and death animation times together.
void UnitInstance::DestroyOnEventMode(const DeathInfo* deathInfo, EventModeType eventModeType)
{
    if (mGo == nullptr || !mActor->IsBaseBuilding() || mIsMyTeam)
        return;
    if (mParent != nullptr && mParent->TeamPlayMode())
        return;
    const std::string name = GoodsEffectName(mActor->IsMainBase(), eventModeType);
    if (name.empty())
        return;
    Host::SceneObject* goods = OstrelLib::LUtil::Instantiate(name, mTm);
    if (goods == nullptr)
        return;
    goods->GetTransform().SetLocalPosition(Host::Vector3(0, 0, 0));
    const auto& gameData = GetGameData();
    const DeathCommonData* death = gameData ? gameData->DeathCommonData.get() : nullptr;
    const auto type = static_cast<std::size_t>(mActor->UnitType());
    float life = death != nullptr ? death->fadeOut : 0.0f;
    if (death != nullptr && type < death->remainTime.size())
        life += death->remainTime[type];
    life += mAnim->Death(deathInfo);
    OstrelLib::Engine::LExtenstionScene::DelayedCall(mBehaviour, life,
                                                     [goods] { goods->GetScene().Destroy(*goods); });
}

// Takes the view apart; a second call finds mGo null and does nothing. The helpers let go first,
// while the model is still held.
void UnitInstance::Release(bool removeFromParent)
{
    if (mGo == nullptr)
        return;
    mAnim->Release();
    mMaterial->Release();
    mEffect->ClearLoopFX();
    mEffect->ClearEffectFX();
    mSound->Release();
    if (mAdditionMaterial) {
        mAdditionMaterial->Release();
        mAdditionMaterial.reset();
    }
    ObjectPool* pool = RenderServices::Pool();
    if (mAdditionalObj != nullptr && pool != nullptr)
        pool->ReleaseObject(mAdditionalObj);
    mAdditionalObj = nullptr;
    // These meshes hang under the model, so they are removed before it returns to the pool;
    // otherwise its next user would get them too.
    for (Host::SceneObject** obj : {&mShieldObj, &mSpawnUnitObj}) {
        if (*obj != nullptr)
            (*obj)->GetScene().Destroy(**obj);
        *obj = nullptr;
    }
    for (const auto& gauge : mAttachedGauges)
        gauge->SetProgress(-1, -1);
    if (pool != nullptr)
        pool->ReleaseObject(mGo);
    else
        mGo->GetScene().Destroy(*mGo);
    mGo = nullptr;
    mTm = nullptr;
    mBehaviour = nullptr;
    // Comes last, when the pointers are already cleared, so the renderer is handed a view that no
    // longer holds a model.
    if (removeFromParent && mParent != nullptr)
        mParent->RemoveInstance(this);
}

void UnitInstance::FrameStep()
{
    if (mGo == nullptr || mParent == nullptr)
        return;
    const float dt = mParent->FrameDeltaTime();
    mAnim->FrameStep(dt);
    mPosLerper->FrameStep(dt);
}

void UnitInstance::LateFrameStep()
{
    if (mGo == nullptr || mParent == nullptr)
        return;
    mAnim->LateFrameStep(mParent->FrameDeltaTime());
    // The material values are written after the late animation step, once per frame.
    mMaterial->UpdateVariables();
    if (mAdditionMaterial)
        mAdditionMaterial->UpdateVariables();
}

void UnitInstance::Tick()
{
    if (mGo == nullptr)
        return;
    mEffect->Tick();
    // The coma flag is set by OnComaState but has no end event here; it is dropped on the first
    // tick on which the actor's effects no longer report a coma.
    if (mIsComaState && (mActor->EffectComp() == nullptr || !mActor->EffectComp()->IsComa()))
        mIsComaState = false;
}

// The shield and spawn meshes follow the model as its children, but the additional mesh is its
// sibling and has to be switched separately.
void UnitInstance::SetVisible(bool visible)
{
    if (mGo != nullptr)
        mGo->SetActive(visible);
    if (mAdditionalObj != nullptr)
        mAdditionalObj->SetActive(visible);
}

}  // namespace Torka
