/*
 * Opens the rankings by invoking the battle tab's own ranking callable, then reports the ranking
 * layer, its tabs and the previous-season popup as JSON. Open depends on its order: the lobby, the
 * battle tab, the callable, then a check that the layer exists. Do and Values find the layer again
 * at each call, so they cope with its having been closed in between.
 */
#include "Scripts/Util/RankingScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"
#include "Scripts/UI/Ranking/ExSeasonRankingInfoUI.h"
#include "Scripts/UI/Ranking/RankingTabs.h"
#include "Scripts/UI/Ranking/RankingUI.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace Torka {

namespace {

// A tab's keys with the rows of its grid in order.
boost::json::object RankingNodeWithRows(const Nimbra::NimbraDatayard* node, const char* gridName)
{
    // "Rows" is set in every case: without a node or a grid it is an empty array, so a reader need
    // not test for the key. Items whose reference no longer leads to a node are left out, so a
    // row's index can be lower than its place in the grid.
    boost::json::object shown = LobbyScreen::NodeValues(node);
    boost::json::array rows;
    if (node != nullptr)
        if (Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(*node, gridName))
            for (const auto& item : grid->AddedItems())
                if (const Nimbra::NimbraDatayard* row = item.Get())
                    rows.push_back(LobbyScreen::NodeValues(row));
    shown["Rows"] = std::move(rows);
    return shown;
}

}  // namespace

void RankingScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("ranking: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    // The callable is taken from the tab's node and invoked directly, so no click, camera or
    // screen position is involved.
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("ShowRanking").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("ranking: the battle tab has no ranking button");
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    // Invoke's outcome is not looked at here; finding the layer is the proof that the rankings
    // opened.
    if (RankingUI::Find() == nullptr)
        throw ScreenError("ranking: the rankings did not open");
    runner.Frame();
}

bool RankingScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "SelectTab")
        return LobbyScreen::Do(action, arg);
    RankingUI* rankings = RankingUI::Find();
    if (rankings == nullptr)
        throw ScreenError("--do SelectTab: the rankings are not open");
    int32_t index = -1;
    const std::string given = arg.value_or(std::string());
    const char* end = given.data() + given.size();
    // The whole argument must be a number: "2" gives 2, while "2x" stops before the end and "+2"
    // fails because std::from_chars takes no plus sign. A negative number parses and goes to the
    // rankings as given.
    if (const auto [at, ec] = std::from_chars(given.data(), end, index);
        given.empty() || ec != std::errc{} || at != end)
        throw ScreenError("--do SelectTab=N: give the tab's index, not \"" + given + "\"");
    rankings->OnSelectTabButton(index);
    return true;
}

boost::json::object RankingScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const RankingUI* rankings = RankingUI::Find();
    if (rankings == nullptr || rankings->Datayard() == nullptr) {
        values["Ranking"] = nullptr;
        return values;
    }
    boost::json::object shown = NodeValues(rankings->Datayard());
    // The tabs are told apart by their type, so their order does not matter, and a tab of another
    // type adds nothing.
    for (const auto& tab : rankings->AllTabs()) {
        if (const auto* players = dynamic_cast<const PlayerRankingTab*>(tab.get()))
            shown["PlayerTab"] = RankingNodeWithRows(players->Datayard(), "SeasonRankingGrid");
        else if (const auto* corps = dynamic_cast<const CorpsRankingTab*>(tab.get()))
            shown["CorpsTab"] = RankingNodeWithRows(corps->Datayard(), "CorpsRankingGrid");
    }
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const ExSeasonRankingInfoUI* exSeason =
        manager != nullptr ? manager->GetLayer<ExSeasonRankingInfoUI>() : nullptr;
    // A popup on its way out reads as null, like one that was never opened. The explicit
    // boost::json::value gives both branches of the conditional a common type.
    shown["ExSeason"] =
        exSeason != nullptr && !exSeason->IsClosing()
            ? boost::json::value(RankingNodeWithRows(exSeason->Datayard(), "ExSeasonRankingGrid"))
            : nullptr;
    values["Ranking"] = std::move(shown);
    return values;
}

}  // namespace Torka
