/*
 * Plays the effects, sounds and looks of one unit view, from spawn to death. Effect objects come
 * out of the shared object pool through AcquireFXComp, are attached with the callback from
 * Handler, and go back when OnFXCompFinished runs. Looping effects are remembered by path, so that
 * a later call can find one again to refresh or stop it. Battle effects get a record in mEffectFXs
 * on attach; Tick keeps its clip in step and detach uses it to undo the changes. Appear has to run
 * first for the track, suspension and parachute parts to react.
 */
#include "Scripts/BattleRender/UnitEffect.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectCondKinds.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/DeathInfo.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/BattleRoomComponent.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/GroundRTT.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/BattleRender/UnitRenderParts.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

namespace {

constexpr std::string_view kScorched = "Scorched_NO_REF_FXDATA";
// The result is a raw pointer into the table, so it is valid as long as the table keeps the row.
// An empty id, an unknown id and an entry without a row all come back as null.
template <class Table>
auto FindRow(const Table& table, const std::string& id) -> decltype(table.begin()->second.get())
{
    if (id.empty())
        return nullptr;
    const auto it = table.find(id);
    return it != table.end() ? it->second.get() : nullptr;
}

void ReturnToPool(FXComp* fx)
{
    if (fx == nullptr)
        return;
    if (ObjectPool* pool = RenderServices::Pool())
        pool->ReleaseObject(&fx->Owner());
}

}  // namespace

UnitEffect::UnitEffect(UnitInstance* inst) : mInst(inst) {}

UnitEffect::~UnitEffect() = default;

// The callback holds a weak copy of mAlive, which tells whether this object still exists before
// the captured this is used. It is passed along wherever an attached effect must leave the lists
// when it ends.
std::function<void(FXComp*)> UnitEffect::Handler()
{
    // An effect may end after its view is gone: it then only goes back to the pool.
    return [this, alive = std::weak_ptr<const int>(mAlive)](FXComp* fx) {
        if (alive.expired())
            ReturnToPool(fx);
        else
            OnFXCompFinished(fx);
    };
}

bool UnitEffect::SkipMode() const
{
    return mInst != nullptr && mInst->Parent() != nullptr && mInst->Parent()->SkipMode();
}

// "Tank_[IFF]_Hit" becomes "Tank_Blue_Hit" for the own team and "Tank_Red_Hit" for the other. Each
// tag in the path is replaced; the search can go on from the same place because neither word
// contains the tag.
std::string UnitEffect::ReplaceIFF(std::string_view path, bool myTeam)
{
    std::string out(path);
    constexpr std::string_view tag = "[IFF]";
    for (std::size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at))
        out.replace(at, tag.size(), myTeam ? "Blue" : "Red");
    return out;
}

// The sound is looked up under the effect's path, and a path without a row or with an empty sound
// stays silent. AcquireFXComp passes the path before the team word is filled in, so the table key
// has to contain the tag as well.
void UnitEffect::PlaySound(std::string_view path)
{
    const auto& gameData = GetGameData();
    if (!gameData)
        return;
    const auto* row = FindRow(gameData->ArtAssetSoundData, std::string(path));
    if (row == nullptr || row->sound.empty())
        return;
    SoundGroup::PlaySound(row->sound);
}

// Counts per path and returns the number before the increase: 0 on the first call, 1 on the
// second. The map is created on the first call, so units that never ask hold none.
int32_t UnitEffect::FetchMultiBoneSequence(const std::string& path)
{
    if (!mMultiBoneSequence)
        mMultiBoneSequence.emplace();
    int32_t& count = (*mMultiBoneSequence)[path];
    return count++;
}

