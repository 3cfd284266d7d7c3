/*
 * Reaches the mail box the way a player does: it opens the lobby, changes to the battle tab and
 * invokes the callable bound to the tab's mail button. Box looks the layer up anew on each call
 * and keeps no pointer, so Do and Values follow the box when it closes. Actions and values that
 * aren't the mail box's own come from LobbyScreen.
 */
#include "Scripts/Util/MailBoxScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/MailBoxUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <boost/json/value.hpp>

#include <vector>

namespace Torka {

MailBoxUI* MailBoxScreen::Box() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    MailBoxUI* box = manager != nullptr ? manager->GetLayer<MailBoxUI>() : nullptr;
    // A box that is closing counts as none, so Do refuses it and Values gives null even while the
    // manager still has the layer.
    return box != nullptr && !box->IsClosing() ? box : nullptr;
}

void MailBoxScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    // The tab change has to come first, because the button is read from the battle tab's node
    // below.
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("mail-box: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("ShowMailBox").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("mail-box: the battle tab has no mail button");
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    // Invoke's outcome isn't looked at; whether the layer is there afterwards decides if the press
    // worked.
    if (Box() == nullptr)
        throw ScreenError("mail-box: the mail box did not open");
    // The rows are built a moment after the opening and move to their places.
    runner.RunUntil(runner.Time() + MailBoxUI::CreateDelaySec + MailBoxUI::MoveSec + 0.1);
}

bool MailBoxScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "AllTakeReward")
        return LobbyScreen::Do(action, arg);
    MailBoxUI* box = Box();
    if (box == nullptr)
        throw ScreenError("--do AllTakeReward: the mail box is not open");
    box->OnAllTakeReward();
    return true;
}

boost::json::object MailBoxScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const MailBoxUI* box = Box();
    // A box without a binding node is reported like a closed one, as null.
    if (box == nullptr || box->Datayard() == nullptr) {
        values["MailBox"] = nullptr;
    } else {
        boost::json::object shown = NodeValues(box->Datayard());
        boost::json::array rows;
        for (const MailBoxUI::MailBoxObj& row : box->Rows()) {
            boost::json::object item = NodeValues(row.Datayard());
            item["Id"] = row.Id;
            item["Pos"] = row.Pos;
            rows.push_back(std::move(item));
        }
        shown["Rows"] = std::move(rows);
        values["MailBox"] = std::move(shown);
    }
    const auto& account = GetAccount();
    // Gold is read from the account and not from the box, so it is still reported after the box
    // has closed.
    values["Gold"] =
        account != nullptr ? boost::json::value(account->TotalGold) : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
