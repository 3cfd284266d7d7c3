// Bloom on the main camera's picture: shrunk three times (the last time keeping only the bright parts),
// blurred across and along, and added over the picture. The four passes of the bloom material are the
// shader "Torka/Bloom": 0 composite, 1 downsample, 2 downsample with the bright cut, 3 blur.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Graphics.h"
#include "Host/Material.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Torka {

class TorkaPostProcess : public Host::Cloneable<TorkaPostProcess>
{
public:
    struct PropertyId
    {
        static constexpr const char* TexelSize = "TexelSize";
        static constexpr const char* BloomTex = "_BloomTex";
        static constexpr const char* BlurTex = "_BlurTex";
        static constexpr const char* BloomCurve = "BloomCurve";
        static constexpr const char* BloomOffset = "BloomOffset";
        static constexpr const char* BloomWeight = "BloomWeight";
    };

    std::string Material;  // the bloom material's asset name; empty or missing: no bloom
    float BrightThreshold = 0.5f;
    float BrightSteepness = 0.5f;
    float BlurRadius = 1;
    float BloomIntensity = 1;
    bool ShowBloomOnly = false;
    bool BypassBlur = false;
    OSTREL_RECORD(
        TorkaPostProcess,
        (Material)(BrightThreshold)(BrightSteepness)(BlurRadius)(BloomIntensity)(ShowBloomOnly)(BypassBlur))

    // Lerp(1, 300, steepness^5).
    float AdjustedSteepness() const;
    // Makes the working copy of the material (with SHOW_BLOOM_ONLY after ShowBloomOnly) and hooks the
    // camera on this object.
    void Init();
    void Setup();
    // The picture is both the source and the destination. A picture below 64 pixels on an axis is left
    // as it is, as without a material.
    void OnRenderImage(Host::RenderTarget& picture);

    // The sizes of the temporary images of the last picture, in the order taken.
    const std::vector<std::pair<int32_t, int32_t>>& LastImages() const { return mLastImages; }
    const Host::Material* MatInst() const { return mMatInst.get(); }
    const Host::PropertyBlock& Properties() const { return mProps; }

    static void RegisterShader();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetMaterialProperties(const Host::Texture& source);
    std::shared_ptr<Host::RenderTexture> Downsample(const Host::Texture& source, bool highpassFilter);
    std::shared_ptr<Host::RenderTexture> Blur(const Host::Texture& source, bool horz);
    void FinalRender(const Host::Texture& source, const Host::Texture& bloom, Host::RenderTarget& dest);

    std::shared_ptr<Host::Material> mMatInst;
    Host::PropertyBlock mProps;
    std::vector<std::pair<int32_t, int32_t>> mLastImages;
};

}  // namespace Torka
