/*
 * Draws a scene in software into a byte-per-channel RGBA picture with an optional depth buffer. A
 * walk of the scene collects cameras, drawables, panels and widgets; the cameras then draw in
 * depth order, and the panels go on top. For each draw, Prepare turns a material and property
 * block into a DrawState and a Pass, and DrawPrepared transforms the vertices and hands the
 * triangles to ClipAndDraw. That cuts them at the near plane, and RasterTriangle does the depth
 * test, shading and blending. Prepare has to run before DrawPrepared, which fills in what changes
 * per part, target or triangle.
 */
#include "Host/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "Host/AssetStore.h"
#include "Host/Graphics.h"
#include "Host/Lighting.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"

namespace Host {

// Sizes below 1 are raised to 1, so the picture has at least one pixel: 0 x 5 becomes 1 x 5 with
// 20 colour bytes. Depth 1 is the far end. Without depth the vector stays empty.
RenderTarget::RenderTarget(int32_t width, int32_t height, bool withDepth)
{
    mColor.width = std::max(width, 1);
    mColor.height = std::max(height, 1);
    const auto count = static_cast<std::size_t>(mColor.width) * static_cast<std::size_t>(mColor.height);
    mColor.pixels.assign(count * 4, 0);
    if (withDepth)
        mDepth.assign(count, 1.0f);
}

namespace {

float FromByte(uint8_t b)
{
    return static_cast<float>(b) * (1.0f / 255.0f);
}

}  // namespace

void RenderTarget::ClearColor(Color color)
{
    const std::array<uint8_t, 4> px{ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b),
                                    ChannelToByte(color.a)};
    // The four bytes are copied in memory order, not built by shifts, so the result is r, g, b, a
    // on either byte order.
    uint32_t word;
    std::memcpy(&word, px.data(), 4);
    uint8_t* out = mColor.pixels.data();
    for (std::size_t i = 0; i < mColor.pixels.size(); i += 4)
        std::memcpy(out + i, &word, 4);
}

// Does nothing on a target without depth, whose vector is empty, so callers need not ask first.
void RenderTarget::ClearDepth()
{
    std::fill(mDepth.begin(), mDepth.end(), 1.0f);
}

// ---- Shaders

namespace {

[[gnu::always_inline]] inline Color SampleMain(const DrawState& s, const Fragment& f)
{
    return s.mainTex != nullptr ? s.mainTex->SampleBilinear(f.u0, f.v0) : Color{};
}

// Texture, material colour and vertex colour multiply; the alpha is scaled once more by the
// state's alpha, which Prepare builds from two material values.
[[gnu::always_inline]] inline Color UnlitShader(const DrawState& s, const Fragment& f)
{
    Color c = SampleMain(s, f) * s.color * f.color;
    c.a *= s.alpha;
    return c;
}

// The UI's: point-sampled, so that an atlas cell never blends in its neighbour's texels and the bitmap
// font stays crisp.
[[gnu::always_inline]] inline Color UIShader(const DrawState& s, const Fragment& f)
{
    Color c = (s.mainTex != nullptr ? s.mainTex->SamplePoint(f.u0, f.v0) : Color{}) * s.color * f.color;
    c.a *= s.alpha;
    return c;
}

Color GrayShader(const DrawState& s, const Fragment& f)
{
    // Grey is taken after tinting, so the tint still affects the brightness. The weights add up to
    // 1: white stays white, and pure red (1, 0, 0) becomes grey 0.299. Alpha is unchanged.
    const Color c = UIShader(s, f);
    const float y = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    return {y, y, y, c.a};
}

// Sky light plus the directional light scaled by the angle to the surface; faces turned away get
// the sky part only. With sky 0.5, light 1 and a dot product of 0.5 the albedo is multiplied by
// 1.0. The normal is one per triangle, so the shading is flat.
[[gnu::always_inline]] inline Color Lit(const DrawState& s, Color albedo)
{
    const float ndotl = std::max(0.0f, Vector3::Dot(s.normal, s.lightDir));
    return Color{albedo.r * (s.skyColor.r + s.lightColor.r * ndotl),
                 albedo.g * (s.skyColor.g + s.lightColor.g * ndotl),
                 albedo.b * (s.skyColor.b + s.lightColor.b * ndotl), albedo.a * s.alpha};
}

[[gnu::always_inline]] inline Color GroundShader(const DrawState& s, const Fragment& f)
{
    const Color albedo = SampleMain(s, f) * s.color * f.color;
    // The light map replaces the sky and directional light instead of adding to them; only ground
    // without one is lit here.
    if (s.lightMap == nullptr)
        return Lit(s, albedo);
    const Vector4 so = s.lightmapScaleOffset;
    // The second texture coordinates are scaled by x, y and shifted by z, w into the object's part
    // of the map: u1 = 1 with scale 0.5 and offset 0.25 reads at 0.75.
    const Color lm = s.lightMap->SampleBilinear(f.u1 * so.x + so.z, f.v1 * so.y + so.w);
    return Color{albedo.r * lm.r, albedo.g * lm.g, albedo.b * lm.b, albedo.a * s.alpha};
}

// The unit models': the albedo tinted by the team colour, lit by the light and sky through the probe
// light, lifted from below by the probe's ground colour and kept above its dark colour, with the overlay
// (hit flicker, effect tints) added on top.
[[gnu::always_inline]] inline Color UnitShader(const DrawState& s, const Fragment& f)
{
    Color albedo = SampleMain(s, f) * s.color * f.color;
    albedo = {albedo.r * s.teamTint.r, albedo.g * s.teamTint.g, albedo.b * s.teamTint.b, albedo.a};
    const float ndotl = std::max(0.0f, Vector3::Dot(s.normal, s.lightDir));
    // Only faces that point downwards get the ground colour, at most half of it, for a normal
    // straight down.
    const float below = std::max(0.0f, -s.normal.y) * 0.5f;
    auto channel = [&](float a, float sky, float light, float probe, float ground, float dark,
                       float overlay) {
        const float lit = a * ((sky + light * ndotl) * probe + ground * below);
        // The floor is applied before the overlay, so a tint shows in full even on the darkest
        // side. With a = 0.8, sky 0.5, probe 1, no direct light and dark 0.6, lit is 0.4, the
        // floor 0.48 wins, and an overlay of 0.1 gives 0.58.
        return std::max(lit, a * dark) + overlay;
    };
    return Color{
        channel(albedo.r, s.skyColor.r, s.lightColor.r, s.probe.r, s.ground.r, s.dark.r, s.overlay.r),
        channel(albedo.g, s.skyColor.g, s.lightColor.g, s.probe.g, s.ground.g, s.dark.g, s.overlay.g),
        channel(albedo.b, s.skyColor.b, s.lightColor.b, s.probe.b, s.ground.b, s.dark.b, s.overlay.b),
        albedo.a * s.alpha};
}

// The flag travels with the function because it decides which RasterTriangle variant Raster picks.
struct ShaderEntry
{
    ShaderFunction function;
    bool worldPosition;
};

// The table is a local static, built at first use, so a shader can be registered from another
// file's static initialiser regardless of the initialisation order.
std::unordered_map<std::string, ShaderEntry>& ShaderTable()
{
    static std::unordered_map<std::string, ShaderEntry> table{{"Unlit", {&UnlitShader, false}},
                                                              {"Ground", {&GroundShader, false}},
                                                              {"Unit", {&UnitShader, false}},
                                                              {"UI", {&UIShader, false}},
                                                              {"UIGray", {&GrayShader, false}}};
    return table;
}

// An unknown name draws unlit instead of failing. The entry is returned by value, so a later
// Register cannot change one already fetched.
ShaderEntry FindEntry(std::string_view name)
{
    const auto& table = ShaderTable();
    const auto it = table.find(std::string(name));
    return it != table.end() ? it->second : ShaderEntry{&UnlitShader, false};
}

}  // namespace

