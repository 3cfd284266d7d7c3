/*
 * Shows one shop crate and gets it for gems or for a rewarded ad. Init binds the popup to a node
 * and publishes its buttons; RefreshBoxData then stores the crate key, faction and price, which
 * the button handlers and the one-second ad routine read afterwards. Both handlers copy what they
 * need into callbacks and close the popup, so the server's answer is handled without it. An ad
 * that ends after the session expired leaves its faction and key in a process-wide pending state,
 * from which ShopBoxViewAds::ProcessPendingAds later sends the same request.
 */
#include "Scripts/UI/Shop/PurchaseBoxShopPopupUI.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Reward/PendingAdReward.h"
#include "Scripts/UI/Reward/RewardBox_PopupUI.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The challenge-medal title keeps its size below this many characters.
constexpr std::ptrdiff_t kLongMedalTitle = 18;
constexpr float kMedalTitleFont = 15;
constexpr float kLongMedalTitleFont = 12;

std::shared_ptr<BoxShopData> FindShopRow(const std::string& boxKey)
{
    const auto& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->BoxShopData.find(boxKey);
    return found != data->BoxShopData.end() ? found->second : nullptr;
}

// The faction's record in the account.
AccountFaction* AccountFactionData(Faction faction)
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->GetFactionData(faction) : nullptr;
}

void AdsLog(const std::string& message)
{
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Info, message);
}

bool InMaintenance()
{
    Maintenance* maintenance = GetMaintenance();
    return maintenance != nullptr && maintenance->CheckAndNotifyMaintenance();
}

// A granted crate behind the lobby's queued actions (or at their head), confirmed to the server so that
// the next pending-crate check does not show it again.
void QueueAtAndConfirm(const std::shared_ptr<RewardBoxTakeResult>& takeResult, bool prepend)
{
    if (takeResult == nullptr)
        return;
    if (LobbyMotion* motion = GetLobbyMotion())
        motion->QueueRewardBox(takeResult, prepend);
    RewardPanel::ConfirmRewardBox(takeResult);
}

// The special-info block's suffix: "choice" for any grade naming it in any case, else the grade.
std::string SpecialInfoSuffix(const std::string& grade)
{
    // Lowered in a copy, since the grade itself is returned with its case kept. The lambda takes
    // unsigned char because std::tolower is undefined for a negative char.
    std::string lower = grade;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "EpicChoice" gives "choice", while "elite1of3" comes back unchanged, the form
    // RefreshSpecialInfo compares with.
    return lower.find("choice") != std::string::npos ? std::string("choice") : grade;
}

// The color is six hex digits without a prefix. An empty textId means the rarity has no label,
// which RefreshFixCardSet tests before looking the text up.
struct RarityLook
{
    const char* color;
    const char* textId;
};

RarityLook LookOf(CardRarity rarity)
{
    switch (rarity) {
    case CardRarity::common:
        return {"FFFFFF", "Card.Rarity.common"};
    case CardRarity::rare:
        return {"97D5F4", "Box.Text.RareCard"};
    case CardRarity::elite:
        return {"C9A554", "Box.Text.EliteCard"};
    case CardRarity::epic:
        return {"8854C9", "Box.Text.EpicCard"};
    default:
        return {"FFFFFF", ""};
    }
}

}  // namespace

PurchaseBoxShopPopupUI::PurchaseBoxShopPopupUI() = default;

// Only the base is built from other; a member added to the class is not copied either unless it is
// named here.
PurchaseBoxShopPopupUI::PurchaseBoxShopPopupUI(const PurchaseBoxShopPopupUI& other) : Cloneable(other) {}

PurchaseBoxShopPopupUI::~PurchaseBoxShopPopupUI() = default;

