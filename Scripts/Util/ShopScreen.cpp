/*
 * Drives the lobby's shop tab from commands, reports its contents as JSON and tells the runner
 * about outgoing shop requests and changed deals. Open switches the tab and then registers a
 * listener on ServerComm, which stays until the destructor removes it. Do checks an argument first
 * and then invokes the callable that the tab's own data holds under the action's name, so a
 * command takes the same path as that entry. AfterFrame compares the displayed deals with those
 * last told, and Values gathers the tab, its panels and the two purchase popups.
 */
#include "Scripts/Util/ShopScreen.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Shop/PurchaseBoxShopPopupUI.h"
#include "Scripts/UI/Shop/PurchaseGoldShopPopupUI.h"
#include "Scripts/UI/Shop/ShopCardPanel.h"
#include "Scripts/UI/Shop/ShopCommanderPassPanel.h"
#include "Scripts/UI/Shop/ShopSpecialDealPanel.h"
#include "Scripts/UI/Shop/ShopTorkaPassPanel.h"
#include "Scripts/UI/Shop/ShopUI.h"
#include "Scripts/UI/Shop/SpecialDealLayout.h"
#include "Scripts/UI/Shop/SpecialDealSlot.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <charconv>
#include <vector>

namespace Torka {

namespace {

// Looks the popup up by its type among the open layers. A missing manager, layer or node each ends
// in JSON null, so the key is present in the output whether or not the popup is open.
template <class Popup> boost::json::value PopupValues()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const Popup* popup = manager != nullptr ? manager->GetLayer<Popup>() : nullptr;
    const Nimbra::NimbraDatayard* node = popup != nullptr ? popup->Datayard() : nullptr;
    return node != nullptr ? boost::json::value(LobbyScreen::NodeValues(node)) : boost::json::value(nullptr);
}

template <class E> std::string EnumName(E value)
{
    return OstrelLib::LEnum<E>::ToString(value);
}

// A shop command's request with every field, defaults too ("UseGem":false); empty for other commands.
std::string ShopRequest(const std::string& path, const std::any& request)
{
    // Serializing the text as a JSON value adds the quotes and escapes what is inside, so a key
    // containing a quote mark still gives valid JSON. Enum names skip this and are placed between
    // literal quotes.
    const auto quoted = [](const std::string& text) {
        return boost::json::serialize(boost::json::value(text));
    };
    // The path is compared before the request is read, so SentRecord is asked only for the record
    // type that belongs to that path. Doubled braces print as single ones: a GoldId of g1 comes
    // out as {"GoldId":"g1"}.
    if (const auto* box = path == "BuyBox" ? ServerComm::SentRecord<C_BuyBox>(request) : nullptr)
        return fmt::format(R"({{"BoxKey":{},"Faction":"{}"}})", quoted(box->BoxKey), EnumName(box->Faction));
    if (const auto* ad =
            path == "ViewAdsShopBox" ? ServerComm::SentRecord<C_ViewAdsShopBox>(request) : nullptr)
        return fmt::format(R"({{"BoxKey":{},"Faction":"{}"}})", quoted(ad->BoxKey), EnumName(ad->Faction));
    if (const auto* gold = path == "BuyGold" ? ServerComm::SentRecord<C_BuyGold>(request) : nullptr)
        return fmt::format(R"({{"GoldId":{}}})", quoted(gold->GoldId));
    if (const auto* refresh =
            path == "RefreshShopList" ? ServerComm::SentRecord<C_RefreshShop>(request) : nullptr)
        return fmt::format(R"({{"Faction":"{}","Reason":"{}"}})", EnumName(refresh->Faction),
                           EnumName(refresh->Reason));
    // The bool prints as true or false and the slot as a bare number, both valid JSON without
    // quotes.
    if (const auto* card = path == "BuyCardShop" ? ServerComm::SentRecord<C_BuyCardShop>(request) : nullptr)
        return fmt::format(R"({{"Faction":"{}","Slot":{},"ItemId":{},"UseGem":{}}})", EnumName(card->Faction),
                           card->Slot, quoted(card->ItemId), card->UseGem);
    if (const auto* deal =
            path == "RefreshSpecialDeal" ? ServerComm::SentRecord<C_RefreshSpecialDeal>(request) : nullptr)
        return fmt::format(R"({{"Faction":"{}","Slot":{}}})", EnumName(deal->Faction), deal->Slot);
    // The path and the record type are named differently here, as with RefreshShopList above, so
    // the pairing has to be kept by hand.
    if (const auto* pickUp =
            path == "PickupCardSetting" ? ServerComm::SentRecord<C_PickupCard>(request) : nullptr)
        return fmt::format(R"({{"Faction":"{}","PickupCardIds":{}}})", EnumName(pickUp->Faction),
                           quoted(pickUp->PickupCardIds));
    return {};
}

// The deal the lobby's current faction shows in the slot; empty for none.
std::string DisplayedDeal(const LobbyUI& lobby, int32_t slot)
{
    // No faction data, no deal list, a slot past its end and a null entry all give an empty
    // string. The cast to size_t turns a negative slot into a huge number, which the same bounds
    // test rejects.
    const auto& faction = lobby.CurrentFactData();
    if (faction == nullptr || !faction->SpecialDealInfo4 ||
        static_cast<size_t>(slot) >= faction->SpecialDealInfo4->size())
        return {};
    const auto& info = (*faction->SpecialDealInfo4)[static_cast<size_t>(slot)];
    return info != nullptr ? info->DisplayDeal : std::string();
}

}  // namespace

