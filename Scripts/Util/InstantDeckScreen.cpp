/*
 * Lays the quick deck chooser over a started lobby and keeps what its apply action hands back.
 * Open feeds the popup from the lobby's datayard, its commander and the account's current preset,
 * so all of these must exist first. The callback given to Init stores the choice in mApplied, and
 * Values reports it beside the popup's own keys.
 */
#include "Scripts/Util/InstantDeckScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/InstantDeckSelectorPopupUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"

#include <vector>

namespace Torka {

void InstantDeckScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    const std::shared_ptr<Account>& account = GetAccount();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (lobby == nullptr || account == nullptr || manager == nullptr)
        throw ScreenError("instant-deck: the lobby did not open");
    if (lobby->CurrentCategory().empty())
        throw ScreenError("instant-deck: the lobby has no commander");
    std::string challengeId;
    // The id is the key of the first entry in the container's own order; it stays empty without
    // game data or challenges.
    if (const auto& data = GameData(); data != nullptr && !data->ChallengeData.empty())
        challengeId = data->ChallengeData.begin()->first;
    auto* popup = manager->AddLayer<InstantDeckSelectorPopupUI>("Challenge_Troop_Popup");
    // The apply callback captures this screen, so the screen must outlive any use the popup makes
    // of it. Each apply is also recorded in the shell, and a later one replaces the earlier choice
    // in mApplied.
    popup->Init(
        lobby->Datayard(), lobby->CurrentCategory(), AccountExt::GetCurrentPreset(*account), {},
        [this](const std::string& category, int32_t preset) {
            LobbyShell::Record("InstantDeckSelectorPopupUI.Apply: " + category + " " +
                               std::to_string(preset));
            mApplied = Applied{category, preset};
        },
        BattleModeBits::fixedLevel, challengeId, false);
}

InstantDeckSelectorPopupUI* InstantDeckScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<InstantDeckSelectorPopupUI>() : nullptr;
}

boost::json::object InstantDeckScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    if (const InstantDeckSelectorPopupUI* popup = Popup()) {
        boost::json::object shown = LobbyScreen::NodeValues(popup->Datayard());
        // These two are set after the popup's node was copied, so they replace datayard keys of
        // the same names.
        shown["ChallengeId"] = popup->ChallengeId();
        shown["Panel"] = LobbyScreen::NodeValues(popup->CmdrDatayard());
        values["InstantDeck"] = std::move(shown);
    } else {
        values["InstantDeck"] = nullptr;
    }
    if (mApplied)
        values["Applied"] =
            boost::json::object{{"Category", mApplied->category}, {"Preset", mApplied->preset}};
    else
        values["Applied"] = nullptr;
    return values;
}

}  // namespace Torka