void PurchaseBoxShopPopupUI::Init(Nimbra::NimbraDatayard* parent, bool isShowPurchaseButton)
{
    // With neither a parent nor a root, Init leaves mDatayard empty, and RefreshBoxData and
    // UpdateAdsInfo then return without publishing anything.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    // The node's functions can be called after the popup is gone, so they hold a Host::Ref and
    // check it on each call instead of capturing this.
    Host::Ref<PurchaseBoxShopPopupUI> self = this;
    // Turns a member method into a node function. The IsClosing test drops a click that arrives
    // while the popup closes, so a second tap does not send a second purchase.
    const auto action = [self](void (PurchaseBoxShopPopupUI::*method)()) {
        return NimbraValue::Function([self, method] {
            if (PurchaseBoxShopPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                (popup->*method)();
        });
    };
    node.Set("PurchasePopupClose", action(&PurchaseBoxShopPopupUI::OnBackButton));
    node.Set("PurchaseButton", action(&PurchaseBoxShopPopupUI::OnPurchaseButton));
    node.Set("ViewAdsButton", action(&PurchaseBoxShopPopupUI::OnViewAdsButton));
    node.Set("IsShowPurchaseButton", isShowPurchaseButton);
    mGradeInfo = Nimbra::NimbraTagFindExt::FindNimbraTag<Nimbra::NimbraGrid>(*this, "PurchasePopupGradeInfo");
}

void PurchaseBoxShopPopupUI::RefreshBoxData(Faction faction, const std::string& boxKey, int32_t price)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // 1.
    const std::shared_ptr<RewardBoxData> box = DataUtil::GetRewardBoxDataByKey(boxKey);
    // Leaves before any field or node value changes, so an unknown key keeps the previous crate
    // and its price together.
    if (node == nullptr || box == nullptr)
        return;
    const auto& data = GetGameData();

    // 2.
    mBoxKey = boxKey;
    mFaction = faction;
    mPrice = price;
    node->Set("PopupBoxKey", boxKey);
    node->Set("PopupBoxArena", static_cast<int32_t>(box->arena));
    const auto arena = data->ArenaData.find(box->arena);
    node->Set("IsLeague", arena != data->ArenaData.end() && arena->second != nullptr &&
                              arena->second->leagueLevel != LeagueLevel::none);
    node->Set("PopupBoxPrice", price);
    const auto gradeRow = data->BoxGradeData.find(box->grade);
    const std::shared_ptr<BoxGradeData> grade =
        gradeRow != data->BoxGradeData.end() ? gradeRow->second : nullptr;
    node->Set("PopupBoxName", grade != nullptr ? TextOrId(grade->nameString) : std::string());

    // 3.
    mRewardBoxUI = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(*this, "RewardBoxUI");
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->SetBox(box->KeySelect(), "Opened");

    // 4.
    node->Set("RewardGold", box->gold.min == box->gold.max
                                ? std::to_string(box->gold.min)
                                : fmt::format("{0} - {1}", box->gold.min, box->gold.max));
    node->Set("RewardCardCount", LobbyUtil::CardCountText(box->totalCardCount));
    const int32_t rare = RewardBox_PopupUI::GetFixCardCountInUI(*box, CardRarity::rare);
    const int32_t elite = RewardBox_PopupUI::GetFixCardCountInUI(*box, CardRarity::elite);
    const int32_t epic = RewardBox_PopupUI::GetFixCardCountInUI(*box, CardRarity::epic);
    node->Set("ShowChallengeMedal", box->challengeMedal.max > 0);
    node->Set("ShowRareCard", rare > 0);
    node->Set("ShowEliteCard", elite > 0);
    node->Set("ShowEpicCard", epic > 0);
    // Reads a missing probability as 0, so a row with fewer than two entries is allowed.
    const auto skinAt = [&](std::size_t i) { return i < box->skinProb.size() ? box->skinProb[i] : 0.0f; };
    // The skin line appears only if one of the first two probabilities is at least 1: 1.0 in
    // either shows it, 0.5 in both does not.
    node->Set("ShowSkin", skinAt(0) >= 1.0f || skinAt(1) >= 1.0f);
    node->Set("RareCard", LobbyUtil::CardCountText(rare));
    node->Set("EliteCard", LobbyUtil::CardCountText(elite));
    node->Set("EpicCard", LobbyUtil::CardCountText(epic));
    node->Set("ChallengeMedalMin", box->challengeMedal.min);
    node->Set("ChallengeMedalMax", box->challengeMedal.max);
    node->Set("HaveHighCards", RewardBox_PopupUI::GetFixCardCountInUI(*box, CardRarity::none) > 0);

    // 5.
    node->PropagateChanges(false);
    if (auto* title = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Label>(*this, "ChallengeMedalTitle")) {
        const std::string& text = title->Text;
        // Counts code points, not bytes: ten Cyrillic letters take 20 bytes but count as 10 and
        // keep the larger font. utf8::distance throws on malformed text, hence the validity test
        // and the byte count as a fallback.
        const std::ptrdiff_t length = utf8::is_valid(text.begin(), text.end())
                                          ? utf8::distance(text.begin(), text.end())
                                          : static_cast<std::ptrdiff_t>(text.size());
        // A title of 17 characters still gets 15, one of 18 gets 12. Both sizes are assigned, so a
        // refill can also bring the larger font back.
        title->FontSize = length < kLongMedalTitle ? kMedalTitleFont : kLongMedalTitleFont;
    }

    // 6.
    if (!box->fixCardSet.empty())
        RefreshFixCardSet(*box);
    // 7.
    if (grade != nullptr && grade->cardAsset.size() > 2)
        RefreshShowcaseCards(*box);
    // 8.
    RefreshSpecialInfo(*box);

    // 9.
    node->PropagateChanges(true);
    if (Nimbra::NimbraGrid* gradeInfo = mGradeInfo.Get())
        gradeInfo->Reposition();
    // Called once directly because the routine below waits a second before its first update, which
    // would leave the ad values unset until then.
    UpdateAdsInfo();
    // The popup is passed as a parameter and not captured: a coroutine keeps its parameters in its
    // frame, while captures would die with the temporary lambda at the end of this statement.
    mAdsRoutine.Start(this, [](Host::Ref<PurchaseBoxShopPopupUI> popup) -> Host::Routine {
        while (true) {
            co_yield Host::Wait::Seconds(1.0f);
            PurchaseBoxShopPopupUI* layer = popup.Get();
            // Checked after each wait, as the popup may have been destroyed or begun closing
            // during that second.
            if (layer == nullptr || layer->IsClosing())
                co_return;
            layer->UpdateAdsInfo();
        }
    }(Host::Ref<PurchaseBoxShopPopupUI>(this)));
}

