// The component on every battlefield and lobby background template: its baked light map, the probe,
// ground and dark maps over its ground plane, the colours of shadows and track trails, its directional
// light and the light-map placement of its baked drawables. Textures are asset names; objects are paths
// below the background's object.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Drawable.h"
#include "Host/HostJson.h"
#include "Host/Lighting.h"

#include <memory>
#include <string>
#include <vector>

namespace Torka {

struct LightMapInfoT
{
    std::string Renderer;  // path of the drawable's object below the background
    Host::Vector4 ScaleOffset{1, 1, 0, 0};
    OSTREL_RECORD(LightMapInfoT, (Renderer)(ScaleOffset))
};

class Background : public Host::Cloneable<Background>
{
public:
    std::string LightMap;
    std::string ProbeMap;
    std::string GroundMap;
    std::string DarkColorMap;
    Host::Color ShadowColor{0, 0, 0, 0.5f};
    Host::Color TrackLightColor{1, 1, 1, 1};
    Host::Color TrackDarkColor{0, 0, 0, 1};
    std::string GroundPlane;               // path of the ground's drawable
    std::string RealtimeDirectionalLight;  // path of the light, empty for none
    std::vector<LightMapInfoT> LightMapInfo;
    Host::Color SkyLightColor{0.5f, 0.5f, 0.5f, 1};
    float DarkGroundPower = 1;
    OSTREL_RECORD(
        Background,
        (LightMap)(ProbeMap)(GroundMap)(DarkColorMap)(ShadowColor)(TrackLightColor)(TrackDarkColor)(GroundPlane)(RealtimeDirectionalLight)(LightMapInfo)(SkyLightColor)(DarkGroundPower))

    // The named assets and objects, or none.
    std::shared_ptr<const Host::Texture> LightMapTexture() const { return Texture(LightMap); }
    std::shared_ptr<const Host::Texture> ProbeMapTexture() const { return Texture(ProbeMap); }
    std::shared_ptr<const Host::Texture> GroundMapTexture() const { return Texture(GroundMap); }
    std::shared_ptr<const Host::Texture> DarkColorMapTexture() const { return Texture(DarkColorMap); }
    Host::Drawable* GroundPlaneRenderer() const;
    Host::Light* RealtimeLight() const;

    // Gives each listed drawable light map 0 and its scale-offset, and makes the light-map list the one
    // entry LightMap; nothing without LightMapInfo or LightMap.
    void ApplyLightMapInfo();
    // Deactivates the object of every light below the background.
    void DisableLights();

private:
    static std::shared_ptr<const Host::Texture> Texture(const std::string& name);
    template <class T> T* FindBelow(const std::string& path) const;
};

}  // namespace Torka