// Registering an existing name replaces it, built-in ones included, and takes effect at the next
// Prepare. When the flag is false the fragment's world position is not filled in, so a shader that
// reads it must pass true.
void Shaders::Register(std::string name, ShaderFunction shader, bool readsWorldPosition)
{
    ShaderTable()[std::move(name)] = {shader, readsWorldPosition};
}

ShaderFunction Shaders::Find(std::string_view name)
{
    return FindEntry(name).function;
}

// ---- Triangles

namespace {

// The order matters: RasterTriangle interpolates only the first 4, 8 or all 11 of these, and
// DrawPrepared writes them by position. A new attribute has to be added in all three places.
constexpr int kAttrs = 11;  // u0 v0 u1 v1 r g b a wx wy wz

// A vertex before the division by w, with its attributes still undivided.
struct ClipVertex
{
    Vector4 clip;
    std::array<float, kAttrs> a;
};

// Position and attributes are mixed by the same t before the division by w, where both are still
// linear along the edge, so a cut vertex gets the right texture coordinates.
ClipVertex Lerp(const ClipVertex& p, const ClipVertex& q, float t)
{
    ClipVertex r;
    r.clip = {p.clip.x + (q.clip.x - p.clip.x) * t, p.clip.y + (q.clip.y - p.clip.y) * t,
              p.clip.z + (q.clip.z - p.clip.z) * t, p.clip.w + (q.clip.w - p.clip.w) * t};
    for (int i = 0; i < kAttrs; ++i)
        r.a[static_cast<std::size_t>(i)] =
            p.a[static_cast<std::size_t>(i)] +
            (q.a[static_cast<std::size_t>(i)] - p.a[static_cast<std::size_t>(i)]) * t;
    return r;
}

// The blend factor of one channel (0 to 2 colour, 3 alpha) for a material's numeric code. Source
// code 2 with destination code 0 gives src x dst + dst x 0, a multiply. Codes outside the list
// give 0 when negative and 1 when above 10.
float Factor(int32_t code, const Color& src, const Color& dst, int channel)
{
    auto ch = [channel](const Color& c) {
        return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
    };
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return ch(dst);
    case 3:
        return ch(src);
    case 4:
        return 1 - ch(dst);
    case 5:
        return src.a;
    case 6:
        return 1 - ch(src);
    case 7:
        return dst.a;
    case 8:
        return 1 - dst.a;
    case 9:
        // This factor limits the colour to the room left in the destination's alpha, but leaves
        // the source alpha whole.
        return channel == 3 ? 1 : std::min(src.a, 1 - dst.a);
    case 10:
        return 1 - src.a;
    default:
        return code < 0 ? 0 : 1;
    }
}

// The settings the inner loop needs, gathered by Prepare. All pointers are borrowed; the target
// and the statistics are null until DrawPrepared sets them.
struct Pass
{
    const DrawState* state;
    ShaderFunction shader;
    bool color;  // the mesh has vertex colours
    bool world;  // the shader reads the world position
    int32_t srcBlend;
    int32_t dstBlend;
    bool depthWrite;
    RenderTarget* target;
    Rasterizer::Stats* stats;
};

