/*
 * Opens the lobby's news list through the battle tab's own button and lets its entries be clicked
 * by number. The number counts along Units, the same order in which Values writes "Items", so a
 * position read from the values can be passed straight to OnClickLink. List finds the layer anew
 * for each call, and everything that doesn't concern the news goes to LobbyScreen.
 */
#include "Scripts/Util/NewsScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/NewsUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <boost/json/value.hpp>

#include <vector>

namespace Torka {

NewsUI* NewsScreen::List() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    NewsUI* news = manager != nullptr ? manager->GetLayer<NewsUI>() : nullptr;
    // A list that is closing counts as closed, so no entry of it can be clicked any more.
    return news != nullptr && !news->IsClosing() ? news : nullptr;
}

void NewsScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("news: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    // The key is "ShowNotice" although the screen speaks of news; the lookup gives null when the
    // tab, its node or a callable under that key is missing.
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("ShowNotice").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("news: the battle tab has no news button");
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    if (List() == nullptr)
        throw ScreenError("news: the news list did not open");
    // The entries are laid out in the frame after the opening.
    runner.RunUntil(runner.Time() + 0.2);
}

bool NewsScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "OnClickLink")
        return LobbyScreen::Do(action, arg);
    NewsUI* news = List();
    if (news == nullptr)
        throw ScreenError("--do OnClickLink: the news list is not open");
    const std::vector<NewsItemUnit*> units = news->Units();
    const auto index = arg ? OstrelLib::LNumberParse::ParseInt<int32_t>(*arg) : std::nullopt;
    // A missing argument and one that doesn't parse both end here as an empty index. With three
    // entries 0, 1 and 2 pass, while "3", "-1" and "x" throw. The sign is tested before the cast
    // below, which would turn a negative number into a huge index.
    if (!index || *index < 0 || *index >= static_cast<int32_t>(units.size()))
        throw ScreenError("--do OnClickLink=N: N must be an entry from 0 to " + std::to_string(units.size()) +
                          " (exclusive), not \"" + arg.value_or("") + "\"");
    units[static_cast<std::size_t>(*index)]->OnClickLink();
    return true;
}

boost::json::object NewsScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const NewsUI* news = List();
    if (news == nullptr || news->Datayard() == nullptr) {
        values["News"] = nullptr;
    } else {
        boost::json::object shown = NodeValues(news->Datayard());
        boost::json::array items;
        for (const NewsItemUnit* unit : news->Units()) {
            boost::json::object item = NodeValues(unit->Datayard());
            // An entry without a news row still appears in "Items", just without "idx" and "lang",
            // so positions keep matching Units.
            if (const auto& row = unit->News()) {
                item["idx"] = row->idx;
                item["lang"] = row->lang;
            }
            // The height is relative to the entry's parent, so it shows the layout within the list
            // and not a place on the screen.
            item["Y"] = unit->Owner().GetTransform().LocalPosition().y;
            items.push_back(std::move(item));
        }
        shown["Items"] = std::move(items);
        shown["UnitCount"] = news->UnitCount();
        values["News"] = std::move(shown);
    }
    const auto& local = GetLocalData();
    // This comes from the local data and not from the list, so it is reported with the list closed
    // too, and is null only without local data.
    values["NewsShownTS"] =
        local != nullptr ? boost::json::value(local->NewsShownTS) : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
