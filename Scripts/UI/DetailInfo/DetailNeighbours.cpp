#include "Scripts/UI/DetailInfo/DetailNeighbours.h"

#include "Scripts/System/LobbyShell.h"

#include <utility>

namespace Torka {

namespace {

Gem_PopupUI::OnExecute& PendingGem()
{
    static Gem_PopupUI::OnExecute pending;
    return pending;
}

// Takes the pending callback out first, so that a callback that opens another popup keeps that one.
template <class F> F Take(F& pending)
{
    F taken = std::move(pending);
    pending = nullptr;
    return taken;
}

}  // namespace

void Gem_PopupUI::Init(Nimbra::NimbraDatayard* /*datayard*/, int32_t exchangeGold, int32_t needGem,
                       OnExecute onExecute)
{
    PendingGem() = std::move(onExecute);
    LobbyShell::Record("Gem_PopupUI.Init: " + std::to_string(exchangeGold) + " " + std::to_string(needGem));
}

bool Gem_PopupUI::Agree()
{
    OnExecute execute = Take(PendingGem());
    if (!execute)
        return false;
    execute(true);
    return true;
}

}  // namespace Torka
