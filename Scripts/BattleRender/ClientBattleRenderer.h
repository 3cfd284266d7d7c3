// The battle renderer of the client: the frame hooks that the battle container's component drives. The
// views behind them (units, parties, effects, the debug overlay) override these steps.
#pragma once

#include "Scripts/Battle/BattleRenderer.h"

namespace Torka {

class ClientBattleRenderer : public BattleRenderer
{
public:
    // Each frame, after every update, and at the end of each frame (the debug overlay).
    virtual void FrameStep() {}
    virtual void LateFrameStep() {}
    virtual void ShowDebug() {}
};

}  // namespace Torka
