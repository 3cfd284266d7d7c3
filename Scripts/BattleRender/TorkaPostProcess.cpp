/*
 * Computes a bloom effect on the CPU and adds it to the camera's picture. Init builds the material
 * copy and hooks the camera; for a picture, OnRenderImage then chains Downsample, Blur and
 * FinalRender through temporary images. Parameters travel in mProps, which the steps fill just
 * before their blit, and BlitPass unpacks them into gPass, where BloomShader finds them.
 * FinalRender normally bypasses the shader and composites straight on the bytes, so a change to
 * the composite pass has to be made in both places.
 */
#include "Scripts/BattleRender/TorkaPostProcess.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Torka {

namespace {

Host::Color Add(Host::Color a, Host::Color b, float w)
{
    return {a.r + b.r * w, a.g + b.g * w, a.b + b.b * w, a.a + b.a * w};
}

// The values of the pass under way, read once per copy rather than once per pixel.
struct PassValues
{
    Host::Vector4 curve, offset, weight;
    std::shared_ptr<const Host::Texture> bloom;
    bool bloomOnly = false;
};
// Shared by all passes in this file, so a blit must finish before the next one starts; overlapping
// passes would overwrite each other's values.
PassValues gPass;

Host::Vector4 VectorOf(const Host::PropertyBlock& p, const char* name)
{
    const Host::Vector4* v = p.FindVector(name);
    return v != nullptr ? *v : Host::Vector4(0, 0, 0, 0);
}

void ReadPassValues(const Host::Material& material, const Host::PropertyBlock& p)
{
    gPass.curve = VectorOf(p, TorkaPostProcess::PropertyId::BloomCurve);
    gPass.offset = VectorOf(p, TorkaPostProcess::PropertyId::BloomOffset);
    gPass.weight = VectorOf(p, TorkaPostProcess::PropertyId::BloomWeight);
    gPass.bloom = p.FindTexture(TorkaPostProcess::PropertyId::BloomTex);
    gPass.bloomOnly = material.IsKeywordEnabled("SHOW_BLOOM_ONLY");
}

// The four passes. Downsampling averages four bilinear taps a texel apart around the point; the bright
// cut keeps saturate((brightness - threshold) x curve) of it; the blur weighs the centre and the two
// near taps (the far taps' weight is 0 in the data); the composite adds the bloom.
Host::Color BloomShader(const Host::Graphics::BlitContext& ctx, float u, float v)
{
    const Host::Texture& src = ctx.source;
    switch (ctx.pass) {
    case 1:
    case 2: {
        const float du = 1.0f / static_cast<float>(std::max(src.width, 1));
        const float dv = 1.0f / static_cast<float>(std::max(src.height, 1));
        // At a quarter of the source size, the sample point falls on the corner between texels.
        // Each tap one texel away is again on a corner and averages 2x2 texels, so the four taps
        // together cover the whole 4x4 block when the size divides by 4.
        Host::Color c{0, 0, 0, 0};
        for (const float ox : {-du, du})
            for (const float oy : {-dv, dv})
                c = Add(c, src.SampleBilinear(u + ox, v + oy), 0.25f);
        if (ctx.pass == 1)
            return c;
        // The strongest channel decides, so a pure blue counts as much as white. With threshold
        // 0.5 and slope 10.34, a brightness of 0.55 keeps about 52% of the colour, and from about
        // 0.6 on all of it is kept.
        const float brightness = std::max({c.r, c.g, c.b});
        const float w = std::clamp((brightness - gPass.curve.x) * gPass.curve.y, 0.0f, 1.0f);
        return {c.r * w, c.g * w, c.b * w, 1};
    }
    case 3: {
        const Host::Vector4 off = gPass.offset;
        const Host::Vector4 weight = gPass.weight;
        Host::Color c = Add(Host::Color{0, 0, 0, 0}, src.SampleBilinear(u, v), weight.x);
        c = Add(c, src.SampleBilinear(u + off.x, v + off.y), weight.y);
        c = Add(c, src.SampleBilinear(u - off.x, v - off.y), weight.y);
        c = Add(c, src.SampleBilinear(u + off.z, v + off.w), weight.z);
        c = Add(c, src.SampleBilinear(u - off.z, v - off.w), weight.z);
        return c;
    }
    default: {
        const Host::Color bloom = gPass.bloom ? gPass.bloom->SampleBilinear(u, v) : Host::Color{0, 0, 0, 0};
        if (gPass.bloomOnly)
            return {bloom.r, bloom.g, bloom.b, 1};
        const Host::Color c = src.SampleBilinear(u, v);
        return {c.r + bloom.r, c.g + bloom.g, c.b + bloom.b, c.a};
    }
    }
}

void BlitPass(const Host::Texture& source, Host::RenderTarget& dest, const Host::Material& material,
              int32_t pass, const Host::PropertyBlock& properties)
{
    ReadPassValues(material, properties);
    Host::Graphics::Blit(source, dest, material, pass, properties);
    // Drops the reference so that the global does not keep the bloom texture alive between passes.
    gPass.bloom.reset();
}

}  // namespace

