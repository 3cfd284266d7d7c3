// What the battle rooms ask of the battle HUD (slot Torka.Hud): the network warning, the names of items
// in the input log, a use that the network gave up, the spectator count. Until the HUD exists, a
// RecordingHud stands in and records each call in order.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <memory>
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
        Calls.push_back(fmt::format("ShowNetworkWarning {:.1f}", seconds));
    }
    std::string GetItemDebugName(bool isSkill, int32_t itemIndex) override
    {
        return (isSkill ? "skill" : "card") + std::to_string(itemIndex);
    }
    void OnUseItemNetworkFail(bool isSkill, int32_t itemIndex) override
    {
        Calls.push_back("OnUseItemNetworkFail " + GetItemDebugName(isSkill, itemIndex));
    }
    void ShowWatchingCount(int32_t count) override
    {
        Calls.push_back("ShowWatchingCount " + std::to_string(count));
    }

    int32_t Count(const std::string& call) const
    {
        int32_t n = 0;
        for (const std::string& c : Calls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> Calls;
};

// The slot: the HUD of the running battle, or null.
IHudUI* Hud();
void SetHud(std::shared_ptr<IHudUI> hud);

}  // namespace Torka
