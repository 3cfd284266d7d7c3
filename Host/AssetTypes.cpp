/*
 * Builds the four primitive meshes, samples and fills RGBA textures, converts them from and to PNG
 * through libpng, and looks up sprites by name. Pixels are 8-bit RGBA, row after row without
 * padding, four bytes per pixel; reading, sampling and writing all rely on that layout. Both PNG
 * readers first let libpng parse the header and then share one step that decodes the pixels.
 * Writing checks the texture before it opens the file. PNG failures in either direction reach the
 * caller as FormatError.
 */
#include "Host/AssetTypes.h"

#include "Externals/OstrelLib/LErrors.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace Host {

namespace {

// Appends one quad as four vertices of its own and two triangles, (a, b, c) and (a, c, d), so the
// order of the corners decides which side is the front. The texture runs from a at (0, 0) to c at
// (1, 1). The mesh must already have a submesh, since the indices go into the first one.
void AddQuad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d)
{
    // Taken before the corners are added, so the indices point at this quad: the second quad of a
    // mesh has base 4 and adds 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<int32_t>(mesh.positions.size());
    for (Vector3 p : {a, b, c, d})
        mesh.positions.push_back(p);
    for (TexCoord uv : {TexCoord{0, 0}, TexCoord{0, 1}, TexCoord{1, 1}, TexCoord{1, 0}})
        mesh.uv0.push_back(uv);
    auto& tris = mesh.subMeshes.front();
    for (int32_t i : {0, 1, 2, 0, 2, 3})
        tris.push_back(base + i);
}

// A unit cube around the origin. Corners are not shared between faces, which gives each face its
// full texture: 24 vertices and 36 indices.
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

// Radius 0.5 and height 2, from y = -1 to y = 1, with 24 flat sides that each carry the whole
// texture.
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
        // The caps do not reuse the side vertices, because their texture coordinates differ. The
        // sides fill 0 to 95, so the upper centre is 96 and its rim 97 to 120.
        const auto centre = static_cast<int32_t>(mesh->positions.size());
        mesh->positions.push_back({0, y, 0});
        mesh->uv0.push_back({0.5f, 0.5f});
        for (int32_t i = 0; i < sides; ++i) {
            const Vector3 p = at(i, y);
            mesh->positions.push_back(p);
            // The rim lies within -0.5 to 0.5 on x and z, so adding 0.5 cuts a disc out of the
            // middle of the texture.
            mesh->uv0.push_back({p.x + 0.5f, p.z + 0.5f});
        }
        for (int32_t i = 0; i < sides; ++i) {
            const int32_t a = centre + 1 + i;
            // The modulo closes the fan: for i = 23 in the upper cap, a is 120 and b returns to
            // 97.
            const int32_t b = centre + 1 + (i + 1) % sides;
            // The two caps face opposite ways, so the rim order is swapped to keep both clockwise
            // seen from outside.
            tris.insert(tris.end(), {centre, y > 0 ? b : a, y > 0 ? a : b});
        }
    }
    return mesh;
}

// One unit wide and high at z = 0, with the corner order of the box's -Z face, so it faces -Z.
std::shared_ptr<const Mesh> MakeQuad()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    mesh->subMeshes.resize(1);
    AddQuad(*mesh, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return mesh;
}

// Ten by ten units at y = 0, facing up like the box's +Y face.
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
    // All four are built on the first call, whatever the name, and later calls hand out the same
    // shared instances. Names match exactly, including case; others give null.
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
    // Coordinates outside the picture take the nearest edge pixel: with width 4, x = 9 reads
    // column 3.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    auto channel = [&](std::size_t i) { return static_cast<float>(pixels[at + i]) / 255.0f; };
    return Color{channel(0), channel(1), channel(2), channel(3)};
}

