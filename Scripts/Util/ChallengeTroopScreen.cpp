/*
 * Adds the troop pop-up over the challenge tab for the challenge id held by the current faction's
 * rotation, once that id is found in the game data. The pop-up gets a callback that counts the
 * call in mEntered and hands it to the tab's entry panel, so the entry itself runs in the panel.
 * Values adds the pop-up's keys and that count to what the challenge tab reports.
 */
#include "Scripts/Util/ChallengeTroopScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Challenge/ChallengeEnterUI.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"
#include "Scripts/UI/Challenge/ChallengeTroopPopupUI.h"
#include "Scripts/UI/LobbyUI.h"

namespace Torka {

void ChallengeTroopScreen::Open(ScreenRunner& runner)
{
    ChallengeScreen::Open(runner);
    LobbyUI* lobby = Layer();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const std::shared_ptr<Account>& account = GetAccount();
    const auto& data = GameData();
    if (lobby == nullptr || manager == nullptr || account == nullptr || data == nullptr)
        throw ScreenError("challenge-troop: the lobby did not open");
    const AccountFaction* faction = account->GetFactionData(lobby->CurrentFaction());
    // No faction data or no rotation leaves the id empty, which then goes through the same lookup
    // and error as an unknown id.
    const std::string id = faction != nullptr && faction->ChallengeRotationInfo != nullptr
                               ? faction->ChallengeRotationInfo->CurrChallengeId
                               : std::string();
    const auto challenge = data->ChallengeData.find(id);
    if (challenge == data->ChallengeData.end() || challenge->second == nullptr)
        throw ScreenError("challenge-troop: the faction's rotation names no challenge of the data (\"" + id +
                          "\")");
    auto* popup = manager->AddLayer<ChallengeTroopPopupUI>("Challenge_Troop_Popup");
    // The callback runs later, when the lobby may be gone, so it holds a Ref and looks up lobby,
    // tab and panel at that time. It also captures this, so the screen has to live as long as the
    // pop-up can call it.
    Host::Ref<LobbyUI> lobbyRef = lobby;
    popup->Init(lobby->Datayard(), challenge->second, [this, lobbyRef] {
        // Counted before the lookups, so the count rises even when no panel is there to enter
        // through.
        ++mEntered;
        if (LobbyUI* shown = lobbyRef.Get())
            if (auto* tab = shown->GetTab<ChallengeLobbyUI>())
                if (ChallengeEnterUI* panel = tab->GetChallengeEnterUI())
                    panel->OnEnterChallenge();
    });
}

ChallengeTroopPopupUI* ChallengeTroopScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<ChallengeTroopPopupUI>() : nullptr;
}

boost::json::object ChallengeTroopScreen::Values() const
{
    boost::json::object values = ChallengeScreen::Values();
    if (const ChallengeTroopPopupUI* popup = Popup())
        values["ChallengeTroop"] = LobbyScreen::NodeValues(popup->Datayard());
    else
        values["ChallengeTroop"] = nullptr;
    values["Entered"] = mEntered;
    return values;
}

}  // namespace Torka