// With getExistLoop a listed loop of the same path is handed back instead of a second one;
// dontCreate then limits the call to that search and has no effect without getExistLoop. Null
// means that nothing was found, that there is no pool, or that the pool gave no object with an
// FXComp.
FXComp* UnitEffect::AcquireFXComp(std::string_view path, bool getExistLoop, bool dontCreate)
{
    const std::string replaced = ReplaceIFF(path, mInst != nullptr && mInst->IsMyTeam());
    if (getExistLoop) {
        for (FXComp* fx : mLoopFXs)
            if (fx->AssetPath() == replaced) {
                PlaySound(path);
                return fx;
            }
        if (dontCreate)
            return nullptr;
    }
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr)
        return nullptr;
    Host::Transform* container =
        mInst != nullptr && mInst->Parent() != nullptr ? mInst->Parent()->Container() : nullptr;
    Host::SceneObject* obj = pool->AcquireObject("FX/" + replaced, container);
    FXComp* fx = obj != nullptr ? obj->GetComponent<FXComp>() : nullptr;
    if (fx == nullptr) {
        // An object without an FXComp would have no end callback to bring it back, so it is
        // returned at once.
        if (obj != nullptr)
            pool->ReleaseObject(obj);
        return nullptr;
    }
    fx->SetAssetPath(replaced);
    // A loop taken without getExistLoop is not listed, so it can't be found by path later and
    // ClearLoopFX does not touch it.
    if (getExistLoop && fx->IsLoop())
        mLoopFXs.push_back(fx);
    PlaySound(path);
    return fx;
}

void UnitEffect::OnFXCompFinished(FXComp* fx)
{
    // The lists hold raw pointers, and the pool may give this object to another unit, so it leaves
    // both lists before it goes back.
    std::erase(mLoopFXs, fx);
    std::erase(mBaseMountFXs, fx);
    ReturnToPool(fx);
}

// Each call takes an effect of its own from the pool. Here and in the calls below a turret index
// of -1 stands for no turret.
FXComp* UnitEffect::AttachNew(std::string_view path, int32_t turretIndex)
{
    if (path.empty())
        return nullptr;
    FXComp* fx = AcquireFXComp(path, false, false);
    if (fx != nullptr)
        fx->AttachTo(*this, Handler(), turretIndex);
    return fx;
}

FXComp* UnitEffect::AttachForReuse(std::string_view path)
{
    FXComp* fx = AcquireFXComp(path, true, false);
    if (fx != nullptr)
        fx->AttachTo(*this, Handler(), -1);
    return fx;
}

const UnitFXData* UnitEffect::GetUnitFXData() const
{
    const auto& gameData = GetGameData();
    if (!gameData || mInst == nullptr || mInst->Actor() == nullptr || mInst->Actor()->UnitData() == nullptr)
        return nullptr;
    return FindRow(gameData->UnitFXData, mInst->Actor()->UnitData()->fxId);
}

const WeaponFXData* UnitEffect::GetWeaponFXData(const WeaponInst* weapon)
{
    const auto& gameData = GetGameData();
    if (!gameData || weapon == nullptr || weapon->data == nullptr)
        return nullptr;
    return FindRow(gameData->WeaponFXData, weapon->data->fxId);
}

// Places an effect in the world and not on a unit. Its end callback is the plain pool return, so
// no UnitEffect lists it or is needed when it ends. The path is used as given, without filling in
// the team word.
FXComp* UnitEffect::PlayFX(ClientBattleRenderer* renderer, std::string_view path, Host::Vector3 position,
                           OstrelLib::fixangle direction)
{
    if ((renderer != nullptr && renderer->SkipMode()) || path.empty())
        return nullptr;
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr)
        return nullptr;
    Host::SceneObject* obj =
        pool->AcquireObject("FX/" + std::string(path), renderer != nullptr ? renderer->Container() : nullptr);
    FXComp* fx = obj != nullptr ? obj->GetComponent<FXComp>() : nullptr;
    if (fx == nullptr) {
        if (obj != nullptr)
            pool->ReleaseObject(obj);
        return nullptr;
    }
    fx->AttachTo(position, OstrelLib::Engine::Quaternion(direction), &ReturnToPool);
    PlaySound(path);
    return fx;
}

FXComp* UnitEffect::PlayFX(std::string_view path, Host::Vector3 position, OstrelLib::fixangle direction)
{
    return PlayFX(mInst != nullptr ? mInst->Parent() : nullptr, path, position, direction);
}

void UnitEffect::Appear(float appearTime, AppearMode appearMode)
{
    Host::SceneObject* model = mInst != nullptr ? mInst->Go() : nullptr;
    if (model != nullptr) {
        // These parts are kept for later calls: DisableTrack goes through the sources, and moving
        // and hits give impulses to the suspension. If the model has several suspensions, the
        // first one counts.
        mTrackTrailSources = model->GetComponentsInChildren<TrackTrailSource>(true);
        for (TrackTrailSource* source : mTrackTrailSources)
            source->Init(mInst);
        const auto suspensions = model->GetComponentsInChildren<VehicleSuspension>(true);
        mVehicleSuspension = suspensions.empty() ? nullptr : suspensions.front();
        if (mVehicleSuspension != nullptr)
            mVehicleSuspension->Init(mInst);
        InitShadowMeshes();
        if (appearMode == AppearMode::Parachute) {
            const auto parachutes = model->GetComponentsInChildren<Parachute>(true);
            if (!parachutes.empty()) {
                mParachute = parachutes.front();
                mParachute->ShowParachute(appearTime, mInst);
            }
        }
    }
    PlaySpawnEffect();
}