std::shared_ptr<const Texture> Texture::Solid(int32_t width, int32_t height, Color color)
{
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    // Rounds instead of truncating, so 0.5 becomes 128 and a channel read by GetPixel turns back
    // into the same byte.
    auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t texel[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    // A zero or negative size gives no pixels, and GetPixel then answers transparent black.
    t->pixels.resize(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4);
    for (size_t i = 0; i < t->pixels.size(); ++i)
        t->pixels[i] = texel[i % 4];
    return t;
}

namespace {

// The pixels of a PNG whose header was read, as RGBA; FormatError naming `name` when they cannot be.
Texture FinishPngRead(png_image& image, const std::string& name)
{
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer from the format: 2 x 3 pixels
    // take 24 bytes. libpng converts other colour types to it while decoding.
    image.format = PNG_FORMAT_RGBA;
    Texture texture;
    texture.width = static_cast<int32_t>(image.width);
    texture.height = static_cast<int32_t>(image.height);
    texture.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, texture.pixels.data(), 0, nullptr) == 0) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw OstrelLib::FormatError(name + ": bad PNG: " + reason);
    }
    return texture;
}

}  // namespace

Texture ReadPng(const std::string& path)
{
    // libpng expects the struct zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        throw OstrelLib::FormatError(path + ": bad PNG: " + image.message);
    return FinishPngRead(image, path);
}

Texture DecodePng(const std::vector<uint8_t>& bytes, const std::string& name, int64_t maxPixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The empty case is tested first, so libpng is not called without data and the error text does
    // not rely on its message.
    if (bytes.empty() || png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        throw OstrelLib::FormatError(
            name + ": not a PNG" +
            (bytes.empty() ? std::string(" (no bytes)") : ": " + std::string(image.message)));
    // Checked between header and pixels, so an oversized picture is refused before its buffer is
    // allocated. The product is taken in 64 bits, as 65536 x 65536 would wrap to 0 in 32. Exactly
    // maxPixels is still accepted.
    if (int64_t{image.width} * int64_t{image.height} > maxPixels) {
        png_image_free(&image);
        throw OstrelLib::FormatError(name + ": PNG of " + std::to_string(image.width) + " x " +
                                     std::to_string(image.height) + " pixels, over " +
                                     std::to_string(maxPixels));
    }
    Texture texture = FinishPngRead(image, name);
    texture.name = name;
    return texture;
}

namespace {

// libpng reports an error through this handler, which keeps the message and jumps back to the setjmp in
// WritePngRows.
[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
    // The pointer is the `error` string that WritePngRows passed when creating the write struct.
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// Writes the rows with deflate at its fastest level and the "up" filter (each byte less the one above):
// a fraction of the cost of libpng's defaults (level 6, every filter tried on every row) for a file about
// as small. The picture is the same: PNG is lossless. libpng's errors jump back here, so this frame holds
// nothing with a destructor; the error text goes to `error`.
bool WritePngRows(std::FILE* file, const Texture& texture, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, &PngError, &PngWarning);
    if (png == nullptr) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first called and non-zero when PngError jumps back, so this branch also
    // cleans up after errors in the calls below. `png` and `info` are set before it and stay
    // unchanged until destroyed, which keeps their values defined after a jump.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        if (info == nullptr)
            error = "out of memory";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(texture.width), static_cast<png_uint_32>(texture.height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);  // as libpng's simplified writer marks 8-bit RGBA
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(texture.width) * 4;
    for (int32_t y = 0; y < texture.height; ++y)
        png_write_row(png, texture.pixels.data() + static_cast<std::size_t>(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void WritePng(const std::string& path, const Texture& texture)
{
    // WritePngRows computes row addresses from width and height alone, so the buffer must match
    // them exactly or it would read past the end.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() !=
            static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4)
        throw OstrelLib::FormatError(path + ": cannot write a PNG of " + std::to_string(texture.width) +
                                     " x " + std::to_string(texture.height) + " from " +
                                     std::to_string(texture.pixels.size()) + " bytes");
    // Opening truncates a file already at this path, so its old content is lost even if writing
    // fails later.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw OstrelLib::FormatError(path + ": cannot write PNG: " + std::strerror(errno));
    std::string error;
    const bool written = WritePngRows(file, texture, error);
    // Closed whether or not the rows were written. fclose flushes buffered data, so a full disk
    // may show only here; `error` is empty in that case, hence the separate text below.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        throw OstrelLib::FormatError(path +
                                     ": cannot write PNG: " + (written ? "the file did not close" : error));
    }
}

// Returns a copy of the rectangle, or nullopt for an unknown name.
std::optional<SpriteRect> SpriteAtlas::Find(std::string_view sprite) const
{
    const auto it = sprites.find(std::string(sprite));
    if (it == sprites.end())
        return std::nullopt;
    return it->second;
}

}  // namespace Host
