// Joining a corps: the join rules of the detail popup's join button for the three join types, the
// greeting popup of an invite-only corps (template "CorpsJoinPopup"), and the join requests the device
// remembers (LocalData.SubscribeInfo: corps id -> game second of the request) for joinRequestKeepMin
// minutes, checked on entering the social page for one accepted meanwhile.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/Corps.h"

#include <functional>
#include <string>

namespace Host {
class InputField;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CorpsJoinPopupUI : public Host::Cloneable<CorpsJoinPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsJoinPopupUI)
    static constexpr float WaitLabelDelay = 3.0f;

    CorpsJoinPopupUI();
    CorpsJoinPopupUI(const CorpsJoinPopupUI& other);
    ~CorpsJoinPopupUI() override;

    // The detail popup's join button. Without corps data: buzz; without the core record: the generic
    // notice; a refusal of CanJoin: its notice; invite-only: the greeting popup (or
    // "Corps.Error.JoinRequestKeepCoolTime" within the keep time); open: joined at once, the callback
    // told whether it happened.
    static void HandleJoinButton(bool haveCorpsData, const CorpsCoreInfo* coreInfo,
                                 std::function<void(bool joined)> onImmediateSuccess);
    // "RequestJoinCorps" (input blocked): a corps in the reply is cached, the account applied and the
    // lobby turned to its social tab; the callback is told joined = a corps came back. Error codes show
    // their notices.
    static void SendRequestJoinPacket(const std::string& corpsId, const std::string& msg, bool openJoin,
                                      std::function<void(bool joined)> onSuccessCallback);
    // No request to the corps is stored, or it is older than joinRequestKeepMin minutes.
    static bool CanRequestJoin(const std::string& corpsId);
    static void AddToJoinRequestTimer(const std::string& corpsId);
    // Drops the stored requests that may be made again and those to a corps the player is in.
    static void CleanJoinRequestTimer();
    // Without a corps and with a request stored for a corps of the lobby's faction: "CheckInvite"; an
    // accepted request makes the player a member.
    static void CheckCorpsInvited();
    static void ShowJoinErrorMsg(E_Corps error);

    // Opens the greeting popup under the lobby's node.
    static CorpsJoinPopupUI* Show(const std::string& corpsId, const std::string& corpsName);
    // "PopupClose", "CorpsName" (markup escaped), "SendButton"; the greeting input tagged
    // "CorpsJoinInputBox".
    void Init(Nimbra::NimbraDatayard* datayard, const std::string& corpsId, const std::string& corpsName);
    // The greeting cleaned (ValidateExceptName, 100); a line feed sends and hides the keyboard.
    void OnHelloInputChanged();
    // "SendButton": refused for a banned word; else the request is sent and the popup closes at once;
    // "Corps.Text.JoinRequestSuccess" shows when the server accepts the request.
    void OnSendButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::string& CorpsId() const { return mCorpsId; }
    Host::InputField* HelloInput() const { return mHelloInput.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mCorpsId;
    Host::Ref<Host::InputField> mHelloInput;
};

}  // namespace Torka
