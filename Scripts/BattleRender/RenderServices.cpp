#include "Scripts/BattleRender/RenderServices.h"

namespace Torka::RenderServices {

namespace {
struct Slots
{
    ObjectPool* pool = nullptr;
    SceneData* scene = nullptr;
    TextSource text;
    std::function<bool()> noBgm;
    std::function<bool()> noSound;
};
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

std::string GetText(const std::string& id, const TextParams& params)
{
    if (S().text)
        return S().text(id, params);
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

}  // namespace Torka::RenderServices
