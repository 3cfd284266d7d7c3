/*
 * Fills the popup's data node with texts, gem amounts and two button callbacks, then settles the
 * player's answer. Both Init forms end in Bind, which keeps the price and the action for
 * OnPurchaseButton. The caller's actions may close or destroy the layer while they run, so both
 * paths look it up again through a Host::Ref before closing it.
 */
#include "Scripts/UI/Gem_PopupUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

int32_t AccountGems()
{
    // Without an account the player counts as having 0 gems, so a positive price then leads to the
    // shop.
    const auto& account = GetAccount();
    return account != nullptr ? account->TotalGem : 0;
}

}  // namespace

Gem_PopupUI::Gem_PopupUI() = default;

Gem_PopupUI::Gem_PopupUI(const Gem_PopupUI& other) : Cloneable(other) {}

Gem_PopupUI::~Gem_PopupUI() = default;

int32_t Gem_PopupUI::NeedGem(int32_t missingGold)
{
    if (missingGold <= 0)
        return 0;
    const auto& gameData = GameData();
    // A missing table gives 0 as well, so the warning below covers both cases. It only logs: the
    // result comes from DataUtil::NeedGem either way.
    const int32_t goldPerGem = gameData != nullptr && gameData->GemExchangeData != nullptr
                                   ? gameData->GemExchangeData->goldPerGem
                                   : 0;
    if (goldPerGem <= 0)
        OstrelLib::LDebug::Warn(
            "GemExchangeData.goldPerGem is {}, not positive: {} missing gold has no gem price", goldPerGem,
            missingGold);
    return DataUtil::NeedGem(missingGold);
}

void Gem_PopupUI::Init(Nimbra::NimbraDatayard* datayard, int32_t exchangeGold, int32_t needGem,
                       OnExecute onExecute, OnCancel onCancel)
{
    // Only this form records the missing gold; the one with ready texts leaves ExchangeGold() as
    // it was, 0 on a new layer.
    mExchangeGold = exchangeGold;
    OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("NeedGold", exchangeGold);
    Bind(datayard, TextOrId("System.Text.NotEnoughGold"), TextOrId("System.Text.BuyGold_Desc", &param),
         needGem, std::move(onExecute), std::move(onCancel));
}

void Gem_PopupUI::Init(Nimbra::NimbraDatayard* datayard, const std::string& title, const std::string& desc,
                       int32_t needGem, OnExecute onExecute, OnCancel onCancel)
{
    Bind(datayard, title, desc, needGem, std::move(onExecute), std::move(onCancel));
}

void Gem_PopupUI::Bind(Nimbra::NimbraDatayard* datayard, const std::string& title, const std::string& desc,
                       int32_t needGem, OnExecute onExecute, OnCancel onCancel)
{
    mNeedGem = needGem;
    mExecute = std::move(onExecute);
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), datayard);
    mDatayard = &node;
    node.Set("TitleLabel", title);
    node.Set("DescriptionLabel", desc);
    // A snapshot for display. OnPurchaseButton reads the account again, so gems gained while the
    // popup is open count.
    node.Set("TotalGem", AccountGems());
    node.Set("NeedGem", needGem);
    Host::Ref<Gem_PopupUI> self = this;
    node.Set("PurchasePopupClose", NimbraValue::Function([self, onCancel = std::move(onCancel)] {
                 Gem_PopupUI* layer = self.Get();
                 if (layer == nullptr || layer->IsClosing())
                     return;
                 layer->PlayUISound2();
                 if (onCancel)
                     onCancel();
                 // onCancel may already have closed the popup, hence the second lookup before
                 // Close.
                 if (Gem_PopupUI* still = self.Get(); still != nullptr && !still->IsClosing())
                     still->Close(false);
             }));
    node.Set("PurchaseButton", NimbraValue::Function([self] {
                 if (Gem_PopupUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                     layer->OnPurchaseButton();
             }));
}

void Gem_PopupUI::OnPurchaseButton()
{
    // Exactly enough gems is enough: at a price of 30, 30 gems run the action and 29 go to the
    // shop without running it.
    if (AccountGems() < mNeedGem) {
        LobbyUtil::ClosePopupAndGoToShop("Gem", "NotEnoughGem");
        return;
    }
    Host::Ref<Gem_PopupUI> self = this;
    // Runs from a local copy, because the action may destroy this layer and mExecute with it.
    OnExecute execute = mExecute;
    if (execute)
        execute(true);
    if (Gem_PopupUI* layer = self.Get(); layer != nullptr && !layer->IsClosing()) {
        layer->PlayUISound2();
        layer->Close(false);
    }
}

}  // namespace Torka
