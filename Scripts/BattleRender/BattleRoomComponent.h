// The component on the battle container that gives the renderer its frame hooks: its per-frame step, its
// step after all updates, and an end-of-frame routine that shows the debug overlay, for as long as the
// component lives.
#pragma once

#include "Host/Component.h"
#include "Host/Routine.h"

namespace Torka {

class ClientBattleRenderer;

class BattleRoomComponent : public Host::Cloneable<BattleRoomComponent>
{
public:
    void Init(ClientBattleRenderer* rnd);
    // The renderer is going: the hooks call it no more.
    void Detach() { mRenderer = nullptr; }

protected:
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    Host::Routine IssueEndOfFrame();

    ClientBattleRenderer* mRenderer = nullptr;
};

}  // namespace Torka
