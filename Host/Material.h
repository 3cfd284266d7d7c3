// Colours and materials of the render data model: a material is a shader name, its enabled keywords and
// named properties (floats, colours, vectors, texture names). Drawing reads them in later layers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include "Host/HostMath.h"

namespace Host {

struct Texture;

class Material
{
public:
    Material() = default;
    explicit Material(std::string shader) : mShader(std::move(shader)) {}

    const std::string& Shader() const { return mShader; }
    void SetShader(std::string shader) { mShader = std::move(shader); }
    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    // Drawing order: lower queues first (2000 opaque, 3000 transparent).
    int32_t RenderQueue() const { return mRenderQueue; }
    void SetRenderQueue(int32_t queue) { mRenderQueue = queue; }

    void EnableKeyword(std::string_view keyword) { mKeywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword) { mKeywords.erase(std::string(keyword)); }
    bool IsKeywordEnabled(std::string_view keyword) const { return mKeywords.contains(std::string(keyword)); }
    // In the order they were enabled.
    const tsl::ordered_set<std::string>& Keywords() const { return mKeywords; }

    void SetFloat(std::string_view name, float value) { mFloats[std::string(name)] = value; }
    void SetColor(std::string_view name, Color value) { mColors[std::string(name)] = value; }
    void SetVector(std::string_view name, Vector3 value) { mVectors[std::string(name)] = value; }
    // A four-component vector (a shader input such as a position in clip space).
    void SetVector4(std::string_view name, Vector4 value) { mVectors4[std::string(name)] = value; }
    void SetTexture(std::string_view name, std::string texture)
    {
        mTextures[std::string(name)] = std::move(texture);
    }
    // A property not set reads as its type's zero (colour: white, texture: the empty name).
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector3 GetVector(std::string_view name) const;
    Vector4 GetVector4(std::string_view name) const;
    std::string GetTexture(std::string_view name) const;
    // True when a property of that name has been set in any type.
    bool HasProperty(std::string_view name) const;

private:
    std::string mShader;
    std::string mName;
    int32_t mRenderQueue = 2000;
    tsl::ordered_set<std::string> mKeywords;
    tsl::ordered_map<std::string, float> mFloats;
    tsl::ordered_map<std::string, Color> mColors;
    tsl::ordered_map<std::string, Vector3> mVectors;
    tsl::ordered_map<std::string, Vector4> mVectors4;
    tsl::ordered_map<std::string, std::string> mTextures;
};

// Per-drawable values over the material's: what a property block sets wins over the material when drawn.
// Textures are held as loaded images (render targets and generated maps have no asset name).
class PropertyBlock
{
public:
    void SetFloat(std::string_view name, float value) { mFloats[std::string(name)] = value; }
    void SetColor(std::string_view name, Color value) { mColors[std::string(name)] = value; }
    void SetVector(std::string_view name, Vector4 value) { mVectors[std::string(name)] = value; }
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture)
    {
        mTextures[std::string(name)] = std::move(texture);
    }
    const float* FindFloat(std::string_view name) const;
    const Color* FindColor(std::string_view name) const;
    const Vector4* FindVector(std::string_view name) const;
    std::shared_ptr<const Texture> FindTexture(std::string_view name) const;
    // The value set, else the type's zero (colour: white).
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    bool IsEmpty() const
    {
        return mFloats.empty() && mColors.empty() && mVectors.empty() && mTextures.empty();
    }
    void Clear() { *this = PropertyBlock{}; }

private:
    tsl::ordered_map<std::string, float> mFloats;
    tsl::ordered_map<std::string, Color> mColors;
    tsl::ordered_map<std::string, Vector4> mVectors;
    tsl::ordered_map<std::string, std::shared_ptr<const Texture>> mTextures;
};

}  // namespace Host
