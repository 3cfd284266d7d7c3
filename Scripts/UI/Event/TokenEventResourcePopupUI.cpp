/*
 * Holds the token shop code that both event pop-ups share, and the pop-up that shows a single
 * resource. The shop part finds a row by index, publishes its price and sends the purchase,
 * leaving the handling of a successful reply to the caller's callback. The pop-up installs its
 * node first, then publishes an amount with its type, title and sound. After a purchase it applies
 * the returned account, starts the reward motions and closes.
 */
#include "Scripts/UI/Event/TokenEventResourcePopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Transform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Event/TokenEventShop.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

using Nimbra::NimbraValue;

namespace TokenEventShop {

// Gives null without game data or for an index outside the table: with 5 rows, 0 to 4 are valid,
// while -1 and 5 are not.
std::shared_ptr<WinterTokenShopData> Row(int32_t index)
{
    const auto& data = GetGameData();
    return data != nullptr && index >= 0 && static_cast<std::size_t>(index) < data->WinterTokenShopData.size()
               ? data->WinterTokenShopData[static_cast<std::size_t>(index)]
               : nullptr;
}

// A missing account or missing event state counts as 0 tokens, so callers can compare the result
// without checks of their own.
int32_t HeldTokens()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr && account->CollectEvent != nullptr
               ? account->CollectEvent->GetToken(CollectTokenType::WinterToken)
               : 0;
}

std::shared_ptr<WinterTokenShopData> PublishPrice(Nimbra::NimbraDatayard& node, int32_t index)
{
    node.Set("IsSimple", false);
    std::shared_ptr<WinterTokenShopData> row = Row(index);
    const int32_t price = row != nullptr ? row->price : 0;
    node.Set("Price", price);
    // Holding exactly the price is enough: 30 tokens against a price of 30 gives true. The value
    // does not follow later changes in the tokens; Buy compares again.
    node.Set("CanBuy", HeldTokens() >= price);
    return row;
}

