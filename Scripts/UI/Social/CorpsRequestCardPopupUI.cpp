/*
 * Decides whether the player may ask the corps for a card, lists the cards that qualify and sends
 * the request. The static checks hold no state: they read the account's faction data, the game
 * data and the clock anew at each call. OnRequestCardButton runs them and opens the popup, whose
 * Init ends in ShowCardList, which fills the amount text and the card grid. OnCardSelected refuses
 * cards that need no more copies, adds a local echo to the chat, sends the request and closes the
 * popup without waiting. The reply handlers therefore work on the chat and the echo, not on the
 * popup.
 */
#include "Scripts/UI/Social/CorpsRequestCardPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"
#include "Scripts/UI/Social/CorpsChat/ChatPostTarget.h"
#include "Scripts/UI/Social/CorpsChat/ChatRequestCard.h"

#include <algorithm>

namespace Torka {
namespace {

const CorpsCommonDataT* RequestCardCommon()
{
    const auto& data = GetGameData();
    return data != nullptr ? data->CorpsCommonData.get() : nullptr;
}

// The row is chosen by the faction's arena number. Without one, RequestAmounts gives zeros and
// OnCardSelected sends without a chat echo.
const CardGiveAndTakeData* RequestCardGiveAndTake(const AccountFaction& faction)
{
    const auto& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->CardGiveAndTakeData.find(faction.ArenaNum);
    return found != data->CardGiveAndTakeData.end() ? found->second.get() : nullptr;
}

// The lobby screen's id wins whenever that screen exists, even if it is empty. The account's
// faction record is read only when there is no lobby screen.
std::string RequestCardLobbyCorpsId()
{
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->CorpsId();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    return part != nullptr ? part->CorpsId : std::string();
}

// Takes the sound as a pointer to a member function, so the null check on the manager is written
// once for all sounds.
void RequestCardPlay(void (OstrelLib::Engine::LUILayerManager::*play)())
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        (manager->*play)();
}

}  // namespace

CorpsRequestCardPopupUI::CorpsRequestCardPopupUI() = default;
// Copies only the base part; a clone has no chat target, datayard or cards until Init.
CorpsRequestCardPopupUI::CorpsRequestCardPopupUI(const CorpsRequestCardPopupUI& other) : Cloneable(other) {}
CorpsRequestCardPopupUI::~CorpsRequestCardPopupUI() = default;

int32_t CorpsRequestCardPopupUI::GetRequestRemainSec()
{
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    const CorpsCommonDataT* common = RequestCardCommon();
    // No faction data counts as no cool-down. CheckRequestCard refuses that case further on.
    if (part == nullptr)
        return 0;
    // Computed in 64 bits so the sum cannot overflow. With a last request at 1000 and a term of 5
    // minutes, until is 1300: at 1200 the result is 100, and at 1400 it is 0. Missing common data
    // makes the term 0.
    const int64_t until =
        int64_t{part->RequestCardTime} + (common != nullptr ? common->requestCardTermMin : 0) * 60LL;
    return static_cast<int32_t>(std::max<int64_t>(0, until - OstrelLib::LDateTime::Now()));
}

E_Corps CorpsRequestCardPopupUI::CheckRequestCard()
{
    // The order decides which reason is reported: a player who is cooling down and also has no
    // corps gets RequestCardCooltime.
    if (GetRequestRemainSec() > 0)
        return E_Corps::RequestCardCooltime;
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    if (!BattleUtil::IsCorpsOpened(part))
        return E_Corps::UnableToJoinLevel;
    if (part == nullptr || part->CorpsId.empty())
        return E_Corps::Invalid;
    return E_Corps::None;
}

bool CorpsRequestCardPopupUI::CanRequestEliteCard()
{
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    const CorpsCommonDataT* common = RequestCardCommon();
    if (part == nullptr || common == nullptr)
        return false;
    // Both calls use offset 0, so the weekday and the date number change at the same moment. The
    // stored date is tested only for being today, so a request from an earlier elite day does not
    // block this one.
    return OstrelLib::LDateTime::TimeZoneDayOfWeek(0) == common->requestEliteCardDay &&
           part->RequestEliteCardDateNum != OstrelLib::LDateTime::TimeZoneDateNum(0);
}

