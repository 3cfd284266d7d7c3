/*
 * Runs the device link popup, whose current page is the node's "Mode" value: "Button" after Init,
 * then "RequestCode" or "EnterCode" once a button has passed the sign-in check. Both pages talk to
 * the server through the same "DeviceLink" message, told apart by whether its code and platform id
 * are filled in. Replies can arrive after the popup has gone, so callbacks that need the layer
 * hold a Host::Ref and test it first. A successful link saves the new account id locally and
 * starts a login, while a refusal goes through OnLinkError, which closes the popup.
 */
#include "Scripts/UI/DeviceLinkUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <memory>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The server's refusals of "DeviceLink".
constexpr int32_t kErrorSameType = 1;
constexpr int32_t kErrorAlreadyLinked = 2;
// The platform sign-in takes longer than a request: its wait label comes later.
constexpr float kSignInMsgDelay = 4.0f;

// The message of the sign-in dialog by the platform's kind.
std::string NeedSignInMessage(PlatformType type)
{
    switch (type) {
    case PlatformType::GameService:
        return TextOrFallback("Settings.DeviceLink.DeviceLink_NeedLoginGoogle",
                              "Google Play Sign-in is required to link device.");
    case PlatformType::AppStore:
        return TextOrFallback("Settings.DeviceLink.DeviceLink_NeedLoginApple",
                              "Game Center Sign-in is required to link device.");
    default:
        return "This platform is not allowed to link device";
    }
}

// The game-service sign-in started from the dialog: on success the client logs in again when the
// device's platform id is not yet the account's.
void SignIn(const std::shared_ptr<Platform>& platform)
{
    // The block is released as the first step of the login callback, before any early return, so a
    // failed sign-in leaves the screen usable.
    LobbyFunc::BlockUI(kSignInMsgDelay);
    // The lambda copies the shared pointer, which keeps the platform object alive until the
    // sign-in answers.
    platform->Login([platform](bool ok) {
        LobbyFunc::UnblockUI();
        if (const auto& local = GetLocalData()) {
            // Written for both outcomes, so an earlier failure mark is cleared by a later success.
            local->LastPlatformLoginFailed = !ok;
            local->Save();
        }
        if (!ok)
            return;
        // The id is read after the login has succeeded, since it belongs to the user who has just
        // signed in. An empty id, or one the account is already bound to, needs no new login.
        const std::string id = platform->UserInfo().Id;
        const std::shared_ptr<Account>& account = GetAccount();
        if (!id.empty() && account != nullptr && !account->IsBoundPlatformId(id))
            if (TorkaSession* session = Session())
                session->StartLogin(false);
    });
}

// The link code as the server keeps it: without blanks at either end, in upper case.
std::string NormalizeLinkCode(std::string_view text)
{
    using namespace OstrelLib::LExtenstion;
    // " ab12 " becomes "AB12". Normalising a second time changes nothing, which OnCodeChanged
    // needs: its own SetValue calls it again, and a result that kept changing would never settle.
    return Trim(ToUpper(Trim(text)));
}

}  // namespace

DeviceLinkUI::DeviceLinkUI() = default;

DeviceLinkUI::DeviceLinkUI(const DeviceLinkUI& other) : Cloneable(other) {}

DeviceLinkUI::~DeviceLinkUI() = default;

DeviceLinkUI* DeviceLinkUI::Open()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // Init is not called here. Until it has run, mDatayard and mCodeInput are empty, so the code
    // request stops early and OnClickYes sees an empty code.
    return manager != nullptr ? manager->AddLayer<DeviceLinkUI>(Template) : nullptr;
}

void DeviceLinkUI::Init(Nimbra::NimbraDatayard* datayard)
{
    // Without a parent or a document root nothing is bound, and both references stay as they were.
    Nimbra::NimbraDatayard* parent = datayard != nullptr ? datayard : NimbraRoot();
    if (parent == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parent);
    mDatayard = &node;
    // The handlers are kept by the node and by the input field, so they go through this reference
    // and do nothing once the layer is gone.
    Host::Ref<DeviceLinkUI> self = this;
    node.Set("Close", NimbraValue::Function([self] {
                 if (DeviceLinkUI* ui = self.Get()) {
                     ui->PlayUISound2();
                     ui->Close(false);
                 }
             }));
    Nimbra::BindAction(node, "OnRequestCode", *this, &DeviceLinkUI::OnRequestCode);
    Nimbra::BindAction(node, "OnEnterCode", *this, &DeviceLinkUI::OnEnterCode);
    Nimbra::BindAction(node, "OnClickYes", *this, &DeviceLinkUI::OnClickYes);
    node.Set("Mode", "Button");

    Host::SceneObject* box = Owner().Find("EnterCode/InputBox");
    // The input box is optional. Without it mCodeInput is empty, and OnClickYes then buzzes and
    // closes as it does for an empty code.
    mCodeInput = box != nullptr ? box->GetComponent<Host::InputField>() : nullptr;
    if (Host::InputField* input = mCodeInput.Get())
        input->onChange.push_back([self] {
            if (DeviceLinkUI* ui = self.Get())
                ui->OnCodeChanged();
        });
}

