#include "Scripts/UI/Deck/DeckNeighbours.h"

#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/LobbyShell.h"

namespace Torka {

void SkinInfoUI::Init(const std::string& cardId, DetailInfoUnitUI* /*detail*/, UnitFaction faction,
                      std::function<void()> /*onClose*/)
{
    LobbyShell::Record("SkinInfoUI.Init: " + cardId + " " +
                       std::string(OstrelLib::LEnum<UnitFaction>::ToString(faction)));
}

CmdrPanel2::CmdrPanel2(AccountFaction* /*factData*/, Nimbra::NimbraDatayard* /*node*/) {}

void CmdrPanel2::UpdateData(AccountFaction* /*factData*/, const std::string& category, int32_t presetIndex,
                            bool /*showActiveAce*/, bool /*showAceMark*/)
{
    LobbyShell::Record("CmdrPanel2.UpdateData: " + category + " " + std::to_string(presetIndex));
}

DeckCmdrUI::DeckCmdrUI(DeckUI& /*deck*/, Nimbra::NimbraDatayard* /*deckDatayard*/) {}

void DeckCmdrUI::OnOpenButton()
{
    mOpened = true;
    LobbyShell::Record("DeckCmdrUI.OnOpenButton");
}

void DeckCmdrUI::OnCloseButton()
{
    if (!mOpened)
        return;
    mOpened = false;
    LobbyShell::Record("DeckCmdrUI.OnCloseButton");
}

void DeckCmdrUI::OnAccountUpdated() {}

void DeckCmdrUI::InitPassiveSkilInfo()
{
    LobbyShell::Record("DeckCmdrUI.InitPassiveSkilInfo");
}

void CommandInfoPopupUI::Init(Nimbra::NimbraDatayard* /*datayard*/, const CmdrCardChange& cardChange)
{
    std::string changes;
    for (const auto& [from, change] : cardChange.CardChanges())
        changes += (changes.empty() ? "" : ",") + from + ">" + change.ChangedTo;
    LobbyShell::Record("CommandInfoPopupUI.Init: " + changes);
}

void CorpsSharePopupUI::Init(Nimbra::NimbraDatayard* /*datayard*/, const DeckData& deck)
{
    std::string cards;
    if (deck.Cards)
        for (const std::string& id : *deck.Cards)
            cards += (cards.empty() ? "" : ",") + id;
    LobbyShell::Record("CorpsSharePopupUI.Init: " + deck.Category + " " + cards);
}

void OpenAcePopup(Nimbra::NimbraDatayard* /*datayard*/)
{
    LobbyShell::Record("AcePopupUI.Init");
}

}  // namespace Torka
