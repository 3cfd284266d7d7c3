/*
 * Looks the event button's action up in the battle tab's node and invokes it, so the pop-up opens
 * by the tab's own route and is not built here. Open first registers two listeners that pass
 * outgoing claims, confirmations and queued results to the runner; the destructor takes them off
 * by their tokens. Popup finds the pop-up anew on each call, so no pointer to it is kept between
 * frames, and Values reads its node, gauge grid and slots into JSON.
 */
#include "Scripts/Util/BoxRewardEventScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/Event/BoxRewardEventPopupUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <fmt/format.h>

#include <any>

namespace Torka {

// Both listeners hold a plain pointer to the runner, so the runner has to stay alive until they
// are removed here.
BoxRewardEventScreen::~BoxRewardEventScreen()
{
    ServerComm::OnSending().Remove(mSendingToken);
    RewardPanel::OnTakeResultQueued().Remove(mQueuedToken);
}

BoxRewardEventPopupUI* BoxRewardEventScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    BoxRewardEventPopupUI* popup = manager != nullptr ? manager->GetLayer<BoxRewardEventPopupUI>() : nullptr;
    // A pop-up already closing counts as gone, so Values reports null for it before its layer is
    // removed.
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

void BoxRewardEventScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("box-reward-event: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("OnBoxRewardEventButton").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("box-reward-event: the battle tab has no action \"OnBoxRewardEventButton\"");
    const ScreenRunner* told = &runner;
    // Added before the button is pressed, so a request the press itself sets off is told too. The
    // pointer form of any_cast gives null for another type instead of throwing, and the request
    // pointer inside is tested as well.
    mSendingToken = ServerComm::OnSending().Add([told](const std::string& path, const std::any& request) {
        if (path == "ClaimBoxReward") {
            // EventId goes through the JSON serializer, which quotes and escapes it if it is text;
            // the doubled braces in the format come out as single ones.
            if (const auto* claim = std::any_cast<const C_ClaimBoxReward*>(&request); claim && *claim)
                told->Tell(fmt::format(R"(send {} {{"Faction":"{}","EventId":{},"ClaimRewardStep":{}}})",
                                       path, OstrelLib::LEnum<Faction>::ToString((*claim)->Faction),
                                       boost::json::serialize(boost::json::value((*claim)->EventId)),
                                       (*claim)->ClaimRewardStep));
        } else if (path == "ConfirmReward") {
            if (const auto* confirm = std::any_cast<const C_ConfirmReward*>(&request); confirm && *confirm)
                told->Tell(
                    fmt::format(R"(send {} {{"RewardUniqueId":{}}})", path, (*confirm)->RewardUniqueId));
        }
    });
    mQueuedToken = RewardPanel::OnTakeResultQueued().Add(
        [told](const RewardBoxTakeResult& result) { told->Tell("crate " + result.Key + " queued"); });
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    // Checked straight after the call, so the action has to open the pop-up before it returns.
    if (Popup() == nullptr)
        throw ScreenError("box-reward-event: the pop-up did not open (the faction has no box event on)");
}

void BoxRewardEventScreen::AfterFrame()
{
    LobbyScreen::AfterFrame();
    TellFlights();
}

boost::json::object BoxRewardEventScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const BoxRewardEventPopupUI* popup = Popup();
    // Without the pop-up, "InfoPopup" is null as well, whatever information layer may be open.
    if (popup == nullptr || popup->Datayard() == nullptr) {
        values["BoxRewardEvent"] = nullptr;
        values["InfoPopup"] = nullptr;
        return values;
    }
    boost::json::object event = NodeValues(popup->Datayard());
    event["EventId"] = popup->EventId();
    boost::json::array points;
    // A missing grid leaves "GaugePoints" an empty array, not null.
    if (const Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(
            *popup->Datayard(), BoxRewardEventPopupUI::GaugePointGridName))
        for (const auto& item : grid->AddedItems())
            points.emplace_back(NodeValues(item.Get()));
    event["GaugePoints"] = std::move(points);
    boost::json::object slots;
    // Keys count from 1 while the items count from 0: Items()[0] becomes slot "1".
    for (std::size_t i = 0; i < popup->Items().size(); ++i)
        slots[std::to_string(i + 1)] = NodeValues(popup->Items()[i]->Datayard());
    event["Slots"] = std::move(slots);
    values["BoxRewardEvent"] = std::move(event);
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const Nimbra::NimbraDatayard* info = nullptr;
    if (manager != nullptr) {
        // The gold and gem layer is asked for first and the box layer only when that one is
        // absent, so at most one is reported.
        if (const auto* goods = manager->GetLayer<AttendanceGoldGemInfoPopUpUI>())
            info = goods->Datayard();
        else if (const auto* box = manager->GetLayer<AttendanceBoxInfoPopupUI>())
            info = box->Datayard();
    }
    values["InfoPopup"] =
        info != nullptr ? boost::json::value(NodeValues(info)) : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
