// The real common dialogs behind the clients' and rooms' ILobbyDialogs: notices, the input block and
// the confirm dialog of the lobby's UI classes.
#pragma once

#include "Scripts/System/LobbyShell.h"

namespace Torka {

class LobbyDialogs final : public ILobbyDialogs
{
public:
    void ShowNotify(const std::string& message, bool failSound) override;
    void ShowGenericError() override;
    void NotifyServerDown(int32_t remainSeconds) override;
    void ValidateCmdrLocalData() override;
    void BlockUI(float showMsgDelay) override;
    void UnblockUI() override;
    bool IsUIBlocked() const override;
    // Yes answers true; No and Cancel false.
    void ShowYesNo(const std::string& title, const std::string& message, const std::string& yesText,
                   const std::string& noText, YesNoCallback callback) override;
    bool PressYesNo(bool yes) override;

    // Makes them the ones LobbyShell::Dialogs() answers with, for the rest of the process.
    static void Install();
};

// The real screens behind ILobbyScreens: the title and the maintenance screen. Headless (no bound layer
// manager) the title is the stand-in's.
class LobbyScreens final : public ILobbyScreens
{
public:
    // Records "IntroUI.Show" and opens a new title screen.
    void ShowIntro() override;
    void ClearIntro() override;
    // Records "ServerDownUI: <info>" and opens ServerDownUI with it.
    void ShowServerDown(const std::string& info) override;

    // Makes them the ones LobbyShell::Screens() answers with, for the rest of the process.
    static void Install();
};

}  // namespace Torka
