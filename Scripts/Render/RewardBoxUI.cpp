/*
 * Shows a reward crate: a model chosen by grade, its clips, its light and dust effects, and the
 * material settings that fit it into a UI panel. The SetBox overloads look up the game data and
 * end in the last one, which rebuilds the model when the asset changes and then applies the open
 * status. That status picks the idle clip, the light and the alpha. Alpha and render queue are not
 * written at once: setting mRenderQueue to 0 makes the next late update write them to the
 * materials.
 */
#include "Scripts/Render/RewardBoxUI.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/AssetStore.h"
#include "Host/Camera.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/Material.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"

#include <algorithm>
#include <exception>

namespace Torka {

namespace {

namespace Scene = OstrelLib::Engine::LExtenstionScene;

constexpr const char* kModelPath = "UI/Reward/RewardBox_";
constexpr const char* kFxFolder = "UI/Reward/FX/";
constexpr const char* kLightFx = "FX_BoxLight_";
constexpr const char* kAlpha = "_Alpha";
constexpr const char* kPerspectiveCenter = "_PerspectiveCenter";
constexpr const char* kPerspectiveKeyword = "PERSPECTIVE_VERTEX";

bool HasTemplate(const std::string& path)
{
    return OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(path) != nullptr;
}

// The template at `path` instantiated under `parent`, or none when there is no template.
Host::SceneObject* InstantiateUnder(const std::string& path, Host::SceneObject& parent)
{
    // Checked first, so a missing template gives none without an instantiation being tried.
    if (!HasTemplate(path))
        return nullptr;
    return OstrelLib::LUtil::Instantiate(path, &parent.GetTransform());
}

// The effect row of the arrival's dust, or none.
const RewardBoxFxData* DustFxRow()
{
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto row = data->RewardBoxFxData.find(RewardBoxUI::DustFx);
    return row != data->RewardBoxFxData.end() ? row->second.get() : nullptr;
}

}  // namespace

void RegisterRewardBoxUI()
{
    // The static's initialiser runs once, so repeated calls register the component a single time.
    static const bool registered = [] {
        Host::AssetStore::RegisterComponent<RewardBoxUI>("RewardBoxUI");
        return true;
    }();
    (void)registered;
}

// ---- Pure rules

std::string RewardBoxUI::BoxAssetOf(const BoxGradeData& grade, const RewardBoxData* boxData)
{
    std::string asset = grade.boxAsset;
    // A draft crate whose third fixOpen entry guarantees at least one gets the Epic model:
    // boxAsset \"draft\" would become \"draftEpic\". The size test protects index 2.
    if (grade.grade == "draft" && boxData != nullptr && boxData->fixOpen.size() > 2 &&
        boxData->fixOpen[2].min >= 1)
        asset += "Epic";
    return asset;
}

float RewardBoxUI::PerspectiveFactor(float range)
{
    // A range of 0.4 gives 1 and a range of 2 gives 0.2; 8 would give 0.05 and is raised to 0.1,
    // while 0.02 would give 20 and is cut to 10.
    return std::clamp(0.4f / range, 0.1f, 10.0f);
}

Host::Vector4 RewardBoxUI::PerspectiveCenter(const Host::Camera& camera, Host::Vector3 worldPos, float range,
                                             float height)
{
    // The rasteriser's projection already follows the device's convention: no conversion is needed.
    const Host::Matrix4x4 projection = camera.ProjectionMatrix();
    const Host::Matrix4x4 mvp = projection * camera.WorldToCameraMatrix();
    // MultiplyPoint3x4 does not divide by w, so x, y and z stay as they are before the perspective
    // division. A height of 2 then raises y by 0.2.
    const Host::Vector3 p = mvp.MultiplyPoint3x4(worldPos);
    return {p.x, p.y + height * 0.1f, p.z, PerspectiveFactor(range) * -projection(2, 2)};
}

// ---- Showing a crate

void RewardBoxUI::SetBox(const std::string& boxKey, const std::string& status)
{
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    // Missing data, an unknown key or an unknown grade leaves the crate now shown as it is.
    if (data == nullptr)
        return;
    const auto row = data->RewardBoxList.find(boxKey);
    if (row == data->RewardBoxList.end() || row->second == nullptr)
        return;
    const auto grade = data->BoxGradeData.find(row->second->grade);
    if (grade == data->BoxGradeData.end() || grade->second == nullptr)
        return;
    SetBox(grade->second.get(), row->second.get(), status, false);
}

void RewardBoxUI::SetBox(const BoxGradeData* boxGradeData, ArenaType boxArena, const std::string& status)
{
    if (boxGradeData == nullptr)
        return;
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    // May stay null when no row matches the arena and grade; the crate is still shown, only
    // without the Epic choice in BoxAssetOf.
    const RewardBoxData* boxData = nullptr;
    if (data != nullptr)
        if (const auto row = data->RewardBoxList.find(RewardBoxData::Key(boxArena, boxGradeData->grade));
            row != data->RewardBoxList.end())
            boxData = row->second.get();
    SetBox(boxGradeData, boxData, status, false);
}

void RewardBoxUI::SetBox(const BoxGradeData* boxGradeData, const RewardBoxData* boxData,
                         const std::string& status, bool showAppearAnim)
{
    if (boxGradeData == nullptr)
        return;
    const std::string asset = BoxAssetOf(*boxGradeData, boxData);
    // The mesh comes before the status, because the status builds its clip name from mBoxAsset and
    // acts on the new model. Clearing an old model also empties mOpenStatus, so an unchanged
    // status is applied again to its successor.
    if (asset != mBoxAsset)
        CreateBoxMesh(asset, showAppearAnim);
    if (status != mOpenStatus)
        UpdateOpenStatus(status);
}

void RewardBoxUI::CreateBoxMesh(const std::string& asset, bool showAppearAnim)
{
    // Only remembered here; the clip is started by SetAnim once the status is applied. Clear does
    // not touch it.
    mAppearClip = showAppearAnim ? AppearClip : "";
    Clear();
    // Set after Clear, which empties it, and before the model is made, so an asset without a
    // template is not tried again on each SetBox.
    mBoxAsset = asset;
    Host::SceneObject* model = InstantiateUnder(kModelPath + asset, Owner());
    if (model == nullptr)
        return;
    mBoxGo = model;
    Scene::SetLayerRecusively(*model, UILayer);
    mAnim = model->GetComponent<Host::ClipPlayer>();
}

void RewardBoxUI::Clear()
{
    Host::SceneObject* model = mBoxGo.Get();
    if (model == nullptr)
        return;
    // The light and dust hang below the model and go with it, so only their references are dropped
    // further down.
    Scene::Destroy(*model);
    mBoxGo = nullptr;
    mBoxAsset.clear();
    mOpenStatus.clear();
    mAnim = nullptr;
    mIdleClip.clear();
    mRenderQueue = 0;
    mLightEffect = nullptr;
    mDustEffect = nullptr;
    mAlpha = 1;
}

// For an asset \"gold\", \"Locked\" selects \"RewardBox_gold_Idle\" and any other status
// \"RewardBox_gold_Lobby_Idle\". With LockedBoxAsTransparent the first name is used for every
// status, there is no light, and a locked crate is drawn at alpha 0.5.
void RewardBoxUI::UpdateOpenStatus(const std::string& status)
{
    mOpenStatus = status;
    const bool locked = status == "Locked";
    const std::string idle =
        "RewardBox_" + mBoxAsset + (locked || LockedBoxAsTransparent ? "_Idle" : "_Lobby_Idle");
    SetAnim(mAppearClip, idle);
    SetEffect(!LockedBoxAsTransparent && !locked);
    const float alpha = locked && LockedBoxAsTransparent ? 0.5f : 1.0f;
    if (alpha != mAlpha) {
        mAlpha = alpha;
        // Forces the new alpha out: the late update writes alpha only when the queue differs from
        // the panel's or a material is new.
        mRenderQueue = 0;
    }
}

void RewardBoxUI::SetEffectScale(float f)
{
    // The factor is not stored, so it affects just the light that exists now; one created later
    // starts with the scale from AdjustScale.
    if (Host::SceneObject* light = mLightEffect.Get())
        light->GetTransform().SetLocalScale({f, f, f});
}

void RewardBoxUI::SetAlpha(bool transparent)
{
    // Holds until the next UpdateOpenStatus, which works out its own alpha.
    const float alpha = transparent ? 0.5f : 1.0f;
    if (alpha == mAlpha)
        return;
    mAlpha = alpha;
    mRenderQueue = 0;
}

// ---- Clips and effects

bool RewardBoxUI::LobbyOnTop()
{
    // Without a lobby, its layer or a layer manager the answer is false, and the appear clip is
    // then held back.
    const ILobbyUI* lobby = Lobby();
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (lobby == nullptr || manager == nullptr || lobby->Layer() == nullptr)
        return false;
    return manager->TopLayerInNormal() == lobby->Layer();
}

// Plays the appear clip followed by the idle clip, or the idle clip alone. The appear clip needs a
// model that has it and the lobby on top; otherwise it stays stored and can still play on a later
// call.
void RewardBoxUI::SetAnim(const std::string& appear, const std::string& idle)
{
    // Stored before the activity test, so that OnEnable can start the clips of a crate that was
    // set up while inactive.
    mAppearClip = appear;
    mIdleClip = idle;
    if (!Owner().ActiveInHierarchy())
        return;
    Host::ClipPlayer* anim = mAnim.Get();
    try {
        if (!mAppearClip.empty() && anim != nullptr && anim->GetState(mAppearClip) != nullptr &&
            LobbyOnTop()) {
            anim->Play(mAppearClip);
            if (!mIdleClip.empty())
                anim->PlayQueued(mIdleClip);
            // Emptied once started, so that enabling the object again does not repeat the arrival.
            mAppearClip.clear();
            const RewardBoxFxData* fx = DustFxRow();
            if (fx == nullptr)
                return;  // no effect row: neither sound nor dust
            RenderUtil::PlayUISound(AppearSound, AppearSound);
            // The crate may be destroyed before the delay ends, so the call goes through a
            // reference that is tested first.
            const Host::Ref<RewardBoxUI> self(this);
            Scene::DelayedCall(this, fx->eventTime, [self] {
                if (RewardBoxUI* box = self.Get())
                    box->PutDust();
            });
            return;
        }
        if (anim == nullptr)
            return;
        if (!mIdleClip.empty())
            anim->Play(mIdleClip);
        else
            anim->Stop();
    } catch (const std::exception& e) {
        // A clip failure is logged and swallowed, so the rest of the status change in
        // UpdateOpenStatus still runs.
        OstrelLib::LDebug::Warn("RewardBoxUI: the clips of \"{}\": {}", mBoxAsset, e.what());
    }
}

Host::SceneObject* RewardBoxUI::EffectParent() const
{
    Host::SceneObject* model = mBoxGo.Get();
    if (model == nullptr)
        return nullptr;
    // Effects sit on the body bone so that they follow its animation; a model without that bone
    // carries them at its root.
    Host::SceneObject* bone = Scene::SearchForName(*model, BodyBone);
    return bone != nullptr ? bone : model;
}

void RewardBoxUI::PutDust()
{
    // The old dust is removed first, so at most one dust effect is held at a time.
    if (Host::SceneObject* old = mDustEffect.Get())
        Scene::Destroy(*old);
    mDustEffect = nullptr;
    Host::SceneObject* parent = EffectParent();
    if (parent == nullptr)
        return;
    Host::SceneObject* dust = InstantiateUnder(std::string(kFxFolder) + DustFx, *parent);
    if (dust == nullptr)
        return;
    Scene::SetLayerRecusively(*dust, UILayer);
    CameraFovUtil::AdjustScale(dust->GetTransform());
    mDustEffect = dust;
    // Makes the next late update write queue and alpha to the new effect's materials as well.
    mRenderQueue = 0;
}

void RewardBoxUI::SetEffect(bool show)
{
    // Creates the light when it is wanted and absent, destroys it when it is unwanted and present,
    // and otherwise changes nothing. Repeated calls with the same value therefore do not restart
    // the effect. The \"basic\" asset never gets a light.
    Host::SceneObject* light = mLightEffect.Get();
    if (light != nullptr && !show) {
        Scene::Destroy(*light);
        mLightEffect = nullptr;
        return;
    }
    if (light != nullptr || !show || mBoxAsset == "basic")
        return;
    Host::SceneObject* parent = EffectParent();
    if (parent == nullptr)
        return;
    const std::string base = std::string(kFxFolder) + kLightFx + mBoxAsset;
    // The variant with the suffix is preferred. For \"gold\" with a suffix \"_A\",
    // FX_BoxLight_gold_A is tried first, then FX_BoxLight_gold; an empty suffix makes the second
    // try pointless, so it is skipped.
    Host::SceneObject* created = InstantiateUnder(base + EffectSuffix, *parent);
    if (created == nullptr && !EffectSuffix.empty())
        created = InstantiateUnder(base, *parent);
    if (created == nullptr)
        return;
    Scene::SetLayerRecusively(*created, UILayer);
    CameraFovUtil::AdjustScale(created->GetTransform());
    mLightEffect = created;
    mRenderQueue = 0;
}

// ---- Engine callbacks

void RewardBoxUI::OnEnable()
{
    // Dust left from before the object was disabled is not shown again; the stored clips are then
    // started afresh.
    if (Host::SceneObject* dust = mDustEffect.Get())
        Scene::Destroy(*dust);
    mDustEffect = nullptr;
    if (mBoxGo.Get() != nullptr && mAnim.Get() != nullptr)
        SetAnim(mAppearClip, mIdleClip);
}

void RewardBoxUI::OnLateUpdate()
{
    if (mBoxGo.Get() == nullptr)
        return;
    UpdateRenderQueue();
}

// Gives each drawable below the object a material of its own, then writes the panel's queue, the
// alpha and the perspective centre to those copies. The children are visited on each late update,
// so effects added since the last one are picked up.
void RewardBoxUI::UpdateRenderQueue()
{
    Owner().VisitComponentsInChildren([this](Host::Component& c) {
        if (auto* drawable = dynamic_cast<Host::Drawable*>(&c))
            mTempRenderers.push_back(drawable);
    });
    // A drawable that has not been given its own material yet gets one (a copy of its shared material),
    // so that a material asset shared with other screens is never changed.
    bool fresh = false;
    for (Host::Drawable* drawable : mTempRenderers) {
        const std::shared_ptr<const Host::Material> shared = drawable->SharedMaterial();
        if (shared == nullptr)
            continue;
        // Both the drawable and its current material must match, so a drawable that was handed
        // another material since gets a new copy.
        const auto own = std::ranges::find_if(mOwnMaterials, [&](const OwnMaterial& m) {
            return m.drawable.Get() == drawable && m.material == shared;
        });
        if (own != mOwnMaterials.end())
            continue;
        auto copy = std::make_shared<Host::Material>(*shared);
        drawable->SetSharedMaterial(copy);
        mOwnMaterials.push_back({Host::Ref<Host::Drawable>(drawable), std::move(copy)});
        fresh = true;
    }
    // Drops the entries of destroyed drawables, such as a removed light or dust, so the list does
    // not keep their materials alive.
    std::erase_if(mOwnMaterials, [](const OwnMaterial& m) { return m.drawable.Get() == nullptr; });

    const Host::Panel* panel = Host::Panel::Find(Owner());
    // Written only after a change of queue or when a copy is new, since a fresh copy still has the
    // queue and alpha of its source.
    if (panel != nullptr && (panel->StartingRenderQueue != mRenderQueue || fresh)) {
        mRenderQueue = panel->StartingRenderQueue;
        for (const OwnMaterial& m : mOwnMaterials) {
            m.material->SetRenderQueue(mRenderQueue);
            m.material->SetFloat(kAlpha, mAlpha);
            m.material->EnableKeyword(kPerspectiveKeyword);
        }
    }
    // Unlike the queue, the centre is written on every late update, because it depends on the
    // crate's position and the camera, and both can move.
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (const Host::Camera* camera = manager != nullptr ? manager->UICamera() : nullptr) {
        const Host::Vector4 center =
            PerspectiveCenter(*camera, GetTransform().Position(), PerspectiveRange, PerspectiveHeight);
        for (const OwnMaterial& m : mOwnMaterials)
            m.material->SetVector4(kPerspectiveCenter, center);
    }
    // The visit above appends, and these raw pointers may be invalid by the next frame, so none
    // are kept.
    mTempRenderers.clear();
}

}  // namespace Torka
