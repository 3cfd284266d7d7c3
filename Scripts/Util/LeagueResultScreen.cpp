/*
 * Runs the lobby's start-up and then works the season result and the score reset through the
 * callables bound on their datayards. Open insists on the result popup; Do turns an action name
 * into a key on one of the two popups and hands other names to LobbyScreen::Do. Values reports
 * both popups beside the season strings, so the effect of a press can be read back.
 */
#include "Scripts/Util/LeagueResultScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/League/LeagueResetUI.h"
#include "Scripts/UI/League/LeagueResultUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <boost/json/value.hpp>

#include <vector>

namespace Torka {

namespace {

// The manager may still return a layer that is on its way out. Such a layer counts as closed here,
// so no action is pressed on it and Values reports it as gone.
template <class T> T* OpenLeagueLayer()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    T* layer = manager != nullptr ? manager->GetLayer<T>() : nullptr;
    return layer != nullptr && !layer->IsClosing() ? layer : nullptr;
}

// Calls the callable under `key` with no arguments. A null node and a value that is no callable
// give the same error, which names both the action and the key: for Exit it reads "--do Exit:
// nothing is bound to Close".
void PressLeagueAction(Nimbra::NimbraDatayard* node, const char* key, const std::string& action)
{
    const Nimbra::NimbraCallable* call = node != nullptr ? node->Get(key).AsCallable() : nullptr;
    if (call == nullptr)
        throw ScreenError("--do " + action + ": nothing is bound to " + key);
    std::vector<Nimbra::NimbraValue> none;
    call->Invoke(none);
}

}  // namespace

LeagueResultUI* LeagueResultScreen::Result() const
{
    return OpenLeagueLayer<LeagueResultUI>();
}

LeagueResetUI* LeagueResultScreen::Reset() const
{
    return OpenLeagueLayer<LeagueResetUI>();
}

void LeagueResultScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    // The popup need not be up yet when the lobby's Open returns, so half a second runs before it
    // is required.
    runner.RunUntil(runner.Time() + 0.5);
    if (Result() == nullptr)
        throw ScreenError("league-result: the lobby's faction has no ended season to hand in");
}

bool LeagueResultScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action == "TakeReward") {
        LeagueResultUI* result = Result();
        if (result == nullptr)
            throw ScreenError("--do TakeReward: the season result is not open");
        PressLeagueAction(result->Datayard(), "TakeReward", action);
        return true;
    }
    if (action == "Skip" || action == "Exit") {
        LeagueResetUI* reset = Reset();
        if (reset == nullptr)
            throw ScreenError("--do " + action + ": the score reset is not open");
        PressLeagueAction(reset->Datayard(), action == "Skip" ? "Skip" : "Close", action);
        return true;
    }
    return LobbyScreen::Do(action, arg);
}

boost::json::object LeagueResultScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const LeagueResultUI* result = Result();
    // NodeValues would turn a missing datayard into an empty object; this test makes it null, the
    // same as a closed popup.
    if (result != nullptr && result->Datayard() != nullptr)
        values["LeagueResult"] = NodeValues(result->Datayard());
    else
        values["LeagueResult"] = nullptr;
    const LeagueResetUI* reset = Reset();
    if (reset != nullptr && reset->Datayard() != nullptr)
        values["LeagueReset"] = NodeValues(reset->Datayard());
    else
        values["LeagueReset"] = nullptr;
    values["ArenaInfo"] = OpenLeagueLayer<ArenaInfoUI>() != nullptr;
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    values["SeasonReward"] = faction != nullptr && faction->LeagueInfo != nullptr
                                 ? boost::json::value(faction->LeagueInfo->SeasonReward)
                                 : boost::json::value(nullptr);
    // The device keeps its own season string per faction, so it is read apart from the account's
    // and the two can be compared. It is null without local data or without an entry for the
    // lobby's faction.
    const auto& local = GetLocalData();
    const PerFactionData* data = local != nullptr ? local->CurrFactData(LobbyUtil::LobbyFaction()) : nullptr;
    values["LocalSeasonReward"] =
        data != nullptr ? boost::json::value(data->SeasonReward) : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