// Twice the signed area of the triangle a, b, p, with the sign telling the side of the edge p lies
// on. For a (0, 0), b (4, 0) and p (0, 2) it is 8: with y pointing down, p lies below the edge.
float Edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Interpolates the texture coordinates always, the vertex colour only for meshes that have colours, and
// the world position only for shaders that read it. Depth, 1/w and every attribute / w are planes over
// the screen: each is set up once per triangle and stepped along the row.
// kShader, when set, is the pass's shader known at compile time, so that it inlines into the loop.
template <ShaderFunction kShader, bool kColor, bool kWorld>
void RasterTriangle(const Pass& pass, const ClipVertex& c0, const ClipVertex& c1, const ClipVertex& c2)
{
    // The world position comes last in the attribute order, so the variant that needs it carries
    // the colours too.
    constexpr std::size_t kUsed = kWorld ? kAttrs : (kColor ? 8 : 4);
    constexpr std::size_t kQ = kUsed + 2;  // z, 1/w, attributes / w
    RenderTarget& rt = *pass.target;
    const int32_t W = rt.Width();
    const int32_t H = rt.Height();
    struct SV
    {
        float x, y;
        std::array<float, kQ> q;
    };
    auto toScreen = [&](const ClipVertex& c) {
        SV s;
        // Maps clip space to pixels with y turned over: at width 200, x/w = 0.5 lands on 150, and
        // y/w = 1 on the top row's edge. Triangles reach this only through ClipAndDraw, which has
        // removed what lies before the near plane.
        const float iw = 1.0f / c.clip.w;
        s.x = (c.clip.x * iw * 0.5f + 0.5f) * static_cast<float>(W);
        s.y = (0.5f - c.clip.y * iw * 0.5f) * static_cast<float>(H);
        s.q[0] = c.clip.z * iw;
        s.q[1] = iw;
        // An attribute divided by w changes linearly over the screen, the plain one does not. The
        // pixel loop multiplies by w again; without this, textures would bend on surfaces seen at
        // an angle.
        for (std::size_t i = 0; i < kUsed; ++i)
            s.q[i + 2] = c.a[i] * iw;
        return s;
    };
    SV v0 = toScreen(c0);
    SV v1 = toScreen(c1);
    SV v2 = toScreen(c2);
    float area = Edge(v0.x, v0.y, v1.x, v1.y, v2.x, v2.y);
    // Written as a negation so that a NaN area is rejected along with a near-zero one; the
    // division by the area below depends on it.
    if (!(std::fabs(area) > 1e-12f))
        return;
    // Both windings are drawn, so there is no back-face culling. The swap has to come before the
    // edge rules and planes, which assume a positive area.
    if (area < 0) {
        std::swap(v1, v2);
        area = -area;
    }
    // Counts triangles after clipping, so one cut into two pieces counts twice, and one that lies
    // beside the target still counts.
    ++pass.stats->triangles;
    const float minX = std::min({v0.x, v1.x, v2.x});
    const float maxX = std::max({v0.x, v1.x, v2.x});
    const float minY = std::min({v0.y, v1.y, v2.y});
    const float maxY = std::max({v0.y, v1.y, v2.y});
    // The bounding box is cut to the target, which keeps the buffer indices below in range; an
    // empty box means that nothing is visible.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(minX)));
    const int32_t x1 = std::min(W - 1, static_cast<int32_t>(std::ceil(maxX)));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(minY)));
    const int32_t y1 = std::min(H - 1, static_cast<int32_t>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1)
        return;
    // Edge i is opposite vertex i; with y pointing down and a positive area, an edge is "top" when it
    // runs level to the right and "left" when it runs upwards. Pixels exactly on other edges are left to
    // the neighbouring triangle.
    auto topLeft = [](const SV& a, const SV& b) {
        const float dy = b.y - a.y;
        const float dx = b.x - a.x;
        return dy < 0 || (dy == 0 && dx > 0);
    };
    // Two neighbours with the same winding run their shared edge in opposite directions, so one of
    // them owns a pixel exactly on it. Without this rule such pixels would be left out, or blended
    // twice in transparent draws.
    const bool tl0 = topLeft(v1, v2);
    const bool tl1 = topLeft(v2, v0);
    const bool tl2 = topLeft(v0, v1);
    // How much each edge function changes for a step of one pixel to the right; the span search
    // and the pixel loop both use it.
    const float a0x = -(v2.y - v1.y), a1x = -(v0.y - v2.y), a2x = -(v1.y - v0.y);  // d edge / d x
    // The planes: q(x, y) = q0 + dx (x - x0) + dy (y - y0).
    const float invArea = 1.0f / area;
    const float ex1 = v1.x - v0.x, ey1 = v1.y - v0.y, ex2 = v2.x - v0.x, ey2 = v2.y - v0.y;
    std::array<float, kQ> dqx;
    std::array<float, kQ> dqy;
    // Solves each plane from its differences along two sides of the triangle; the determinant is
    // the area. For vertices (0, 0), (4, 0), (0, 4) with values 0, 1, 0 the area is 16, giving
    // 4/16 = 0.25 per pixel in x and 0 in y.
    for (std::size_t i = 0; i < kQ; ++i) {
        const float d1 = v1.q[i] - v0.q[i];
        const float d2 = v2.q[i] - v0.q[i];
        dqx[i] = (d1 * ey2 - d2 * ey1) * invArea;
        dqy[i] = (d2 * ex1 - d1 * ex2) * invArea;
    }
    // A null pointer turns off both the depth test and the depth write.
    float* depth = rt.HasDepth() ? rt.DepthBuffer().data() : nullptr;
    uint8_t* color = rt.ColorBuffer().pixels.data();
    const bool opaque = pass.srcBlend == 1 && pass.dstBlend == 0;
    // Source alpha over one minus source alpha: the UI's and most transparent materials' blend.
    const bool alphaBlend = pass.srcBlend == 5 && pass.dstBlend == 10;
    Fragment f;  // colour white unless interpolated
    for (int32_t py = y0; py <= y1; ++py) {
        // Samples are taken at pixel centres, hence the half. The edge functions are worked out
        // afresh at each row, so rounding from stepping does not build up down the triangle.
        const float cy = static_cast<float>(py) + 0.5f;
        const float cx0 = static_cast<float>(x0) + 0.5f;
        float e0 = Edge(v1.x, v1.y, v2.x, v2.y, cx0, cy);
        float e1 = Edge(v2.x, v2.y, v0.x, v0.y, cx0, cy);
        float e2 = Edge(v0.x, v0.y, v1.x, v1.y, cx0, cy);
        const std::size_t row = static_cast<std::size_t>(py) * static_cast<std::size_t>(W);
        // The span of the row where every edge function can be positive, widened by a pixel each side;
        // the exact tests below decide the pixels at its ends.
        float lo = static_cast<float>(x0);
        float hi = static_cast<float>(x1);
        // An edge that rises to the right limits the start, one that falls limits the end. With x0
        // = 10, e = -6 and a = 2 the zero lies at 13, so the start is 12; with e = 6 and a = -2
        // the end is 14. A level edge with a negative value rules out the whole row.
        for (auto [e, a] : {std::pair{e0, a0x}, std::pair{e1, a1x}, std::pair{e2, a2x}}) {
            if (a > 0)
                lo = std::max(lo, static_cast<float>(x0) - e / a - 1);
            else if (a < 0)
                hi = std::min(hi, static_cast<float>(x0) + e / -a + 1);
            else if (e < 0)
                hi = lo - 1;
        }
        if (hi < lo)
            continue;
        const int32_t sx0 = std::max(x0, static_cast<int32_t>(lo));
        const int32_t sx1 = std::min(x1, static_cast<int32_t>(hi) + 1);
        // The edge functions were taken at x0, so they are moved on by the pixels the span leaves
        // out.
        const auto skip = static_cast<float>(sx0 - x0);
        e0 += a0x * skip;
        e1 += a1x * skip;
        e2 += a2x * skip;
        std::array<float, kQ> q;
        const float px0 = static_cast<float>(sx0) + 0.5f - v0.x;
        const float py0 = cy - v0.y;
        for (std::size_t i = 0; i < kQ; ++i)
            q[i] = v0.q[i] + dqx[i] * px0 + dqy[i] * py0;
        for (int32_t px = sx0; px <= sx1; ++px, e0 += a0x, e1 += a1x, e2 += a2x) {
            // The values are copied and stepped before the tests, since a rejected pixel leaves by
            // "continue" and the next one still needs the step.
            std::array<float, kQ> here = q;
            for (std::size_t i = 0; i < kQ; ++i)
                q[i] += dqx[i];
            if ((e0 < 0 || (e0 == 0 && !tl0)) || (e1 < 0 || (e1 == 0 && !tl1)) ||
                (e2 < 0 || (e2 == 0 && !tl2)))
                continue;
            const float z = here[0];
            // Triangles are not cut at the far plane; what lies beyond it is dropped here, pixel
            // by pixel.
            if (z < 0 || z > 1)
                continue;
            const std::size_t at = row + static_cast<std::size_t>(px);
            // At equal depth the earlier drawing stays. Testing before shading also saves the
            // shader call for hidden pixels.
            if (depth != nullptr && z >= depth[at])
                continue;
            // The second plane holds 1/w, so its inverse undoes the division made in toScreen.
            const float w = 1.0f / here[1];
            f.u0 = here[2] * w;
            f.v0 = here[3] * w;
            f.u1 = here[4] * w;
            f.v1 = here[5] * w;
            if constexpr (kColor || kWorld)
                f.color = {here[6] * w, here[7] * w, here[8] * w, here[9] * w};
            if constexpr (kWorld)
                f.worldPos = {here[10] * w, here[11] * w, here[12] * w};
            Color src;
            if constexpr (kShader != nullptr)
                src = kShader(*pass.state, f);
            else
                src = pass.shader(*pass.state, f);
            // Counts shaded pixels, so one covered several times counts each time, even where its
            // alpha is 0.
            ++pass.stats->pixels;
            uint8_t* out = color + at * 4;
            if (opaque) {
                out[0] = ChannelToByte(src.r);
                out[1] = ChannelToByte(src.g);
                out[2] = ChannelToByte(src.b);
                out[3] = ChannelToByte(src.a);
            } else if (alphaBlend) {
                // A clear texel (most of a glyph's cell) leaves the pixel as it is: dst x 1 + src x 0
                // gives back the same byte.
                if (src.a != 0) {
                    // The alpha channel is blended by the same factors as the colour: a half-clear
                    // source over alpha 1 leaves 0.25 + 0.5 = 0.75.
                    const float a = src.a;
                    const float ia = 1 - src.a;
                    out[0] = ChannelToByte(src.r * a + FromByte(out[0]) * ia);
                    out[1] = ChannelToByte(src.g * a + FromByte(out[1]) * ia);
                    out[2] = ChannelToByte(src.b * a + FromByte(out[2]) * ia);
                    out[3] = ChannelToByte(src.a * a + FromByte(out[3]) * ia);
                }
            } else {
                // All four old channels are read before the first is written, because a factor may
                // use the destination's alpha or another channel's value.
                const Color dst{FromByte(out[0]), FromByte(out[1]), FromByte(out[2]), FromByte(out[3])};
                const float sc[4] = {src.r, src.g, src.b, src.a};
                const float dc[4] = {dst.r, dst.g, dst.b, dst.a};
                for (int c = 0; c < 4; ++c)
                    out[c] = ChannelToByte(sc[c] * Factor(pass.srcBlend, src, dst, c) +
                                           dc[c] * Factor(pass.dstBlend, src, dst, c));
            }
            // Transparent draws are hidden by nearer opaque ones but leave no depth, so they do
            // not hide what is drawn after them.
            if (depth != nullptr && pass.depthWrite)
                depth[at] = z;
        }
    }
}

