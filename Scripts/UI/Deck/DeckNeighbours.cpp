/*
 * Flattens a deck into one line of text for the LobbyShell record; a deck without a card list
 * leaves the part after the category empty.
 */
#include "Scripts/UI/Deck/DeckNeighbours.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/System/LobbyShell.h"

namespace Torka {

void CorpsSharePopupUI::Init(Nimbra::NimbraDatayard* /*datayard*/, const DeckData& deck)
{
    std::string cards;
    if (deck.Cards)
        for (const std::string& id : *deck.Cards)
            cards += (cards.empty() ? "" : ",") + id;
    LobbyShell::Record("CorpsSharePopupUI.Init: " + deck.Category + " " + cards);
}

}  // namespace Torka