void UnitEffect::InitShadowMeshes()
{
    if (mInst == nullptr)
        return;
    for (Host::SceneObject* obj : {mInst->Go(), mInst->AdditionalObj()})
        if (obj != nullptr)
            for (ShadowMesh* mesh : obj->GetComponentsInChildren<ShadowMesh>(true))
                mesh->Init(mInst);
}

void UnitEffect::PlaySpawnEffect()
{
    if (SkipMode())
        return;
    if (const UnitFXData* row = GetUnitFXData())
        AttachNew(row->spawn, -1);
}

void UnitEffect::PlayLandingEffect()
{
    if (SkipMode())
        return;
    if (const UnitFXData* row = GetUnitFXData())
        AttachNew(row->landing, -1);
}

void UnitEffect::PlayShieldDestroyEffect()
{
    if (SkipMode())
        return;
    const auto& gameData = GetGameData();
    if (gameData && gameData->DeathCommonData)
        AttachNew(gameData->DeathCommonData->shieldDeathEffect, -1);
}

void UnitEffect::PlayMovingEffect(bool moving)
{
    if (mVehicleSuspension != nullptr)
        mVehicleSuspension->MovingImpulse(moving);
    const UnitFXData* row = GetUnitFXData();
    if (row == nullptr || row->moving.empty())
        return;
    if (mCloaked)
        moving = false;
    // When the unit stops, dontCreate is set, so no effect is fetched just to be stopped. A
    // cloaked unit is treated as standing still here, though the suspension above was given the
    // real movement.
    FXComp* fx = AcquireFXComp(row->moving, true, !moving);
    if (fx == nullptr)
        return;
    if (!moving)
        fx->Stop(false);
    else
        fx->AttachTo(*this, Handler(), -1);
}

// The parts are attached from last to first, so the place returned is that of the earliest part
// that has one. With two parts that both report a place, the second is attached first and the
// first then overwrites its result. The weapon must not be null.
std::optional<Host::Vector3> UnitEffect::PlayParts(WeaponInst* weapon, const std::vector<std::string>& parts)
{
    std::optional<Host::Vector3> placed;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (FXComp* fx = AcquireFXComp(*it, false, false))
            if (auto at = fx->AttachTo(*this, Handler(), weapon->turretIndex))
                placed = at;
    return placed;
}

std::optional<Host::Vector3> UnitEffect::PlayPrepare(WeaponInst* weapon)
{
    if (SkipMode() || weapon == nullptr)
        return std::nullopt;
    const WeaponFXData* row = GetWeaponFXData(weapon);
    if (row == nullptr || row->prepare.empty())
        return std::nullopt;
    return PlayParts(weapon, row->prepares);
}

std::optional<Host::Vector3> UnitEffect::PlayMuzzle(WeaponInst* weapon)
{
    if (SkipMode() || weapon == nullptr)
        return std::nullopt;
    const WeaponFXData* row = GetWeaponFXData(weapon);
    if (row == nullptr || row->muzzle.empty())
        return std::nullopt;
    if (!row->pushInfantry)
        return PlayParts(weapon, row->muzzles);
    // Pushing muzzles start a frame later with no turret; there is no place to report yet.
    if (mInst != nullptr && mInst->Behaviour() != nullptr) {
        // The list is copied because the callback runs after this call has returned and must not
        // rely on the row.
        const std::vector<std::string> parts = row->muzzles;
        OstrelLib::Engine::LExtenstionScene::DelayedCall(
            mInst->Behaviour(), Host::World::Current().DeltaTime(), [this, parts] {
                for (auto it = parts.rbegin(); it != parts.rend(); ++it)
                    AttachNew(*it, -1);
            });
    }
    return std::nullopt;
}