// Picks the variant by what has to be interpolated. The inlined shaders serve only meshes without
// vertex colours; with colours, or with a shader that reads the world position, the call goes
// through the pointer. Another built-in shader given its own branch here must stay behind the
// first two tests.
void Raster(const Pass& pass, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c)
{
    if (pass.world)
        RasterTriangle<nullptr, true, true>(pass, a, b, c);
    else if (pass.color)
        RasterTriangle<nullptr, true, false>(pass, a, b, c);
    else if (pass.shader == &GroundShader)
        RasterTriangle<&GroundShader, false, false>(pass, a, b, c);
    else if (pass.shader == &UnitShader)
        RasterTriangle<&UnitShader, false, false>(pass, a, b, c);
    else if (pass.shader == &UnlitShader)
        RasterTriangle<&UnlitShader, false, false>(pass, a, b, c);
    else if (pass.shader == &UIShader)
        RasterTriangle<&UIShader, false, false>(pass, a, b, c);
    else
        RasterTriangle<nullptr, false, false>(pass, a, b, c);
}

// Clips against the near plane (clip z >= 0) and draws the pieces as a fan.
void ClipAndDraw(const Pass& pass, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c)
{
    const ClipVertex* in[3] = {&a, &b, &c};
    // The common case, a triangle wholly in front, skips the copying below.
    if (a.clip.z >= 0 && b.clip.z >= 0 && c.clip.z >= 0) {
        Raster(pass, a, b, c);
        return;
    }
    // Cutting a triangle by one plane leaves at most four corners: three when one vertex is in
    // front, four when two are, and none when all are behind, in which case the fan loop does not
    // run.
    std::array<ClipVertex, 4> poly;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ClipVertex& p = *in[i];
        const ClipVertex& q = *in[(i + 1) % 3];
        const bool pin = p.clip.z >= 0;
        const bool qin = q.clip.z >= 0;
        if (pin)
            poly[static_cast<std::size_t>(n++)] = p;
        // The edge crosses where z becomes 0: with z = 3 and -1, t is 3 / 4 and the new z is 3 - 4
        // x 0.75 = 0. One end is at least 0 and the other below it, so the divisor cannot be 0.
        if (pin != qin)
            poly[static_cast<std::size_t>(n++)] = Lerp(p, q, p.clip.z / (p.clip.z - q.clip.z));
    }
    for (int i = 1; i + 1 < n; ++i)
        Raster(pass, poly[0], poly[static_cast<std::size_t>(i)], poly[static_cast<std::size_t>(i + 1)]);
}

