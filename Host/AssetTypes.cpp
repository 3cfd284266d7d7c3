#include "Host/AssetTypes.h"

#include "Externals/OstrelLib/LErrors.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Host {

namespace {

void AddQuad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d)
{
    const auto base = static_cast<int32_t>(mesh.positions.size());
    for (Vector3 p : {a, b, c, d})
        mesh.positions.push_back(p);
    for (TexCoord uv : {TexCoord{0, 0}, TexCoord{0, 1}, TexCoord{1, 1}, TexCoord{1, 0}})
        mesh.uv0.push_back(uv);
    auto& tris = mesh.subMeshes.front();
    for (int32_t i : {0, 1, 2, 0, 2, 3})
        tris.push_back(base + i);
}

std::shared_ptr<const Mesh> MakeBox()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    mesh->subMeshes.resize(1);
    const float h = 0.5f;
    // Each face wound clockwise seen from outside.
    AddQuad(*mesh, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
    AddQuad(*mesh, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +Z
    AddQuad(*mesh, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
    AddQuad(*mesh, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +X
    AddQuad(*mesh, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +Y
    AddQuad(*mesh, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
    return mesh;
}

std::shared_ptr<const Mesh> MakeCylinder()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    mesh->subMeshes.resize(1);
    constexpr int32_t sides = 24;
    auto at = [](int32_t i, float y) {
        const double a = 2 * std::numbers::pi * i / sides;
        return Vector3{static_cast<float>(0.5 * std::cos(a)), y, static_cast<float>(0.5 * std::sin(a))};
    };
    for (int32_t i = 0; i < sides; ++i)
        AddQuad(*mesh, at(i + 1, -1), at(i + 1, 1), at(i, 1), at(i, -1));
    // The caps as fans around their centres.
    auto& tris = mesh->subMeshes.front();
    for (float y : {1.0f, -1.0f}) {
        const auto centre = static_cast<int32_t>(mesh->positions.size());
        mesh->positions.push_back({0, y, 0});
        mesh->uv0.push_back({0.5f, 0.5f});
        for (int32_t i = 0; i < sides; ++i) {
            const Vector3 p = at(i, y);
            mesh->positions.push_back(p);
            mesh->uv0.push_back({p.x + 0.5f, p.z + 0.5f});
        }
        for (int32_t i = 0; i < sides; ++i) {
            const int32_t a = centre + 1 + i;
            const int32_t b = centre + 1 + (i + 1) % sides;
            tris.insert(tris.end(), {centre, y > 0 ? b : a, y > 0 ? a : b});
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> MakeQuad()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    mesh->subMeshes.resize(1);
    AddQuad(*mesh, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return mesh;
}

std::shared_ptr<const Mesh> MakePlane()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    mesh->subMeshes.resize(1);
    AddQuad(*mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name)
{
    static const std::shared_ptr<const Mesh> box = MakeBox();
    static const std::shared_ptr<const Mesh> cylinder = MakeCylinder();
    static const std::shared_ptr<const Mesh> quad = MakeQuad();
    static const std::shared_ptr<const Mesh> plane = MakePlane();
    if (name == "Box")
        return box;
    if (name == "Cylinder")
        return cylinder;
    if (name == "Quad")
        return quad;
    if (name == "Plane")
        return plane;
    return nullptr;
}

Color Texture::GetPixel(int32_t x, int32_t y) const
{
    if (width <= 0 || height <= 0)
        return Color{0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    auto channel = [&](std::size_t i) { return static_cast<float>(pixels[at + i]) / 255.0f; };
    return Color{channel(0), channel(1), channel(2), channel(3)};
}

Color Texture::SamplePoint(float u, float v) const
{
    if (width <= 0 || height <= 0)
        return Color{0, 0, 0, 0};
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width);
    const float fy = (1.0f - std::clamp(v, 0.0f, 1.0f)) * static_cast<float>(height);
    return GetPixel(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
}

std::shared_ptr<const Texture> Texture::Solid(int32_t width, int32_t height, Color color)
{
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t texel[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    t->pixels.resize(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4);
    for (size_t i = 0; i < t->pixels.size(); ++i)
        t->pixels[i] = texel[i % 4];
    return t;
}

Texture ReadPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        throw OstrelLib::FormatError(path + ": bad PNG: " + image.message);
    image.format = PNG_FORMAT_RGBA;
    Texture texture;
    texture.width = static_cast<int32_t>(image.width);
    texture.height = static_cast<int32_t>(image.height);
    texture.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, texture.pixels.data(), 0, nullptr) == 0) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw OstrelLib::FormatError(path + ": bad PNG: " + reason);
    }
    return texture;
}

void WritePng(const std::string& path, const Texture& texture)
{
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() !=
            static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4)
        throw OstrelLib::FormatError(path + ": cannot write a PNG of " + std::to_string(texture.width) +
                                     " x " + std::to_string(texture.height) + " from " +
                                     std::to_string(texture.pixels.size()) + " bytes");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.width);
    image.height = static_cast<png_uint_32>(texture.height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, texture.pixels.data(), 0, nullptr) == 0)
        throw OstrelLib::FormatError(path + ": cannot write PNG: " + image.message);
}

std::optional<SpriteRect> SpriteAtlas::Find(std::string_view sprite) const
{
    const auto it = sprites.find(std::string(sprite));
    if (it == sprites.end())
        return std::nullopt;
    return it->second;
}

}  // namespace Host