void UnitEffect::PlaySplashEffect(ActorComp* attacker, const OstrelLib::LVector2& targetPos,
                                  WeaponInst* weapon, OstrelLib::fixangle atkAngle)
{
    if (SkipMode() || weapon == nullptr || weapon->data == nullptr)
        return;
    const WeaponFXData* row = GetWeaponFXData(weapon);
    if (row == nullptr || row->splash.empty())
        return;
    UnitInstance* attackerView =
        attacker != nullptr ? static_cast<UnitInstance*>(attacker->RenderData()) : nullptr;
    // A splash centred on the attacker is played by the attacker's own UnitEffect: its loop list,
    // its team word and its callback are used, and repeated shots reuse a listed loop. Without an
    // attacker view the splash is placed at the target position.
    if (weapon->data->splashCenter == SplashCenter::me && attackerView != nullptr &&
        attackerView->Effect() != nullptr) {
        UnitEffect* other = attackerView->Effect();
        if (FXComp* fx = other->AcquireFXComp(row->splash, true, false))
            fx->AttachTo(*other, other->Handler(), weapon->turretIndex);
        return;
    }
    if (FXComp* fx = AcquireFXComp(row->splash, false, false))
        fx->AttachTo(RenderUtil::FieldToWorld(targetPos), OstrelLib::Engine::Quaternion(atkAngle), Handler());
}

// Picks the hit effect by the kind of unit that was hit: 0 for infantry, 1 for light, 2 for heavy,
// 3 for heavy when the shot bounced, and 4 for the rest. A bounce changes nothing for the other
// kinds.
void UnitEffect::PlayHitEffect(ActorComp* attacker, WeaponInst* weapon, bool bounced)
{
    if (SkipMode() || mInst == nullptr || mInst->Actor() == nullptr)
        return;
    const WeaponFXData* row = GetWeaponFXData(weapon);
    if (row == nullptr)
        return;
    ActorComp& self = *mInst->Actor();
    std::size_t index = 0;
    switch (self.UnitType()) {
    case UnitType::infantry:
        index = 0;
        break;
    case UnitType::light:
        index = 1;
        break;
    case UnitType::heavy:
        index = bounced ? 3 : 2;
        break;
    default:
        index = 4;
        break;
    }
    const OstrelLib::LVector2 from =
        attacker != nullptr ? OstrelLib::LVector2(attacker->Pos()) : OstrelLib::LVector2(self.Pos());
    if (index < row->hit.size() && !row->hit[index].empty())
        if (FXComp* fx = AcquireFXComp(row->hit[index], false, false))
            fx->Hit(self, from, Handler());
    if (row->shakeVehicle && mVehicleSuspension != nullptr)
        mVehicleSuspension->HitImpulse(RenderUtil::FieldToWorld(from));
    // The push takes the attacker's position, so unlike the shake, which falls back to the unit's
    // own place, it is left out when there is no attacker.
    if (row->pushInfantry && attacker != nullptr && self.UnitType() == UnitType::infantry)
        if (PartyInstance* party = mInst->PartyInst(); party != nullptr && party->Gauge() != nullptr)
            party->Gauge()->PushBack(attacker->Pos());
}

// Applies those parts of the effect's data row that are filled in: effect, clip, move animation,
// overlay colour and attached mesh. The record stores what OnEffectDetach needs to take them back,
// under the EffectInst pointer as key.
void UnitEffect::OnEffectAttach(EffectInst* inst)
{
    if (inst == nullptr || mInst == nullptr)
        return;
    const std::string& fxId = inst->Data().fxId;
    if (fxId == kScorched) {
        PlayScorched(inst);
        return;
    }
    const auto& gameData = GetGameData();
    if (fxId.empty() || !gameData)
        return;
    const auto found = gameData->EffectFXData.find(fxId);
    if (found == gameData->EffectFXData.end() || !found->second)
        return;
    EffectFX record;
    // Sharing ownership keeps the row alive for the record, whatever happens to the table.
    record.Data = found->second;
    const EffectFXData& data = *record.Data;
    if (!data.effect.empty())
        AttachForReuse(data.effect);
    if (!data.anim.empty() && mInst->Anim() != nullptr) {
        // Kept so that Tick can adjust its speed; the forced sync also moves the clip to the point
        // the timer has already reached.
        record.AnimState = AnimState::PlaySuffixClip(mInst->Anim()->AnimObj(), data.anim, 1, 0.1f);
        if (data.syncAnim)
            SyncAnim(inst, record, true);
    }
    if (!data.moveAnim.empty() && mInst->Anim() != nullptr)
        mInst->Anim()->OverrideMoveAnim(data.moveAnim);
    if (!data.color.empty() && mInst->Material() != nullptr) {
        if (data.colorLoop)
            mInst->Material()->LoopOverlayColor(RenderUtil::ColorFromText(data.color), data.colorFade, 0,
                                                true);
        else
            mInst->Material()->SetOverlayColor(RenderUtil::ColorFromText(data.color), data.colorFade);
    }
    if (!data.mesh.empty() && mInst->Tm() != nullptr)
        if (ObjectPool* pool = RenderServices::Pool()) {
            Host::SceneObject* mesh =
                pool->AcquireObject("CH/" + mInst->RenderData().asset + "_" + data.mesh, mInst->Tm());
            if (mesh != nullptr) {
                if (auto* anim = mesh->GetComponent<Host::ClipPlayer>())
                    AnimState::PlaySuffixClip(anim, "Start", "Idle", 1, 0.1f);
                const ActorComp* actor = mInst->Actor();
                UnitMaterial::ApplyPropertyBlock(
                    *mesh, UnitMaterial::MakePropertyBlock(mInst->IsMyTeam(), true, 1,
                                                           OstrelLib::LVector2(actor->Pos())));
                record.AttachedMesh = mesh;
            }
        }
    mEffectFXs[inst] = std::move(record);
}

