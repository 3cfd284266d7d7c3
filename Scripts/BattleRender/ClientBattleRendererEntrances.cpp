// The renderer's entrance reports: the side-entrance flags, and the HUD told of owner and block changes.
#include "Scripts/BattleRender/ClientBattleRenderer.h"

#include "Scripts/BattleRender/EntranceFlags.h"
#include "Scripts/BattleRender/IHud.h"

namespace Torka {

// The new entrance goes to the flags alone; the HUD is told only of later owner and block changes.
void ClientBattleRenderer::OnMapEntrancePlace(MapEntrance* entrance)
{
    ProcessException("OnMapEntrancePlace", [&] {
        if (mEntranceFlags)
            mEntranceFlags->Add(entrance, false);
    });
}

// The HUD and the flags are each optional and tested separately, so either can be absent without
// stopping the other.
void ClientBattleRenderer::OnMapEntranceOwnerChanged(MapEntrance* entrance)
{
    ProcessException("OnMapEntranceOwnerChanged", [&] {
        if (mHud)
            mHud->OnEntranceChanged(entrance);
        if (mEntranceFlags)
            mEntranceFlags->UpdateOwnership(entrance);
    });
}

// The HUD gets the same OnEntranceChanged call as for a new owner, so it must read from the
// entrance what changed; the flags have a separate update for each.
void ClientBattleRenderer::OnMapEntranceBlockChanged(MapEntrance* entrance)
{
    ProcessException("OnMapEntranceBlockChanged", [&] {
        if (mHud)
            mHud->OnEntranceChanged(entrance);
        if (mEntranceFlags)
            mEntranceFlags->UpdateBlock(entrance);
    });
}

}  // namespace Torka
