#include "Scripts/BattleRender/TorkaPostProcess.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

Host::Color Add(Host::Color a, Host::Color b, float w)
{
    return {a.r + b.r * w, a.g + b.g * w, a.b + b.b * w, a.a + b.a * w};
}

// The four passes. Downsampling averages four bilinear taps a texel apart around the point; the bright
// cut keeps saturate((brightness - threshold) x curve) of it; the blur weighs the centre and the two
// near taps (the far taps' weight is 0 in the data); the composite adds the bloom.
Host::Vector4 VectorOf(const Host::PropertyBlock& p, const char* name)
{
    const Host::Vector4* v = p.FindVector(name);
    return v != nullptr ? *v : Host::Vector4(0, 0, 0, 0);
}

Host::Color BloomShader(const Host::Graphics::BlitContext& ctx, float u, float v)
{
    const Host::Texture& src = ctx.source;
    const Host::PropertyBlock& p = ctx.properties;
    switch (ctx.pass) {
    case 1:
    case 2: {
        const float du = 1.0f / static_cast<float>(std::max(src.width, 1));
        const float dv = 1.0f / static_cast<float>(std::max(src.height, 1));
        Host::Color c{0, 0, 0, 0};
        for (const float ox : {-du, du})
            for (const float oy : {-dv, dv})
                c = Add(c, src.SampleBilinear(u + ox, v + oy), 0.25f);
        if (ctx.pass == 1)
            return c;
        const Host::Vector4 curve = VectorOf(p, TorkaPostProcess::PropertyId::BloomCurve);
        const float brightness = std::max({c.r, c.g, c.b});
        const float w = std::clamp((brightness - curve.x) * curve.y, 0.0f, 1.0f);
        return {c.r * w, c.g * w, c.b * w, 1};
    }
    case 3: {
        const Host::Vector4 off = VectorOf(p, TorkaPostProcess::PropertyId::BloomOffset);
        const Host::Vector4 weight = VectorOf(p, TorkaPostProcess::PropertyId::BloomWeight);
        Host::Color c = Add(Host::Color{0, 0, 0, 0}, src.SampleBilinear(u, v), weight.x);
        c = Add(c, src.SampleBilinear(u + off.x, v + off.y), weight.y);
        c = Add(c, src.SampleBilinear(u - off.x, v - off.y), weight.y);
        c = Add(c, src.SampleBilinear(u + off.z, v + off.w), weight.z);
        c = Add(c, src.SampleBilinear(u - off.z, v - off.w), weight.z);
        return c;
    }
    default: {
        const auto bloomTex = p.FindTexture(TorkaPostProcess::PropertyId::BloomTex);
        const Host::Color bloom = bloomTex ? bloomTex->SampleBilinear(u, v) : Host::Color{0, 0, 0, 0};
        if (ctx.material.IsKeywordEnabled("SHOW_BLOOM_ONLY"))
            return {bloom.r, bloom.g, bloom.b, 1};
        const Host::Color c = src.SampleBilinear(u, v);
        return {c.r + bloom.r, c.g + bloom.g, c.b + bloom.b, c.a};
    }
    }
}

}  // namespace

void TorkaPostProcess::RegisterShader()
{
    Host::Graphics::RegisterBlitShader("Torka/Bloom", &BloomShader);
}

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
    mMatInst.reset();
    if (Material.empty())
        return;
    const auto material = OstrelLib::Engine::LAssetBundle::Load<Host::Material>(Material);
    if (!material)
        return;
    mMatInst = std::make_shared<Host::Material>(*material);
    OstrelLib::Engine::LExtenstionScene::SetKeywordEnable(*mMatInst, "SHOW_BLOOM_ONLY", ShowBloomOnly);
}

void TorkaPostProcess::SetMaterialProperties(const Host::Texture& source)
{
    const float w = static_cast<float>(source.width);
    const float h = static_cast<float>(source.height);
    mProps.SetVector(PropertyId::TexelSize, Host::Vector4(1 / w, 1 / h, -1 / w, -1 / h));
    mProps.SetVector(PropertyId::BloomCurve,
                     Host::Vector4(BrightThreshold, AdjustedSteepness() * BloomIntensity, 0, 0));
}

std::shared_ptr<Host::RenderTexture> TorkaPostProcess::Downsample(const Host::Texture& source,
                                                                  bool highpassFilter)
{
    auto dest = Host::RenderTexture::GetTemporary(source.width / 4, source.height / 4, 0);
    mLastImages.emplace_back(dest->Width(), dest->Height());
    Host::Graphics::Blit(source, dest->Target(), *mMatInst, highpassFilter ? 2 : 1, mProps);
    return dest;
}

std::shared_ptr<Host::RenderTexture> TorkaPostProcess::Blur(const Host::Texture& source, bool horz)
{
    const float n = static_cast<float>(horz ? source.width : source.height);
    const float nearOff = BlurRadius * 1.166f / n;
    const float farOff = BlurRadius * 3.3f / n;
    mProps.SetVector(PropertyId::BloomOffset,
                     horz ? Host::Vector4(nearOff, 0, farOff, 0) : Host::Vector4(0, nearOff, 0, farOff));
    mProps.SetVector(PropertyId::BloomWeight, Host::Vector4(0.4f, 0.3f, 0, 0));
    auto dest = Host::RenderTexture::GetTemporary(source.width, source.height, 0);
    mLastImages.emplace_back(dest->Width(), dest->Height());
    Host::Graphics::Blit(source, dest->Target(), *mMatInst, 3, mProps);
    return dest;
}

void TorkaPostProcess::FinalRender(const Host::Texture& source, const Host::Texture& bloom,
                                   Host::RenderTarget& dest)
{
    mProps.SetTexture(PropertyId::BloomTex, std::make_shared<Host::Texture>(bloom));
    Host::Graphics::Blit(source, dest, *mMatInst, 0, mProps);
}

void TorkaPostProcess::OnRenderImage(Host::RenderTarget& picture)
{
    mLastImages.clear();
    if (!mMatInst || picture.Width() < 64 || picture.Height() < 64)
        return;
    const Host::Texture source = picture.ColorBuffer();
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
    for (const auto& t : taken)
        Host::RenderTexture::ReleaseTemporary(t);
}

}  // namespace Torka