void TorkaPostProcess::RegisterShader()
{
    Host::Graphics::RegisterBlitShader("Torka/Bloom", &BloomShader);
}

// The fifth power leaves fine control at the low end: 0.5 gives 0.03125 and thus a slope of about
// 10.3, while 1 gives 300.
float TorkaPostProcess::AdjustedSteepness() const
{
    return OstrelLib::LMath::Lerp(1, 300, std::pow(BrightSteepness, 5.0f));
}

void TorkaPostProcess::OnCreate()
{
    if (Material.empty())
        SetEnabled(false);
}

void TorkaPostProcess::OnDestroy()
{
    // The hook's lambda holds a raw this, so it has to be taken off the camera before the
    // component is gone.
    if (auto* camera = Owner().GetComponent<Host::Camera>())
        Host::Graphics::SetPictureHook(*camera, nullptr);
}

void TorkaPostProcess::Init()
{
    Setup();
    if (auto* camera = Owner().GetComponent<Host::Camera>())
        Host::Graphics::SetPictureHook(*camera,
                                       [this](Host::RenderTarget& picture) { OnRenderImage(picture); });
}

void TorkaPostProcess::Setup()
{
    // Clearing first means that a failed load leaves no material, and OnRenderImage then does
    // nothing.
    mMatInst.reset();
    if (Material.empty())
        return;
    const auto material = OstrelLib::Engine::LAssetBundle::Load<Host::Material>(Material);
    if (!material)
        return;
    // The keyword is set on a private copy, so the loaded asset stays unchanged. ShowBloomOnly is
    // read only here, so changing it later needs another Setup; the threshold, steepness,
    // intensity, blur and bypass fields are read anew for each picture.
    mMatInst = std::make_shared<Host::Material>(*material);
    OstrelLib::Engine::LExtenstionScene::SetKeywordEnable(*mMatInst, "SHOW_BLOOM_ONLY", ShowBloomOnly);
}

void TorkaPostProcess::SetMaterialProperties(const Host::Texture& source)
{
    const float w = static_cast<float>(source.width);
    const float h = static_cast<float>(source.height);
    mProps.SetVector(PropertyId::TexelSize, Host::Vector4(1 / w, 1 / h, -1 / w, -1 / h));
    // Intensity steepens the cut instead of multiplying the colour. Since the shader clamps the
    // result to 1, a higher intensity lets more pixels through in full but makes none brighter
    // than its downsampled source.
    mProps.SetVector(PropertyId::BloomCurve,
                     Host::Vector4(BrightThreshold, AdjustedSteepness() * BloomIntensity, 0, 0));
}

std::shared_ptr<Host::RenderTexture> TorkaPostProcess::Downsample(const Host::Texture& source,
                                                                  bool highpassFilter)
{
    auto dest = Host::RenderTexture::GetTemporary(source.width / 4, source.height / 4, 0);
    mLastImages.emplace_back(dest->Width(), dest->Height());
    BlitPass(source, dest->Target(), *mMatInst, highpassFilter ? 2 : 1, mProps);
    return dest;
}

std::shared_ptr<Host::RenderTexture> TorkaPostProcess::Blur(const Host::Texture& source, bool horz)
{
    const float n = static_cast<float>(horz ? source.width : source.height);
    // Offsets are in texture coordinates, hence the division by the size along the blur axis. At
    // radius 1 the near tap lies 1.166 texels out, where the bilinear sample mixes about 83% of
    // the first neighbour with 17% of the second.
    const float nearOff = BlurRadius * 1.166f / n;
    const float farOff = BlurRadius * 3.3f / n;
    mProps.SetVector(PropertyId::BloomOffset,
                     horz ? Host::Vector4(nearOff, 0, farOff, 0) : Host::Vector4(0, nearOff, 0, farOff));
    // The weights add up to 0.4 + 2 x 0.3 = 1, so the blur spreads light without changing its
    // total away from the edges.
    mProps.SetVector(PropertyId::BloomWeight, Host::Vector4(0.4f, 0.3f, 0, 0));
    auto dest = Host::RenderTexture::GetTemporary(source.width, source.height, 0);
    mLastImages.emplace_back(dest->Width(), dest->Height());
    BlitPass(source, dest->Target(), *mMatInst, 3, mProps);
    return dest;
}

