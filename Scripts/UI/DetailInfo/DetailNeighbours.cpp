#include "Scripts/UI/DetailInfo/DetailNeighbours.h"

#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/Deck/CardItemObj.h"

#include <utility>

namespace Torka {

namespace {

UpgradeUI::OnResult& PendingUpgrade()
{
    static UpgradeUI::OnResult pending;
    return pending;
}

Gem_PopupUI::OnExecute& PendingGem()
{
    static Gem_PopupUI::OnExecute pending;
    return pending;
}

const char* Bool(bool value)
{
    return value ? "true" : "false";
}

// Takes the pending callback out first, so that a callback that opens another popup keeps that one.
template <class F> F Take(F& pending)
{
    F taken = std::move(pending);
    pending = nullptr;
    return taken;
}

}  // namespace

void UpgradeUI::Init(Nimbra::NimbraDatayard* /*parent*/, CardItemObj& cardItem, bool useGem,
                     OnResult onResult)
{
    PendingUpgrade() = std::move(onResult);
    LobbyShell::Record("UpgradeUI.Init: " + cardItem.ItemData().OrgCardId() + " " + Bool(useGem));
}

bool UpgradeUI::Complete(bool success)
{
    OnResult result = Take(PendingUpgrade());
    if (!result)
        return false;
    result(success);
    return true;
}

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

void AceRemainTimePopupUI::Init(Nimbra::NimbraDatayard* /*parent*/)
{
    LobbyShell::Record("AceRemainTimePopupUI.Init");
}

}  // namespace Torka
