/*
 * Holds the shader globals and the light-map list in one process-wide state that the static
 * functions share. Values are kept in a separate map for each type, so one name can hold a colour
 * and a float at the same time. A light stores no direction of its own: it is read from the
 * owner's transform on each call.
 */
#include "Host/Lighting.h"

#include "Host/SceneObject.h"

namespace Host {

namespace {
struct Globals
{
    tsl::ordered_map<std::string, Color> colors;
    tsl::ordered_map<std::string, Vector4> vectors;
    tsl::ordered_map<std::string, float> floats;
    std::vector<std::shared_ptr<const Texture>> lightmaps;
};
// Built at the first call, so code running during static initialisation can use it too.
Globals& G()
{
    static Globals g;
    return g;
}
// T is deduced from the fallback, and the result is a copy that later changes to the map do not
// affect.
template <class Map, class T> T Get(const Map& map, std::string_view name, T fallback)
{
    const auto it = map.find(std::string(name));
    return it != map.end() ? it->second : fallback;
}
}  // namespace

Vector3 Light::Direction() const
{
    return Owner().GetTransform().Forward();
}

void ShaderGlobals::SetColor(std::string_view name, Color value)
{
    G().colors[std::string(name)] = value;
}

void ShaderGlobals::SetVector(std::string_view name, Vector4 value)
{
    G().vectors[std::string(name)] = value;
}

void ShaderGlobals::SetFloat(std::string_view name, float value)
{
    G().floats[std::string(name)] = value;
}

Color ShaderGlobals::GetColor(std::string_view name, Color fallback)
{
    return Get(G().colors, name, fallback);
}

Vector4 ShaderGlobals::GetVector(std::string_view name, Vector4 fallback)
{
    return Get(G().vectors, name, fallback);
}

float ShaderGlobals::GetFloat(std::string_view name, float fallback)
{
    return Get(G().floats, name, fallback);
}

bool ShaderGlobals::Has(std::string_view name)
{
    const std::string key(name);
    return G().colors.contains(key) || G().vectors.contains(key) || G().floats.contains(key);
}

// Empties the light-map list as well as the named values.
void ShaderGlobals::Clear()
{
    G().colors.clear();
    G().vectors.clear();
    G().floats.clear();
    G().lightmaps.clear();
}

void LightmapSettings::SetLightmaps(std::vector<std::shared_ptr<const Texture>> maps)
{
    G().lightmaps = std::move(maps);
}

// Refers to the live list: a later SetLightmaps or Clear changes what the caller sees.
const std::vector<std::shared_ptr<const Texture>>& LightmapSettings::Lightmaps()
{
    return G().lightmaps;
}

std::shared_ptr<const Texture> LightmapSettings::Get(int32_t index)
{
    const auto& maps = G().lightmaps;
    // With three maps, indices -1 and 3 both give null.
    return index >= 0 && static_cast<std::size_t>(index) < maps.size() ? maps[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

}  // namespace Host