void PurchaseBoxShopPopupUI::RefreshFixCardSet(const RewardBoxData& box)
{
    const auto& data = GetGameData();
    const auto found = data->FixCardSetData.find(box.fixCardSet);
    if (found == data->FixCardSetData.end() || found->second == nullptr || !found->second->isShowCard)
        return;
    const FixCardSetData& set = *found->second;
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(*mDatayard.Get(), "FixCardSet");
    if (grid == nullptr)
        return;
    // Emptied first, so that filling the popup again does not append to the previous crate's
    // cards.
    grid->ClearItems();
    for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(set.cardList)) {
        Nimbra::NimbraDatayard* item = grid->AddItem();
        const std::shared_ptr<CardData> card = LobbyUtil::FindCard(id);
        if (item == nullptr || card == nullptr)
            continue;
        const RarityLook look = LookOf(card->rarity);
        item->Set("FixedCardIcon", card->image);
        item->Set("FixedGrade", static_cast<int32_t>(card->rarity));
        item->Set("FixedColor", std::string(look.color));
        item->Set("FixedRareGradeText", *look.textId != '\0' ? TextOrId(look.textId) : std::string());
        item->Set("FixedCount", fmt::format("X {0}", set.count.GetCount(card->rarity)));
    }
}

// The caller must have found the grade row and at least three cardAsset entries: at() throws on a
// missing row, and the loop indexes entries 0 to 2 directly.
void PurchaseBoxShopPopupUI::RefreshShowcaseCards(const RewardBoxData& box)
{
    const auto& data = GetGameData();
    const std::shared_ptr<BoxGradeData>& grade = data->BoxGradeData.at(box.grade);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    TorkaString* strings = String();
    const char* suffixes[] = {"Rare", "Elite", "Epic"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<std::string> ids = OstrelLib::LExtenstion::ParseCSV(grade->cardAsset[i]);
        // Each entry lists card ids by faction, with value 1 at the first position: value 2 picks
        // index 1, the second id. A value of 0 gives -1 and is skipped, as is a faction beyond the
        // end of the list.
        const int32_t at = static_cast<int32_t>(mFaction) - 1;
        if (at < 0 || static_cast<std::size_t>(at) >= ids.size())
            continue;
        const std::string& id = ids[static_cast<std::size_t>(at)];
        const std::shared_ptr<CardData> card = LobbyUtil::FindCard(id);
        if (card == nullptr)
            continue;
        // Builds pairs such as "FixedRare" for the name and "FixedCardRare" for the image. Without
        // the string table, the id itself serves as the name.
        node->Set(std::string("Fixed") + suffixes[i], strings != nullptr ? strings->UnitName(id) : id);
        node->Set(std::string("FixedCard") + suffixes[i], card->image);
    }
}

