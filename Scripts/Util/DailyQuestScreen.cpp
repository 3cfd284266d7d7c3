/*
 * Presses the battle tab's daily quest button and reports the pop-up, while two listeners tell the
 * runner about rewards being taken. Open registers the listeners on static events, one for
 * outgoing requests and one for queued crates, and keeps their tokens; the destructor uses these
 * to remove them. AfterFrame adds the telling of reward flights on each frame. Values lists the
 * quests once by group and once by id.
 */
#include "Scripts/Util/DailyQuestScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Event/DailyQuestPopupUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <fmt/format.h>

#include <any>

namespace Torka {

// The events outlive this screen and the listeners hold a plain pointer to the runner, so both
// must be removed here. The tokens are still 0 if Open threw before adding them.
DailyQuestScreen::~DailyQuestScreen()
{
    ServerComm::OnSending().Remove(mSendingToken);
    RewardPanel::OnTakeResultQueued().Remove(mQueuedToken);
}

DailyQuestPopupUI* DailyQuestScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<DailyQuestPopupUI>() : nullptr;
}

void DailyQuestScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("daily-quest: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    // The button is a callable stored under the tab's node; a missing tab, a missing node or a
    // value that is not callable all end as null.
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("ShowDailyQuestButton").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("daily-quest: the battle tab has no daily quest button");
    // Captured as a plain pointer, so the runner has to live as long as the listeners do.
    const ScreenRunner* told = &runner;
    // Registered before the button is pressed, so nothing the press itself sets off is missed.
    mSendingToken = ServerComm::OnSending().Add([told](const std::string& path, const std::any& request) {
        // The pointer form of any_cast gives null for another type instead of throwing. The
        // request is itself a pointer, hence the further null test on *take.
        const auto* take = std::any_cast<const C_TakeDailyQuestReward*>(&request);
        if (path != "TakeDailyQuestReward" || take == nullptr || *take == nullptr)
            return;
        // Doubled braces come out as single ones in the format string. The id goes through the
        // JSON serializer so that it is written as a valid JSON value.
        told->Tell(fmt::format(R"(send {} {{"Id":{},"Faction":"{}"}})", path,
                               boost::json::serialize(boost::json::value((*take)->Id)),
                               OstrelLib::LEnum<Faction>::ToString((*take)->Faction)));
    });
    mQueuedToken = RewardPanel::OnTakeResultQueued().Add(
        [told](const RewardBoxTakeResult& result) { told->Tell("crate " + result.Key + " queued"); });
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    // Invoking the button gives no result that is checked, so success is judged by the layer being
    // there.
    if (Popup() == nullptr)
        throw ScreenError("daily-quest: the daily quest pop-up did not open");
}

void DailyQuestScreen::AfterFrame()
{
    LobbyScreen::AfterFrame();
    TellFlights();
}

boost::json::object DailyQuestScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const DailyQuestPopupUI* popup = Popup();
    values["DailyQuestPopup"] = popup != nullptr && popup->Datayard() != nullptr
                                    ? boost::json::value(NodeValues(popup->Datayard()))
                                    : boost::json::value(nullptr);
    boost::json::object byId;
    // The first pass fills "NormalQuests", the second "CommanderPassQuests". Without a pop-up both
    // are still written, as empty arrays.
    for (const bool pass : {false, true}) {
        boost::json::array quests;
        if (popup != nullptr)
            for (const std::string& id : popup->PlaceOrder(pass)) {
                boost::json::object item = NodeValues(popup->QuestItem(id));
                // Copied here before the move below; the other way round, the entry by id would
                // get a moved-from object.
                byId[id] = item;
                quests.emplace_back(std::move(item));
            }
        values[pass ? "CommanderPassQuests" : "NormalQuests"] = std::move(quests);
    }
    values["Quests"] = std::move(byId);
    return values;
}

}  // namespace Torka
