/*
 * Opens the featured replay popup by its button's own callable and reports what the popup holds,
 * as JSON beside the lobby's values. Open has to come first; it throws a ScreenError at the first
 * step that fails. Values looks the popup up again at each call and keeps no pointer to it.
 */
#include "Scripts/Util/FeaturedReplayScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/FeaturedReplay/FeaturedReplayItem.h"
#include "Scripts/UI/FeaturedReplay/FeaturedReplayPopupUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

namespace Torka {

// A popup that is closing counts as gone, so Values turns to null as soon as the close begins.
FeaturedReplayPopupUI* FeaturedReplayScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    FeaturedReplayPopupUI* popup = manager != nullptr ? manager->GetLayer<FeaturedReplayPopupUI>() : nullptr;
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

void FeaturedReplayScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("featured-replay: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("ShowFeaturedReplay").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("featured-replay: the battle tab has no featured replay button");
    std::vector<Nimbra::NimbraValue> none;
    // The callable is invoked directly, so no screen point is needed, and the popup must exist
    // when it returns: the check below comes before any frame.
    button->Invoke(none);
    if (Popup() == nullptr)
        throw ScreenError("featured-replay: the featured replays did not open");
    runner.Frame();
}

boost::json::object FeaturedReplayScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const FeaturedReplayPopupUI* popup = Popup();
    if (popup == nullptr || popup->Datayard() == nullptr) {
        values["FeaturedReplay"] = nullptr;
        return values;
    }
    // Dereferences the item and its node, so both uses below test them for null first.
    const auto itemValues = [](const FeaturedReplayItem& item) {
        boost::json::object keys = NodeValues(item.Datayard());
        keys["WinnerAccountId"] = item.Info().WinnerAccountId;
        return keys;
    };
    boost::json::object featured = NodeValues(popup->Datayard());
    featured["ReplayItemCount"] = popup->ReplayItemCount();
    if (const FeaturedReplayItem* top = popup->TopItem(); top != nullptr && top->Datayard() != nullptr)
        featured["TopReplay"] = itemValues(*top);
    else
        featured["TopReplay"] = nullptr;
    boost::json::array rows;
    // Items without a node are skipped, so "Rows" can be shorter than the grid's list.
    for (const FeaturedReplayItem* item : popup->GridItems())
        if (item != nullptr && item->Datayard() != nullptr)
            rows.push_back(itemValues(*item));
    featured["Rows"] = std::move(rows);
    values["FeaturedReplay"] = std::move(featured);
    return values;
}

}  // namespace Torka