void PurchaseBoxShopPopupUI::RefreshSpecialInfo(const RewardBoxData& box)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // 1.
    const std::string suffix = SpecialInfoSuffix(box.grade);
    // The template decides: a grade has special info exactly when a widget tagged
    // "SpecialBoxInfo_" plus its suffix exists in the popup.
    const bool have = Nimbra::NimbraTagFindExt::FindNimbraTag(*this, "SpecialBoxInfo_" + suffix) != nullptr;
    // Published even when false, so the flag of an earlier crate does not survive a refill.
    node->Set("HaveSpecialInfo", have);
    if (!have)
        return;
    // 2.
    node->Set("OnShowTooltip",
              NimbraValue::Function([] { Tooltip::ShowGuideTooltip(LobbyUtil::PressedWidgetObject()); }));
    node->Set("IsDraftBox", box.isDraft);
    node->Set("IsChoiceBox", box.choiceCount > 0);
    const OstrelLib::LStringParam choice = OstrelLib::LStringParam::Create("ChoiceCount", box.choiceCount);
    node->Set("ChoiceTitle", SystemTextOrId("choiceText", &choice));
    node->Set("HaveForeseen", !box.nomineeId.empty());
    node->Set("IsForeseenBox", suffix == "elite1of3");
    // 3.
    if (box.nomineeId.empty())
        return;
    const AccountFaction* faction = AccountFactionData(mFaction);
    if (faction == nullptr || faction->CardShopInfo == nullptr)
        return;
    const auto foreseen = faction->CardShopInfo->ForeseenBox.find(box.nomineeId);
    if (foreseen == faction->CardShopInfo->ForeseenBox.end())
        return;
    // 4.
    const auto& data = GetGameData();
    const auto nominee =
        std::find_if(data->NomineeData.begin(), data->NomineeData.end(), [&](const auto& row) {
            // Both id and arena must match, since the card counts come from the row. The arena is
            // the account faction's current one, not the crate's.
            return row != nullptr && row->id == box.nomineeId && row->arena == faction->ArenaNum;
        });
    if (nominee == data->NomineeData.end())
        return;
    // 5.
    const std::vector<std::string>& ids = foreseen->second;
    // The position in the list and the slot number stay equal: if the card at index 1 is not
    // found, index 2 still fills "Image_2" and nothing moves up.
    for (std::size_t n = 0; n < ids.size(); ++n) {
        const std::shared_ptr<CardData> card = LobbyUtil::FindCard(ids[n]);
        if (card == nullptr)
            continue;
        const std::string at = std::to_string(n);
        node->Set("ForeseenCardCount_" + at,
                  LobbyUtil::CardCountText((*nominee)->count.GetCount(card->rarity)));
        node->Set("Image_" + at, card->image);
        node->Set("Grade_" + at, LobbyUtil::RarityName(card->rarity));
    }
}