// Builds a data row in memory so that OnEffectDetach can treat this effect like one from the
// table. mInst must not be null, which OnEffectAttach has checked.
void UnitEffect::PlayScorched(const EffectInst* inst)
{
    ActorComp* actor = mInst->Actor();
    auto built = std::make_shared<EffectFXData>();
    built->id = std::string(kScorched);
    switch (actor->UnitType()) {
    case UnitType::infantry:
    case UnitType::light:
        built->color = "FF4F00FF";
        built->colorLoop = true;
        built->colorFade = 1;
        if (mInst->Material() != nullptr)
            mInst->Material()->LoopOverlayColor(RenderUtil::ColorFromText(built->color), 1, 0, true);
        break;
    case UnitType::heavy:
        built->effect = "Effect/FX_Burning_Smoke_Tank";
        break;
    case UnitType::building:
        // The main base gets a free-standing effect and no record, so the later detach returns
        // early.
        if (actor->IsMainBase()) {
            if (mInst->Tm() != nullptr)
                PlayFX("Effect/FX_Burning_Tower", mInst->Tm()->Position(), actor->Dir());
            return;
        }
        if (actor->IsBunker()) {
            built->effect = "Effect/FX_Burning_TowerSide";
        } else {
            // A width of 4 or more gives L, 3 gives M, and 2 or less gives S; a building without
            // unit data counts as 0 and gets S.
            const float width = actor->UnitData() != nullptr ? actor->UnitData()->moveWidth : 0.0f;
            built->effect = width >= 4  ? "Effect/FX_Burning_Smoke_Building_L"
                            : width > 2 ? "Effect/FX_Burning_Smoke_Building_M"
                                        : "Effect/FX_Burning_Smoke_Building_S";
        }
        break;
    default:
        break;
    }
    if (!built->effect.empty())
        AttachForReuse(built->effect);
    EffectFX record;
    record.Data = std::move(built);
    mEffectFXs[inst] = std::move(record);
}

// Stretches the clip over the life of a timed effect: a clip of 2 seconds and a timer of 4 give a
// speed of 0.5. An effect whose condition is not a timer keeps the speed it has, and a duration of
// 0 is skipped to avoid the division.
void UnitEffect::SyncAnim(const EffectInst* inst, EffectFX& fx, bool force)
{
    if (fx.AnimState == nullptr || !fx.Data || !fx.Data->syncAnim || inst == nullptr)
        return;
    auto* timer = dynamic_cast<EffectCond_timer*>(inst->Condition());
    if (timer == nullptr)
        return;
    const float duration = static_cast<float>(timer->Timer().Duration());
    if (duration > 0)
        fx.AnimState->speed = fx.AnimState->Length() / duration;
    if (force)
        fx.AnimState->SetNormalizedTime(static_cast<float>(timer->Timer().Progress()));
}

// Runs without force, so a changed duration alters the speed but the clip is not moved to another
// point.
void UnitEffect::Tick()
{
    for (auto it = mEffectFXs.begin(); it != mEffectFXs.end(); ++it)
        SyncAnim(it->first, it.value(), false);
}

