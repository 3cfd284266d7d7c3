// The asset kinds of the render data model that the asset store loads: meshes (with the built-in
// primitives), RGBA8 textures, sprite atlases (a texture with named rectangles), and the component that
// shows a mesh with a material. Materials (Material.h) and sound clips (Sound.h) are loaded as well.
#pragma once

#include <cstdint>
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
    Color SamplePoint(float u, float v) const;
    Color SampleBilinear(float u, float v) const;
    // A texture of one colour.
    static std::shared_ptr<const Texture> Solid(int32_t width, int32_t height, Color color);
};

// Reads a PNG file as RGBA8; a file that is no readable PNG fails with a FormatError naming the file and
// libpng's reason.
Texture ReadPng(const std::string& path);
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
