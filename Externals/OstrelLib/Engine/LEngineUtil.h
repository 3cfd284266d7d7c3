// Engine helpers over the current world's scene.
#pragma once

#include "Host/SceneObject.h"

#include <string_view>

namespace OstrelLib::Engine::LEngineUtil {

// The root object named by the path's first part, then the child at the rest of the path; nullptr
// when either is missing. Inactive objects are found too.
Host::SceneObject* FindSceneObject(std::string_view path);

}  // namespace OstrelLib::Engine::LEngineUtil