void PurchaseBoxShopPopupUI::UpdateAdsInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::shared_ptr<BoxShopData> shop = FindShopRow(mBoxKey);
    const AccountFaction* faction = AccountFactionData(mFaction);
    if (node == nullptr || shop == nullptr || faction == nullptr)
        return;
    // A cool-down of 0 or less means that this crate has no ad offer; the other ad values are then
    // left as they are.
    node->Set("AdsEnable", shop->buyToAdCoolTime > 0);
    if (shop->buyToAdCoolTime <= 0)
        return;
    // The row gives hours, the comparison needs seconds: 4 hours become 14400.
    const int32_t coolSec = shop->buyToAdCoolTime * OstrelLib::LDateTime::SecondsInHour;
    const int32_t last = faction->ShopBoxAdsViewTime;
    node->Set("AdsAvailable", CoolCounter::IsAvailable(last, coolSec));
    TorkaString* strings = String();
    // With a cool-down of 14400, a last view at 1000 and the clock at 5000, 10400 seconds remain;
    // at 20000 the sum is -4600 and is raised to 0.
    const int32_t remain = std::max(coolSec + last - OstrelLib::LDateTime::Now(), 0);
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create(
        "RemainTime", strings != nullptr ? strings->RemainTimeStr(remain, false) : std::to_string(remain));
    node->Set("AdsText", SystemTextOrId("adUnable", &param));
}

void PurchaseBoxShopPopupUI::Close(bool immediate)
{
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
    mAdsRoutine.Stop();
    LUILayerBase::Close(immediate);
}

void PurchaseBoxShopPopupUI::RewardBoxUIActive(bool b)
{
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Owner().SetActive(b);
}

