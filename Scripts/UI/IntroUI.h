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
#include "Scripts/Share/SystemRecords.h"

#include <any>
#include <cstdint>
#include <memory>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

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
    void AdjustResolutionAnchor();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The loading routine's current state (0 to 8), -1 before it starts, 9 once it has ended.
    int32_t LoadingState() const { return mLoadingState; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    bool mLogin = false;
    OstrelLib::Engine::LRoutine mLoadingRoutine;
    std::shared_ptr<S_Login> mLoginPkt;
    bool mConfirmOverride = false;
    bool mConsentInfoCheck = false;
    int32_t mLoadingState = -1;
};

}  // namespace Torka
