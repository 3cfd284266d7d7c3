// The base library's operations on scene objects: making objects from templates found by resource path,
// listing the scene, and playing a tween forward and back once. They work in the current host world.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "Host/HostMath.h"
#include "Host/SceneObject.h"
#include "Host/Tween.h"
#include "Host/World.h"

namespace OstrelLib::LUtil {

// A clone of the template as a new root object of the current world's scene.
Host::SceneObject* Instantiate(const Host::SceneObject& original);
// The clone of the template at resourcePath (LAssetBundle.Load), or none when there is no template.
Host::SceneObject* Instantiate(std::string_view resourcePath);
// As above, then attached under parent keeping its local pose (nullptr: stays a root).
Host::SceneObject* Instantiate(std::string_view resourcePath, Host::Transform* parent);
// As above with the given position and rotation, which become its local position and rotation under
// parent.
Host::SceneObject* Instantiate(std::string_view resourcePath, Host::Transform* parent, Host::Vector3 position,
                               Host::Quaternion rotation);

// Every enabled T on an object active in the hierarchy.
template <class T> std::vector<T*> GetAllActiveComponents()
{
    return Host::World::Current().GetScene().FindComponents<T>();
}

// The root objects of the scene, without hidden ones (the toolkit's own hidden objects).
std::vector<Host::SceneObject*> GetRootObjects();

// Plays the tween forward, then back: onMiddelFinished when it reaches the far end, then, back at the
// start, disables it and calls onFinish. The closure stays the tween's only finish callback.
void PingPongTweenOnce(Host::Tween& tweener, std::function<void()> onMiddelFinished = {},
                       std::function<void()> onFinish = {});

}  // namespace OstrelLib::LUtil
