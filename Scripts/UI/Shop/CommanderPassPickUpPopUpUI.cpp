/*
 * Lets the player mark as many cards as the game data asks for and sends the choice to the server.
 * Init2 comes first: it installs the node, collects the template's slots and fills them with
 * cards, whose presses arrive in SelectPickUpCard. The mark that completes the count opens the
 * check popup; its yes leads through InvokeRewardAction and mRewardAction to OnClickPickUp, its no
 * to ResetId. mPickUpIds holds the marks in marking order while the card objects show them, so
 * both must change together. The answer can come after the popup has closed, so the send's
 * callbacks work on copies.
 */
#include "Scripts/UI/Shop/CommanderPassPickUpPopUpUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/PickUpCardFilter.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Shop/CommanderPassCheckPopupUI.h"
#include "Scripts/UI/UIHighlight.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// Number of cards a full choice holds, read again at each press; 0 without the game data.
int32_t PickUpCardCount()
{
    const auto& data = GetGameData();
    return data != nullptr && data->CommanderPassData != nullptr ? data->CommanderPassData->pickUpCardCount
                                                                 : 0;
}

// The faction's one-time flag of its first visit; none for a faction without one.
std::optional<LocalBitFlags> PickupFlag(Faction faction)
{
    switch (faction) {
    case Faction::US:
        return LocalBitFlags::Complete_CommanderPickup_US;
    case Faction::GE:
        return LocalBitFlags::Complete_CommanderPickup_GE;
    case Faction::SU:
        return LocalBitFlags::Complete_CommanderPickup_SU;
    case Faction::GO:
        return LocalBitFlags::Complete_CommanderPickup_GO;
    default:
        return std::nullopt;
    }
}

// Builds the comma-separated form that the request and the pass record use: "a" and "b" become
// "a,b". The offer popup splits it at the same character and shows the first id, so the marking
// order decides its picture.
std::string JoinIds(const std::vector<std::string>& ids)
{
    std::string joined;
    for (const std::string& id : ids) {
        if (!joined.empty())
            joined += ',';
        joined += id;
    }
    return joined;
}

}  // namespace

CommanderPassPickUpPopUpUI::CommanderPassPickUpPopUpUI() = default;

// The front-layer setting is the one member carried over. Cards, marks and callbacks stay with the
// source, whose destructor abandons the cards it holds.
CommanderPassPickUpPopUpUI::CommanderPassPickUpPopUpUI(const CommanderPassPickUpPopUpUI& other)
    : Cloneable(other), mIsFrontLayerEnsured(other.mIsFrontLayerEnsured)
{
}

CommanderPassPickUpPopUpUI::~CommanderPassPickUpPopUpUI()
{
    for (auto& [id, card] : mPickUpCardList)
        if (card != nullptr)
            card->Abandon();
}

// Empty without an account, which makes FillCardList close the popup. The filter's order is kept
// because it decides which slot a card gets.
std::vector<std::string> CommanderPassPickUpPopUpUI::SelectPickUpCards(Faction faction)
{
    std::vector<std::string> ids;
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return ids;
    for (const std::shared_ptr<CardData>& card : PickUpCardFilter::Cards(*account, faction))
        ids.push_back(card->id);
    return ids;
}

