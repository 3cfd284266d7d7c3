// What the battle rooms ask of the battle HUD (the slot Torka::Hud()): the network warning, the names of
// items in the input log, a use that the network gave up, the spectator count. Until the HUD exists, a
// RecordingHud stands in and records each call in order.
#pragma once

#include "Externals/OstrelLib/CallLog.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Torka {

class IHudUI
{
public:
    virtual ~IHudUI() = default;
    virtual void ShowNetworkWarning(double seconds) = 0;
    virtual std::string GetItemDebugName(bool isSkill, int32_t itemIndex) = 0;
    virtual void OnUseItemNetworkFail(bool isSkill, int32_t itemIndex) = 0;
    virtual void ShowWatchingCount(int32_t count) = 0;
};

class RecordingHud : public IHudUI
{
public:
    void ShowNetworkWarning(double seconds) override
    {
        Calls.Record(fmt::format("ShowNetworkWarning {:.1f}", seconds));
    }
    std::string GetItemDebugName(bool isSkill, int32_t itemIndex) override
    {
        return (isSkill ? "skill" : "card") + std::to_string(itemIndex);
    }
    void OnUseItemNetworkFail(bool isSkill, int32_t itemIndex) override
    {
        Calls.Record("OnUseItemNetworkFail " + GetItemDebugName(isSkill, itemIndex));
    }
    void ShowWatchingCount(int32_t count) override
    {
        Calls.Record("ShowWatchingCount " + std::to_string(count));
    }

    OstrelLib::CallLog Calls;
};

}  // namespace Torka