// The property block wins over the material, and the material over the fallback. Asking
// HasProperty first keeps a stored 0 apart from a value that was not set.
float MaterialFloat(const Material& m, const PropertyBlock& b, std::string_view name, float fallback)
{
    if (const float* f = b.FindFloat(name))
        return *f;
    return m.HasProperty(name) ? m.GetFloat(name) : fallback;
}

std::shared_ptr<const Texture> MaterialTexture(const Material& m, const PropertyBlock& b,
                                               std::string_view name)
{
    if (auto t = b.FindTexture(name))
        return t;
    // A material names its texture, and the name is looked up in the built-in asset store; an
    // empty name means no texture.
    const std::string texName = m.GetTexture(name);
    return texName.empty() ? nullptr : AssetStore::BuiltIn().Load<Texture>(texName);
}

// What one draw with a material and property block reads of them, resolved once for all its parts.
struct PreparedDraw
{
    // The state holds plain pointers to the textures below, and the pass points to this very
    // state. A prepared object must therefore stay where it is: a copy's pass would still read the
    // original's state.
    DrawState state;
    Pass pass;
    Color baseColor;
    std::shared_ptr<const Texture> mainTex;
    std::shared_ptr<const Texture> lightMap;
};

// Fills d for the draws that follow. The material and block are kept by address and must outlive
// them. The same object may be prepared again for the next item, which overwrites the values set
// here.
void Prepare(PreparedDraw& d, const Material& material, const PropertyBlock& block, bool transparent,
             int32_t lightmapIndex, Vector4 lightmapScaleOffset)
{
    DrawState& state = d.state;
    state.material = &material;
    state.block = &block;
    d.mainTex = MaterialTexture(material, block, "_MainTex");
    d.lightMap = MaterialTexture(material, block, "_HostLightMap");
    // A light map given by the block or material goes first; the index into the scene's light maps
    // is the second choice, and a negative index means none.
    if (!d.lightMap && lightmapIndex >= 0)
        d.lightMap = LightmapSettings::Get(lightmapIndex);
    state.lightMap = d.lightMap.get();
    state.lightmapScaleOffset = lightmapScaleOffset;
    d.baseColor =
        block.FindColor("_Color") != nullptr ? block.GetColor("_Color") : material.GetColor("_Color");
    // The two values multiply, so one fade does not cancel the other: 0.5 and 0.5 give 0.25.
    state.alpha =
        MaterialFloat(material, block, "_Alpha", 1) * MaterialFloat(material, block, "_AlphaMod", 1);
    // The unit parameters: a team colour of alpha a tints by a (0 or unset: no tint).
    auto blockOr = [&](std::string_view name, Color fallback) {
        if (const Color* c = block.FindColor(name))
            return *c;
        return material.HasProperty(name) ? material.GetColor(name) : fallback;
    };
    const Color team = blockOr("_TeamColor", Color{1, 1, 1, 0});
    // Moves from white towards the team colour by its alpha: a red of 0.2 with alpha 0.5 gives 1 -
    // 0.8 x 0.5 = 0.6.
    state.teamTint = {1 + (team.r - 1) * team.a, 1 + (team.g - 1) * team.a, 1 + (team.b - 1) * team.a, 1};
    const Color overlay = blockOr("_OverlayColor", Color{0, 0, 0, 0});
    state.overlay = {overlay.r, overlay.g, overlay.b, 0};
    state.probe = blockOr("_ProbeColor", Color{1, 1, 1, 1});
    state.ground = blockOr("_GroundColor", Color{0, 0, 0, 0});
    state.dark = blockOr("_DarkColor", Color{0, 0, 0, 0});
    // The globals are read at each Prepare, so values set by a camera's hook before drawing are
    // seen. Unset, they give white light from straight above and a half-grey sky.
    state.lightDir = ShaderGlobals::GetVector("TorkaLightDir", {0, 1, 0, 0}).XYZ();
    state.lightColor = ShaderGlobals::GetColor("TorkaLightColor", Color{1, 1, 1, 1});
    state.skyColor = ShaderGlobals::GetColor("SkyLightColor", Color{0.5f, 0.5f, 0.5f, 1});
    const ShaderEntry shader = FindEntry(material.Shader());
    // Without blend values a material is opaque (1 and 0). The colour flag is only a start value;
    // DrawPrepared sets it for each part's mesh.
    d.pass = Pass{&d.state,
                  shader.function,
                  false,
                  shader.worldPosition,
                  static_cast<int32_t>(MaterialFloat(material, block, "_SrcBlend", 1)),
                  static_cast<int32_t>(MaterialFloat(material, block, "_DstBlend", 0)),
                  !transparent,
                  nullptr,
                  nullptr};
}

