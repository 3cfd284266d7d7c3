// The stack of UI layers (screens and pop-ups). This holds what start-up needs of it: layers by depth
// with their active flag, and the back key: OnBackButton gives the press to the top active layer, or,
// when none takes it, to the installed back handler.
#pragma once

#include "Host/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace OstrelLib::Engine {

class LUILayerBase
{
public:
    virtual ~LUILayerBase() = default;

    int32_t Depth() const { return mDepth; }
    void SetDepth(int32_t depth) { mDepth = depth; }
    bool Active() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

    // The back key reached this layer; true when it took the press.
    virtual bool OnBackButton() { return false; }

private:
    int32_t mDepth = 0;
    bool mActive = true;
};

class LUILayerManager : public Host::Cloneable<LUILayerManager>
{
public:
    // Adds a layer to the stack (it is drawn and asked by its depth; later ones first at equal depth).
    void AddLayer(std::shared_ptr<LUILayerBase> layer);
    void RemoveLayer(const LUILayerBase& layer);
    int32_t LayerCount() const { return static_cast<int32_t>(mLayers.size()); }

    // What runs when no active layer takes the back key.
    void SetBackButtonHandler(std::function<void()> handler) { mBackHandler = std::move(handler); }

    // Gives the back press to the top active layer; when there is none or it does not take it, to the
    // installed handler (nothing when none is installed).
    void OnBackButton();

private:
    std::vector<std::shared_ptr<LUILayerBase>> mLayers;
    std::function<void()> mBackHandler;
};

}  // namespace OstrelLib::Engine
