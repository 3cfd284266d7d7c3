/*
 * Puts the lobby on its challenge tab and reads that tab back as JSON. Open and Values both go
 * through Tab, which asks the lobby for the tab on each call; Open turns a missing tab into a
 * ScreenError, while Values just leaves the challenge keys out.
 */
#include "Scripts/Util/ChallengeScreen.h"

#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Challenge/ChallengeEnterUI.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"
#include "Scripts/UI/Challenge/IChallengeMode.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

void ChallengeScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    // A missing lobby is passed over here because Tab returns null for it too, so the check below
    // reports both cases.
    if (LobbyUI* lobby = Layer())
        lobby->ChangeTab(LobbyTab::Challenge);
    ChallengeLobbyUI* tab = Tab();
    if (tab == nullptr)
        throw ScreenError("challenge: the lobby has no challenge tab");
    // The time left is a beat's; the dump of the first frame shows it as well.
    tab->CheckRemainTime();
}

ChallengeLobbyUI* ChallengeScreen::Tab() const
{
    const LobbyUI* lobby = Layer();
    return lobby != nullptr ? lobby->GetTab<ChallengeLobbyUI>() : nullptr;
}

boost::json::object ChallengeScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const ChallengeLobbyUI* tab = Tab();
    if (tab == nullptr)
        return values;
    values["ChallengeTab"] = LobbyScreen::NodeValues(tab->Datayard());
    const IChallengeMode* mode = tab->ActiveMode();
    // Null covers two cases: no active mode, and a mode that has no challenge.
    const ChallengeData* shown = mode != nullptr ? mode->GetChallengeData().get() : nullptr;
    values["ActiveMode"] = shown != nullptr ? boost::json::value(shown->id) : boost::json::value(nullptr);
    // Stays an empty object when the tab has no entry panel; a panel without a challenge gives a
    // null "Challenge" beside its keys.
    boost::json::object enter;
    if (const ChallengeEnterUI* panel = tab->GetChallengeEnterUI()) {
        const ChallengeData* offered = panel->ChallengeData().get();
        enter["Challenge"] =
            offered != nullptr ? boost::json::value(offered->id) : boost::json::value(nullptr);
        enter["Keys"] = LobbyScreen::NodeValues(panel->Datayard());
    }
    values["ChallengeEnter"] = std::move(enter);
    return values;
}

}  // namespace Torka