void Buy(OstrelLib::Engine::LUILayerBase& layer, int32_t index,
         std::function<void(const S_BuyWinterTokenShop&)> onSuccess)
{
    // 1.
    const std::shared_ptr<Account>& account = GetAccount();
    const auto row = Row(index);
    // The event can end while the pop-up is open, so it is tested at the press. The row must be
    // tested here too, since its price is read next.
    if (account == nullptr || account->CollectEvent == nullptr || !account->CollectEvent->IsEventOn() ||
        row == nullptr) {
        LobbyUtil::ShowGenericError();
        return;
    }
    // 2. The tokens held at the press count, whatever the pop-up showed when it opened.
    if (HeldTokens() < row->price) {
        layer.PlayBuzzSound();
        LobbyUtil::ShowNotify(TextOrId("Event.WinterToken.NotEnoughToken"), true);
        return;
    }
    // 3.
    ServerComm* comm = GetServerComm();
    // Leaving before BlockUI matters: the block is lifted by a callback given to Send, and without
    // a send nothing here would lift it.
    if (comm == nullptr)
        return;
    layer.PlayUISound1();
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    // The request names the row and the current faction but carries no price. The callback is
    // moved into the reply handler, so onSuccess must not be used after this point.
    comm->Send<S_BuyWinterTokenShop>(
        "BuyWinterTokenShop", C_BuyWinterTokenShop{index, LobbyUtil::CurrentFaction()},
        [onSuccess = std::move(onSuccess)](const S_BuyWinterTokenShop& reply, const std::any&) {
            onSuccess(reply);
        },
        [](int32_t code, const std::any&) {
            // Negative codes show no message here; 0 and above show the generic error.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace TokenEventShop

TokenEventResourcePopupUI::TokenEventResourcePopupUI() = default;

TokenEventResourcePopupUI::TokenEventResourcePopupUI(const TokenEventResourcePopupUI& other)
    : Cloneable(other)
{
}

TokenEventResourcePopupUI::~TokenEventResourcePopupUI() = default;

bool TokenEventResourcePopupUI::Install(Nimbra::NimbraDatayard* parent)
{
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return false;
    // The node must exist before anything is published; InitShop, InitSimple and PublishResource
    // dereference mDatayard unchecked.
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<TokenEventResourcePopupUI> self = this;
    node.Set("Close", NimbraValue::Function([self] {
                 if (TokenEventResourcePopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    return true;
}

// Call only after Install has succeeded. A type other than the three named ones gets the plain
// sound but neither a type nor a title.
void TokenEventResourcePopupUI::PublishResource(ResourceType type)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    switch (type) {
    case ResourceType::gold:
        node.Set("ResourceType", "gold");
        node.Set("Title", TextOrId("System.Text.Gold"));
        LobbyUtil::PlayUISound("shopGoldPopup");
        break;
    case ResourceType::gem:
        node.Set("ResourceType", "gem");
        node.Set("Title", TextOrId("System.Text.Gem"));
        LobbyUtil::PlayUISound("shopGemPopup");
        break;
    case ResourceType::ticket:
        node.Set("ResourceType", "ticket");
        node.Set("Title", TextOrId("Ace.Ticket.Title"));
        PlayUISound1();
        break;
    default:
        PlayUISound1();
        break;
    }
}

void TokenEventResourcePopupUI::InitShop(Nimbra::NimbraDatayard* parent, int32_t itemIndex)
{
    if (!Install(parent))
        return;
    mIndex = itemIndex;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const auto row = TokenEventShop::PublishPrice(node, itemIndex);
    Host::Ref<TokenEventResourcePopupUI> self = this;
    node.Set("PurchaseButton", NimbraValue::Function([self] {
                 if (TokenEventResourcePopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnPurchase();
             }));
    // The price and the purchase button are already published here; without a row only the icon
    // and the amount are left out.
    if (row == nullptr)
        return;
    node.Set("Icon", row->icon);
    // The first amount above 0 of gold, gems and ace tickets; a row of none publishes no amount.
    if (row->gold > 0) {
        node.Set("RewardValue", row->gold);
        PublishResource(ResourceType::gold);
    } else if (row->gem > 0) {
        // The order decides for mixed rows: gold 0, gems 50 and tickets 2 end here and show 50
        // gems.
        node.Set("RewardValue", row->gem);
        PublishResource(ResourceType::gem);
    } else if (row->aceTicket > 0) {
        node.Set("RewardValue", row->aceTicket);
        PublishResource(ResourceType::ticket);
    }
}

void TokenEventResourcePopupUI::InitSimple(Nimbra::NimbraDatayard* parent, ResourceType resourceType,
                                           int32_t value, const std::string& icon)
{
    if (!Install(parent))
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // PublishPrice sets this flag to false for the shop form. No price or purchase button is
    // published here, and mIndex stays -1.
    node.Set("IsSimple", true);
    node.Set("Icon", icon);
    node.Set("RewardValue", value);
    PublishResource(resourceType);
}

void TokenEventResourcePopupUI::OnPurchase()
{
    Host::Ref<TokenEventResourcePopupUI> self = this;
    TokenEventShop::Buy(*this, mIndex, [self](const S_BuyWinterTokenShop& reply) {
        // The account is applied first and does not depend on the pop-up, so a purchase still
        // counts if the player closed it before the reply.
        if (reply.Account != nullptr)
            AccountExt::ApplyToTorkaAccount(reply.Account);
        TokenEventResourcePopupUI* popup = self.Get();
        LobbyMotion* motion = GetLobbyMotion();
        if (motion != nullptr) {
            // The start point is read before the pop-up is told to close. If it is already gone,
            // the motions start from a default vector.
            const Host::Vector3 from = popup != nullptr ? popup->GetTransform().Position() : Host::Vector3{};
            // Each amount is tested on its own, so a reply with both gold and gems plays both
            // motions, whereas InitShop shows just the first.
            if (reply.Gold > 0)
                motion->PlayGoldMotion(reply.Gold, from);
            if (reply.Gem > 0)
                motion->PlayGemMotion(reply.Gem, from);
            if (reply.AceTicket > 0)
                motion->PlayAceTicket(reply.AceTicket);
        }
        if (popup != nullptr && !popup->IsClosing())
            popup->OnBackButton();
    });
}

}  // namespace Torka