// Undoes what OnEffectAttach did, driven by the same data fields. An effect without a record, such
// as one with no table row, is ignored.
void UnitEffect::OnEffectDetach(EffectInst* inst)
{
    const auto found = mEffectFXs.find(inst);
    if (found == mEffectFXs.end())
        return;
    EffectFX record = found->second;
    mEffectFXs.erase(found);
    if (!record.Data)
        return;
    const EffectFXData& data = *record.Data;
    if (!data.effect.empty())
        if (FXComp* fx = AcquireFXComp(data.effect, true, true))
            fx->Stop(false);
    // The mesh may play a closing clip before it goes back. The delay runs on the renderer's
    // component and the callback captures the mesh alone, so it does not use this object. With no
    // Death clip or no renderer the mesh is returned at once.
    if (Host::SceneObject* mesh = record.AttachedMesh) {
        float length = 0;
        if (auto* anim = mesh->GetComponent<Host::ClipPlayer>())
            if (Host::ClipState* death = AnimState::PlaySuffixClip(anim, "Death", 1, 0.1f))
                length = death->Length();
        Host::Component* host = mInst != nullptr && mInst->Parent() != nullptr
                                    ? static_cast<Host::Component*>(mInst->Parent()->Behaviour())
                                    : nullptr;
        auto release = [mesh] {
            if (ObjectPool* pool = RenderServices::Pool())
                pool->ReleaseObject(mesh);
        };
        if (host != nullptr && length > 0)
            OstrelLib::Engine::LExtenstionScene::DelayedCall(host, length, release);
        else
            release();
    }
    if (!data.moveAnim.empty() && mInst->Anim() != nullptr)
        mInst->Anim()->OverrideMoveAnim(std::nullopt);
    if (!data.color.empty() && mInst->Material() != nullptr) {
        UnitMaterial& material = *mInst->Material();
        if (data.colorLoop)
            material.LoopOverlayColor(RenderUtil::NoOverlay);
        else
            material.SetOverlayColor(RenderUtil::NoOverlay);
        material.SetNeedUpdate();
    }
}

void UnitEffect::PlayDeathEffect(const DeathInfo* deathInfo, float bodyRemainTime)
{
    // Comes before the skip check, so the mounts end in skipped battles too.
    StopBaseMountEffect();
    if (SkipMode())
        return;
    const UnitFXData* row = GetUnitFXData();
    const auto& gameData = GetGameData();
    if (row == nullptr || row->deathFxId.empty() || !gameData)
        return;
    const DeathFXData* death = FindRow(gameData->DeathFXData, row->deathFxId);
    if (death == nullptr)
        return;
    const WeaponFXData* weapon =
        GetWeaponFXData(deathInfo != nullptr ? deathInfo->AttackWeapon.get() : nullptr);
    // Without a weapon row the kill counts as normal. A kill type beyond the list plays no death
    // effect, but the parts below are still thrown.
    const auto kill = static_cast<std::size_t>(weapon != nullptr ? weapon->killType : KillType::normal);
    if (kill < death->asset.size())
        AttachNew(death->asset[kill], -1);
    if (!death->deathParts.empty())
        PlayDeathParts(bodyRemainTime, death->deathParts, death->partsScale, death->partsFlyingId);
}

