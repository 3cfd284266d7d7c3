// The component every screen and pop-up layer derives from: it ties the layer to its manager and its
// root panel, renumbers the layer's panel depths when it opens, fades it in and out (unscaled time),
// closes it exactly once, hides it under a full-screen layer, and gives derived layers the hooks through
// which the manager fans out the back key, re-localisation and account updates. A derived class names
// itself once with L_UI_LAYER(TypeName), which AddLayer uses for its default template.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Host/Component.h"
#include "Host/UIWidgets.h"

// Inside a layer class: its simple type name, the default template name without a trailing "UI".
#define L_UI_LAYER(Type)                                                                                     \
    static constexpr std::string_view LayerTypeName()                                                        \
    {                                                                                                        \
        return #Type;                                                                                        \
    }

namespace OstrelLib::Engine {

class LUILayerManager;

class LUILayerBase : public Host::Component
{
public:
    L_UI_LAYER(LUILayerBase)

    Host::Panel* Panel() const { return mPanel.Get(); }
    LUILayerManager* Manager() const { return mManager.Get(); }
    int32_t MaxDepth() const { return mMaxPanelDepth; }
    // The layer's object's own active flag.
    bool IsActive() const;
    bool SmoothClosing() const { return mSmoothClosing; }
    bool IsClosing() const { return mIsClosing; }

    virtual bool FullScreenUI() const { return false; }
    virtual bool SmoothAppear() const { return true; }
    // Once only: OnCloseEvent, out of the manager's lists, then destroyed at once (immediate) or after a
    // 0.2 s fade to alpha 0.01 without touches.
    virtual void Close(bool immediate);
    virtual void LocalizeDynamic() {}
    virtual void LocalizeStatic() {}
    // The default reaction: the second UI sound, the screen view of the lobby's tab, a faded close.
    virtual void OnBackButton();
    virtual void OnAccountUpdated() {}
    // Shown at once; hidden 0.2 s (scaled) later when active. A show cancels a pending hide.
    virtual void SetLayerOcclusion(bool visible);

    // The manager opens the layer under parent with its root panel at newDepth.
    void SetupLayer(LUILayerManager& manager, Host::Transform& parent, int32_t newDepth);
    // Moves every panel on the root panel's object and below by (newDepth - the root's depth); the highest
    // depth after that, at least 0.
    static int32_t NormalizeDepth(Host::Panel& rootPanel, int32_t newDepth);
    // 0 without a panel; else the highest depth of the layer's panels, inactive ones included.
    int32_t RecalcMaxDepth();
    // Fades the root panel's alpha to 1 (visible) or 0.01 over duration seconds of unscaled time, on the
    // manager's component.
    void SetVisible(bool visible, float duration, std::function<void()> onFinish);
    // Every touch collider of the layer's object and its active descendants.
    void EnableColliders(bool enabled);
    void SetActive(bool active);
    void PlayUISound1();
    void PlayUISound2();
    void PlayBuzzSound();
    void PlayUISound(bool ok) { ok ? PlayUISound1() : PlayUISound2(); }
    OstrelLib::LEvent<>& OnCloseEvent() { return mOnCloseEvent; }
    // The layers this full-screen layer's opening hid (active ones beneath it, as the manager's occlusion
    // walked them). The stack never shows them again itself: a screen whose opener is gone when it closes
    // shows them again with ShowOccludedLayers.
    const std::vector<Host::Ref<LUILayerBase>>& OccludedLayers() const { return mOccluded; }
    void ShowOccludedLayers();

    // The button at the path gets this one click action in place of its others; nothing without one.
    static void ButtonAction(Host::SceneObject& baseObj, std::string_view path, std::function<void()> action);
    static Host::Label* SetLabel(Host::SceneObject* baseObj, std::string_view path, const std::string& text,
                                 std::optional<Host::Color> color = std::nullopt);
    // A name missing from the atlas falls back to defaultName when that is there, else to no name.
    static Host::Sprite* SetSprite(Host::SceneObject* baseObj, std::string_view path,
                                   const std::string& spriteName, const std::string& defaultName = {},
                                   std::optional<Host::Color> color = std::nullopt);
    static Host::Button* SetButtonSprite(Host::SceneObject* baseObj, std::string_view path,
                                         const std::string& spriteName);

    // Where the back reaction learns the lobby's active tab ("Deck", ...): installed by start-up; without
    // it, or when it answers nothing (no lobby), no screen view is logged.
    static void SetLobbyTabSource(std::function<std::string()> source);

protected:
    LUILayerBase() = default;
    LUILayerBase(const LUILayerBase& other) : Host::Component(other) {}

private:
    Host::Ref<Host::Panel> mPanel;
    Host::Ref<LUILayerManager> mManager;
    int32_t mMaxPanelDepth = 0;
    bool mSmoothClosing = false;
    LRoutine mVisibleRoutine;
    bool mIsClosing = false;
    OstrelLib::LEvent<> mOnCloseEvent;
    LRoutine mOcclusionRoutine;
    std::vector<Host::Ref<LUILayerBase>> mOccluded;

    friend class LUILayerManager;
};

}  // namespace OstrelLib::Engine
