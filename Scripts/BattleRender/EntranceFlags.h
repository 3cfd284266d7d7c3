// The side-entrance flags of a battle and the camera shake of deaths and hits. Their look comes with the
// entrance issue; the renderer already drives them.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

namespace Torka {

class ClientBattleRenderer;
class MapEntrance;

class EntranceFlags
{
public:
    explicit EntranceFlags(ClientBattleRenderer* renderer) : mRenderer(renderer) {}

    void Clear() {}
    void Add(MapEntrance* /*entrance*/, bool /*retakeEntrance*/) {}
    void UpdateOwnership(MapEntrance* /*entrance*/) {}
    void UpdateBlock(MapEntrance* /*entrance*/) {}

    ClientBattleRenderer* Renderer() const { return mRenderer; }

private:
    ClientBattleRenderer* mRenderer = nullptr;
};

namespace CameraShaker {

// A shake of the given kind; isPlayer tells whether the event concerns the viewing player's team, which
// the kind's target team filters on.
inline void Do(bool /*isPlayer*/, CameraShakeType /*type*/) {}

}  // namespace CameraShaker

}  // namespace Torka
