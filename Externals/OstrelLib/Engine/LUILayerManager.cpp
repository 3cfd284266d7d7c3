#include "Externals/OstrelLib/Engine/LUILayerManager.h"

#include <algorithm>

namespace OstrelLib::Engine {

void LUILayerManager::AddLayer(std::shared_ptr<LUILayerBase> layer)
{
    if (layer)
        mLayers.push_back(std::move(layer));
}

void LUILayerManager::RemoveLayer(const LUILayerBase& layer)
{
    std::erase_if(mLayers, [&](const auto& l) { return l.get() == &layer; });
}

void LUILayerManager::OnBackButton()
{
    LUILayerBase* top = nullptr;
    for (const auto& layer : mLayers)
        if (layer->Active() && (top == nullptr || layer->Depth() >= top->Depth()))
            top = layer.get();
    if (top != nullptr && top->OnBackButton())
        return;
    if (mBackHandler)
        mBackHandler();
}

}  // namespace OstrelLib::Engine
