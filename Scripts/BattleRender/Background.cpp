/*
 * Resolves the asset names and object paths stored on a background into textures, drawables and
 * lights, and applies its baked light map. Lookups go through Texture and FindBelow, which turn an
 * empty name or path into null.
 */
#include "Scripts/BattleRender/Background.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/SceneObject.h"

namespace Torka {

std::shared_ptr<const Host::Texture> Background::Texture(const std::string& name)
{
    return name.empty() ? nullptr : OstrelLib::Engine::LAssetBundle::Load<Host::Texture>(name);
}

template <class T> T* Background::FindBelow(const std::string& path) const
{
    if (path.empty())
        return nullptr;
    Host::SceneObject* object = Owner().Find(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

Host::Drawable* Background::GroundPlaneRenderer() const
{
    return FindBelow<Host::Drawable>(GroundPlane);
}

Host::Light* Background::RealtimeLight() const
{
    return FindBelow<Host::Light>(RealtimeDirectionalLight);
}

void Background::ApplyLightMapInfo()
{
    // Loaded before any drawable is touched, so a missing map leaves them all as they were.
    auto map = LightMapTexture();
    if (LightMapInfo.empty() || !map)
        return;
    for (const LightMapInfoT& info : LightMapInfo)
        if (auto* drawable = FindBelow<Host::Drawable>(info.Renderer)) {
            // Index 0 is the position of map in the one-entry list set after the loop; the two
            // must change together.
            drawable->LightmapIndex = 0;
            drawable->LightmapScaleOffset = info.ScaleOffset;
        }
    Host::LightmapSettings::SetLightmaps({map});
}

void Background::DisableLights()
{
    for (Host::Light* light : Owner().GetComponentsInChildren<Host::Light>(true))
        light->Owner().SetActive(false);
}

}  // namespace Torka
