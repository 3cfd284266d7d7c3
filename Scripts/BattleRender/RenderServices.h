// The presentation's view of the service locator: the scene data and the object pool, installed by
// start-up (the locator's layer stands above this one).
#pragma once

namespace Torka {

class ObjectPool;
class SceneData;

namespace RenderServices {

// The class-keys keep the names types where the locator's slot functions of the same names are seen.
class ObjectPool* Pool();
class SceneData* Scene();
void Install(class ObjectPool* pool, class SceneData* scene);

}  // namespace RenderServices
}  // namespace Torka
