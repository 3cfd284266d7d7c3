// The title screen: a full-screen layer at depth 600 on the other-layers list. The boot opens it once;
// IntroUI::Show opens a fresh one whenever the client must log in again. It plays the title sound, runs
// the login, preloads the lobby's templates behind a loading gauge ("LoadingPercent") and the tips,
// makes the lobby on the first login of the process, walks the player through the ad consent, the terms
// of service and the first faction choice, then closes and hands the login reply to the lobby. Login
// errors end in the update, override, banned or retry dialog.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/SystemRecords.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}
namespace OstrelLib {
class LFloatLerp;
}

namespace Torka {

struct Account;
class IntroUI;
class PopupUI;

// The title screen's retry dialog: the "Popup" layer at depth 800 showing "RetryConnect" with a retry
// (a new title screen), an exit and a mail to the customer support.
class RetryConnect : public std::enable_shared_from_this<RetryConnect>
{
public:
    RetryConnect(Nimbra::NimbraDatayard* parentDatayard, IntroUI* intro);
    // Closes an open PopupUI at once and opens the dialog; nothing without a bound layer manager.
    void Show();
    PopupUI* Popup() const { return mPopupUI.Get(); }

    // The support mail: "mailto:" + the SupportMailAddress setting + "?subject=" + the escaped
    // "System.ServiceMail.Title" + "&body=" + the escaped body with the account, the version and the device.
    static std::string SupportMailURL();
    // The same mail to `address` (the settings screen writes to the server's address).
    static std::string SupportMailURL(std::string_view address);
    // Percent-encoding of every byte but the unreserved A-Z a-z 0-9 - . _ ~, upper-case hexadecimal.
    static std::string EscapeURL(std::string_view text);

private:
    Host::Ref<PopupUI> mPopupUI;
    Host::Ref<Nimbra::NimbraDatayard> mParentDatayard;
    Host::Ref<IntroUI> mIntroUI;
};

class IntroUI : public Host::Cloneable<IntroUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(IntroUI)

    static constexpr int32_t IntroDepth = 600;
    static constexpr int32_t SelectFactionDepth = 700;
    static constexpr int32_t PopupUIDepth = 800;

    bool FullScreenUI() const override { return true; }
    bool SmoothAppear() const override { return false; }

    // Logs the player out (TorkaSession::SetLogin(false)) and opens a new title screen at depth 600 with
    // the template "Intro"; none without a bound layer manager (headless).
    static IntroUI* Show(bool confirmOverride = false);
    // Closes an open faction choice and then the open title screen, both at once.
    static void Clear();

    void SetLoginOption(bool confirmOverride) { mConfirmOverride = confirmOverride; }
    bool ConfirmOverride() const { return mConfirmOverride; }
    void AdjustResolutionAnchor();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The loading routine's current state (0 to 8), -1 before it starts, 9 once it has ended.
    int32_t LoadingState() const { return mLoadingState; }
    // The gauge's value ("LoadingPercent") and the ends it was sent to, in order.
    float LoadingPercent() const;
    const std::vector<float>& GaugeEnds() const { return mGaugeEnds; }
    bool LoginDone() const { return mLogin; }
    // The routine stopped at a login error (a dialog is up).
    bool Stopped() const { return mStopped; }

    void OnLoginSuccess(const S_Login& pkt);
    void OnLoginError(int32_t error, const std::any& userData);

    // The faction whose first commander category the first login selects: the first one (in the
    // account's order) whose tutorial step is at least 102, else the one of the highest level above 0
    // among those at step 0 (the first of equal levels); none otherwise.
    static Faction PickFaction(const Account& account);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Init();
    Host::Routine LoadingRoutine();
    Host::Routine AdConsentRoutine();
    Host::Routine TermsRoutine();
    Host::Routine CommanderRoutine();
    void GaugeTo(float end, float duration);
    // Every dialog first stops the loading and empties the gauge.
    void StopLoading();
    void ShowUpdateDialog();
    void ShowOverrideDialog(int32_t error);
    void ShowBannedDialog();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<OstrelLib::LFloatLerp> mGaugeLerp;
    std::vector<float> mGaugeEnds;
    OstrelLib::Engine::LRoutine mExitRoutine;
    bool mStopped = false;
    bool mLogin = false;
    OstrelLib::Engine::LRoutine mLoadingRoutine;
    std::shared_ptr<S_Login> mLoginPkt;
    bool mConfirmOverride = false;
    bool mConsentInfoCheck = false;
    int32_t mLoadingState = -1;
};

}  // namespace Torka
