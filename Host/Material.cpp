/*
 * Looks up named values for materials and property blocks. A material's getters return the value
 * or a default, so an unset property looks the same as one set to that default. A property block's
 * Find functions tell the two apart by returning null, and its Get functions and HasProperty are
 * built on them.
 */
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
    // Color{} has every channel at 1, so an unset colour leaves whatever it multiplies unchanged.
    return Lookup(mColors, name, Color{});
}

Vector3 Material::GetVector(std::string_view name) const
{
    return Lookup(mVectors, name, Vector3{});
}

Vector4 Material::GetVector4(std::string_view name) const
{
    return Lookup(mVectors4, name, Vector4{});
}

std::string Material::GetTexture(std::string_view name) const
{
    return Lookup(mTextures, name, std::string{});
}

bool Material::HasProperty(std::string_view name) const
{
    const std::string key(name);
    return mFloats.contains(key) || mColors.contains(key) || mVectors.contains(key) ||
           mVectors4.contains(key) || mTextures.contains(key);
}

namespace {
// The return type follows the map's value type. begin() appears only inside decltype and is not
// evaluated, so an empty map is fine.
template <class Map> auto FindIn(const Map& map, std::string_view name) -> decltype(&map.begin()->second)
{
    const auto it = map.find(std::string(name));
    return it != map.end() ? &it->second : nullptr;
}
}  // namespace

// Points into the block's own storage: not to be used after Clear or once the block is gone.
const float* PropertyBlock::FindFloat(std::string_view name) const
{
    return FindIn(mFloats, name);
}

const Color* PropertyBlock::FindColor(std::string_view name) const
{
    return FindIn(mColors, name);
}

const Vector4* PropertyBlock::FindVector(std::string_view name) const
{
    return FindIn(mVectors, name);
}

std::shared_ptr<const Texture> PropertyBlock::FindTexture(std::string_view name) const
{
    // t points to the stored shared_ptr; returning a copy of that keeps the image alive
    // independently of the block.
    const auto* t = FindIn(mTextures, name);
    return t != nullptr ? *t : nullptr;
}

float PropertyBlock::GetFloat(std::string_view name) const
{
    const float* f = FindFloat(name);
    return f != nullptr ? *f : 0.0f;
}

Color PropertyBlock::GetColor(std::string_view name) const
{
    const Color* c = FindColor(name);
    return c != nullptr ? *c : Color{};
}

bool PropertyBlock::HasProperty(std::string_view name) const
{
    // A texture set to null counts as not set here, although IsEmpty still sees its entry.
    return FindFloat(name) != nullptr || FindColor(name) != nullptr || FindVector(name) != nullptr ||
           FindTexture(name) != nullptr;
}

}  // namespace Host
