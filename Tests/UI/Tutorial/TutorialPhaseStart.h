// Starts the tutorial's phase machine at step 1 of a phase of one kind, through a phase row of its own in
// the current data sheets (which must exist): what the screens that test ActiveLobby or ActiveBattle need.
#pragma once

#include "Host/SceneObject.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <cstdint>
#include <memory>

namespace TorkaTest {

inline Torka::Tutorial& StartTutorialPhase(Host::SceneObject& root, Torka::TutorialPhaseType type,
                                           int32_t phase = 9)
{
    auto row = std::make_shared<Torka::TutorialPhaseData>();
    row->type = type;
    row->phase = phase;
    Torka::GetGameData()->TutorialPhaseData[phase] = row;
    Torka::Tutorial& tutorial = Torka::Tutorial::Create(root);
    tutorial.UpdatePhaseStep(phase, 1);
    return tutorial;
}

}  // namespace TorkaTest