// Throws the wreck parts of a dead unit. They are placed under the unit's parent, not under the
// unit, with the same local position and rotation, so they start in its pose without depending on
// its model.
void UnitEffect::PlayDeathParts(float bodyRemainTime, const std::string& partsAsset, float scale,
                                const std::string& flyingId)
{
    if (SkipMode() || mInst == nullptr || mInst->Tm() == nullptr)
        return;
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr)
        return;
    Host::Transform& unit = *mInst->Tm();
    Host::SceneObject* parts = pool->AcquireObject("FX/" + partsAsset, unit.Parent());
    if (parts == nullptr)
        return;
    Host::Transform& tm = parts->GetTransform();
    tm.SetLocalPosition(unit.LocalPosition());
    tm.SetLocalRotation(unit.LocalRotation());
    tm.SetLocalScale(Host::Vector3(scale, scale, scale));
    const Host::Vector3 w = tm.Position();
    const OstrelLib::LVector2 field = MapConvert::ToField(OstrelLib::LVector3(w.x, w.y, w.z));
    const auto& gameData = GetGameData();
    const DeathFlyingData* flying = gameData ? FindRow(gameData->DeathFlyingData, flyingId) : nullptr;
    // The longest value returned by Boom decides, together with the body time, how long the parts
    // stay: 2 seconds for the body and 3.5 for the slowest part give 3.5.
    float longest = 0;
    const auto flyers = parts->GetComponentsInChildren<DeathFlyingComp>();
    for (DeathFlyingComp* comp : flyers)
        longest = std::max(longest, comp->Boom(flying, field, field));
    UnitMaterial::MakeTransparent(*parts, 1.0f);
    auto& host =
        OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LEmptyComponent>(*parts);
    const float fade = gameData && gameData->DeathCommonData ? gameData->DeathCommonData->fadeOut : 0.0f;
    // The callback runs much later, so it holds a reference that it can test rather than a pointer
    // to an object that may be gone.
    Host::Ref<Host::SceneObject> ref(parts);
    RenderUtil::Fadeout(*parts, host, std::max(bodyRemainTime, longest), fade, [ref] {
        Host::SceneObject* obj = ref.Get();
        if (obj == nullptr)
            return;
        for (DeathFlyingComp* comp : obj->GetComponentsInChildren<DeathFlyingComp>(true))
            comp->Stop();
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(obj);
    });
}

void UnitEffect::PlayBaseMountEffect()
{
    if (mInst == nullptr || mInst->Actor() == nullptr || mInst->Actor()->UnitData() == nullptr)
        return;
    const UnitFaction faction = BattleUtil::GetUnitFactionPrefix(mInst->Actor()->UnitData()->id);
    const std::string name = std::string(OstrelLib::LEnum<UnitFaction>::NameOf(faction).value_or("none"));
    for (const char* side : {"_L", "_R"})
        if (FXComp* fx = AttachNew("Misc/FX_Misc_BaseMount_" + name + side, -1))
            mBaseMountFXs.push_back(fx);
}

// Works on a copy with the member already cleared, because OnFXCompFinished erases from
// mBaseMountFXs and would break a loop over it. The effects go back to the pool at once instead of
// waiting for their end.
void UnitEffect::StopBaseMountEffect()
{
    const std::vector<FXComp*> mounts = mBaseMountFXs;
    mBaseMountFXs.clear();
    for (FXComp* fx : mounts) {
        fx->Stop(true);
        fx->SetActive(false);
        OnFXCompFinished(fx);
    }
}

// Applies to units of the other team alone; for the own team the flag stays untouched and the
// moving effect goes on.
void UnitEffect::UpdateCloak(bool cloaked, bool immediate)
{
    if (mInst == nullptr || mInst->IsMyTeam())
        return;
    // Set before PlayMovingEffect, which reads it. When the cloak ends, a unit on the move gets
    // its moving effect back.
    mCloaked = cloaked;
    const ActorComp* actor = mInst->Actor();
    const bool moving = actor != nullptr && actor->MoveComp() != nullptr && actor->MoveComp()->IsMoving();
    PlayMovingEffect(!cloaked && moving);
    if (mParachute != nullptr)
        mParachute->UpdateCloak(cloaked, immediate);
}

void UnitEffect::ClearLoopFX()
{
    // The copy guards against an end callback that erases from the list during the loop.
    const std::vector<FXComp*> loops = mLoopFXs;
    mLoopFXs.clear();
    for (FXComp* fx : loops)
        fx->Stop(false);
    if (mInst != nullptr && mInst->Material() != nullptr) {
        UnitMaterial& material = *mInst->Material();
        material.LoopOverlayColor(RenderUtil::NoOverlay);
        material.SetNeedUpdate();
    }
}

// Returns attached meshes at once, without the closing clip that OnEffectDetach plays. A later
// detach of the same effect then finds no record and does nothing.
void UnitEffect::ClearEffectFX()
{
    ObjectPool* pool = RenderServices::Pool();
    for (auto& [inst, record] : mEffectFXs)
        if (record.AttachedMesh != nullptr && pool != nullptr)
            pool->ReleaseObject(record.AttachedMesh);
    mEffectFXs.clear();
}

void UnitEffect::Release()
{
    ClearLoopFX();
    ClearEffectFX();
}

// Does nothing before Appear, which fills the list.
void UnitEffect::DisableTrack()
{
    for (TrackTrailSource* source : mTrackTrailSources)
        source->Disable();
}

}  // namespace Torka
