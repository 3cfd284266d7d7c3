/*
 * Presses the Ace button on the lobby's Deck tab and reports the popup that opens as JSON. Open
 * runs the deck screen's own opening first, since the lobby and its tab must stand before the
 * faction can be checked and the button pressed. Popup asks the layer manager afresh on each call
 * instead of keeping a pointer, so Values and the destructor both cope with a popup that is no
 * longer there.
 */
#include "Scripts/Util/AceScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/AcePopupTabs.h"
#include "Scripts/UI/AcePopupUI.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"

#include <string>
#include <vector>

namespace Torka {

namespace {

// Keeps one entry per card, an empty string for a null one, so that a position in the array is the
// same position in the tab's list.
boost::json::array CardIds(const std::vector<AceCardPtr>& cards)
{
    boost::json::array ids;
    for (const AceCardPtr& card : cards)
        ids.emplace_back(card != nullptr ? card->ItemData().OrgCardId() : std::string());
    return ids;
}

}  // namespace

// The tiles go while the scene still stands.
AceScreen::~AceScreen()
{
    // This body runs before the base destructors, so the lobby's layers can still be looked up;
    // with no popup there is nothing to clear.
    if (AcePopupUI* popup = Popup()) {
        if (popup->NormalTab() != nullptr)
            popup->NormalTab()->Clear();
        if (popup->ChoiceTab() != nullptr)
            popup->ChoiceTab()->Clear();
    }
}

void AceScreen::Open(ScreenRunner& runner)
{
    DeckScreen::Open(runner);
    LobbyUI* lobby = Layer();
    DeckUI* deck = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    if (deck == nullptr)
        throw ScreenError("ace: the lobby has no deck tab");
    // Tested before the press, so that a faction without Ace gets its own message and not the
    // general one below.
    if (!BattleUtil::IsAceOpened(lobby->CurrentFactData().get()))
        throw ScreenError("ace: Ace is not open for the lobby's faction (no Ace season and the faction "
                          "below the opening rule)");
    deck->OnAcePopupButton();
    if (Popup() == nullptr)
        throw ScreenError("ace: the Ace popup did not open");
}

AcePopupUI* AceScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<AcePopupUI>() : nullptr;
}

boost::json::object AceScreen::Values() const
{
    boost::json::object values = DeckScreen::Values();
    const AcePopupUI* popup = Popup();
    if (popup == nullptr) {
        // A closed popup shows as null, and the deck's values are still returned.
        values["Ace"] = nullptr;
        return values;
    }
    boost::json::object ace = LobbyScreen::NodeValues(popup->Datayard());
    if (const AcePopupNormalTab* tab = popup->NormalTab()) {
        boost::json::object normal = LobbyScreen::NodeValues(tab->Datayard());
        normal["Cards"] = CardIds(tab->CardList());
        normal["AdditionalCards"] = CardIds(tab->AdditionalCardList());
        boost::json::array slots;
        // The loop has no count: it ends at the first null from SlotNode, which must therefore
        // return null past the last slot.
        for (int32_t i = 0; const Nimbra::NimbraDatayard* slot = tab->SlotNode(i); ++i)
            slots.emplace_back(LobbyScreen::NodeValues(slot));
        normal["Slots"] = std::move(slots);
        ace["Normal"] = std::move(normal);
    }
    if (const AcePopupChoiceTab* tab = popup->ChoiceTab()) {
        boost::json::object choice = LobbyScreen::NodeValues(tab->Datayard());
        choice["Cards"] = CardIds(tab->CardList());
        ace["Choice"] = std::move(choice);
    }
    values["Ace"] = std::move(ace);
    return values;
}

}  // namespace Torka
