// The renderer's debug overlay of unit states, shown at the end of each frame when switched on. It comes
// with the debug-overlay issue.
#pragma once

namespace Torka {

class ClientBattleRenderer;

class UnitDebug
{
public:
    explicit UnitDebug(ClientBattleRenderer* renderer) : mRenderer(renderer) {}

    void Show() {}

    ClientBattleRenderer* Renderer() const { return mRenderer; }

private:
    ClientBattleRenderer* mRenderer = nullptr;
};

}  // namespace Torka