ShopScreen::~ShopScreen()
{
    // The listener holds a pointer to the runner, so it must not stay registered after the screen
    // is gone.
    ServerComm::OnSending().Remove(mSendingToken);
}

void ShopScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    if (LobbyUI* lobby = Layer())
        lobby->ChangeTab(LobbyTab::Shop);
    // Checked before the listener is added, so an Open that throws here leaves nothing registered.
    if (Tab() == nullptr)
        throw ScreenError("shop: the lobby has no shop tab");
    // The lambda copies this pointer, not the runner, so the runner must live as long as the
    // registration. Requests sent while the lobby starts and the tab changes come before Add and
    // are not told.
    const ScreenRunner* told = &runner;
    mSendingToken = ServerComm::OnSending().Add([told](const std::string& path, const std::any& request) {
        // An empty string means the command is not one of the shop's, and nothing is told.
        if (const std::string json = ShopRequest(path, request); !json.empty())
            told->Tell("send " + path + " " + json);
    });
}

void ShopScreen::AfterFrame()
{
    LobbyScreen::AfterFrame();
    if (const LobbyUI* lobby = Layer(); lobby != nullptr && mRunner != nullptr) {
        // Creates one empty string per panel on the first pass and changes nothing later. A slot
        // that starts without a deal is therefore silent until one appears.
        mToldDeals.resize(ShopUI::SpecialDealPanelCount);
        for (int32_t slot = 0; slot < ShopUI::SpecialDealPanelCount; ++slot) {
            std::string deal = DisplayedDeal(*lobby, slot);
            std::string& told = mToldDeals[static_cast<size_t>(slot)];
            // Told only on a change: going from empty to d1 in slot 0 tells "deal 0 d1", the same
            // deal next frame tells nothing, and losing it tells "deal 0 none".
            if (deal != told)
                mRunner->Tell(fmt::format("deal {} {}", slot, deal.empty() ? "none" : deal));
            // Must follow Tell, since the move empties the text that the message is built from.
            told = std::move(deal);
        }
    }
    TellFlights();
}

ShopUI* ShopScreen::Tab() const
{
    const LobbyUI* lobby = Layer();
    return lobby != nullptr ? lobby->GetTab<ShopUI>() : nullptr;
}

