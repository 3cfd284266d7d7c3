/*
 * Opens the lobby, presses its settings button and adds the settings layer's data to the lobby's
 * values. The layer is looked up on each use, so Values can tell an open settings screen from one
 * that has closed since Open.
 */
#include "Scripts/Util/SettingsScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/SettingUI.h"

namespace Torka {

SettingUI* SettingsScreen::Settings() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<SettingUI>() : nullptr;
}

void SettingsScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    if (LobbyUI* lobby = Layer())
        lobby->OnSettingButton();
    // One check covers both failures: no lobby to press the button on, and a press that opened
    // nothing.
    if (Settings() == nullptr)
        throw ScreenError("settings: the settings screen did not open");
}

boost::json::object SettingsScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const SettingUI* settings = Settings();
    const Nimbra::NimbraDatayard* node = settings != nullptr ? settings->Datayard() : nullptr;
    if (node == nullptr || node->Data() == nullptr) {
        values["Settings"] = nullptr;
        return values;
    }
    // The screen's values; its actions left out.
    boost::json::object shown;
    // An item counts as an action when AsCallable gives a pointer; everything else goes through
    // ValueJson under its own key.
    for (const auto& [key, value] : node->Data()->GetItems())
        if (value.AsCallable() == nullptr)
            shown[key] = ValueJson(value);
    values["Settings"] = std::move(shown);
    return values;
}

}  // namespace Torka
