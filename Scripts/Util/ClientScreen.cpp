#include "Scripts/Util/ClientScreen.h"

#include "Host/PlatformSdk.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

boost::json::object ClientScreen::Values() const
{
    boost::json::object values = LogoScreen::Values();
    for (auto& [key, value] : LobbyScreen::ValuesOf(dynamic_cast<const LobbyUI*>(Lobby())))
        values[key] = value;
    values["Dialog"] = Host::NativeDialog::IsOpen() ? boost::json::value(Host::NativeDialog::OpenTitle())
                                                    : boost::json::value(nullptr);
    if (const YesNoPopupUI* popup = YesNoPopupUI::Top())
        values["Popup"] = boost::json::object{{"Title", popup->Title()}, {"Message", popup->Message()}};
    else
        values["Popup"] = nullptr;
    return values;
}

}  // namespace Torka
