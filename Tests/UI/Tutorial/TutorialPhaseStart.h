// Starts and stops the tutorial's phase machine for the screens that test ActiveLobby or ActiveBattle:
// a phase row of the test's own in the current data sheets (which must exist), and the lobby faction's
// tutorial value kept in step, so that the lobby's next account update keeps the phase.
#pragma once

#include "Host/SceneObject.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <cstdint>
#include <memory>

namespace TorkaTest {

inline void AddTutorialPhaseRow(Torka::TutorialPhaseType type, int32_t phase)
{
    auto row = std::make_shared<Torka::TutorialPhaseData>();
    row->type = type;
    row->phase = phase;
    Torka::GetGameData()->TutorialPhaseData[phase] = row;
}

// The current account's tutorial value of the lobby's faction, when there are both.
inline void SetTutorialValue(int32_t value)
{
    const Torka::ILobbyUI* lobby = Torka::Lobby();
    if (const std::shared_ptr<Torka::Account>& account = Torka::GetAccount();
        account != nullptr && lobby != nullptr)
        if (Torka::AccountFaction* data = account->GetFactionData(lobby->CurrentFaction()))
            data->TutorialPhaseStep = value;
}

// A battle phase is entered past its first step, where it stays idle: the screens see ActiveBattle
// without a tutorial battle starting. A lobby phase gets one step of the lobby's faction of a kind
// without lobby behaviour, so that it stays on it: it neither highlights a widget nor reports itself as
// finished.
inline Torka::Tutorial& StartTutorialPhase(Host::SceneObject& root, Torka::TutorialPhaseType type,
                                           int32_t phase = 9)
{
    const int32_t step = type == Torka::TutorialPhaseType::battle ? 2 : 1;
    AddTutorialPhaseRow(type, phase);
    const Torka::ILobbyUI* lobby = Torka::Lobby();
    if (type == Torka::TutorialPhaseType::lobby && lobby != nullptr) {
        auto row = std::make_shared<Torka::TutorialBattleData>();
        row->faction = lobby->CurrentFaction();
        row->phaseStep = phase * 100 + 1;
        row->type = Torka::TutorialType::showDialog;
        Torka::GetGameData()->TutorialBattleData.push_back(row);
    }
    SetTutorialValue(phase * 100 + step);
    Torka::Tutorial& tutorial = Torka::Tutorial::Create(root);
    tutorial.UpdatePhaseStep(phase, step);
    return tutorial;
}

// The tutorial ends as the server's value 0 ends it.
inline void StopTutorial()
{
    SetTutorialValue(0);
    if (Torka::Tutorial* tutorial = Torka::GetTutorial())
        tutorial->Close();
}

}  // namespace TorkaTest
