// The asset kinds of the render data model that the asset store loads: meshes (with the built-in
// primitives), RGBA8 textures, sprite atlases (a texture with named rectangles), and the component that
// shows a mesh with a material. Materials (Material.h) and sound clips (Sound.h) are loaded as well.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/HostMath.h"

namespace Host {

struct TexCoord
{
    float u = 0;
    float v = 0;
    friend constexpr bool operator==(TexCoord a, TexCoord b) = default;
};

// Vertex streams and one triangle list per sub-mesh (three vertex indices a triangle). The optional
// streams are empty or hold one entry per position.
struct Mesh
{
    std::string name;
    std::vector<Vector3> positions;
    std::vector<TexCoord> uv0, uv1, uv2;
    std::vector<Color> colors;
    std::vector<std::vector<int32_t>> subMeshes;

    // A unit cube, a cylinder of radius 0.5 and height 2 along Y (24 sides), a unit quad facing -Z, and a
    // 10 x 10 plane facing +Y; all centred on the origin. Other names give none.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);
};

// Pixels in rows from the top, four bytes a pixel: red, green, blue, alpha.
struct Texture
{
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    // The pixel at (x, y) from the top left; outside the texture the nearest edge pixel.
    Color GetPixel(int32_t x, int32_t y) const;
    // Samples at texture coordinates: u from the left edge, v from the bottom edge, each 0..1 over the
    // texture and clamped outside it. Point sampling takes the texel under (u, v); bilinear sampling
    // weighs the four texel centres around it. An empty texture gives transparent black.
    Color SamplePoint(float u, float v) const;     // inline below: every UI pixel calls it
    Color SampleBilinear(float u, float v) const;  // inline below: the rasteriser's hottest call
    // A texture of one colour.
    static std::shared_ptr<const Texture> Solid(int32_t width, int32_t height, Color color);
};

[[gnu::always_inline]] inline Color Texture::SamplePoint(float u, float v) const
{
    if (width <= 0 || height <= 0)
        return Color{0, 0, 0, 0};
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width);
    const float fy = (1.0f - std::clamp(v, 0.0f, 1.0f)) * static_cast<float>(height);
    // u or v of 1 lands one texel past the edge: the edge texel is taken.
    const int32_t x = std::clamp(static_cast<int32_t>(fx), 0, width - 1);
    const int32_t y = std::clamp(static_cast<int32_t>(fy), 0, height - 1);
    const uint8_t* t =
        pixels.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color{static_cast<float>(t[0]) / 255.0f, static_cast<float>(t[1]) / 255.0f,
                 static_cast<float>(t[2]) / 255.0f, static_cast<float>(t[3]) / 255.0f};
}

[[gnu::always_inline]] inline Color Texture::SampleBilinear(float u, float v) const
{
    if (width <= 0 || height <= 0)
        return Color{0, 0, 0, 0};
    // Texel centres sit at half-integers; rows count from the top. fx, fy >= -0.5, so truncating
    // fx + 1 is floor(fx) + 1 without a rounding call.
    const float fx = std::min(std::max(u, 0.0f), 1.0f) * static_cast<float>(width) + 0.5f;
    const float fy = (1.0f - std::min(std::max(v, 0.0f), 1.0f)) * static_cast<float>(height) + 0.5f;
    const auto xi = static_cast<int32_t>(fx);
    const auto yi = static_cast<int32_t>(fy);
    // Weights in 1/256 steps, so that two channels at a time blend in one 32-bit integer.
    const auto ix = static_cast<uint32_t>((fx - static_cast<float>(xi)) * 256.0f);
    const auto iy = static_cast<uint32_t>((fy - static_cast<float>(yi)) * 256.0f);
    const int32_t x0 = std::max(xi - 1, 0);
    const int32_t x1 = std::min(xi, width - 1);
    const auto row0 = static_cast<std::size_t>(std::max(yi - 1, 0)) * static_cast<std::size_t>(width);
    const auto row1 = static_cast<std::size_t>(std::min(yi, height - 1)) * static_cast<std::size_t>(width);
    const uint8_t* base = pixels.data();
    auto texel = [base](std::size_t at) {
        uint32_t p;
        std::memcpy(&p, base + at * 4, 4);
        return p;
    };
    const uint32_t p00 = texel(row0 + static_cast<std::size_t>(x0)),
                   p10 = texel(row0 + static_cast<std::size_t>(x1));
    const uint32_t p01 = texel(row1 + static_cast<std::size_t>(x0)),
                   p11 = texel(row1 + static_cast<std::size_t>(x1));
    static_assert(std::endian::native == std::endian::little, "texels are read as little-endian words");
    constexpr uint32_t M = 0x00FF00FFu;
    auto lerp2 = [](uint32_t a, uint32_t b, uint32_t t) { return ((a * (256 - t) + b * t) >> 8) & M; };
    const uint32_t even = lerp2(lerp2(p00 & M, p10 & M, ix), lerp2(p01 & M, p11 & M, ix), iy);
    const uint32_t odd =
        lerp2(lerp2((p00 >> 8) & M, (p10 >> 8) & M, ix), lerp2((p01 >> 8) & M, (p11 >> 8) & M, ix), iy);
    constexpr float k = 1.0f / 255.0f;
    // Bytes in memory order r, g, b, a: r and b in the even lanes, g and a in the odd ones.
    return Color{static_cast<float>(even & 0xFF) * k, static_cast<float>(odd & 0xFF) * k,
                 static_cast<float>((even >> 16) & 0xFF) * k, static_cast<float>((odd >> 16) & 0xFF) * k};
}

// Reads a PNG file as RGBA8; a file that is no readable PNG fails with a FormatError naming the file and
// libpng's reason.
Texture ReadPng(const std::string& path);
// Reads PNG bytes (a download) as RGBA8 named `name`. Bytes that are no readable PNG, or a picture of more
// than maxPixels pixels (checked before any pixel is decoded), fail with a FormatError naming `name` and
// the reason.
Texture DecodePng(const std::vector<uint8_t>& bytes, const std::string& name, int64_t maxPixels);
// Writes RGBA8 pixels as a PNG file; a failure is a FormatError naming the file.
void WritePng(const std::string& path, const Texture& texture);

struct SpriteRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend constexpr bool operator==(SpriteRect a, SpriteRect b) = default;
};

struct SpriteAtlas
{
    std::string name;
    std::shared_ptr<const Texture> texture;
    tsl::ordered_map<std::string, SpriteRect> sprites;

    std::optional<SpriteRect> Find(std::string_view sprite) const;
};

}  // namespace Host