// The camera's values that every draw through it uses.
struct CameraView
{
    Matrix4x4 viewProjection;
    Vector3 eye;
};

// A snapshot: a later change of the camera or its pixel size does not reach draws that use this
// view.
CameraView ViewOf(const Camera& camera)
{
    return {camera.ViewProjectionMatrix(), camera.Owner().GetTransform().Position()};
}

void DrawPrepared(const std::vector<Drawable::Part>& parts, PreparedDraw& d, const CameraView& view,
                  RenderTarget& target, Rasterizer::Stats& stats)
{
    DrawState& state = d.state;
    Pass& pass = d.pass;
    pass.target = &target;
    pass.stats = &stats;
    const Matrix4x4& vp = view.viewProjection;
    const Vector3 eye = view.eye;
    // The buffers are shared by all parts, so their memory is used again from one mesh to the
    // next.
    std::vector<ClipVertex> verts;
    std::vector<Vector3> world;
    for (const Drawable::Part& part : parts) {
        const Mesh& mesh = *part.mesh;
        // A part's own texture replaces the material's, and its tint multiplies the base colour.
        state.mainTex = part.mainTexture ? part.mainTexture.get() : d.mainTex.get();
        state.color = d.baseColor * part.tint;
        pass.color = !mesh.colors.empty();
        const std::size_t n = mesh.positions.size();
        verts.resize(n);
        world.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            world[i] = part.localToWorld.MultiplyPoint3x4(mesh.positions[i]);
            ClipVertex& v = verts[i];
            v.clip = vp.Multiply(Vector4(world[i], 1));
            // Short or missing vertex arrays are allowed: the second coordinates fall back to the
            // first, the colours to a default one.
            const TexCoord uv0 = i < mesh.uv0.size() ? mesh.uv0[i] : TexCoord{};
            const TexCoord uv1 = i < mesh.uv1.size() ? mesh.uv1[i] : uv0;
            const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
            v.a = {uv0.u, uv0.v, uv1.u, uv1.v, c.r, c.g, c.b, c.a, world[i].x, world[i].y, world[i].z};
        }
        for (const auto& tris : mesh.subMeshes)
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                // A negative index would turn into a huge value here, so the single upper-bound
                // test below drops it too. One bad index costs its own triangle, not the mesh.
                const auto i0 = static_cast<std::size_t>(tris[t]);
                const auto i1 = static_cast<std::size_t>(tris[t + 1]);
                const auto i2 = static_cast<std::size_t>(tris[t + 2]);
                if (i0 >= n || i1 >= n || i2 >= n)
                    continue;
                // The normal comes from the world positions of the corners, not from the mesh, and
                // is turned towards the eye, so both sides of a surface are lit as its front and
                // the winding does not matter.
                Vector3 normal = Vector3::Cross(world[i1] - world[i0], world[i2] - world[i0]).Normalized();
                if (Vector3::Dot(normal, eye - world[i0]) < 0)
                    normal = -normal;
                // The shader reads the normal through the pass's state, so it has to be set before
                // the triangle is drawn.
                state.normal = normal;
                ClipAndDraw(pass, verts[i0], verts[i1], verts[i2]);
            }
    }
}

// What a frame draws, found in one walk of the scene (depth first, components in attach order, active
// objects only): the cameras, the drawables, the panels and the widgets. The camera hooks draw into
// textures and set values; they add and remove nothing, so the lists hold for the whole frame.
struct SceneLists
{
    // The components are borrowed from the scene; the lists own nothing.
    std::vector<Camera*> cameras;
    std::vector<Drawable*> drawables;
    std::vector<Panel*> panels;
    std::vector<Widget*> widgets;
    // Drawables in a panel on the panel's own layer (a 3D model shown inside the UI): drawn with their
    // panel, over its widgets, rather than under every panel by the cameras.
    std::vector<std::pair<const Panel*, Drawable*>> panelDrawables;
};

