#include "Scripts/UI/LobbyDialogs.h"

#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/ServerDownUI.h"

#include <memory>
#include <utility>

namespace Torka {

void LobbyDialogs::ShowNotify(const std::string& message, bool failSound)
{
    LobbyUtil::ShowNotify(message, failSound);
}
void LobbyDialogs::ShowGenericError()
{
    LobbyUtil::ShowGenericError();
}
void LobbyDialogs::NotifyServerDown(int32_t remainSeconds)
{
    LobbyUtil::NotifyServerDown(remainSeconds);
}
void LobbyDialogs::ValidateCmdrLocalData()
{
    LobbyUtil::ValidateCmdrLocalData();
}
void LobbyDialogs::BlockUI(float showMsgDelay)
{
    LobbyFunc::BlockUI(showMsgDelay);
}
void LobbyDialogs::UnblockUI()
{
    LobbyFunc::UnblockUI();
}
bool LobbyDialogs::IsUIBlocked() const
{
    return LobbyFunc::IsUIBlocked();
}
void LobbyDialogs::ShowYesNo(const std::string& title, const std::string& message, const std::string& yesText,
                             const std::string& noText, YesNoCallback callback)
{
    // The callback is moved into the handler, so it lives on after this call returns. It may be
    // empty, in which case the answer is dropped.
    YesNoPopupUI::Show(title, message, yesText, noText,
                       [callback = std::move(callback)](YesNoPopupUI::Button button) {
                           if (callback)
                               callback(button == YesNoPopupUI::Button::Yes);
                       });
}
bool LobbyDialogs::PressYesNo(bool yes)
{
    return YesNoPopupUI::PressTop(yes ? YesNoPopupUI::Button::Yes : YesNoPopupUI::Button::No);
}

void LobbyDialogs::Install()
{
    LobbyShell::SetDialogs(std::make_shared<LobbyDialogs>());
}

void LobbyScreens::ShowIntro()
{
    if (IntroUI::Show() == nullptr)
        LobbyShell::StandInScreens().ShowIntro();
    else
        LobbyShell::Record("IntroUI.Show");
}

void LobbyScreens::ClearIntro()
{
    IntroUI::Clear();
}

void LobbyScreens::ShowServerDown(const std::string& info)
{
    // Recorded before the screen opens, so the entry does not depend on whether Show succeeds.
    LobbyShell::Record("ServerDownUI: " + info);
    ServerDownUI::Show(info);
}

void LobbyScreens::Install()
{
    LobbyShell::SetScreens(std::make_shared<LobbyScreens>());
}

}  // namespace Torka