void CorpsRequestCardPopupUI::UpdateRequestCardInfo(Nimbra::NimbraDatayard* datayard)
{
    if (datayard == nullptr)
        return;
    const int32_t remain = GetRequestRemainSec();
    TorkaString* strings = String();
    datayard->Set("RequestSupportTime",
                  strings != nullptr ? strings->RemainTimeStr(remain, false) : RemainTimeText(remain));
    datayard->Set("EnableRequestSupport", CanRequestCard());
    // Does not depend on the cool-down: this can be true while "EnableRequestSupport" is false.
    datayard->Set("EnableRequestSupportEliteCard", CanRequestEliteCard());
}

void CorpsRequestCardPopupUI::ShowRequestCardErrorMsg(E_Corps error)
{
    // Negative codes are dropped without a notice, as in the error callback of the settings
    // editor.
    if (static_cast<int32_t>(error) < 0)
        return;
    switch (error) {
    case E_Corps::NotFound:
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.NotCorpsMember"), true);
        break;
    // An elite refusal and a running cool-down share one text. Codes without a case of their own
    // get the generic error.
    case E_Corps::CantRequestEliteCard:
    case E_Corps::RequestCardCooltime:
        LobbyUtil::ShowNotify(TextOrId("Corps.Text.CardTakeCoolTime"), true);
        break;
    default:
        LobbyUtil::ShowGenericError();
        break;
    }
}

CorpsRequestCardPopupUI* CorpsRequestCardPopupUI::OnRequestCardButton(ChatPostTarget* chatUI,
                                                                      Nimbra::NimbraDatayard* parent)
{
    // Leaves without a notice. This id may come from the lobby screen, while CheckRequestCard
    // looks at the account's faction record, so both tests are needed.
    if (RequestCardLobbyCorpsId().empty())
        return nullptr;
    if (const E_Corps error = CheckRequestCard(); error != E_Corps::None) {
        ShowRequestCardErrorMsg(error);
        return nullptr;
    }
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    CorpsRequestCardPopupUI* popup = manager->AddLayer<CorpsRequestCardPopupUI>();
    popup->Init(chatUI, parent);
    return popup;
}

std::array<int32_t, 3> CorpsRequestCardPopupUI::RequestAmounts(const AccountFaction& faction)
{
    // Starts as all zeros, which is what the caller gets when the arena has no row.
    std::array<int32_t, 3> amounts{};
    const CardGiveAndTakeData* row = RequestCardGiveAndTake(faction);
    if (row == nullptr)
        return amounts;
    // The index is the rarity value minus 1, the same index OnCardSelected uses for MaxTakeCount.
    for (int32_t i = 0; i < 3; ++i)
        amounts[static_cast<std::size_t>(i)] = row->GetAdjustedTakeLimitCount(faction.HasCommanderPass(), i);
    return amounts;
}

std::vector<std::string> CorpsRequestCardPopupUI::RequestableCards(const AccountFaction& faction,
                                                                   bool eliteAllowed)
{
    // A local copy of the list, so the sort below does not reorder the source.
    std::vector<std::shared_ptr<CardData>> cards = BattleUtil::GetFactionCards(faction.Faction);
    // The stable sort keeps sheet order among equal rarities: A rare, B elite, C rare becomes B,
    // A, C.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const auto& a, const auto& b) { return a->rarity > b->rarity; });
    const std::shared_ptr<Account>& account = GetAccount();
    const std::vector<SharedCardUnitFaction> shared =
        account != nullptr ? account->GetSharedCardUnitFactions(faction.Faction)
                           : std::vector<SharedCardUnitFaction>{};
    std::vector<std::string> ids;
    for (const auto& card : cards) {
        // Epic cards can never be requested; elite cards only when the caller allows them.
        if (card->rarity == CardRarity::epic || (card->rarity == CardRarity::elite && !eliteAllowed))
            continue;
        // A card counts as owned if it is in the faction's own inventory or in that of any shared
        // unit faction.
        bool owned = faction.CardInven.contains(card->id);
        for (const SharedCardUnitFaction& unitFaction : shared)
            owned = owned || unitFaction.CardInven.contains(card->id);
        if (owned)
            ids.push_back(card->id);
    }
    return ids;
}

