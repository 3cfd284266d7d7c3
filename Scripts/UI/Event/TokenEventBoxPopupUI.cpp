/*
 * Publishes a crate's gold, card counts and name into a data node and hands the same crate to a 3D
 * model for display. Both entry points first run Install, which creates the node everything else
 * writes to, and end in RefreshBox, which looks the crate up and fills the node. The shop form
 * also stores its row index, which a later purchase passes to the shared token shop code. The
 * server's reply then updates the account, queues the crate for opening and closes the pop-up.
 */
#include "Scripts/UI/Event/TokenEventBoxPopupUI.h"

#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Event/TokenEventShop.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <fmt/format.h>

namespace Torka {

using Nimbra::NimbraValue;

TokenEventBoxPopupUI::TokenEventBoxPopupUI() = default;

TokenEventBoxPopupUI::TokenEventBoxPopupUI(const TokenEventBoxPopupUI& other) : Cloneable(other) {}

TokenEventBoxPopupUI::~TokenEventBoxPopupUI() = default;

// Returns false when there is neither a parent nor a binding root. Callers must stop then, because
// they dereference mDatayard without a further check.
bool TokenEventBoxPopupUI::Install(Nimbra::NimbraDatayard* parent)
{
    LobbyUtil::PlayUISound("lobbyBoxPopup");
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return false;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<TokenEventBoxPopupUI> self = this;
    node.Set("Close", NimbraValue::Function([self] {
                 if (TokenEventBoxPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    return true;
}

void TokenEventBoxPopupUI::InitShop(Nimbra::NimbraDatayard* parent, const std::string& boxKeyId,
                                    int32_t itemIndex)
{
    if (!Install(parent))
        return;
    // Kept for OnPurchase, which runs long after this call. In the simple form it stays at -1,
    // which matches no shop row.
    mIndex = itemIndex;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    TokenEventShop::PublishPrice(node, itemIndex);
    Host::Ref<TokenEventBoxPopupUI> self = this;
    node.Set("PurchaseButton", NimbraValue::Function([self] {
                 if (TokenEventBoxPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnPurchase();
             }));
    RefreshBox(boxKeyId);
}

void TokenEventBoxPopupUI::InitSimple(Nimbra::NimbraDatayard* parent, const std::string& boxKeyId)
{
    if (!Install(parent))
        return;
    mDatayard.Get()->Set("IsSimple", true);
    RefreshBox(boxKeyId);
}

void TokenEventBoxPopupUI::RefreshBox(const std::string& boxKeyId)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // The arena is part of the key, so the same grade can show different contents once the lobby's
    // faction or its arena changes.
    const std::string key = RewardBoxData::Key(LobbyUtil::CurrentFactionArena(), boxKeyId);
    const std::shared_ptr<RewardBoxData> box = DataUtil::GetRewardBoxDataByKey(key);
    int32_t rare = 0;
    int32_t elite = 0;
    int32_t epic = 0;
    std::string boxName;
    // A grade without a crate in this arena shows an empty crate rather than another arena's contents.
    if (box != nullptr) {
        // A fixed amount is shown as one number and a range as two: 100 and 100 give "100", 100
        // and 150 give "100 - 150".
        node->Set("RewardGold", box->gold.min == box->gold.max
                                    ? std::to_string(box->gold.min)
                                    : fmt::format("{0} - {1}", box->gold.min, box->gold.max));
        node->Set("RewardCardCount", LobbyUtil::CardCountText(box->totalCardCount));
        rare = GetFixCardCount(*box, CardRarity::rare);
        elite = GetFixCardCount(*box, CardRarity::elite);
        epic = GetFixCardCount(*box, CardRarity::epic);
        // The name comes from the grade's own row, not from the crate; it stays empty when the
        // game data or that row is absent.
        if (const auto& data = GetGameData()) {
            const auto grade = data->BoxGradeData.find(box->grade);
            if (grade != data->BoxGradeData.end() && grade->second != nullptr)
                boxName = TextOrId(grade->second->nameString);
        }
    } else {
        node->Set("RewardGold", std::string());
        node->Set("RewardCardCount", std::string());
    }
    // Without a crate the three counts are still 0, so the flags turn off. Every key is written on
    // both paths, so a repeated call leaves nothing behind from the crate shown before.
    node->Set("ShowRareCard", rare > 0);
    node->Set("ShowEliteCard", elite > 0);
    node->Set("ShowEpicCard", epic > 0);
    node->Set("RareCard", LobbyUtil::CardCountText(rare));
    node->Set("EliteCard", LobbyUtil::CardCountText(elite));
    node->Set("EpicCard", LobbyUtil::CardCountText(epic));
    node->Set("HaveHighCards", rare + elite + epic > 0);
    node->Set("BoxName", boxName);
    mRewardBoxUI = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(*this, "RewardBoxUI", true);
    // The model gets the key used for the texts, so both describe the same crate. It is not
    // touched when the lookup found none.
    if (RewardBoxUI* model = mRewardBoxUI.Get(); model != nullptr && box != nullptr)
        model->SetBox(key, "Opened");
}

int32_t TokenEventBoxPopupUI::GetFixCardCount(const RewardBoxData& boxData, CardRarity rarity)
{
    // Reads past the end count as 0. A list of 4 and 2 gives rare 4, elite 2, epic 0, and 6 for
    // none.
    const auto entry = [&](std::size_t i) {
        return i < boxData.fixCountInUI.size() ? boxData.fixCountInUI[i] : 0;
    };
    switch (rarity) {
    case CardRarity::none:
        return entry(0) + entry(1) + entry(2);
    case CardRarity::rare:
        return entry(0);
    case CardRarity::elite:
        return entry(1);
    case CardRarity::epic:
        return entry(2);
    default:
        return 0;
    }
}

void TokenEventBoxPopupUI::OnPurchase()
{
    Host::Ref<TokenEventBoxPopupUI> self = this;
    // The reply may come after the pop-up has gone, so the account and the crate are handled
    // without it, and only the closing step needs it.
    TokenEventShop::Buy(*this, mIndex, [self](const S_BuyWinterTokenShop& reply) {
        if (reply.Account != nullptr)
            AccountExt::ApplyToTorkaAccount(reply.Account);
        if (reply.TakeResult != nullptr) {
            if (LobbyMotion* motion = GetLobbyMotion())
                motion->QueueRewardBox(reply.TakeResult, false);
            RewardPanel::OnTakeResultQueued().Raise(*reply.TakeResult);
            RewardPanel::ConfirmRewardBox(reply.TakeResult);
        }
        if (TokenEventBoxPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
            popup->OnBackButton();
    });
}

void TokenEventBoxPopupUI::Close(bool immediate)
{
    // The reference is empty if RefreshBox never ran or found no model, hence the test. The model
    // is cleared while the layer is still open.
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
    LUILayerBase::Close(immediate);
}

}  // namespace Torka
