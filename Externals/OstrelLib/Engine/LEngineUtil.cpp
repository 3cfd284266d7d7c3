#include "Externals/OstrelLib/Engine/LEngineUtil.h"

#include "Host/World.h"

namespace OstrelLib::Engine::LEngineUtil {

Host::SceneObject* FindSceneObject(std::string_view path)
{
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Host::SceneObject* root : Host::World::Current().GetScene().Roots()) {
        if (root->Name() != rootName)
            continue;
        return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace OstrelLib::Engine::LEngineUtil