bool ShopScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    // Other actions go to the lobby before the tab is looked up, so they do not depend on the shop
    // tab being there.
    if (action != "BoxSelect" && action != "GoldSelect" && action != "CardSelect" && action != "ScrollTo" &&
        action != "PassPopup")
        return LobbyScreen::Do(action, arg);
    ShopUI* tab = Tab();
    if (tab == nullptr || tab->Datayard() == nullptr)
        throw ScreenError("--do " + action + ": the shop tab has closed");
    // Handled ahead of the missing-argument check below: an empty optional equals neither name, so
    // it falls through to this branch's own message.
    if (action == "PassPopup") {
        // The pass's offer popup as its panel, the battle tab's pass buttons and the corps chat open it;
        // a holder of the pass reaches it only through those.
        if (arg == "Commander" && tab->CommanderPass() != nullptr)
            tab->CommanderPass()->OnShowCommanderPassPopupButton();
        else if (arg == "Torka" && tab->TorkaPass() != nullptr)
            tab->TorkaPass()->OnShowTorkaPassPopupButton();
        else
            throw ScreenError("--do PassPopup" + (arg ? "=" + *arg : std::string()) +
                              ": give PassPopup=Commander or PassPopup=Torka");
        return true;
    }
    if (!arg)
        throw ScreenError("--do " + action + ": give " + action + "=" +
                          (action == "CardSelect" ? "N"
                           : action == "ScrollTo" ? "TYPE"
                                                  : "KEY"));
    if (action == "ScrollTo") {
        tab->ScrollTo(*arg);
        return true;
    }
    // A press the tab would ignore is a mistake on the command line: name it rather than do nothing.
    if (action == "BoxSelect") {
        // The list holds optional strings, so the key is wrapped to compare like with like; an
        // empty entry never matches it.
        const auto& listed = tab->BoxShopList();
        if (std::find(listed.begin(), listed.end(), std::optional<std::string>(*arg)) == listed.end())
            throw ScreenError("--do BoxSelect=" + *arg + ": no crate of that key in the shop");
    } else if (action == "GoldSelect") {
        const auto& data = GetGameData();
        if (data == nullptr || !data->GoldShopData.contains(*arg))
            throw ScreenError("--do GoldSelect=" + *arg + ": no gold pack of that id");
    } else if (action == "CardSelect") {
        int32_t slot = -1;
        const char* end = arg->data() + arg->size();
        // from_chars accepts a leading number and stops, so the end position is checked too: "3"
        // is read whole, while "3x" stops at the x and is refused. An empty text or a number too
        // large for int32_t comes back as an error.
        const auto [at, error] = std::from_chars(arg->data(), end, slot);
        if (error != std::errc{} || at != end || slot < 0 || slot >= ShopCardPanel::MaxSlotCount)
            throw ScreenError("--do CardSelect=" + *arg + ": give a card-shop slot from 0 to " +
                              std::to_string(ShopCardPanel::MaxSlotCount - 1));
    }
    // The action's name is also the key of the callable in the tab's data. The value stays in a
    // named local because the callable pointer is obtained from it and used below.
    const Nimbra::NimbraValue pressed = tab->Datayard()->Get(action);
    const Nimbra::NimbraCallable* callable = pressed.AsCallable();
    if (callable == nullptr)
        throw ScreenError("--do " + action + ": the shop tab has no action \"" + action + "\"");
    // The argument is passed on as text even for CardSelect; the number parsed above serves only
    // as a check.
    std::vector<Nimbra::NimbraValue> args{Nimbra::NimbraValue(*arg)};
    callable->Invoke(args);
    return true;
}

boost::json::object ShopScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const ShopUI* tab = Tab();
    // Without the tab the shop keys are absent altogether, not null.
    if (tab == nullptr)
        return values;
    values["ShopTab"] = NodeValues(tab->Datayard());
    boost::json::array slots;
    // Without a card panel "CardSlots" is still written, as an empty array, but "RefreshTime" is
    // left out.
    if (const ShopCardPanel* panel = tab->CardShop()) {
        for (int32_t i = 0; i < ShopCardPanel::MaxSlotCount; ++i)
            slots.emplace_back(NodeValues(panel->SlotDatayard(i)));
        values["RefreshTime"] = NodeValues(panel->RefreshTimeDatayard());
    }
    values["CardSlots"] = std::move(slots);
    // Per deal panel its keys and the places of the layout it shows.
    boost::json::array deals;
    for (int32_t slot = 0; slot < ShopUI::SpecialDealPanelCount; ++slot) {
        const ShopSpecialDealPanel* panel = tab->SpecialDeal(slot);
        // A missing panel adds no entry, so a position in "SpecialDeals" is not always the panel's
        // slot number: with panel 0 missing, the next one present becomes entry 0.
        if (panel == nullptr)
            continue;
        boost::json::object deal = NodeValues(panel->Datayard());
        boost::json::array places;
        // Only the layout currently shown is walked. Without one, "Places" is an empty array.
        if (const SpecialDealLayout* layout = panel->Layout(panel->CurrentLayoutType()))
            for (int32_t i = 0; i < layout->MaxSlotNum; ++i)
                if (const SpecialDealSlot* place = layout->Slot(i))
                    places.emplace_back(NodeValues(place->Datayard()));
        deal["Places"] = std::move(places);
        deals.emplace_back(std::move(deal));
    }
    values["SpecialDeals"] = std::move(deals);
    if (const OstrelLib::Engine::LSwipeFramePage* page = tab->SwipePage())
        values["ShopScroll"] = {{"ScrollY", page->ScrollY()}, {"ScrollRange", page->ScrollRange()}};
    values["PurchaseBoxShopPopup"] = PopupValues<PurchaseBoxShopPopupUI>();
    values["PurchaseGoldShopPopup"] = PopupValues<PurchaseGoldShopPopupUI>();
    return values;
}

}  // namespace Torka
