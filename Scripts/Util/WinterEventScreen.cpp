/*
 * Opens the lobby with the winter token event pop-up on top and reports, through the runner, what
 * that pop-up sends and shows. Opening registers two listeners on events shared by the whole
 * program, and the destructor takes them off again by their tokens. The pop-up is looked up afresh
 * at each use, since it can close between frames, and a closed one becomes a null in the values or
 * an error for a tab action. Work not specific to the event goes to the base lobby screen.
 */
#include "Scripts/Util/WinterEventScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Event/TokenEventBoxPopupUI.h"
#include "Scripts/UI/Event/TokenEventResourcePopupUI.h"
#include "Scripts/UI/Event/WinterEventPopupUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <boost/json/value.hpp>
#include <fmt/format.h>

#include <any>
#include <charconv>
#include <vector>

namespace Torka {

namespace {

// The request arrives type-erased, so C must be exactly the class whose const pointer was stored.
// A different type or a null pointer tells nothing and returns false, because the pointer form of
// any_cast yields null instead of throwing. In the format string doubled braces print as single
// ones: Index 3 sent to BuyWinterTokenShop starts the line with send BuyWinterTokenShop
// {"Index":3.
template <class C>
bool TellRequest(const ScreenRunner& runner, const std::string& path, const std::any& request)
{
    const auto* sent = std::any_cast<const C*>(&request);
    if (sent == nullptr || *sent == nullptr)
        return false;
    runner.Tell(fmt::format(R"(send {} {{"Index":{},"Faction":"{}"}})", path, (*sent)->Index,
                            OstrelLib::LEnum<Faction>::ToString((*sent)->Faction)));
    return true;
}

}  // namespace

// Both handlers hold a raw pointer to the runner, so they must not stay registered once the screen
// is gone.
WinterEventScreen::~WinterEventScreen()
{
    ServerComm::OnSending().Remove(mSendingToken);
    RewardPanel::OnTakeResultQueued().Remove(mQueuedToken);
}

WinterEventPopupUI* WinterEventScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<WinterEventPopupUI>() : nullptr;
}

// The button is found before anything is registered, so a lobby without it fails with no handler
// added. The handlers then go in before the press, so that nothing sent or queued from the opening
// on is missed. The runner must outlive this screen.
void WinterEventScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("winter-event: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("OnWinterTokenEventButton").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("winter-event: the battle tab has no winter token event button");
    const ScreenRunner* told = &runner;
    mSendingToken = ServerComm::OnSending().Add([told](const std::string& path, const std::any& request) {
        if (path == "ClaimWinterTokenCollectReward")
            TellRequest<C_ClaimWinterTokenCollectReward>(*told, path, request);
        else if (path == "BuyWinterTokenShop")
            TellRequest<C_BuyWinterTokenShop>(*told, path, request);
    });
    mQueuedToken = RewardPanel::OnTakeResultQueued().Add(
        [told](const RewardBoxTakeResult& result) { told->Tell("crate " + result.Key + " queued"); });
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    // No frame runs between the press and this check, so the action has to create the layer before
    // it returns.
    if (Popup() == nullptr)
        throw ScreenError("winter-event: the winter token event pop-up did not open");
}

void WinterEventScreen::AfterFrame()
{
    LobbyScreen::AfterFrame();
    TellFlights();
}

bool WinterEventScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "SelectTab")
        return LobbyScreen::Do(action, arg);
    const WinterEventPopupUI* popup = Popup();
    const Nimbra::NimbraCallable* select = popup != nullptr && popup->Datayard() != nullptr
                                               ? popup->Datayard()->Get("SelectTab").AsCallable()
                                               : nullptr;
    if (select == nullptr)
        throw ScreenError("--do SelectTab: the winter token event pop-up has closed");
    int32_t index = 0;
    const std::string text = arg.value_or(std::string());
    // The whole text must be one decimal int32. "1" passes, while "1x" stops early, "+1" has a
    // sign from_chars does not take, and 99999999999 is out of range. No check is made against the
    // number of tabs, so "-1" reaches the pop-up.
    if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
        text.empty() || error != std::errc{} || end != text.data() + text.size())
        throw ScreenError("--do SelectTab=N: \"" + text + "\" is no tab index");
    std::vector<Nimbra::NimbraValue> args{Nimbra::NimbraValue(index)};
    select->Invoke(args);
    return true;
}

boost::json::object WinterEventScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const WinterEventPopupUI* popup = Popup();
    if (popup == nullptr || popup->Datayard() == nullptr) {
        values["WinterEvent"] = nullptr;
    } else {
        boost::json::object winter = NodeValues(popup->Datayard());
        boost::json::object tree;
        // Steps are keyed by their index as text, so the first is "0" and its icons' values sit in
        // the array under "Rewards".
        for (std::size_t i = 0; i < popup->CollectItems().size(); ++i) {
            const auto& item = popup->CollectItems()[i];
            boost::json::object step = NodeValues(item->Datayard());
            boost::json::array rewards;
            for (const auto& icon : item->RewardInfos())
                rewards.emplace_back(NodeValues(icon.Get()));
            step["Rewards"] = std::move(rewards);
            tree[std::to_string(i)] = std::move(step);
        }
        winter["Tree"] = std::move(tree);
        boost::json::object shop;
        for (std::size_t i = 0; i < popup->ShopItems().size(); ++i)
            shop[std::to_string(i)] = NodeValues(popup->ShopItems()[i]->Datayard());
        winter["Shop"] = std::move(shop);
        values["WinterEvent"] = std::move(winter);
    }
    // At most one item pop-up is reported, the box before the goods. One that is closing counts as
    // closed, so a closing box still lets an open goods pop-up through.
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const Nimbra::NimbraDatayard* item = nullptr;
    if (manager != nullptr) {
        if (const auto* box = manager->GetLayer<TokenEventBoxPopupUI>(); box != nullptr && !box->IsClosing())
            item = box->Datayard();
        else if (const auto* goods = manager->GetLayer<TokenEventResourcePopupUI>();
                 goods != nullptr && !goods->IsClosing())
            item = goods->Datayard();
    }
    // Both arms are made json values so that the conditional has one type. The key is present
    // either way, with null when no item pop-up is open.
    values["ItemPopup"] =
        item != nullptr ? boost::json::value(NodeValues(item)) : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
