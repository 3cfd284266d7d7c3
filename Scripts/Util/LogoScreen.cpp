/*
 * Starts the boot by making the logo object and reports how far it has come. Open returns before
 * the boot has run, so the frames played afterwards carry it on, and Values can be read at any
 * point between them.
 */
#include "Scripts/Util/LogoScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LogoUI.h"

#include <array>
#include <string_view>

namespace Torka {

namespace {

// The layers the boot opens, by object name.
constexpr std::array<std::string_view, 4> kBootLayers = {"DevPanel", "Hud", "LobbyFunc", "Intro"};

bool IsBootLayer(std::string_view name)
{
    for (std::string_view boot : kBootLayers)
        if (boot == name)
            return true;
    return false;
}

}  // namespace

void LogoScreen::Open(ScreenRunner& runner)
{
    PrepareScene(runner);
    LogoUI::Create(runner.World().GetScene());
}

boost::json::object LogoScreen::Values() const
{
    boost::json::object layers;
    // Without a UI manager "Layers" stays an empty object, so the key is there in either case.
    if (const OstrelLib::Engine::LUILayerManager* manager = UIManager()) {
        const auto add = [&](const std::vector<OstrelLib::Engine::LUILayerBase*>& list) {
            for (const OstrelLib::Engine::LUILayerBase* layer : list) {
                const std::string& name = layer->Owner().Name();
                if (!IsBootLayer(name))
                    continue;
                boost::json::object entry;
                entry["depth"] = layer->MaxDepth();
                entry["active"] = layer->IsActive();
                // Entries are keyed by object name, so if two listed layers share one, the later
                // replaces the earlier, and one from OtherLayers replaces one from NormalLayers.
                layers[name] = std::move(entry);
            }
        };
        add(manager->NormalLayers());
        add(manager->OtherLayers());
    }
    boost::json::object values;
    values["Layers"] = std::move(layers);
    values["Booted"] = LogoUI::Booted();
    return values;
}

}  // namespace Torka
