// The winter token shop's purchase, shared by its crate and resource pop-ups.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Nimbra {
class NimbraDatayard;
}
namespace OstrelLib::Engine {
class LUILayerBase;
}

namespace Torka {

struct S_BuyWinterTokenShop;
struct WinterTokenShopData;

namespace TokenEventShop {

// Shop row index, or null.
std::shared_ptr<WinterTokenShopData> Row(int32_t index);
// The winter tokens the account holds.
int32_t HeldTokens();
// Publishes an item pop-up's purchase form on `node`: "IsSimple" false, "Price" and "CanBuy" (the held
// tokens against the price, fixed now); shop row index, or null.
std::shared_ptr<WinterTokenShopData> PublishPrice(Nimbra::NimbraDatayard& node, int32_t index);
// The purchase of shop row index from the pop-up `layer`, checked at the press: outside the event the
// generic error; with fewer tokens held than the price the buzz and "Event.WinterToken.NotEnoughToken";
// else "BuyWinterTokenShop" goes out with the lobby's current faction, the input blocked until it ends,
// onSuccess gets the answer and every error shows the generic error.
void Buy(OstrelLib::Engine::LUILayerBase& layer, int32_t index,
         std::function<void(const S_BuyWinterTokenShop&)> onSuccess);

}  // namespace TokenEventShop
}  // namespace Torka
