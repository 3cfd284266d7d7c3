/*
 * Keeps the open layers in two lists, a normal stack whose depths grow upwards and a set of other
 * layers opened at depths given by the caller. Init has to come first, since it creates the parent
 * objects that both kinds are attached to. Closing runs through the layer, which calls back into
 * RemoveLayer, so the lists can shrink while they are being walked. The back key, localisation and
 * account updates are passed on from here to the layers. Font rebuild notices only set a flag,
 * which the next OnUpdate acts on.
 */
#include "Externals/OstrelLib/Engine/LUILayerManager.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Host/Scene.h"
#include "Host/World.h"

#include <algorithm>

namespace OstrelLib::Engine {

void LUILayerManager::Init(std::string_view rootName, std::string_view templateFolder)
{
    // The root is checked before anything is stored, so a failed Init leaves the manager as it
    // was.
    Host::SceneObject* root = LEngineUtil::FindSceneObject(rootName);
    if (root == nullptr)
        throw InvalidOperationError("LUILayerManager.Init: no UI root \"" + std::string(rootName) + "\"");
    mRootTm = root;
    const auto cameras = root->GetComponentsInChildren<Host::Camera>(true);
    mUICamera = cameras.empty() ? nullptr : cameras.front();
    mTemplateFolder = LExtenstion::EnsureEndSlash(templateFolder);
    // A token of 0 means no subscription, so calling Init again doesn't add a second handler. The
    // handler holds a Ref and does nothing once the manager is gone.
    if (mFontToken == 0) {
        Host::Ref<LUILayerManager> self = this;
        mFontToken = Host::UIToolkit::FontRebuilt().Add([self] {
            if (LUILayerManager* m = self.Get())
                m->mRebuildPanels = true;
        });
    }
    mNormalLayers.clear();
    Host::Scene& scene = root->GetScene();
    Host::SceneObject& normal = scene.CreateObject("Layers");
    normal.SetParent(root, false);
    // The new parent takes the root's layer because SetupLayer copies its parent's layer to every
    // opened layer, which the UI camera has to draw.
    normal.SetLayer(root->Layer());
    mNormalTm = &normal;
    mOtherLayers.clear();
    Host::SceneObject& other = scene.CreateObject("OtherLayers");
    other.SetParent(root, false);
    other.SetLayer(root->Layer());
    mOtherTm = &other;
}

void LUILayerManager::OnUpdate()
{
    if (!mRebuildPanels)
        return;
    // Cleared before the rebuild, so a font notice raised during it is kept for the next update.
    // Several notices between two updates cost one rebuild.
    mRebuildPanels = false;
    if (Host::SceneObject* root = mRootTm.Get())
        for (Host::Panel* panel : Host::Panel::GetPanels(*root, false))
            panel->RebuildAllDrawCalls();
}

LUILayerManager::~LUILayerManager()
{
    // A world that ends frees its objects without OnDestroy: the process-wide notice must not outlive us.
    OnDestroy();
}

void LUILayerManager::OnDestroy()
{
    if (mFontToken != 0)
        Host::UIToolkit::FontRebuilt().Remove(mFontToken);
    // Zeroing the token makes a second call harmless, as happens when the destructor runs after a
    // normal OnDestroy.
    mFontToken = 0;
}

Host::SceneObject& LUILayerManager::Instantiate(const std::string& name)
{
    const std::string path = mTemplateFolder + name;
    Host::SceneObject* object = LUtil::Instantiate(path);
    if (object == nullptr)
        throw InvalidOperationError("LUILayerManager.AddLayer: no layer template \"" + path + "\"");
    // A template may be stored inactive; its instance is switched on here so that the layer opens
    // visible.
    if (!object->ActiveSelf())
        object->SetActive(true);
    return *object;
}

void LUILayerManager::OpenNormal(LUILayerBase& layer)
{
    layer.mOccluded.clear();
    if (layer.FullScreenUI()) {
        // From the layer beneath the top down, up to and including the first full-screen one.
        const auto n = static_cast<int32_t>(mNormalLayers.size());
        for (int32_t i = n - 2; i >= 0; --i) {
            LUILayerBase* below = mNormalLayers[static_cast<std::size_t>(i)].Get();
            if (below == nullptr)
                continue;
            // Only layers active at this moment are recorded, so ShowOccludedLayers doesn't bring
            // back one that was already hidden for another reason.
            if (below->Owner().ActiveSelf())
                layer.mOccluded.emplace_back(below);
            below->SetLayerOcclusion(false);
            if (below->FullScreenUI())
                break;
        }
    }
    // The top is read before the new layer joins the list, or the layer would be stacked on
    // itself. Its depths are recounted because panels may have changed since it opened: with a
    // highest depth of 6 the new root panel gets 7, and the first layer of an empty stack gets 1.
    LUILayerBase* top = TopLayerInNormal();
    const int32_t depth = top != nullptr ? top->RecalcMaxDepth() + 1 : 1;
    layer.SetupLayer(*this, *NormalTm(), depth);
    layer.LocalizeStatic();
    mNormalLayers.push_back(&layer);
    Host::UIToolkit::ParentChanged(layer.Owner());
}

void LUILayerManager::OpenOther(LUILayerBase& layer, int32_t depth)
{
    mOtherLayers.push_back(&layer);
    layer.SetupLayer(*this, *TransformOf(mOtherTm), depth);
    layer.LocalizeStatic();
    Host::UIToolkit::ParentChanged(layer.Owner());
}

// Returns plain pointers to the layers that still exist, in list order. The result is a separate
// vector, so opening or closing layers doesn't change it, but its pointers don't notice a layer
// being destroyed.
std::vector<LUILayerBase*> LUILayerManager::Live(const std::vector<Host::Ref<LUILayerBase>>& list)
{
    std::vector<LUILayerBase*> out;
    for (const auto& ref : list)
        if (LUILayerBase* layer = ref.Get())
            out.push_back(layer);
    return out;
}

void LUILayerManager::RemoveLayer(const LUILayerBase& layer)
{
    // Empty references match too, so each removal also sweeps out layers destroyed without a
    // Close.
    auto same = [&](const Host::Ref<LUILayerBase>& r) { return r.Get() == &layer || !r; };
    std::erase_if(mOtherLayers, same);
    std::erase_if(mNormalLayers, same);
}

void LUILayerManager::CloseOpenNormalLayers(const LUILayerBase* until, bool immediate)
{
    for (auto i = static_cast<int32_t>(mNormalLayers.size()) - 1; i >= 0; --i) {
        // One Close can remove several entries, as it also drops dead references. If closing index
        // 4 of 5 entries leaves 2, indexes 3 and 2 are skipped and the walk goes on at 1.
        if (static_cast<std::size_t>(i) >= mNormalLayers.size())
            continue;
        LUILayerBase* layer = mNormalLayers[static_cast<std::size_t>(i)].Get();
        // A destroyed layer reads as null, so the second test keeps a null until, meaning close
        // everything, from stopping at the first dead entry.
        if (layer == until && until != nullptr)
            break;
        if (layer != nullptr)
            layer->Close(immediate);
    }
}

void LUILayerManager::CloseOpenOtherLayers(bool immediate)
{
    for (auto i = static_cast<int32_t>(mOtherLayers.size()) - 1; i >= 0; --i) {
        if (static_cast<std::size_t>(i) >= mOtherLayers.size())
            continue;
        LUILayerBase* layer = mOtherLayers[static_cast<std::size_t>(i)].Get();
        if (layer == nullptr)
            continue;
        const std::string& name = layer->Owner().Name();
        // Layers with either text in their object's name stay open through a general close.
        if (name.find("LobbyFunc") != std::string::npos || name.find("DevPanel") != std::string::npos)
            continue;
        layer->Close(immediate);
    }
}

void LUILayerManager::OnBackButton()
{
    if (mDisableBackButton > 0)
        return;
    // The topmost active layer alone gets the key; hidden ones are passed over, and the handler
    // runs only when no layer took it.
    for (auto it = mNormalLayers.rbegin(); it != mNormalLayers.rend(); ++it)
        if (LUILayerBase* layer = it->Get(); layer != nullptr && layer->Owner().ActiveSelf()) {
            layer->OnBackButton();
            // Leaving at once matters: the layer's reaction may close it and erase its entry,
            // which makes the iterator invalid.
            return;
        }
    if (mBackButtonHandler)
        mBackButtonHandler();
}

void LUILayerManager::SetDisableBackButton(bool disable)
{
    // Counts requests so that callers can nest: after two disables and one enable the count is 1
    // and the key is still off. Surplus enables stop at 0 and can't cancel a later disable.
    mDisableBackButton = disable ? mDisableBackButton + 1 : std::max(0, mDisableBackButton - 1);
}

void LUILayerManager::SetNormalLayerActive(bool active)
{
    if (Host::SceneObject* normal = mNormalTm.Get())
        normal->SetActive(active);
}

void LUILayerManager::ApplyLocalization()
{
    for (LUILayerBase* layer : OtherLayers()) {
        layer->LocalizeStatic();
        layer->LocalizeDynamic();
    }
    for (LUILayerBase* layer : NormalLayers()) {
        layer->LocalizeStatic();
        layer->LocalizeDynamic();
    }
}

void LUILayerManager::FireAccountUpdated()
{
    // Copies: layers opened or closed by the calls do not disturb the walk.
    const auto others = mOtherLayers;
    for (const auto& layer : others)
        if (layer)
            layer->OnAccountUpdated();
    const auto normals = mNormalLayers;
    for (const auto& layer : normals)
        if (layer)
            layer->OnAccountUpdated();
}

void LUILayerManager::PlayUISound1()
{
    if (mSoundHandler)
        mSoundHandler->PlaySound1();
}

void LUILayerManager::PlayUISound2()
{
    if (mSoundHandler)
        mSoundHandler->PlaySound2();
}

void LUILayerManager::PlayBuzzSound()
{
    if (mSoundHandler)
        mSoundHandler->PlayBuzzSound();
}

// Loads the templates in groups, starting the next group only when the current one is done: 7
// paths with bunch 3 load as 3, 3 and 1. The paths are taken by value because the routine goes on
// running after the caller's argument may be gone.
Host::Routine LUILayerManager::PreloadLayerTemplates(std::vector<std::string> paths, int32_t bunch)
{
    // With a bunch of 0 the index would never advance and the loop would not end.
    bunch = std::max(bunch, 1);
    std::size_t i = 0;
    while (i < paths.size()) {
        const std::size_t count = std::min(static_cast<std::size_t>(bunch), paths.size() - i);
        std::vector<LAssetBundle::AsyncOperation<Host::SceneObject>> loads;
        for (std::size_t k = 0; k < count; ++k)
            loads.push_back(LAssetBundle::LoadAsync<Host::SceneObject>(paths[i + k]));
        i += count;
        for (const auto& load : loads)
            while (!load.isDone())
                co_yield load;
    }
}

}  // namespace OstrelLib::Engine