// Without a binding root nothing is bound and the list stays unfilled. The node and the slots must
// be set before FillCardList, which creates the cards on that node and places them in those slots.
void CommanderPassPickUpPopUpUI::Init2(TextAction action)
{
    // 1.
    Nimbra::NimbraDatayard* root = NimbraRoot();
    if (root == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), root);
    mDatayard = &node;
    mPickAction = std::move(action);
    Host::SceneObject* scroll = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), ScrollViewTag, true);
    mPickUpTmList.clear();
    for (int32_t i = 0; i < scroll->ChildCount(); ++i)
        mPickUpTmList.emplace_back(&scroll->GetChild(i));
    mUIScrollView = scroll->GetComponent<Host::ScrollArea>();
    mPickUpCardList.clear();
    // 2.
    PlayUISound1();
    Host::Ref<CommanderPassPickUpPopUpUI> self = this;
    node.Set("Desc1", TextOrId("Vip2.PickUpCard.Desc"));
    node.Set("PopupClose", NimbraValue::Function([self] {
                 if (CommanderPassPickUpPopUpUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    // 3.
    FillCardList();
    // 4.
    mRewardAction = [self](const std::string& ids) {
        if (CommanderPassPickUpPopUpUI* popup = self.Get())
            popup->OnClickPickUp(ids);
    };
    // 5.
    const std::optional<LocalBitFlags> flag = PickupFlag(LobbyUtil::LobbyFaction());
    // A faction without a flag, missing local data or a flag already on ends the work here, so the
    // badges are refreshed only on the visit that turns the flag on.
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (!flag || local == nullptr || LocalBitFlagsExt::IsOn(*local, *flag))
        return;
    LocalBitFlagsExt::Set(*local, *flag, true);
    if (const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby()))
        if (UIHighlight* highlight = lobby->GetUIHighlight())
            highlight->Refresh();
}

// Puts id i into slot i, so the filter's first card takes the scroll view's first child. With 5
// ids and 3 slots, the first 3 ids get cards.
void CommanderPassPickUpPopUpUI::FillCardList()
{
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    const std::vector<std::string> ids =
        faction != nullptr ? SelectPickUpCards(faction->Faction) : std::vector<std::string>{};
    Host::Ref<CommanderPassPickUpPopUpUI> self = this;
    // Cards beyond the template's slots are left out: the slots are fixed.
    const size_t count = std::min(ids.size(), mPickUpTmList.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string& id = ids[i];
        auto card = std::make_shared<CardItemObj>(mDatayard.Get(), id);
        Host::SceneObject* slot = mPickUpTmList[i].Get();
        // A card that lacks its object or slot is not placed, yet it still gets its action and its
        // entry in the map.
        if (Host::SceneObject* object = card->ItemObj(); object != nullptr && slot != nullptr) {
            object->SetParent(slot, false);
            // Position and scale are relative to the new parent, so the card sits at the slot's
            // origin in the slot's own scale.
            object->GetTransform().SetLocalPosition({0, 0, 0});
            object->GetTransform().SetLocalScale({1, 1, 1});
            auto* collider = object->GetComponent<Host::BoxCollider>();
            auto* widget = object->GetComponent<Host::Widget>();
            if (collider != nullptr && widget != nullptr) {
                widget->Width = static_cast<float>(static_cast<int32_t>(collider->Size.x));
                // The doubling comes before the cast drops the fraction: a collider height of
                // 100.6 gives 201, not 200.
                widget->Height = static_cast<float>(static_cast<int32_t>(collider->Size.y * 2));
            }
        }
        if (Nimbra::NimbraDatayard* cardNode = card->Datayard())
            cardNode->Set("CardSelect", NimbraValue::Function([self](const std::string& cardId) {
                              if (CommanderPassPickUpPopUpUI* popup = self.Get())
                                  popup->SelectPickUpCard(cardId);
                          }));
        card->PickUpRefresh(nullptr);
        // The map holds the card for the popup's life and is where SelectPickUpCard looks the id
        // up; a card that is not entered here would ignore its presses.
        mPickUpCardList[id] = std::move(card);
    }
    mScrollRoutine.PostCall(this, [self] {
        CommanderPassPickUpPopUpUI* popup = self.Get();
        if (popup == nullptr)
            return;
        if (Host::ScrollArea* scroll = popup->mUIScrollView.Get())
            scroll->ResetPosition();
    });
    // With nothing to offer the popup closes itself, but Init2 still goes on to its later steps.
    if (mPickUpCardList.empty())
        Close(false);
}

// Toggles the mark, then compares the number of marks with the pass's count. With a count of 2,
// the first card gives 1 and just plays the mark sound; a second one gives 2 and opens the check
// popup. Pressing a marked card again removes it, and marking it once more puts it last in the
// order. An id outside the list changes nothing.
void CommanderPassPickUpPopUpUI::SelectPickUpCard(const std::string& cardId)
{
    // 1.
    const auto found = mPickUpCardList.find(cardId);
    if (found == mPickUpCardList.end() || found->second == nullptr)
        return;
    // 2.
    if (const auto marked = std::find(mPickUpIds.begin(), mPickUpIds.end(), cardId);
        marked != mPickUpIds.end())
        mPickUpIds.erase(marked);
    else
        mPickUpIds.push_back(cardId);
    found->second->TogglePickupSelect();
    // 3.
    if (static_cast<int32_t>(mPickUpIds.size()) != PickUpCardCount()) {
        LobbyUtil::PlayUISound(MarkSound);
        return;
    }
    // 4.
    PlayUISound1();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    // With the flag set the check popup is added at FrontLayerDepth; otherwise AddLayer's default
    // placement is used.
    CommanderPassCheckPopupUI* check = mIsFrontLayerEnsured
                                           ? manager->AddLayer<CommanderPassCheckPopupUI>(FrontLayerDepth, {})
                                           : manager->AddLayer<CommanderPassCheckPopupUI>();
    if (check == nullptr)
        return;
    Host::Ref<CommanderPassPickUpPopUpUI> self = this;
    check->Init(
        [self] {
            if (CommanderPassPickUpPopUpUI* popup = self.Get())
                popup->InvokeRewardAction();
        },
        [self] {
            if (CommanderPassPickUpPopUpUI* popup = self.Get())
                popup->ResetId();
        });
}

void CommanderPassPickUpPopUpUI::ResetId()
{
    // Walks from the end because erasing entry i shifts just the entries behind it, which were
    // already visited: three marks go as 2, 1, 0. The test before the decrement ends the loop at 0
    // without the unsigned index wrapping.
    for (size_t i = mPickUpIds.size(); i-- > 0;) {
        const auto found = mPickUpCardList.find(mPickUpIds[i]);
        if (found == mPickUpCardList.end() || found->second == nullptr)
            continue;
        mPickUpIds.erase(mPickUpIds.begin() + static_cast<std::ptrdiff_t>(i));
        found->second->TogglePickupSelect();
    }
}

// The ids are joined and handed on before Close, so the request is already under way when the
// popup starts to close. Without marks nothing is sent and the popup stays open.
void CommanderPassPickUpPopUpUI::InvokeRewardAction()
{
    if (mPickUpIds.empty())
        return;
    if (mRewardAction)
        mRewardAction(JoinIds(mPickUpIds));
    Close(false);
}

// Blocks the UI, shows the choice in the offer popup at once and sends it. The block has to be
// lifted on each way out: directly when there is no server connection, otherwise by the last
// callback given to Send.
void CommanderPassPickUpPopUpUI::OnClickPickUp(const std::string& pickupCardIds)
{
    // 1.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    mPickupCardIds = pickupCardIds;
    // The offer popup shows the choice before the answer; a refusal puts the previous one back.
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    const std::string previous = faction != nullptr && faction->HasCommanderPass()
                                     ? faction->CommanderPass->PickupCardIds
                                     : std::string();
    // A local copy, so that the failure callback can still use the action once this popup is gone.
    TextAction pickAction = mPickAction;
    if (pickAction)
        pickAction(pickupCardIds);
    // 2.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        LobbyFunc::UnblockUI();
        return;
    }
    C_PickupCard request;
    request.Faction = LobbyUtil::LobbyFaction();
    request.PickupCardIds = pickupCardIds;
    // These callbacks capture values and never the popup, because InvokeRewardAction closes it
    // right after this call.
    comm->Send<S_PickupCard>(
        "PickupCardSetting", request,
        [pickupCardIds](const S_PickupCard& reply, const std::any&) {
            OnPickUpSuccess(reply, pickupCardIds);
        },
        [pickAction, previous](int32_t code, const std::any&) {
            // Negative codes are the gateway's, which shows its own notices.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
            // Runs for negative codes as well. If the pass held "a,b" and "c,d" was refused, the
            // offer goes from c back to a.
            if (pickAction)
                pickAction(previous);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void CommanderPassPickUpPopUpUI::OnPickUpSuccess(const S_PickupCard& /*reply*/,
                                                 const std::string& pickupCardIds)
{
    // Updates the record first, since the red dot is worked out from it: the dot is on just for a
    // held pass whose ids are empty, so a sent "a,b" turns it off. Testing held first also keeps a
    // missing faction or pass from being dereferenced.
    AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    const bool held = faction != nullptr && faction->HasCommanderPass();
    if (held)
        faction->CommanderPass->PickupCardIds = pickupCardIds;
    if (const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby()))
        if (Nimbra::NimbraDatayard* node = lobby->Datayard())
            node->Set("CommanderPassRedDot", held && faction->CommanderPass->PickupCardIds.empty());
}

void CommanderPassPickUpPopUpUI::Close(bool immediate)
{
    // Stops the posted scroll reset before the base class closes the layer.
    mScrollRoutine.Stop();
    LUILayerBase::Close(immediate);
}

}  // namespace Torka
