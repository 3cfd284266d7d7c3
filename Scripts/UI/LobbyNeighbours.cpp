#include "Scripts/UI/LobbyNeighbours.h"

#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/Torka.h"

#include <utility>

namespace Torka {

void UserGuide::Init()
{
    if (GetUserGuide() == nullptr) {
        SetUserGuide(std::make_shared<UserGuide>());
        ScreenHooks::Set(ScreenHooks::Hook::HideUserGuide, [] { UserGuide::Hide(); });
    }
    LobbyShell::Record("UserGuide.Init");
}

void UserGuide::Hide()
{
    LobbyShell::Record("UserGuide.Hide");
}

void UserGuide::LocalizeDynamic()
{
    LobbyShell::Record("UserGuide.LocalizeDynamic");
}

void UserGuide::CompleteFactionChoice()
{
    LobbyShell::Record("UserGuide.CompleteFactionChoice");
}

void UserGuide::CheckEnoughHaveChallengeMedal()
{
    LobbyShell::Record("UserGuide.CheckEnoughHaveChallengeMedal");
}

void UserGuide::CompleteEnoughHaveChallengeMedal()
{
    if (const std::shared_ptr<LocalData>& local = GetLocalData();
        local != nullptr && LocalBitFlagsExt::IsOff(*local, LocalBitFlags::Complete_EnoughHaveChallengeMedal))
        LocalBitFlagsExt::Set(*local, LocalBitFlags::Complete_EnoughHaveChallengeMedal, true);
    LobbyShell::Record("UserGuide.CompleteEnoughHaveChallengeMedal");
}

void UserGuide::CheckCmdrChoice()
{
    LobbyShell::Record("UserGuide.CheckCmdrChoice");
}

void UserGuide::CheckCmdrPresetOpen()
{
    LobbyShell::Record("UserGuide.CheckCmdrPresetOpen");
}

void UserGuide::CheckUnlockLendLease()
{
    LobbyShell::Record("UserGuide.CheckUnlockLendLease");
}

void UserGuide::CheckEpicLendLease()
{
    LobbyShell::Record("UserGuide.CheckEpicLendLease");
}

void UserGuide::CompleteEpicLendLease_Tab()
{
    LobbyShell::Record("UserGuide.CompleteEpicLendLease_Tab");
}

void UserGuide::CheckUnlockAce()
{
    LobbyShell::Record("UserGuide.CheckUnlockAce");
}

void UserGuide::CheckCmdrPassiveChoice()
{
    LobbyShell::Record("UserGuide.CheckCmdrPassiveChoice");
}

void UserGuide::HideCmdrPassiveChoice()
{
    LobbyShell::Record("UserGuide.HideCmdrPassiveChoice");
}

void UserGuide::CompleteCmdrPassiveChoice()
{
    LobbyShell::Record("UserGuide.CompleteCmdrPassiveChoice");
}

void UserGuide::CompleteCmdrChoice()
{
    LobbyShell::Record("UserGuide.CompleteCmdrChoice");
}

void UserGuide::CompleteCmdrPresetOpen()
{
    LobbyShell::Record("UserGuide.CompleteCmdrPresetOpen");
}

void UserGuide::CompleteUnlocAce()
{
    LobbyShell::Record("UserGuide.CompleteUnlocAce");
}

void UserGuide::CompleteUnlockLendLease()
{
    LobbyShell::Record("UserGuide.CompleteUnlockLendLease");
}

void UserGuide::CompleteEpicLendLease_Button()
{
    LobbyShell::Record("UserGuide.CompleteEpicLendLease_Button");
}

UIHighlight::UIHighlight(Nimbra::NimbraDatayard* lobbyDatayard) : mDatayard(lobbyDatayard) {}

void UIHighlight::Refresh()
{
    ++mRefreshCount;
    LobbyShell::Record("UIHighlight.Refresh");
}

void CorpsJoinPopupUI::CleanJoinRequestTimer()
{
    LobbyShell::Record("CorpsJoinPopupUI.CleanJoinRequestTimer");
}

}  // namespace Torka