// Every early return happens before BlockUI, so none of them can leave the lobby blocked.
void PurchaseBoxShopPopupUI::OnPurchaseButton()
{
    // 1.
    PlayUISound2();
    // 2.
    if (InMaintenance())
        return;
    // 3.
    const std::shared_ptr<Account>& account = GetAccount();
    // The balance may equal the price: 100 gems buy a crate of 100, while 99 lead to the gem shop.
    if (account == nullptr || account->TotalGem < mPrice) {
        LobbyUtil::ClosePopupAndGoToShop("Gem", "NotEnoughGem");
        return;
    }
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // 4. The callbacks outlive the popup: they take the key by value.
    C_BuyBox request;
    request.BoxKey = mBoxKey;
    request.Faction = mFaction;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_BuyBox>(
        "BuyBox", request,
        // 5.
        [boxKey = mBoxKey](const S_BuyBox& response, const std::any&) {
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
            QueueAtAndConfirm(response.TakeResult, false);
            if (const auto& analytics = GetAnalytics())
                analytics->LogShop("Box", boxKey);
        },
        [](int32_t code, const std::any&) {
            // A crate granted by a request whose answer was lost is shown after the reload.
            if (PendingAdDelivery::IsTransportError(code))
                RewardPanel::CheckLastRewardBox();
            else if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
    Close(false);
}

void PurchaseBoxShopPopupUI::OnViewAdsButton()
{
    // 1.
    PlayUISound2();
    const std::shared_ptr<BoxShopData> shop = FindShopRow(mBoxKey);
    if (shop == nullptr) {
        AdsLog("[Ads]boxdata null");
        return;
    }
    const AccountFaction* faction = AccountFactionData(mFaction);
    if (faction == nullptr) {
        AdsLog("[Ads]factdata null");
        return;
    }
    // 2.
    const int32_t hours = shop->buyToAdCoolTime;
    // Checked again at the click, because the button's state comes from the last one-second
    // update. Testing the hours first also keeps a crate without an ad offer from passing as one
    // whose cool-down is zero.
    if (hours <= 0 ||
        !CoolCounter::IsAvailable(faction->ShopBoxAdsViewTime, hours * OstrelLib::LDateTime::SecondsInHour)) {
        LobbyUtil::ShowGenericError();
        return;
    }
    // 3.
    AdsLog("[Ads]ShopBox start");
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    // Captures the faction and key by value, because the popup closes right below while the ad is
    // still to report back.
    Advertisement::StartAds(
        AdvertiseZone::torkaads_shop_box, [factionId = mFaction, boxKey = mBoxKey](bool watched) {
            // 4.
            AdsLog(std::string("[Ads]ShopBox callback : ") + (watched ? "True" : "False"));
            // Unblocked before any branch, so an ad left early or an expired session does not
            // leave the lobby blocked.
            LobbyFunc::UnblockUI();
            if (!watched)
                return;
            // 5.
            if (LobbyUtil::SessionExpired()) {
                ShopBoxViewAds::SetPending(factionId, boxKey);
                return;
            }
            // 6.
            SendViewAds(factionId, boxKey);
        });
    Close(false);
}

// Takes the key by value and moves it into the request. It needs its own BlockUI and UnblockUI
// pair, as the block around the ad has ended by the time it is called.
void PurchaseBoxShopPopupUI::SendViewAds(Faction faction, std::string boxKey)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    C_ViewAdsShopBox request;
    request.Faction = faction;
    request.BoxKey = std::move(boxKey);
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_ViewAdsShopBox>(
        "ViewAdsShopBox", request,
        // 7.
        [](const S_ViewAdsShopBox& response, const std::any&) {
            // dynamic_cast gives null for a null or different lobby object. Then only the badge
            // step is skipped; the account and the crate are still handled.
            const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
            const std::shared_ptr<LocalData>& local = GetLocalData();
            if (lobby != nullptr && local != nullptr)
                if (PerFactionData* perFaction = local->CurrFactData(lobby->CurrentFaction())) {
                    // The shop's badge for a free crate ad counts again once the next cool-down ends.
                    perFaction->CheckShopBuyToAds = false;
                    local->Save();
                }
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
            // Unconfirmed, the crate would stay the account's last result and be shown once more by the
            // next pending-crate check.
            QueueAtAndConfirm(response.TakeResult, false);
        },
        [](int32_t code, const std::any&) {
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// ---- The pending shop-crate ad

namespace {

// A function-local static: built on first use, shared by the ShopBoxViewAds methods and gone when
// the process ends, so a pending reward does not survive a restart.
PendingAdReward<std::string>& PendingState()
{
    static PendingAdReward<std::string> pending("");
    return pending;
}

}  // namespace

void ShopBoxViewAds::SetPending(Faction faction, const std::string& boxKey)
{
    PendingState().Set(faction, boxKey);
}

bool ShopBoxViewAds::HavePendingAds()
{
    return PendingState().Have();
}

void ShopBoxViewAds::ProcessPendingAds(std::function<void(bool)> callback)
{
    C_ViewAdsShopBox request;
    // Faction and key are copied into the request before Clear, which empties the state they are
    // read from.
    request.Faction = PendingState().PendingFaction();
    request.BoxKey = PendingState().PendingKey();
    // Cleared before sending, so that a check made while the answer is under way finds no pair and
    // the same reward is not sent twice.
    Clear();
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        // Calling an empty std::function throws, so the callback is tested at each of the three
        // places that use it.
        if (callback)
            callback(false);
        return;
    }
    // No input block and no finally callback: it runs among the lobby's entry actions.
    comm->Send<S_ViewAdsShopBox>(
        "ViewAdsShopBox", request,
        [callback](const S_ViewAdsShopBox& response, const std::any&) {
            PendingAdDelivery::Apply(response.Account, response.TakeResult);
            if (callback)
                callback(true);
        },
        [callback](int32_t code, const std::any&) {
            PendingAdDelivery::Fail(code);
            if (callback)
                callback(false);
        });
}

Faction ShopBoxViewAds::PendingFaction()
{
    return PendingState().PendingFaction();
}

// Refers into the shared state, so the value changes with the next SetPending or Clear; a caller
// that needs it longer must copy it.
const std::string& ShopBoxViewAds::PendingBoxKey()
{
    return PendingState().PendingKey();
}

const std::string& ShopBoxViewAds::PendingAccountId()
{
    return PendingState().AccountId();
}

void ShopBoxViewAds::Clear()
{
    PendingState().Clear();
}

}  // namespace Torka
