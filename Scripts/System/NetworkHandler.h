// What the user sees for a negative request error code, and the log-out of an expired or stolen
// session. Server codes (0 and above) never come here: the screens handle them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Torka {

class NetworkHandler
{
public:
    NetworkHandler() = delete;
    // -999 and -996: the "NoNetwork" notice; -998: the "ConnLost" notice, then, when logged in, log-out
    // and the title screen; -997: the another-session dialog; -995: nothing; -994: the maintenance
    // screen with `errMsg`; any other code: the generic error notice.
    static void OnError(int32_t error, const std::optional<std::string>& errMsg = std::nullopt);
    // The confirm dialog "The account have connected on another device."; any button quits.
    static void PopupAnotherSession();
};

}  // namespace Torka
