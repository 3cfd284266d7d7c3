#include "Scripts/Util/ClientScreen.h"

#include "Host/PlatformSdk.h"
#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/World.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

void ClientScreen::Open(ScreenRunner& runner)
{
    mRunner = &runner;
    LogoUI::Create(runner.World().GetScene());
}

boost::json::object ClientScreen::Values() const
{
    boost::json::object values = LobbyScreen::ValuesOf(dynamic_cast<const LobbyUI*>(Lobby()));
    values["Booted"] = LogoUI::Booted();
    // What waits for the person: the platform's dialog and the lobby's confirm dialog.
    values["Dialog"] = Host::NativeDialog::IsOpen() ? boost::json::value(Host::NativeDialog::OpenTitle())
                                                    : boost::json::value(nullptr);
    if (const YesNoPopupUI* popup = YesNoPopupUI::Top())
        values["Popup"] = boost::json::object{{"Title", popup->Title()}, {"Message", popup->Message()}};
    else
        values["Popup"] = nullptr;
    return values;
}

std::optional<Host::RenderTarget> ClientScreen::Draw(int32_t width, int32_t height)
{
    if (mRunner == nullptr)
        return std::nullopt;
    Host::RenderTarget target(width, height);
    Host::Rasterizer::RenderAll(mRunner->World().GetScene(), target);
    return target;
}

}  // namespace Torka
