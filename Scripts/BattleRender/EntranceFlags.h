// The team flags of the battlefield's side entrances: a flag in the owner's colours on each, a falling
// flag and a rising one at every owner change, and an anti-tank obstacle on the flag while the entrance
// is blocked. The renderer owns one and feeds it from the entrance reports.
#pragma once

#include "Host/Object.h"
#include "Scripts/BattleRender/CameraShaker.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Host {
class SceneObject;
}

namespace Torka {

class BattleMachine;
class ClientBattleRenderer;
class MapEntrance;

class EntranceFlags
{
public:
    static constexpr float FlagEndAnimDuration = 1.0f;
    static constexpr float ObstacleAnimDuration = 0.45f;

    explicit EntranceFlags(ClientBattleRenderer* renderer) : mRenderer(renderer) {}

    void Add(MapEntrance* entrance, bool retakeEntrance);
    void UpdateOwnership(MapEntrance* entrance);
    void UpdateBlock(MapEntrance* entrance);
    void Clear();

    // "CH/{F}/{F}_Flag_Road" with the faction of the team's first player; empty without one.
    static std::string FlagTemplate(const BattleMachine* bm, BattleTeam team);
    // Plays the object's clip ending with `clip` (and queues the one ending with `clip2`); nothing without
    // such a clip.
    static void PlayAnim(Host::SceneObject* go, std::string_view clip, std::string_view clip2,
                         bool randomTime);

    ClientBattleRenderer* Renderer() const { return mRenderer; }
    Host::SceneObject* FlagOf(const MapEntrance* entrance) const;
    Host::SceneObject* ObstacleOf(int32_t entranceIndex) const;
    std::size_t FlagCount() const { return mFlags.size(); }

private:
    void AddObstacle(MapEntrance* entrance, Host::SceneObject& flag, bool announce);

    ClientBattleRenderer* mRenderer = nullptr;
    tsl::ordered_map<const MapEntrance*, Host::Ref<Host::SceneObject>> mFlags;
    tsl::ordered_map<int32_t, Host::Ref<Host::SceneObject>> mObstacleObj;
    // Delayed steps run on the renderer's container and touch this object only while it lives.
    std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
};

}  // namespace Torka