void CorpsRequestCardPopupUI::Init(ChatPostTarget* chatUI, Nimbra::NimbraDatayard* datayard)
{
    // May be null; the request is then sent without a local echo.
    mChatUI = chatUI;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    Host::Ref<CorpsRequestCardPopupUI> self = this;
    node.Set("CardSelect", Nimbra::NimbraValue::Function([self](const std::string& cardId) {
                 if (CorpsRequestCardPopupUI* popup = self.Get())
                     popup->OnCardSelected(cardId);
             }));
    node.Set("IsRequestCardPopupUI", true);
    // Must come after mDatayard is set: SetRequestAmount writes to it and each card item is built
    // with it.
    ShowCardList();
}

void CorpsRequestCardPopupUI::ShowCardList()
{
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    if (part == nullptr)
        return;
    // Decided once and passed to both steps, so the amount text and the card list agree even if
    // the day changes in between.
    const bool eliteAllowed = CanRequestEliteCard();
    SetRequestAmount(*part, eliteAllowed);
    SetCardList(*part, eliteAllowed);
}

void CorpsRequestCardPopupUI::SetRequestAmount(const AccountFaction& faction, bool eliteAllowed)
{
    const std::array<int32_t, 3> amounts = RequestAmounts(faction);
    OstrelLib::LStringParam param;
    // All three counts are supplied for either text; eliteAllowed only picks which text is used.
    param.Add("CommonCount", std::to_string(amounts[0]))
        .Add("RareCount", std::to_string(amounts[1]))
        .Add("EliteCount", std::to_string(amounts[2]));
    mDatayard->Set(
        "RequestAmount",
        TextOrId(eliteAllowed ? "Corps.Text.RequestAmountElite" : "Corps.Text.RequestAmountDefault", &param));
}

void CorpsRequestCardPopupUI::SetCardList(const AccountFaction& faction, bool eliteAllowed)
{
    // Items from an earlier fill are destroyed first, so filling again does not stack a second set
    // in the grid.
    for (const auto& card : mCards)
        card->Destroy();
    mCards.clear();
    Host::Transform* grid = Owner().GetTransform().Find(CardGridPath);
    for (const std::string& id : RequestableCards(faction, eliteAllowed)) {
        auto card = std::make_shared<CardItemObj>(mDatayard.Get(), id);
        // Without a grid the card is still created and kept in mCards, but is not placed.
        if (Host::SceneObject* object = card->ItemObj(); object != nullptr && grid != nullptr) {
            object->SetParent(&grid->Owner(), false);
            object->GetTransform().SetLocalPosition({0, 0, 0});
            object->GetTransform().SetLocalScale({1, 1, 1});
        }
        card->Refresh(nullptr);
        mCards.push_back(std::move(card));
    }
    // Laid out once, after every card has its parent.
    if (grid != nullptr)
        if (auto* layout = grid->Owner().GetComponent<Host::GridLayout>())
            layout->Reposition();
}