// One walk serves all callers, and the flags leave out what a caller does not draw. Drawables are
// split off to their panels only when both kinds are asked for; otherwise they stay in the common
// list.
SceneLists CollectScene(const Scene& scene, bool withDrawables, bool withPanels)
{
    SceneLists lists;
    scene.VisitComponents([&](Component& c) {
        if (auto* camera = dynamic_cast<Camera*>(&c))
            lists.cameras.push_back(camera);
        if (withDrawables)
            if (auto* drawable = dynamic_cast<Drawable*>(&c))
                lists.drawables.push_back(drawable);
        if (withPanels) {
            if (auto* panel = dynamic_cast<Panel*>(&c))
                lists.panels.push_back(panel);
            else if (auto* widget = dynamic_cast<Widget*>(&c))
                lists.widgets.push_back(widget);
        }
    });
    if (!withDrawables || !withPanels)
        return lists;
    // Only drawables on a layer that holds a panel can be a panel's: the battle's units walk no parents.
    uint32_t panelLayers = 0;
    // One bit per layer in use: a panel on layer 5 sets bit 5. Layers outside 0 to 31 are left out
    // because shifting by them is undefined.
    for (const Panel* p : lists.panels) {
        const int32_t layer = p->Owner().Layer();
        if (layer >= 0 && layer < 32)
            panelLayers |= 1u << layer;
    }
    if (panelLayers == 0)
        return lists;
    // Moves a panel's models out of the cameras' list. The cheap bit test goes first, so the
    // search for a panel runs only for drawables on a panel layer. A drawable whose nearest panel
    // is on another layer stays with the cameras.
    std::erase_if(lists.drawables, [&](Drawable* d) {
        const int32_t layer = d->Owner().Layer();
        if (layer < 0 || layer >= 32 || ((panelLayers >> layer) & 1u) == 0)
            return false;
        const Panel* panel = Panel::Find(d->Owner());
        if (panel == nullptr || panel->Owner().Layer() != layer)
            return false;
        lists.panelDrawables.emplace_back(panel, d);
        return true;
    });
    return lists;
}

// The drawables the camera draws, opaque ones first in queue order, then transparent ones far to near.
void DrawDrawables(const std::vector<Drawable*>& drawables, const Camera& camera, const CameraView& view,
                   RenderTarget& target, Rasterizer::Stats& stats)
{
    struct Item
    {
        Drawable* drawable;
        // Held here because Prepare keeps only the material's address, which must stay valid until
        // the item is drawn.
        std::shared_ptr<const Material> material;
        int32_t queue;
        float distance;
        std::size_t order;
    };
    std::vector<Item> items;
    for (Drawable* d : drawables) {
        if (!d->Enabled() || !camera.DrawsLayer(d->Owner().Layer()))
            continue;
        auto material = d->SharedMaterial();
        if (!material)
            continue;
        // The distance is used only to order transparent items, from queue 2500 up, so opaque ones
        // skip the bounds.
        const float distance =
            material->RenderQueue() >= 2500 ? Vector3::Distance(d->WorldBounds().center, view.eye) : 0.0f;
        items.push_back({d, std::move(material), 0, distance, items.size()});
        // The queue is read from the stored item because the local pointer has been moved from by
        // then.
        items.back().queue = items.back().material->RenderQueue();
    }
    // Queues 2000 and 2450 go before 3000; within 3000 an item at distance 20 goes before one at
    // 10, so that the nearer blends over the farther. Ties keep the scene's order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const bool ta = a.queue >= 2500;
        const bool tb = b.queue >= 2500;
        if (ta != tb)
            return !ta;
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (ta && a.distance != b.distance)
            return a.distance > b.distance;
        return a.order < b.order;
    });
    std::vector<Drawable::Part> parts;
    PreparedDraw prepared;
    for (const Item& item : items) {
        parts.clear();
        item.drawable->CollectParts(parts, camera);
        Prepare(prepared, *item.material, item.drawable->GetPropertyBlock(), item.queue >= 2500,
                item.drawable->LightmapIndex, item.drawable->LightmapScaleOffset);
        DrawPrepared(parts, prepared, view, target, stats);
    }
}

Rasterizer::Stats RenderCamera(const SceneLists& lists, Camera& camera, RenderTarget& target)
{
    Rasterizer::Stats stats;
    // The hook and the pixel size come before ViewOf, so what they change in the camera is part of
    // the view used for drawing.
    Graphics::RunCameraHook(camera, true);
    camera.SetPixelSize(target.Width(), target.Height());
    // A camera that does not clear the colour draws over the picture so far. Its depth still
    // starts fresh, so it is not hidden by what earlier cameras drew.
    if (camera.ClearColor)
        target.ClearColor(camera.BackgroundColor);
    target.ClearDepth();
    DrawDrawables(lists.drawables, camera, ViewOf(camera), target, stats);
    Graphics::RunCameraHook(camera, false);
    // Runs last, when the target holds this camera's finished picture.
    Graphics::RunPictureHook(camera, target);
    return stats;
}

