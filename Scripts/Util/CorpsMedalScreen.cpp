/*
 * Opens the medal popup for the corps of the lobby's account, passes two button actions on to it
 * and reports it together with the crate list it can open. Both popups are looked up in the layer
 * manager on each call, and one that is closing counts as absent. Open needs the lobby first,
 * since the corps id and the parent node both come from it. The crate list is not opened there; it
 * appears in Values once "ShowCorpsBoxInfoPopup" has brought it up.
 */
#include "Scripts/Util/CorpsMedalScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsBoxPanel.h"

namespace Torka {

CorpsMedalScreen::CorpsMedalScreen(const ScreenArgs& args) : LobbyScreen(args) {}

// Leaving out a closing popup means that Do throws and Values reports null from the moment it
// starts to close, even while its layer still exists.
CorpsMedalInfoPopupUI* CorpsMedalScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    CorpsMedalInfoPopupUI* popup = manager != nullptr ? manager->GetLayer<CorpsMedalInfoPopupUI>() : nullptr;
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

// Follows the same closing rule as Popup(), for the crate list.
CorpsBoxInfoPopupUI* CorpsMedalScreen::BoxPopup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    CorpsBoxInfoPopupUI* popup = manager != nullptr ? manager->GetLayer<CorpsBoxInfoPopupUI>() : nullptr;
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

void CorpsMedalScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || lobby->Datayard() == nullptr)
        throw ScreenError("corps-medal: the lobby did not open");
    // Tested before Show, which is given the lobby's corps id and needs an account that has one.
    if (!lobby->HaveCorps())
        throw ScreenError("corps-medal: the account has no corps in the lobby's faction (--account of a "
                          "corps member)");
    if (CorpsMedalInfoPopupUI::Show(lobby->Datayard(), lobby->CorpsId()) == nullptr)
        throw ScreenError("corps-medal: the popup did not open");
    runner.Frame();
}

bool CorpsMedalScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "ChangeSeason" && action != "ShowCorpsBoxInfoPopup")
        return LobbyScreen::Do(action, arg);
    CorpsMedalInfoPopupUI* popup = Popup();
    if (popup == nullptr)
        throw ScreenError("--do " + action + ": the corps medal popup is not open");
    // The guard at the top lets just two names through, so the else branch can only be
    // "ShowCorpsBoxInfoPopup".
    if (action == "ChangeSeason")
        popup->OnChangeSeason();
    else
        popup->OnShowCorpsBoxInfoPopupButton();
    return true;
}

boost::json::object CorpsMedalScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const CorpsMedalInfoPopupUI* popup = Popup();
    if (popup == nullptr || popup->Datayard() == nullptr) {
        values["CorpsMedal"] = nullptr;
    } else {
        boost::json::object shown = NodeValues(popup->Datayard());
        // The season is written by its enum name, not its number.
        shown["SelectedSeason"] =
            std::string(OstrelLib::LEnum<ESeasonCorpsBoxInfo>::ToString(popup->SelectedSeason()));
        boost::json::array rows;
        // A row without a node still gets an entry holding just its "AccountId", so "Ranking" has
        // as many entries as the popup has rows, in the same order.
        for (const CorpsMedalInfoPopupUI::Row& row : popup->Rows()) {
            boost::json::object item =
                row.Datayard.Get() != nullptr ? NodeValues(row.Datayard.Get()) : boost::json::object{};
            item["AccountId"] = row.AccountId;
            rows.push_back(std::move(item));
        }
        shown["Ranking"] = std::move(rows);
        values["CorpsMedal"] = std::move(shown);
    }
    const CorpsBoxInfoPopupUI* box = BoxPopup();
    // The crate list is checked apart from the medal popup, so it can be reported even when
    // "CorpsMedal" is null.
    if (box == nullptr || box->Datayard() == nullptr) {
        values["CorpsBoxInfo"] = nullptr;
        return values;
    }
    boost::json::object shown = NodeValues(box->Datayard());
    boost::json::array levels;
    // Unlike the ranking, rows without a node are dropped here. If the first of three is null, the
    // second appears at index 0 of "Levels".
    for (const auto& row : box->LevelRows())
        if (row.Get() != nullptr)
            levels.push_back(NodeValues(row.Get()));
    shown["Levels"] = std::move(levels);
    values["CorpsBoxInfo"] = std::move(shown);
    return values;
}

}  // namespace Torka