void CorpsRequestCardPopupUI::OnCardSelected(const std::string& cardId)
{
    const auto& data = GetGameData();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    const std::shared_ptr<Account>& account = GetAccount();
    if (data == nullptr || data->BattleDatasheet == nullptr || part == nullptr || account == nullptr)
        return;
    const auto cardFound = data->BattleDatasheet->CardData.find(cardId);
    const std::shared_ptr<CardData> card =
        cardFound != data->BattleDatasheet->CardData.end() ? cardFound->second : nullptr;
    const CardInvenInfo info = account->GetCardInfo(cardId);
    // Starts as true so that an id absent from the sheet is refused. Past the maxed check card is
    // therefore never null, which the echo below relies on when it reads the rarity.
    bool maxed = true;
    if (card != nullptr) {
        const auto maxRow = data->CardMaxLevelData.find(card->rarity);
        // Maxed means there is no data for the next level, or IsRemainCardForMaxLevel says no
        // copies are still needed. At level 13 with no data for level 14 the card is refused at
        // once. Without a row for the rarity in CardMaxLevelData, only the level test counts.
        maxed = BattleUtil::GetCardLevelData(card->rarity, info.Level + 1) == nullptr ||
                (maxRow != data->CardMaxLevelData.end() && maxRow->second != nullptr &&
                 !BattleUtil::IsRemainCardForMaxLevel(*card, info, *maxRow->second));
    }
    if (maxed) {
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.CantRequestMaxLevelCard"), true);
        RequestCardPlay(&OstrelLib::Engine::LUILayerManager::PlayBuzzSound);
        return;
    }
    RequestCardPlay(&OstrelLib::Engine::LUILayerManager::PlayUISound1);
    C_RequestCard request;
    request.CardId = cardId;
    // Uses the same helper as OnRequestCardButton, so the request names the corps by the rule that
    // let the popup open.
    request.CorpsId = RequestCardLobbyCorpsId();
    request.Arena = part->ArenaNum;

    std::shared_ptr<ChatRequestCard> echo;
    const CardGiveAndTakeData* row = RequestCardGiveAndTake(*part);
    // The echo shows the request in the chat before the server answers. It needs a chat to go into
    // and the arena's row for its take limit.
    if (mChatUI != nullptr && row != nullptr) {
        auto support = std::make_shared<CorpsSupportInfo::ActiveSupport>();
        support->UserName = account->UserName;
        support->CardId = cardId;
        // What "RequestAmount" promised: the take limit of the rarity (the give limit is one member's).
        support->MaxTakeCount =
            row->GetAdjustedTakeLimitCount(part->HasCommanderPass(), static_cast<int32_t>(card->rarity) - 1);
        support->RequestCardTime = OstrelLib::LDateTime::PreciseNow();
        echo = std::make_shared<ChatRequestCard>(mChatUI->EchoItemView(), mChatUI->EchoSupportHost());
        echo->InitContent(account->Id, support);
        mChatUI->AddLocalChatItem(echo);
    }
    // Released by the last callback of Send, or by the else branch when there is no ServerComm.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    // The handlers capture these locals and not this, because the popup is closed below before the
    // reply arrives.
    ChatPostTarget* chatUI = mChatUI;
    // Weak, so a pending request does not keep the chat item alive. lock() also gives null when no
    // echo was made.
    std::weak_ptr<ChatRequestCard> weakEcho = echo;
    if (ServerComm* comm = GetServerComm())
        comm->Send<S_RequestCard>(
            "RequestCard", request,
            [chatUI, weakEcho](const S_RequestCard& reply, const std::any&) {
                // The account is brought up to date before the chat receives the support info.
                if (reply.Account != nullptr)
                    AccountExt::ApplyToTorkaAccount(std::make_shared<Account>(*reply.Account));
                // Passes the server's support info together with the local echo, or null if the
                // echo no longer exists.
                if (chatUI != nullptr && chatUI->PostContent() != nullptr)
                    chatUI->PostContent()->AddContents(reply.SupportInfo.get(), weakEcho.lock().get());
            },
            [chatUI, weakEcho](int32_t code, const std::any&) {
                // The request failed, so its echo is taken out of the chat before the error is
                // shown.
                if (const auto item = weakEcho.lock(); item != nullptr && chatUI != nullptr)
                    chatUI->RemoveLocalChatItem(item.get());
                ShowRequestCardErrorMsg(static_cast<E_Corps>(code));
            },
            [](const std::any&) { LobbyFunc::UnblockUI(); });
    else
        LobbyFunc::UnblockUI();
    // Closes without waiting for the reply; the outcome is shown through the chat or an error
    // notice.
    Close(false);
}

}  // namespace Torka