// The answer is given at once and does not wait for the dialog. The action that asked is dropped,
// so the player has to press its button again after signing in.
bool DeviceLinkUI::CheckSignedIn()
{
    const std::shared_ptr<Platform>& platform = GetPlatform();
    if (platform != nullptr && platform->IsLoggedIn())
        return true;
    // With no platform object the type is None, which selects the message that linking is not
    // allowed.
    const PlatformType type = platform != nullptr ? platform->Type() : PlatformType::None;
    // One button: the dialog shows no "no" without its text.
    auto dialog = std::make_shared<YesNoPopupUI>(
        TextOrFallback("System.Error.Title", "Error"), NeedSignInMessage(type),
        TextOrFallback("System.Button.Confirm", "Confirm"), std::string(), std::string(), std::string());
    dialog->Show([platform, type](YesNoPopupUI::Button button) {
        // Confirming starts a sign-in for the game service alone. For the other types, the App
        // Store included, the button just dismisses the message.
        if (button == YesNoPopupUI::Button::Yes && type == PlatformType::GameService && platform != nullptr)
            SignIn(platform);
    });
    return false;
}

void DeviceLinkUI::OnRequestCode()
{
    if (!CheckSignedIn())
        return;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    ServerComm* comm = GetServerComm();
    if (node == nullptr || comm == nullptr)
        return;
    // The page changes before the request goes out, and "-" stands in the code's place until the
    // reply overwrites it, so no code from an earlier request remains visible.
    node->Set("Mode", "RequestCode");
    node->Set("Code", "-");
    // Released by the last callback of Send, which captures nothing and so does not depend on the
    // popup still being there.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<DeviceLinkUI> self = this;
    comm->Send<S_DeviceLink>(
        "DeviceLink", C_DeviceLink{},
        [self](const S_DeviceLink& reply, const std::any&) {
            if (DeviceLinkUI* ui = self.Get())
                if (Nimbra::NimbraDatayard* n = ui->mDatayard.Get())
                    n->Set("Code", reply.Code);
        },
        [self](int32_t error, const std::any&) {
            if (DeviceLinkUI* ui = self.Get())
                ui->OnLinkError(error, false);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void DeviceLinkUI::OnEnterCode()
{
    if (!CheckSignedIn())
        return;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("Mode", "EnterCode");
}

// Runs on each change of the input, including the change it makes itself. A line break in the text
// counts as pressing the confirm button.
void DeviceLinkUI::OnCodeChanged()
{
    Host::InputField* input = mCodeInput.Get();
    if (input == nullptr)
        return;
    // Looked up in the raw text before it is rewritten, so the result does not depend on what
    // normalising leaves of the line break.
    const bool enter = input->Value().find('\n') != std::string::npos;
    // Setting the value calls back once more with the normalised text, which is then unchanged.
    input->SetValue(NormalizeLinkCode(input->Value()));
    if (!enter)
        return;
    input->HideKeyboard();
    OnClickYes();
}

void DeviceLinkUI::OnClickYes()
{
    const Host::InputField* input = mCodeInput.Get();
    // Normalised again so that the value sent does not rely on OnCodeChanged having run before.
    const std::string code = input != nullptr ? NormalizeLinkCode(input->Value()) : std::string();
    const std::shared_ptr<Platform>& platform = GetPlatform();
    const std::string platformId = platform != nullptr ? platform->UserInfo().Id : std::string();
    ServerComm* comm = GetServerComm();
    // All three are needed for a link: a code, a signed-in platform id and a connection object. If
    // one is missing, nothing is sent and the popup closes with a buzz. An empty code must not go
    // out, because empty fields are how this message asks for a new code.
    if (code.empty() || platformId.empty() || comm == nullptr) {
        PlayBuzzSound();
        Close(false);
        return;
    }
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<DeviceLinkUI> self = this;
    C_DeviceLink request;
    request.Code = code;
    request.PlatformId = platformId;
    // The success callback does not use the popup, so the link is completed even if the player has
    // closed it meanwhile. The reference is needed for the error path alone.
    comm->Send<S_DeviceLink>(
        "DeviceLink", request,
        [](const S_DeviceLink& reply, const std::any&) {
            // The client logs in again as the linked account.
            if (const auto& local = GetLocalData()) {
                // The id is stored and saved before StartLogin, so the login that follows finds
                // the linked account in the local data.
                local->AccountId = reply.AccountId;
                local->LastPlatformLoginFailed = false;
                local->Save();
            }
            if (TorkaSession* session = Session())
                session->StartLogin(false);
        },
        [self](int32_t error, const std::any&) {
            if (DeviceLinkUI* ui = self.Get())
                ui->OnLinkError(error, true);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Error 1 shows the same-type notice when a code was sent, but the generic error when a code was
// asked for. Error 2 gives the already-linked notice in both cases, and -3 shows nothing here.
void DeviceLinkUI::OnLinkError(int32_t error, bool linking)
{
    // Negative codes are the request layer's own, which it has shown already.
    if (linking && error == kErrorSameType)
        LobbyUtil::ShowNotify(TextOrFallback("Settings.DeviceLink.DeviceLink_SameType"), true);
    else if (error == kErrorAlreadyLinked)
        LobbyUtil::ShowNotify(TextOrFallback("Settings.DeviceLink.DeviceLink_AlreadyLinked"), true);
    else if (error >= 0)
        LobbyUtil::ShowGenericError();
    // Closes for each error, silent negative ones included, so trying again means opening the
    // popup anew.
    Close(false);
}

}  // namespace Torka
