/*
 * Keeps the presentation's shared services in one process-wide set of slots that start-up fills
 * and the drawing code reads. Unset pointers read as null, and unset hooks give a fallback, so
 * callers can run before everything is installed.
 */
#include "Scripts/BattleRender/RenderServices.h"

namespace Torka::RenderServices {

namespace {
struct Slots
{
    ObjectPool* pool = nullptr;
    SceneData* scene = nullptr;
    const TorkaAssets* assets = nullptr;
    TextSource text;
    std::function<bool()> noBgm;
    std::function<bool()> noSound;
    std::function<Nimbra::NimbraDatayard*()> bindingRoot;
    OstrelLib::LRandom::Inst random{0, 0};
};
// The local static is built on first use, so a setter may run at any point of start-up.
Slots& S()
{
    static Slots slots;
    return slots;
}
}  // namespace

ObjectPool* Pool()
{
    return S().pool;
}

SceneData* Scene()
{
    return S().scene;
}

void Install(ObjectPool* pool, SceneData* scene)
{
    S().pool = pool;
    S().scene = scene;
}

const TorkaAssets* Assets()
{
    return S().assets;
}

void SetAssets(const TorkaAssets* assets)
{
    S().assets = assets;
}

std::string GetText(const std::string& id, const TextParams& params)
{
    if (S().text) {
        std::string text = S().text(id, params);
        // An empty answer counts as no text. The fallback for id "Greeting" with n = 3 is
        // "Greeting n=3", which keeps the gap visible on screen.
        if (!text.empty())
            return text;
    }
    std::string text = id;
    for (const auto& [name, value] : params)
        text += " " + name + "=" + value;
    return text;
}

std::string SystemMessage(const std::string& key, const TextParams& params)
{
    return GetText("System.Message." + key, params);
}

void SetTextSource(TextSource source)
{
    S().text = std::move(source);
}

bool NoBgm()
{
    return S().noBgm && S().noBgm();
}

void SetNoBgm(std::function<bool()> isOn)
{
    S().noBgm = std::move(isOn);
}

bool NoSound()
{
    return S().noSound && S().noSound();
}

void SetNoSound(std::function<bool()> isOn)
{
    S().noSound = std::move(isOn);
}

Nimbra::NimbraDatayard* BindingRoot()
{
    return S().bindingRoot ? S().bindingRoot() : nullptr;
}

void SetBindingRoot(std::function<Nimbra::NimbraDatayard*()> root)
{
    S().bindingRoot = std::move(root);
}

OstrelLib::LRandom::Inst& Random()
{
    return S().random;
}

void SeedRandom(int32_t battleSeed)
{
    // Going through uint32_t first stops a negative seed from sign-extending: -1 becomes
    // 0xFFFFFFFF, and its 64-bit complement 0xFFFFFFFF00000000.
    const auto seed = static_cast<uint32_t>(battleSeed);
    S().random.Seed(seed, ~static_cast<uint64_t>(seed));
}

}  // namespace Torka::RenderServices
