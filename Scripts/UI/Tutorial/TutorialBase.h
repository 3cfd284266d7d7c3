// One phase of the tutorial: a scripted battle (TutorialBattle) or a sequence of lobby steps
// (TutorialLobby). The phase machine (Tutorial) owns the one active phase, fills its row and its steps
// before Init, and passes every step of the same phase to SetStep.
#pragma once

#include "Scripts/Share/GameDataContent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Torka {

class TutorialBase
{
public:
    virtual ~TutorialBase() = default;

    // Once, after PhaseData and StepList are set.
    virtual void Init() {}
    // The phase ends (replaced by the next one or the machine closes).
    virtual void Close() {}
    // The server's step of this phase (counting from 1); the phase decides whether it acts on it.
    virtual void SetStep(int32_t /*step*/) {}

    // The phase's row of TutorialPhaseData.
    std::shared_ptr<const TutorialPhaseData> PhaseData;
    // The phase's rows of TutorialBattleData for the lobby's faction, in sheet order: step n is the n-th.
    std::vector<std::shared_ptr<const TutorialBattleData>> StepList;
};

}  // namespace Torka
