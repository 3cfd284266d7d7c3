// The battle scene set up for drawing outside a running client (the map tool, tests, benchmarks): the
// scene "Scene/Battle" with its objects as roots, a root object carrying SceneData, an object pool, and
// the presentation's services pointing at them while the view lives.
#pragma once

#include "Host/Rasterizer.h"
#include "Host/World.h"

#include <memory>

namespace Torka {

class Background;
class ObjectPool;
class SceneData;

// Makes the presentation's component types known to templates (once is enough; again is harmless).
void RegisterRenderComponents();

class BattleSceneView
{
public:
    // Loads the scene into the world; a missing scene template is an InvalidOperationError.
    explicit BattleSceneView(Host::World& world);
    ~BattleSceneView();
    BattleSceneView(const BattleSceneView&) = delete;
    BattleSceneView& operator=(const BattleSceneView&) = delete;

    // The class-keys keep the names types where the locator's slot functions of the same names are seen.
    class SceneData& Scene() const { return *mSceneData; }
    class ObjectPool& Pool() const { return *mPool; }
    // The battlefield of the map, seen from the red side when topSide.
    Background* Show(int32_t mapIndex, int32_t variation, bool topSide);
    // Draws every camera of the scene into the target.
    Host::Rasterizer::Stats Draw(Host::RenderTarget& target) const;

private:
    Host::World& mWorld;
    class SceneData* mSceneData = nullptr;
    std::shared_ptr<class ObjectPool> mPool;
};

}  // namespace Torka
