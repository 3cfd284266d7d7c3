/*
 * Opens the battle history through the button on the lobby's battle tab and reports its rows as
 * JSON. Open checks each step on the way, from lobby to tab to button to popup, and throws at the
 * first that fails. Popup looks the layer up on each call, and Values builds on it, adding null in
 * place of the history when it is closed.
 */
#include "Scripts/Util/BattleHistoryScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUI.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUnitUI.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

namespace Torka {

BattleHistoryUI* BattleHistoryScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    BattleHistoryUI* popup = manager != nullptr ? manager->GetLayer<BattleHistoryUI>() : nullptr;
    // A popup that is already closing counts as closed, even though the manager still returns it.
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

void BattleHistoryScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("battle-history: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    // A missing tab, a tab without a node and a key that is not callable all end as a null button,
    // and so in one error.
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("ShowBattleHistory").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("battle-history: the battle tab has no history button");
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    if (Popup() == nullptr)
        throw ScreenError("battle-history: the battle history did not open");
    // One frame runs with the popup open, so Open does not return in the bare state left by the
    // press.
    runner.Frame();
}

boost::json::object BattleHistoryScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const BattleHistoryUI* popup = Popup();
    if (popup == nullptr || popup->Datayard() == nullptr) {
        values["BattleHistory"] = nullptr;
        return values;
    }
    boost::json::object history = NodeValues(popup->Datayard());
    // These two are read from the popup itself and set beside its node's keys; a node key of the
    // same name would be overwritten.
    history["StartIndex"] = popup->StartIndex();
    history["NoMoreHistory"] = popup->NoMoreHistory();
    boost::json::array rows;
    // The rows keep the popup's own order, and each gets its player index in the same way.
    for (const BattleHistoryUnitUI* row : popup->Rows()) {
        boost::json::object keys = NodeValues(row->Datayard());
        keys["RelavantPlayerIndex"] = row->RelavantPlayerIndex();
        rows.push_back(std::move(keys));
    }
    history["Rows"] = std::move(rows);
    values["BattleHistory"] = std::move(history);
    return values;
}

}  // namespace Torka
