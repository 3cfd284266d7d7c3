// The device link screen: on the old device the player asks the server for a link code ("DeviceLink"
// with both fields empty); on the new device, signed in to the game service, the player types that code
// and the server binds the account to the device's platform id, after which the client logs in again as
// that account. The link code is a bearer secret: it is shown on the old device and sent once, never
// logged.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <string>

namespace Host {
class InputField;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class DeviceLinkUI : public Host::Cloneable<DeviceLinkUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(DeviceLinkUI)

    // The layer's template.
    static constexpr const char* Template = "DeviceLink_Popup";

    DeviceLinkUI();
    // A copy starts unbound: its node and input belong to the layer it is opened as.
    DeviceLinkUI(const DeviceLinkUI& other);
    ~DeviceLinkUI() override;

    // Opens the layer on the normal stack with its template; none without a layer manager.
    static DeviceLinkUI* Open();

    // Installs the node under datayard (the document root when none): "Close", "OnRequestCode",
    // "OnEnterCode", "OnClickYes", "Mode" = "Button"; watches the code input "EnterCode/InputBox".
    void Init(Nimbra::NimbraDatayard* datayard);

    // The old device's button: asks the server for a code, shown as "Code".
    void OnRequestCode();
    // The new device's button: shows the code entry.
    void OnEnterCode();
    // Sends the typed code with the device's platform id.
    void OnClickYes();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::InputField* CodeInput() const { return mCodeInput.Get(); }

private:
    // True when the platform has a signed-in user; else the sign-in dialog is shown.
    bool CheckSignedIn();
    void OnCodeChanged();
    void OnLinkError(int32_t error, bool linking);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::InputField> mCodeInput;
};

}  // namespace Torka
