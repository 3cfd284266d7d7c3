// What the battle rooms ask of the battle HUD (the slot Torka::Hud()): the network warning, the names of
// items in the input log, a use that the network gave up, the spectator count, the 2v2 ally's aim. Until the
// HUD exists, a RecordingHud stands in and records each call in order.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Externals/OstrelLib/DVector.h"
#include "Scripts/Room/ClientBattleRoom.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Torka {

class MapEntrance;
struct UnitData;

class IHudUI
{
public:
    virtual ~IHudUI() = default;
    virtual void ShowNetworkWarning(double seconds) = 0;
    virtual std::string GetItemDebugName(bool isSkill, int32_t itemIndex) = 0;
    virtual void OnUseItemNetworkFail(bool isSkill, int32_t itemIndex) = 0;
    virtual void ShowWatchingCount(int32_t count) = 0;
    // The ally's aim in a 2v2 battle: unit and entrance none when the report names none.
    virtual void OnTeamPreview(TeamPreviewCmd cmd, const UnitData* unit, OstrelLib::DVector2 pos,
                               MapEntrance* entrance) = 0;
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
    void OnTeamPreview(TeamPreviewCmd cmd, const UnitData* unit, OstrelLib::DVector2 /*pos*/,
                       MapEntrance* entrance) override
    {
        Calls.Record(fmt::format("OnTeamPreview {} unit={} entrance={}", static_cast<int32_t>(cmd),
                                 unit != nullptr ? "yes" : "none", entrance != nullptr ? "yes" : "none"));
    }

    OstrelLib::CallLog Calls;
};

}  // namespace Torka
