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

ChoiceAceMiniPopupUI::OnFinish& PendingChoice()
{
    static ChoiceAceMiniPopupUI::OnFinish pending;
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

void ChoiceAceMiniPopupUI::Init(Nimbra::NimbraDatayard* /*parent*/, const std::string& cardId,
                                bool showTicketCount, OnFinish onFinish)
{
    PendingChoice() = std::move(onFinish);
    LobbyShell::Record("ChoiceAceMiniPopupUI.Init: " + cardId + " " + Bool(showTicketCount));
}

bool ChoiceAceMiniPopupUI::Choose()
{
    OnFinish finish = Take(PendingChoice());
    if (!finish)
        return false;
    finish(true);
    finish(false);
    return true;
}

void AceRemainTimePopupUI::Init(Nimbra::NimbraDatayard* /*parent*/)
{
    LobbyShell::Record("AceRemainTimePopupUI.Init");
}

}  // namespace Torka
