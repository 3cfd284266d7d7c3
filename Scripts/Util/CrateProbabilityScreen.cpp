/*
 * Adds the crate-probability pop-up as a layer over the opened lobby and reports its keys along
 * with the web addresses requested from the platform layer. The pop-up is found again through the
 * layer manager whenever values are read, so a closed one shows up as null. The addresses come
 * from the platform layer's list of recorded calls, not from the pop-up.
 */
#include "Scripts/Util/CrateProbabilityScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/PlatformSdk.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Reward/CratesProbabilityInfoUI.h"

#include <string_view>

namespace Torka {

CratesProbabilityInfoUI* CrateProbabilityScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<CratesProbabilityInfoUI>() : nullptr;
}

void CrateProbabilityScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    LobbyUI* lobby = Layer();
    // Both are tested together because the next statement uses the manager for the layer and the
    // lobby for the parent node.
    if (manager == nullptr || lobby == nullptr)
        throw ScreenError("crate-probability: the lobby did not open");
    manager->AddLayer<CratesProbabilityInfoUI>()->Init(lobby->Datayard());
}

boost::json::object CrateProbabilityScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const CratesProbabilityInfoUI* popup = Popup();
    const Nimbra::NimbraDatayard* node = popup != nullptr ? popup->Datayard() : nullptr;
    values["CratesProbabilityInfo"] =
        node != nullptr ? boost::json::value(NodeValues(node)) : boost::json::value(nullptr);
    constexpr std::string_view kOpened = "Application.OpenURL: ";
    boost::json::array opened;
    // The whole call list is scanned, so addresses requested before the pop-up opened are included
    // too. Other calls are skipped and the prefix is cut off: "Application.OpenURL: X" is listed
    // as "X".
    for (const std::string& call : Host::PlatformSdk::Calls())
        if (call.starts_with(kOpened))
            opened.emplace_back(call.substr(kOpened.size()));
    values["OpenedUrls"] = std::move(opened);
    return values;
}

}  // namespace Torka
