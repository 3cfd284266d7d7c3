/*
 * Runs the skip flow of a tutorial battle, from button press to return to the lobby. Init binds
 * the button to OnSkipButton, whose popup calls SendSkipPkt on yes. The reply goes to
 * OnTutorialSkipSuccess or OnTutorialSkipError, and a further callback lifts the input block.
 * Everything from the request onward is static, so a reply can be handled after the layer is gone.
 */
#include "Scripts/UI/Tutorial/TutorialSkipUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

namespace Torka {

namespace {

// Seconds before the wait label shows while the request runs.
constexpr float kSkipLabelDelay = 3;

}  // namespace

void TutorialSkipUI::Init()
{
    // 1.
    Nimbra::NimbraDatayard* root = NimbraRoot();
    if (root == nullptr) {
        OstrelLib::LDebug::Warn("TutorialSkipUI: no binding root for the skip button");
        return;
    }
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), root);
    mDatayard = &node;
    // The action keeps a Ref instead of a bare this and looks the layer up on each press. Once Get
    // returns null, a press does nothing.
    Host::Ref<TutorialSkipUI> self = this;
    node.Set("TutorialSkip", Nimbra::NimbraValue::Function([self] {
                 if (TutorialSkipUI* layer = self.Get())
                     layer->OnSkipButton();
             }));
    AdjustResolutionAnchor();
}

void TutorialSkipUI::AdjustResolutionAnchor()
{
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

void TutorialSkipUI::OnSkipButton()
{
    // 2.
    PlayUISound2();
    // The popup callback captures nothing, so it does not depend on this layer still existing when
    // the player answers.
    YesNoPopupUI::Show(TextOrId(Title), TextOrId(Desc), TextOrId(SkipText), TextOrId(CancelText),
                       [](YesNoPopupUI::Button button) {
                           if (button == YesNoPopupUI::Button::Yes)
                               SendSkipPkt();
                       });
}

void TutorialSkipUI::SendSkipPkt()
{
    // 3.
    ServerComm* comm = GetServerComm();
    // Leaves before BlockUI, because without a request no callback would come to unblock the
    // input.
    if (comm == nullptr) {
        OstrelLib::LDebug::Warn("TutorialSkipUI: no server to send \"TutorialSkip\" to");
        return;
    }
    C_TutorialSkip request;
    const ILobbyUI* lobby = Lobby();
    // Without a lobby the request goes out with Faction::none.
    request.Faction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
    // Blocked before sending, so that the unblocking callback cannot run ahead of the block.
    LobbyFunc::BlockUI(kSkipLabelDelay);
    comm->Send<S_TutorialSkip>("TutorialSkip", request, OnTutorialSkipSuccess, OnTutorialSkipError,
                               [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void TutorialSkipUI::OnTutorialSkipSuccess(const S_TutorialSkip& response, const std::any& /*userData*/)
{
    // 4. Closing the battle phase closes this layer too: nothing of it is touched afterwards.
    if (Tutorial* tutorial = GetTutorial()) {
        tutorial->HideProgressUI();
        tutorial->OmissionOfSteps();
        // A tutorial without an active battle phase skips the close and still returns to the
        // lobby.
        if (TutorialBattle* battle = tutorial->ActiveBattle())
            battle->Close();
    }
    // With no simulator, the return to the lobby gets an empty BattleView.
    const Simulator* simulator = GetSimulator();
    MatchUIHandler::ReturnToLobby(simulator != nullptr ? simulator->Renderer() : BattleView{}, BattleResult{},
                                  response.Account, ReplayViewType::None);
}

void TutorialSkipUI::OnTutorialSkipError(int32_t error, const std::any& /*userData*/)
{
    // 5.
    if (error >= 0)
        LobbyUtil::ShowGenericError();
}

}  // namespace Torka
