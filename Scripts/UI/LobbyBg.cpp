/*
 * Keeps the lobby's map on one scene object and swaps it when the faction or the map index
 * changes. Init finds or builds that object and gives its fader a separate material. UpdateMap
 * records the wanted path and has ChangeMesh run, either at once or from inside a fade; ChangeMesh
 * reads the recorded path when it runs, so it works from the latest request. mFading tells
 * SetActive that a swap may still be due when the object is hidden. AlphaByDistance is independent
 * of this and sets a widget's alpha on each late update.
 */
#include "Scripts/UI/LobbyBg.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/AssetStore.h"
#include "Host/Camera.h"
#include "Host/Drawable.h"
#include "Host/Material.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/UI/LobbyUtil.h"

#include <fmt/format.h>

#include <vector>

namespace Torka {

namespace {

constexpr const char* kAlpha = "_Alpha";

// The template of the path, or none.
const Host::SceneObject* Template(const std::string& path)
{
    return OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(path);
}

}  // namespace

void RegisterLobbyBgComponents()
{
    // The initializer of a local static runs on the first call only, so Init can call this every
    // time without registering the components twice.
    static const bool registered = [] {
        Host::AssetStore::RegisterComponent<LobbyBg>("LobbyBg");
        Host::AssetStore::RegisterComponent<AlphaByDistance>("AlphaByDistance");
        return true;
    }();
    (void)registered;
}

// ---- The background

std::string LobbyBg::MapPath(Faction faction, int32_t mapIndex)
{
    // The index is padded to two digits and used for both folder and name, so 7 gives
    // "Lobby07/Lobby07_". The faction must stay behind the last underscore, because ChangeMesh
    // cuts the path there to find a substitute.
    return fmt::format("UI/FX/Lobby{0:02d}/Lobby{0:02d}_{1}", mapIndex,
                       OstrelLib::LEnum<Faction>::ToString(faction));
}

LobbyBg* LobbyBg::Find()
{
    Host::World* world = Host::World::TryCurrent();
    if (world == nullptr)
        return nullptr;
    Host::SceneObject* object = world->GetScene().Find(ObjectName);
    return object != nullptr ? object->GetComponent<LobbyBg>() : nullptr;
}

LobbyBg* LobbyBg::Init()
{
    // Registration comes before the template is instantiated, since the new object is expected to
    // carry a LobbyBg component.
    RegisterLobbyBgComponents();
    Host::World* world = Host::World::TryCurrent();
    if (world == nullptr)
        return nullptr;
    Host::SceneObject* object = world->GetScene().Find(ObjectName);
    if (object == nullptr) {
        // The lobby's scene is built in code: its background comes from the template.
        const Host::SceneObject* tmpl = Template(TemplatePath);
        object = tmpl != nullptr ? OstrelLib::LUtil::Instantiate(*tmpl) : nullptr;
        if (object == nullptr)
            return nullptr;
        // The new object takes the name that Find searches for, so the next Init or Find meets
        // this one instead of building another.
        object->SetName(ObjectName);
    }
    LobbyBg* bg = object->GetComponent<LobbyBg>();
    if (bg == nullptr)
        return nullptr;
    if (Host::SceneObject* camera = object->Find("Camera"))
        camera->SetActive(true);
    Host::SceneObject* fader = object->Find("Camera/Fader");
    bg->mFader = fader;
    Host::Drawable* drawable = fader != nullptr ? fader->GetComponent<Host::Drawable>() : nullptr;
    // A repeated Init keeps the material made the first time, so the copy is not copied again.
    if (drawable != nullptr && bg->mFaderMaterial == nullptr) {
        // A material of the fader's own, so that its alpha changes no other drawable.
        const std::shared_ptr<const Host::Material> shared = drawable->SharedMaterial();
        if (shared != nullptr) {
            bg->mFaderMaterial = std::make_shared<Host::Material>(*shared);
            drawable->SetSharedMaterial(bg->mFaderMaterial);
        }
    }
    return bg;
}

void LobbyBg::SetActive(bool active)
{
    // Hiding ends a fade with the object's routines: its map comes at once, or it would never come.
    if (!active && mFading) {
        mFadingRoutine.Stop();
        mFading = false;
        if (Host::SceneObject* fader = mFader.Get())
            fader->SetActive(false);
        // Runs after mFading is cleared and before the object is hidden. If the fade had already
        // swapped the map, the same map is simply built again.
        ChangeMesh();
    }
    Owner().SetActive(active);
    // The alpha is reset when showing as well as when hiding, so a value left by a stopped fade
    // does not cover the map later.
    SetFaderAlpha(0);
}

void LobbyBg::SetFaderAlpha(float alpha)
{
    if (mFaderMaterial != nullptr)
        mFaderMaterial->SetFloat(kAlpha, alpha);
}

float LobbyBg::FaderAlpha() const
{
    return mFaderMaterial != nullptr ? mFaderMaterial->GetFloat(kAlpha) : 0.0f;
}

void LobbyBg::UpdateMap(Faction faction, int32_t mapIndex, bool noFade)
{
    const std::string path = MapPath(faction, mapIndex);
    // The path is recorded as soon as a change is asked for, not when the map appears. Asking for
    // the same map again during its fade therefore does not restart the fade.
    if (path == mLobbyBgPath)
        return;
    mLobbyBgPath = path;
    // A change without a fade also has to end one that is running, or its callbacks would go on
    // moving the alpha and swap the map once more.
    if (!Owner().ActiveInHierarchy() || noFade || mFader.Get() == nullptr) {
        mFadingRoutine.Stop();
        mFading = false;
        if (Host::SceneObject* fader = mFader.Get())
            fader->SetActive(false);
        ChangeMesh();
        return;
    }
    mFader.Get()->SetActive(true);
    mFading = true;
    Host::Ref<LobbyBg> self = this;
    // The first callback drives the alpha, the second swaps the map, and the third ends the fade
    // and hides the fader. Each goes through the Ref, so a background destroyed during the fade is
    // left alone.
    mFadingRoutine.Fading(
        this, FadeTime,
        [self](float alpha) {
            if (LobbyBg* bg = self.Get())
                bg->SetFaderAlpha(alpha);
        },
        [self] {
            if (LobbyBg* bg = self.Get())
                bg->ChangeMesh();
        },
        [self] {
            LobbyBg* bg = self.Get();
            if (bg == nullptr)
                return;
            bg->mFading = false;
            if (bg->mFader.Get() != nullptr)
                bg->mFader.Get()->SetActive(false);
        });
}

void LobbyBg::ChangeMesh()
{
    SceneData* sceneData = RenderServices::Scene();
    const bool pooled = sceneData != nullptr && RenderServices::Pool() != nullptr;
    // The children are collected first and removed afterwards. Removing them inside the index loop
    // would shift the rest: with A, B, C, taking out A moves B to index 0 while the loop goes on
    // to 1. A child that holds a camera is kept, which also keeps the fader below it.
    std::vector<Host::SceneObject*> old;
    for (int32_t i = 0; i < Owner().ChildCount(); ++i) {
        Host::SceneObject& child = Owner().GetChild(i);
        if (child.GetComponentsInChildren<Host::Camera>(true).empty())
            old.push_back(&child);
    }
    for (Host::SceneObject* child : old) {
        // An instance from SceneData goes back through ClearLobbyBackground. Other children, or
        // the shown one when there is no pool, are destroyed here.
        if (pooled && child == mShown.Get()) {
            sceneData->ClearLobbyBackground(child);
        } else {
            // Detaching first takes the child off the owner's list at once, whenever the
            // destruction itself takes effect.
            child->SetParent(nullptr, false);
            child->GetScene().Destroy(*child);
        }
    }
    // Cleared before loading, so Shown() answers none if no template is found or the load fails.
    mShown = nullptr;
    std::string path = mLobbyBgPath;
    if (Template(path) == nullptr) {
        // A faction without a background of its own shows its alliance's.
        const std::size_t cut = path.rfind('_');
        // For "UI/FX/Lobby03/Lobby03_SU" the prefix is "UI/FX/Lobby03/Lobby03" and the faction is
        // SU; a suffix that does not parse counts as Faction::none. Only the local path changes:
        // mLobbyBgPath keeps the requested one, which UpdateMap compares against.
        const std::string prefix = cut != std::string::npos ? path.substr(0, cut) : path;
        const Faction faction =
            cut != std::string::npos
                ? OstrelLib::LEnum<Faction>::TryParse(path.substr(cut + 1)).value_or(Faction::none)
                : Faction::none;
        path = prefix + "_" +
               std::string(OstrelLib::LEnum<Faction>::ToString(
                   LobbyUtil::GetRepresentativeFaction(LobbyUtil::GetAlliance(faction))));
        if (Template(path) == nullptr) {
            OstrelLib::LDebug::Warn("LobbyBg: no background for {} nor {}", mLobbyBgPath, path);
            return;
        }
    }
    Host::SceneObject* shown =
        pooled ? sceneData->LoadLobbyBackground(path) : OstrelLib::LUtil::Instantiate(path);
    if (shown == nullptr)
        return;
    shown->SetParent(&Owner(), false);
    mShown = shown;
}

// ---- Alpha by distance

float AlphaByDistance::AlphaAt(float x, float minX, float maxX)
{
    // Equal bounds would divide by zero, so they act as a step. Otherwise, with bounds 100 and
    // 300, x 150 gives 50 / 200 = 0.25. Reversed bounds turn the fade around: from 300 to 100 the
    // same x gives -150 / -200 = 0.75.
    if (minX == maxX)
        return x < minX ? 0.0f : 1.0f;
    return OstrelLib::LMath::Saturate((x - minX) / (maxX - minX));
}

void AlphaByDistance::SetPivot(Host::SceneObject* pivot)
{
    mPivot = pivot;
    // Wakes a component that OnCreate disabled for lack of a pivot. Before OnCreate there is no
    // widget yet, so the pivot is just remembered.
    if (pivot != nullptr && mWidget.Get() != nullptr)
        SetEnabled(true);
}

void AlphaByDistance::OnCreate()
{
    mWidget = GetComponent<Host::Widget>();
    Host::SceneObject* parent = Owner().Parent();
    // An empty path leaves a pivot set earlier through SetPivot in place; a path that is given
    // replaces it.
    if (!PivotTm.empty() && parent != nullptr)
        mPivot = parent->Find(PivotTm);
    if (mPivot.Get() == nullptr || mWidget.Get() == nullptr)
        SetEnabled(false);
}

void AlphaByDistance::OnLateUpdate()
{
    Host::SceneObject* pivot = mPivot.Get();
    Host::Widget* widget = mWidget.Get();
    if (pivot == nullptr || widget == nullptr)
        return;
    // The widget's position is taken into the pivot's local space, so MinX and MaxX are in the
    // pivot's units and follow its movement, rotation and scale.
    const float x = pivot->GetTransform().InverseTransformPoint(GetTransform().Position()).x;
    widget->SetAlpha(AlphaAt(x, MinX, MaxX));
}

}  // namespace Torka
