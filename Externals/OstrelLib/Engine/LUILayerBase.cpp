/*
 * Carries a layer from opening to destruction and offers static helpers that fill in child widgets
 * by path. SetupLayer stores the manager and the root panel, on which the fades and depth sums
 * depend, so it has to run before them. Close takes the layer out of the manager's lists first and
 * destroys the object afterwards, either at once or when the fade ends. Hiding beneath a
 * full-screen layer is separate from fading: it switches the object's active flag after a delay.
 * Delayed callbacks hold a Ref to their object and check it, since the object may be gone by then.
 */
#include "Externals/OstrelLib/Engine/LUILayerBase.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Analytics.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"

#include <algorithm>
#include <limits>

namespace OstrelLib::Engine {

namespace {
// A function-local static is built on first use, so the source can be set or read at any point of
// start-up.
std::function<std::string()>& LobbyTabSource()
{
    static std::function<std::string()> source;
    return source;
}
}  // namespace

void LUILayerBase::SetLobbyTabSource(std::function<std::string()> source)
{
    LobbyTabSource() = std::move(source);
}

bool LUILayerBase::IsActive() const
{
    return Owner().ActiveSelf();
}

void LUILayerBase::SetupLayer(LUILayerManager& manager, Host::Transform& parent, int32_t newDepth)
{
    mManager = &manager;
    Host::Panel* panel = Owner().GetComponent<Host::Panel>();
    if (panel == nullptr)
        panel = &Owner().AddComponent<Host::Panel>();
    mPanel = panel;
    Owner().SetParent(&parent.Owner(), false);
    // The layer draws through the UI camera: its objects take the UI root's layer.
    LExtenstionScene::SetLayerRecusively(Owner(), parent.Owner().Layer());
    mMaxPanelDepth = NormalizeDepth(*panel, newDepth);
    // The alpha drops to 0 before the fade starts, because SetVisible fades from the panel's
    // current alpha. It also needs the manager and panel stored above, and does nothing without
    // them.
    if (SmoothAppear()) {
        panel->Alpha = 0;
        SetVisible(true, 0.2f, {});
    }
}

int32_t LUILayerBase::NormalizeDepth(Host::Panel& rootPanel, int32_t newDepth)
{
    // Saved up front because the loop also overwrites the root's own depth. With the root at 10, a
    // child at 12 and newDepth 5, the two become 5 and 7 and the result is 7; the spacing between
    // panels is kept.
    const int32_t before = rootPanel.Depth;
    int32_t highest = 0;
    for (Host::Panel* p : Host::Panel::GetPanels(rootPanel.Owner(), true)) {
        p->Depth = newDepth + (p->Depth - before);
        highest = std::max(highest, p->Depth);
    }
    return highest;
}

int32_t LUILayerBase::RecalcMaxDepth()
{
    if (!mPanel)
        return 0;
    // Starts from the lowest integer, unlike NormalizeDepth, so a layer whose panels all have
    // negative depths reports its true maximum.
    int32_t highest = std::numeric_limits<int32_t>::min();
    for (Host::Panel* p : Host::Panel::GetPanels(Owner(), true))
        highest = std::max(highest, p->Depth);
    mMaxPanelDepth = highest;
    return highest;
}

void LUILayerBase::SetVisible(bool visible, float duration, std::function<void()> onFinish)
{
    Host::Panel* panel = mPanel.Get();
    LUILayerManager* manager = mManager.Get();
    if (panel == nullptr || manager == nullptr)
        return;
    Host::Ref<Host::Panel> target = panel;
    // The fade runs on the manager, not on this layer, and the callback captures only a Ref to the
    // panel, so a step that comes after the panel is destroyed does nothing.
    mVisibleRoutine.FloatLerp(
        manager, panel->Alpha, visible ? 1.0f : 0.01f, duration,
        [target](float a) {
            if (Host::Panel* p = target.Get())
                p->Alpha = a;
        },
        std::move(onFinish), true);
}

void LUILayerBase::Close(bool immediate)
{
    if (mSmoothClosing || mIsClosing)
        return;
    // Raised before RemoveLayer, so listeners still find the layer in the manager's lists.
    mOnCloseEvent.Raise();
    mIsClosing = true;
    if (LUILayerManager* manager = mManager.Get())
        manager->RemoveLayer(*this);
    if (immediate) {
        LExtenstionScene::Destroy(Owner());
        return;
    }
    mSmoothClosing = true;
    // The layer stays on screen while it fades, so its colliders go off now to keep it from taking
    // touches in that time.
    EnableColliders(false);
    Host::Ref<Host::SceneObject> object = &Owner();
    SetVisible(false, 0.2f, [object] {
        if (Host::SceneObject* o = object.Get())
            LExtenstionScene::Destroy(*o);
    });
}

void LUILayerBase::OnBackButton()
{
    PlayUISound2();
    if (const auto& source = LobbyTabSource()) {
        // The source is asked before Close, while this layer is still open. An answer of "Deck" is
        // logged as "DeckTab".
        const std::string tab = source();
        if (!tab.empty())
            Host::Analytics::LogScreen(tab + "Tab", std::nullopt);
    }
    Close(false);
}

void LUILayerBase::SetLayerOcclusion(bool visible)
{
    if (visible) {
        // A show cancels a hide still pending.
        mOcclusionRoutine.Stop();
        Owner().SetActive(true);
        return;
    }
    // An inactive layer needs no hide, so no delayed call is started for it.
    if (!Owner().ActiveSelf())
        return;
    Host::Ref<Host::SceneObject> object = &Owner();
    // The delay keeps this layer in view while the one opening above it fades in, which also takes
    // 0.2 s.
    mOcclusionRoutine.DelayedCall(this, 0.2f, [object] {
        if (Host::SceneObject* o = object.Get())
            o->SetActive(false);
    });
}

// Skips layers that were destroyed or are closing, then empties the list, so a second call shows
// nothing again.
void LUILayerBase::ShowOccludedLayers()
{
    for (const Host::Ref<LUILayerBase>& ref : mOccluded)
        if (LUILayerBase* layer = ref.Get(); layer != nullptr && !layer->IsClosing())
            layer->SetLayerOcclusion(true);
    mOccluded.clear();
}

void LUILayerBase::EnableColliders(bool enabled)
{
    for (Host::BoxCollider* c : Owner().GetComponentsInChildren<Host::BoxCollider>())
        c->SetEnabled(enabled);
    for (Host::BoxCollider2D* c : Owner().GetComponentsInChildren<Host::BoxCollider2D>())
        c->SetEnabled(enabled);
}

void LUILayerBase::SetActive(bool active)
{
    Owner().SetActive(active);
}

void LUILayerBase::PlayUISound1()
{
    if (LUILayerManager* m = mManager.Get())
        m->PlayUISound1();
}

void LUILayerBase::PlayUISound2()
{
    if (LUILayerManager* m = mManager.Get())
        m->PlayUISound2();
}

void LUILayerBase::PlayBuzzSound()
{
    if (LUILayerManager* m = mManager.Get())
        m->PlayBuzzSound();
}

void LUILayerBase::ButtonAction(Host::SceneObject& baseObj, std::string_view path,
                                std::function<void()> action)
{
    Host::Button* button = LExtenstionScene::FindChild<Host::Button>(baseObj, path);
    if (button == nullptr)
        return;
    // Clearing first means that setting up the same button twice leaves one action, not two that
    // both run on a click.
    button->onClick.clear();
    button->onClick.push_back(std::move(action));
}

Host::Label* LUILayerBase::SetLabel(Host::SceneObject* baseObj, std::string_view path,
                                    const std::string& text, std::optional<Host::Color> color)
{
    if (baseObj == nullptr)
        return nullptr;
    Host::Label* label = LExtenstionScene::FindChild<Host::Label>(*baseObj, path);
    if (label == nullptr)
        return nullptr;
    label->Text = text;
    if (color)
        label->SetColor(*color);
    return label;
}

Host::Sprite* LUILayerBase::SetSprite(Host::SceneObject* baseObj, std::string_view path,
                                      const std::string& spriteName, const std::string& defaultName,
                                      std::optional<Host::Color> color)
{
    if (baseObj == nullptr)
        return nullptr;
    Host::Sprite* sprite = LExtenstionScene::FindChild<Host::Sprite>(*baseObj, path);
    if (sprite == nullptr)
        return nullptr;
    std::string name = spriteName;
    // The fallback is tested against the atlas as well: if neither name is there, the sprite gets
    // an empty name instead of one it can't draw.
    if (!sprite->HasSprite(name))
        name = !defaultName.empty() && sprite->HasSprite(defaultName) ? defaultName : std::string{};
    sprite->SpriteName = name;
    if (color)
        sprite->SetColor(*color);
    return sprite;
}

Host::Button* LUILayerBase::SetButtonSprite(Host::SceneObject* baseObj, std::string_view path,
                                            const std::string& spriteName)
{
    if (baseObj == nullptr)
        return nullptr;
    Host::Button* button = LExtenstionScene::FindChild<Host::Button>(*baseObj, path);
    if (button != nullptr)
        button->NormalSprite = spriteName;
    return button;
}

}  // namespace OstrelLib::Engine
