#include "Scripts/BattleRender/RenderServices.h"

namespace Torka::RenderServices {

namespace {
struct Slots
{
    ObjectPool* pool = nullptr;
    SceneData* scene = nullptr;
};
Slots& S()
{
    static Slots slots;
    return slots;
}
}  // namespace

ObjectPool* Pool()
{
    return S().pool;
}

SceneData* Scene()
{
    return S().scene;
}

void Install(ObjectPool* pool, SceneData* scene)
{
    S().pool = pool;
    S().scene = scene;
}

}  // namespace Torka::RenderServices
