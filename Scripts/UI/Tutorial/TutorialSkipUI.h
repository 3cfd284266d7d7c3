// The skip button shown over a tutorial battle once its intro has ended (template "TutorialSkip"). A
// press asks for confirmation; the confirmed "TutorialSkip" ends the faction's tutorial on the server,
// closes the battle phase and returns to the lobby, where the tutorial plays its short completion show.
// The back key never closes it.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <any>
#include <cstdint>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct S_TutorialSkip;

class TutorialSkipUI : public Host::Cloneable<TutorialSkipUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TutorialSkipUI)

    static constexpr const char* Title = "Tutorial.Skip.PopupTitle";
    static constexpr const char* Desc = "Tutorial.Skip.PopUpDesc";
    static constexpr const char* SkipText = "Tutorial.Skip.SkipButton";
    static constexpr const char* CancelText = "System.Button.Cancel";

    TutorialSkipUI() = default;
    TutorialSkipUI(const TutorialSkipUI& other) : Cloneable(other) {}

    // Binds the layer under the root node with the action "TutorialSkip" and fits it to the safe area.
    void Init();
    // The confirm dialog; only its yes sends the request.
    void OnSkipButton();
    // "TutorialSkip" for the lobby's faction, the lobby's input blocked until it ends.
    static void SendSkipPkt();
    // The tutorial ends: bar hidden, steps omitted, battle phase closed, back to the lobby with the
    // reply's account and an all-zero result.
    static void OnTutorialSkipSuccess(const S_TutorialSkip& response, const std::any& userData);
    // A server code (0 or above) shows the generic error; the gateway has already told a client-side one.
    static void OnTutorialSkipError(int32_t error, const std::any& userData);
    void AdjustResolutionAnchor();
    // The back key does not close the layer.
    void OnBackButton() override {}

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
