/*
 * Passes the world's update, late-update and end-of-frame moments on to the attached renderer, and
 * does nothing at them once Detach has cleared the pointer.
 */
#include "Scripts/BattleRender/BattleRoomComponent.h"

#include "Scripts/BattleRender/ClientBattleRenderer.h"

namespace Torka {

void BattleRoomComponent::Init(ClientBattleRenderer* rnd)
{
    mRenderer = rnd;
    StartRoutine(IssueEndOfFrame());
}

void BattleRoomComponent::OnUpdate()
{
    if (mRenderer != nullptr)
        mRenderer->FrameStep();
}

void BattleRoomComponent::OnLateUpdate()
{
    if (mRenderer != nullptr)
        mRenderer->LateFrameStep();
}

Host::Routine BattleRoomComponent::IssueEndOfFrame()
{
    for (;;) {
        // The pointer is tested after the wait because Detach may run while the routine is
        // suspended.
        co_yield Host::Wait::EndOfFrame();
        if (mRenderer != nullptr)
            mRenderer->ShowDebug();
    }
}

}  // namespace Torka
