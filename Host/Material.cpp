#include "Host/Material.h"

namespace Host {

namespace {

template <class Map, class T> T Lookup(const Map& map, std::string_view name, T fallback)
{
    const auto it = map.find(std::string(name));
    return it != map.end() ? it->second : fallback;
}

}  // namespace

float Material::GetFloat(std::string_view name) const
{
    return Lookup(mFloats, name, 0.0f);
}

Color Material::GetColor(std::string_view name) const
{
    return Lookup(mColors, name, Color{});
}

Vector3 Material::GetVector(std::string_view name) const
{
    return Lookup(mVectors, name, Vector3{});
}

std::string Material::GetTexture(std::string_view name) const
{
    return Lookup(mTextures, name, std::string{});
}

bool Material::HasProperty(std::string_view name) const
{
    const std::string key(name);
    return mFloats.contains(key) || mColors.contains(key) || mVectors.contains(key) || mTextures.contains(key);
}

}  // namespace Host