void DrawPanelList(const SceneLists& lists, RenderTarget& target, Rasterizer::Stats& stats)
{
    std::vector<Panel*> panels = lists.panels;
    std::erase_if(panels, [](const Panel* p) { return !p->Enabled(); });
    if (panels.empty())
        return;
    // Lower depths are drawn first and so lie underneath; equal ones keep the scene's order.
    std::stable_sort(panels.begin(), panels.end(),
                     [](const Panel* a, const Panel* b) { return a->Depth < b->Depth; });
    // Each drawn panel's widgets, in scene order: a widget belongs to its nearest panel.
    std::unordered_map<const Panel*, std::vector<const Widget*>> widgetsOf;
    // Enters the panels to be drawn up front, so the lookup below drops widgets whose panel is
    // disabled or absent.
    for (const Panel* panel : panels)
        widgetsOf[panel];
    for (const Widget* w : lists.widgets) {
        if (!w->Enabled())
            continue;
        if (const auto it = widgetsOf.find(w->GetPanel()); it != widgetsOf.end())
            it->second.push_back(w);
    }
    // Built once and shared by all later frames; the grey one copies its queue and blending and
    // differs only in the shader.
    static const Material normal = [] {
        Material m("UI");
        m.SetRenderQueue(3000);
        m.SetFloat("_SrcBlend", 5);
        m.SetFloat("_DstBlend", 10);
        return m;
    }();
    static const Material gray = [] {
        Material m = normal;
        m.SetShader("UIGray");
        return m;
    }();
    // The prepared draws keep its address, so it has to live as long as they do.
    const PropertyBlock none;
    // The toolkit's two materials are resolved once per frame, a widget's own at each widget.
    PreparedDraw normalDraw;
    PreparedDraw grayDraw;
    Prepare(normalDraw, normal, none, true, -1, {1, 1, 0, 0});
    Prepare(grayDraw, gray, none, true, -1, {1, 1, 0, 0});
    PreparedDraw customDraw;
    // Over the scene, whatever depth it left.
    target.ClearDepth();
    std::vector<Drawable::Part> parts;
    for (const Panel* panel : panels) {
        const int32_t layer = panel->Owner().Layer();
        Camera* camera = nullptr;
        // A panel is seen through the enabled camera of highest depth that draws its layer; at
        // equal depth the first in the scene is kept. A panel without such a camera is not drawn.
        for (Camera* c : lists.cameras)
            if (c->Enabled() && c->DrawsLayer(layer) && (camera == nullptr || c->Depth > camera->Depth))
                camera = c;
        if (camera == nullptr)
            continue;
        // Set here as well, because DrawPanels can run without RenderCamera having sized the
        // camera for this target.
        camera->SetPixelSize(target.Width(), target.Height());
        const CameraView view = ViewOf(*camera);
        std::vector<const Widget*>& widgets = widgetsOf[panel];
        std::stable_sort(widgets.begin(), widgets.end(),
                         [](const Widget* a, const Widget* b) { return a->Depth < b->Depth; });
        const float alpha = panel->FinalAlpha();
        for (const Widget* w : widgets) {
            parts.clear();
            w->CollectQuads(parts);
            // The panel's alpha goes into this frame's copies of the quads, so the widgets
            // themselves stay unchanged.
            for (Drawable::Part& part : parts)
                part.tint.a *= alpha;
            PreparedDraw* draw = w->Grayscale() ? &grayDraw : &normalDraw;
            // A widget's own material takes precedence over the grey look.
            if (const auto custom = w->CustomMaterial()) {
                Prepare(customDraw, *custom, none, true, -1, {1, 1, 0, 0});
                draw = &customDraw;
            }
            DrawPrepared(parts, *draw, view, target, stats);
        }
        std::vector<Drawable*> models;
        for (const auto& [owner, drawable] : lists.panelDrawables)
            if (owner == panel)
                models.push_back(drawable);
        if (!models.empty()) {
            // Over the panel's widgets, depth-tested among themselves only.
            target.ClearDepth();
            // The models go through the ordinary path, so they are sorted, lit and filtered by the
            // panel camera's layers like other drawables.
            DrawDrawables(models, *camera, view, target, stats);
        }
    }
}

}  // namespace

// The single-draw entry for callers that already have parts. It clears nothing and adds to the
// given statistics, so several calls can build up one picture.
void Rasterizer::DrawParts(const std::vector<Drawable::Part>& parts, const Material& material,
                           const PropertyBlock& block, const Camera& camera, RenderTarget& target,
                           bool transparent, Stats& stats, int32_t lightmapIndex, Vector4 lightmapScaleOffset)
{
    PreparedDraw prepared;
    Prepare(prepared, material, block, transparent, lightmapIndex, lightmapScaleOffset);
    DrawPrepared(parts, prepared, ViewOf(camera), target, stats);
}

Rasterizer::Stats Rasterizer::Render(const Scene& scene, Camera& camera, RenderTarget& target)
{
    // Panels are not collected, so a model inside a panel is drawn here like any other drawable on
    // a layer the camera draws.
    return RenderCamera(CollectScene(scene, true, false), camera, target);
}

Rasterizer::Stats Rasterizer::RenderAll(const Scene& scene, RenderTarget& target)
{
    const SceneLists lists = CollectScene(scene, true, true);
    Stats total;
    std::vector<Camera*> cameras;
    for (Camera* c : lists.cameras)
        if (c->Enabled())
            cameras.push_back(c);
    // Cameras with a higher depth draw later and so over the others.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    for (Camera* c : cameras) {
        const Stats s = RenderCamera(lists, *c, target);
        total.triangles += s.triangles;
        total.pixels += s.pixels;
    }
    // The panels come after the last camera, so no camera's clearing can wipe them out.
    DrawPanelList(lists, target, total);
    return total;
}

void Rasterizer::DrawPanels(const Scene& scene, RenderTarget& target, Stats& stats)
{
    // Drawables are not collected, so only widgets are drawn, without the models shown inside
    // panels.
    DrawPanelList(CollectScene(scene, false, true), target, stats);
}

}  // namespace Host
