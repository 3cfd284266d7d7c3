/*
 * Opens the intro layer over the shell and reports its state by looking the layer up afresh on
 * each call, so no pointer is kept that could outlive the layer.
 */
#include "Scripts/Util/TitleScreen.h"

#include "Host/Platform.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/PlatformSdk.h"
#include "Host/World.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LobbyPopups.h"

namespace Torka {

void TitleScreen::Open(ScreenRunner& runner)
{
    OpenShell(runner, "title");
    IntroUI::Show();
}

IntroUI* TitleScreen::Layer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<IntroUI>() : nullptr;
}

boost::json::object TitleScreen::Values() const
{
    boost::json::object values;
    const IntroUI* intro = Layer();
    values["Open"] = intro != nullptr;
    // Without an intro the two loading values are JSON null rather than 0, so a reader can tell a
    // closed layer from one that stands at 0 percent.
    values["LoadingPercent"] = intro != nullptr ? boost::json::value(intro->LoadingPercent()) : nullptr;
    values["LoadingState"] = intro != nullptr ? boost::json::value(intro->LoadingState()) : nullptr;
    const auto dialog = Host::AndroidBridge::OpenDialog();
    values["NativeDialog"] = dialog ? boost::json::value(dialog->title) : nullptr;
    values["Confirm"] = YesNoPopupUI::Top() != nullptr;
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // A missing UI manager counts as no retry dialog.
    values["RetryConnect"] = manager != nullptr && manager->GetLayer<PopupUI>() != nullptr;
    values["Lobby"] = Lobby() != nullptr;
    return values;
}

}  // namespace Torka
