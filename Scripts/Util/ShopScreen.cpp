#include "Scripts/Util/ShopScreen.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Shop/PurchaseBoxShopPopupUI.h"
#include "Scripts/UI/Shop/PurchaseGoldShopPopupUI.h"
#include "Scripts/UI/Shop/ShopCardPanel.h"
#include "Scripts/UI/Shop/ShopUI.h"

#include <vector>

namespace Torka {

namespace {

template <class Popup> boost::json::value PopupValues()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const Popup* popup = manager != nullptr ? manager->GetLayer<Popup>() : nullptr;
    const Nimbra::NimbraDatayard* node = popup != nullptr ? popup->Datayard() : nullptr;
    return node != nullptr ? boost::json::value(LobbyScreen::NodeValues(node)) : boost::json::value(nullptr);
}

}  // namespace

void ShopScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    if (LobbyUI* lobby = Layer())
        lobby->ChangeTab(LobbyTab::Shop);
    if (Tab() == nullptr)
        throw ScreenError("shop: the lobby has no shop tab");
}

ShopUI* ShopScreen::Tab() const
{
    const LobbyUI* lobby = Layer();
    return lobby != nullptr ? lobby->GetTab<ShopUI>() : nullptr;
}

bool ShopScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "BoxSelect" && action != "GoldSelect" && action != "CardSelect" && action != "ScrollTo")
        return LobbyScreen::Do(action, arg);
    ShopUI* tab = Tab();
    if (tab == nullptr || tab->Datayard() == nullptr)
        throw ScreenError("--do " + action + ": the shop tab has closed");
    if (!arg)
        throw ScreenError("--do " + action + ": give " + action + "=" +
                          (action == "CardSelect" ? "N"
                           : action == "ScrollTo" ? "TYPE"
                                                  : "KEY"));
    if (action == "ScrollTo") {
        tab->ScrollTo(*arg);
        return true;
    }
    const Nimbra::NimbraValue pressed = tab->Datayard()->Get(action);
    const Nimbra::NimbraCallable* callable = pressed.AsCallable();
    if (callable == nullptr)
        throw ScreenError("--do " + action + ": the shop tab has no action \"" + action + "\"");
    std::vector<Nimbra::NimbraValue> args{Nimbra::NimbraValue(*arg)};
    callable->Invoke(args);
    return true;
}

boost::json::object ShopScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const ShopUI* tab = Tab();
    if (tab == nullptr)
        return values;
    values["ShopTab"] = NodeValues(tab->Datayard());
    boost::json::array slots;
    if (const ShopCardPanel* panel = tab->CardShop()) {
        for (int32_t i = 0; i < ShopCardPanel::MaxSlotCount; ++i)
            slots.emplace_back(NodeValues(panel->SlotDatayard(i)));
        values["RefreshTime"] = NodeValues(panel->RefreshTimeDatayard());
    }
    values["CardSlots"] = std::move(slots);
    if (const OstrelLib::Engine::LSwipeFramePage* page = tab->SwipePage())
        values["ShopScroll"] = {{"ScrollY", page->ScrollY()}, {"ScrollRange", page->ScrollRange()}};
    values["PurchaseBoxShopPopup"] = PopupValues<PurchaseBoxShopPopupUI>();
    values["PurchaseGoldShopPopup"] = PopupValues<PurchaseGoldShopPopupUI>();
    return values;
}

}  // namespace Torka
