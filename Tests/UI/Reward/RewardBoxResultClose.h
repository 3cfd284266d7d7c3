// A player closing the crate result screen once its button shows, for tests that play whole crate shows.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Reward/RewardBoxResultUI.h"

#include <vector>

namespace TorkaTest {

// Presses "Close" on the open result screen whose items are shown; whether it did.
inline bool CloseRewardBoxResult(const OstrelLib::Engine::LUILayerManager& manager)
{
    auto* result = manager.GetLayer<Torka::RewardBoxResultUI>();
    if (result == nullptr || result->IsClosing() || result->Datayard() == nullptr)
        return false;
    const Nimbra::NimbraValue shown = result->Datayard()->Get("ShowButton");
    if (!shown.Is<bool>() || !*shown.Get<bool>())
        return false;
    const Nimbra::NimbraValue close = result->Datayard()->Get("Close");
    if (close.AsCallable() == nullptr)
        return false;
    std::vector<Nimbra::NimbraValue> none;
    close.AsCallable()->Invoke(none);
    return true;
}

}  // namespace TorkaTest
