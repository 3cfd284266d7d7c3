// The scene's lighting state: directional lights, the shader globals that every material sees, and
// the light-map list that drawables index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "Externals/OstrelLib/LReflect.h"
#include "Host/AssetTypes.h"
#include "Host/Component.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"

namespace Host {

// A directional light shining along its object's +Z axis.
class Light : public Cloneable<Light>
{
public:
    Color LightColor;
    float Intensity = 1;
    OSTREL_RECORD(Light, (LightColor)(Intensity))

    // The direction the light travels (its object's forward axis).
    Vector3 Direction() const;
};

// Values that every shader reads by name: process-wide, as the engine's globals are.
class ShaderGlobals
{
public:
    ShaderGlobals() = delete;
    static void SetColor(std::string_view name, Color value);
    static void SetVector(std::string_view name, Vector4 value);
    static void SetFloat(std::string_view name, float value);
    // The value set, else the fallback.
    static Color GetColor(std::string_view name, Color fallback = Color{});
    static Vector4 GetVector(std::string_view name, Vector4 fallback = Vector4{});
    static float GetFloat(std::string_view name, float fallback = 0);
    static bool Has(std::string_view name);
    // Forgets every value (a fresh process, for tests).
    static void Clear();
};

// The baked light maps that a drawable's LightmapIndex selects.
class LightmapSettings
{
public:
    LightmapSettings() = delete;
    static void SetLightmaps(std::vector<std::shared_ptr<const Texture>> maps);
    static const std::vector<std::shared_ptr<const Texture>>& Lightmaps();
    // The map at index, or none.
    static std::shared_ptr<const Texture> Get(int32_t index);
};

}  // namespace Host