void TorkaPostProcess::FinalRender(const Host::Texture& source, const Host::Texture& bloom,
                                   Host::RenderTarget& dest)
{
    // The block gets its own copy, which remains valid after the temporary image is released.
    mProps.SetTexture(PropertyId::BloomTex, std::make_shared<Host::Texture>(bloom));
    if (source.width != dest.Width() || source.height != dest.Height()) {
        BlitPass(source, dest, *mMatInst, 0, mProps);
        return;
    }
    // The composite pass at the picture's own size, pixel by pixel: the bilinear sample at a texel's
    // centre is that texel, so each pixel keeps its colour and gets the bloom added (source and
    // destination may be the same picture).
    const bool bloomOnly = mMatInst->IsKeywordEnabled("SHOW_BLOOM_ONLY");
    Host::Texture& out = dest.ColorBuffer();
    const int32_t w = dest.Width();
    const int32_t h = dest.Height();
    // Clamping keeps a sum above 1 from wrapping: a byte of 200 plus a bloom of 0.3 makes 1.08 and
    // is stored as 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // The bloom texels around each column and row, as the bilinear sample picks them: where all four are
    // black the pixel stays as it is (most of the picture, the bright cut keeping little).
    auto taps = [](int32_t n, int32_t size) {
        std::vector<std::pair<int32_t, int32_t>> t(static_cast<std::size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            // The added half keeps the value positive, so the cast rounds down. For 1280 pixels
            // over 20 bloom texels, pixel 100 gives 1.57 + 0.5 = 2.07 and the pair {1, 2}; pixel 0
            // gives {0, 0} and pixel 1279 gives {19, 19} through the clamps.
            const float f =
                (static_cast<float>(i) + 0.5f) / static_cast<float>(n) * static_cast<float>(size) + 0.5f;
            const auto k = static_cast<int32_t>(f);
            t[static_cast<std::size_t>(i)] = {std::max(k - 1, 0), std::min(k, size - 1)};
        }
        return t;
    };
    const bool inPlace = &source == &out;
    const auto cols = taps(w, bloom.width);
    const auto rows = taps(h, bloom.height);  // counted from the bloom's top row, as the picture's
    auto black = [&bloom](int32_t x, int32_t y) {
        const uint8_t* t =
            &bloom.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(bloom.width) +
                           static_cast<std::size_t>(x)) *
                          4];
        // Alpha is left out because the bright cut writes 1 there even for black texels.
        return (t[0] | t[1] | t[2]) == 0;
    };
    // Skipping leaves the destination untouched, which is right only if it already holds the
    // source pixel. In the bloom-only view, black has to be written too.
    const bool skipBlack = inPlace && !bloomOnly && bloom.width > 0 && bloom.height > 0;
    // For the row under way: whether each bloom column is black in both of the row's bloom rows.
    std::vector<char> blackColumn(static_cast<std::size_t>(std::max(bloom.width, 0)));
    for (int32_t y = 0; y < h; ++y) {
        // Rows are stored from the top while v grows upward: with 4 rows, y = 0 samples at v =
        // 0.875.
        const float v = (static_cast<float>(h - 1 - y) + 0.5f) / static_cast<float>(h);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        const auto [r0, r1] = rows[static_cast<std::size_t>(y)];
        if (skipBlack)
            for (int32_t c = 0; c < bloom.width; ++c)
                blackColumn[static_cast<std::size_t>(c)] = black(c, r0) && black(c, r1);
        for (int32_t x = 0; x < w; ++x) {
            const auto [c0, c1] = cols[static_cast<std::size_t>(x)];
            if (skipBlack && blackColumn[static_cast<std::size_t>(c0)] &&
                blackColumn[static_cast<std::size_t>(c1)])
                continue;
            const Host::Color b =
                bloom.SampleBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(w), v);
            const std::size_t at = row + static_cast<std::size_t>(x) * 4;
            const uint8_t* src = &source.pixels[at];
            uint8_t* p = &out.pixels[at];
            if (bloomOnly) {
                p[0] = byte(b.r);
                p[1] = byte(b.g);
                p[2] = byte(b.b);
                p[3] = 255;
            } else {
                p[0] = byte(src[0] / 255.0f + b.r);
                p[1] = byte(src[1] / 255.0f + b.g);
                p[2] = byte(src[2] / 255.0f + b.b);
                p[3] = src[3];
            }
        }
    }
}

void TorkaPostProcess::OnRenderImage(Host::RenderTarget& picture)
{
    mLastImages.clear();
    // Three divisions by 4 take 64 down to 16, 4 and 1, whereas 63 would end at 0 and leave an
    // empty image. A 1280x720 picture goes through 320x180 and 80x45 to 20x11.
    if (!mMatInst || picture.Width() < 64 || picture.Height() < 64)
        return;
    const Host::Texture& source = picture.ColorBuffer();  // read by the passes, written by the last
    SetMaterialProperties(source);
    const auto a = Downsample(source, false);
    const auto b = Downsample(a->Target().ColorBuffer(), false);
    const auto c = Downsample(b->Target().ColorBuffer(), true);
    std::vector<std::shared_ptr<Host::RenderTexture>> taken{a, b, c};
    if (BypassBlur) {
        FinalRender(source, c->Target().ColorBuffer(), picture);
    } else {
        const auto e = Blur(c->Target().ColorBuffer(), true);
        const auto f = Blur(e->Target().ColorBuffer(), false);
        FinalRender(source, f->Target().ColorBuffer(), picture);
        taken.insert(taken.end(), {e, f});
    }
    // The images are held until here because the composite still reads the last one.
    for (const auto& t : taken)
        Host::RenderTexture::ReleaseTemporary(t);
}

}  // namespace Torka
