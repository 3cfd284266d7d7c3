/*
 * Fills the Ace popup's two tabs with card tiles and leads from them to the small purchase popups.
 * A refresh compares the ids to show with the tiles held: DropCards destroys the surplus,
 * CreateCard makes the missing ones, and SetCardAnchorList puts them on the template's anchors by
 * list position. A map finds a tile by card id and the list beside it holds the same tiles in
 * display order, so both must change together. Purchases report back through onFinish, which
 * starts a roll animation or marks the next choice list to glide into place.
 */
#include "Scripts/UI/AcePopupTabs.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/AceMiniPopupUI.h"
#include "Scripts/UI/AcePopupUI.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/Deck/DragScroll.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

bool HasId(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Fewer than Const::AcePurchaseDisableSec seconds are left in the season.
bool PurchaseSeasonEnding()
{
    return AceInfo::GetSeasonRemainTime() < Const::AcePurchaseDisableSec;
}

// The children of the object tagged `tag` below root, in order.
AceAnchorList Anchors(Host::SceneObject* root, std::string_view tag)
{
    AceAnchorList anchors;
    if (root == nullptr)
        return anchors;
    if (Host::SceneObject* list = Nimbra::NimbraTagFindExt::FindNimbraTag(*root, tag))
        for (int32_t i = 0; i < list->ChildCount(); ++i)
            anchors.emplace_back(&list->GetChild(i));
    return anchors;
}

Host::SceneObject* FindTag(Nimbra::NimbraDatayard* node, std::string_view tag)
{
    return node != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(node->Owner(), tag) : nullptr;
}

// A tile of the card under node, refreshed without gauge, card change or Ace mark; dragging it drags the
// list of scrollView.
AceCardPtr CreateCard(Nimbra::NimbraDatayard* node, const std::string& id, Host::SceneObject* scrollView)
{
    auto card = std::make_shared<CardItemObj>(node, id);
    const std::shared_ptr<Account>& account = GetAccount();
    card->Refresh(false, account != nullptr && account->HasCard(id), nullptr, false);
    if (Host::SceneObject* obj = card->ItemObj())
        if (auto* area = scrollView != nullptr ? scrollView->GetComponent<Host::ScrollArea>() : nullptr)
            obj->AddComponent<DragScroll>().area = area;
    return card;
}

// Destroys the widgets of ids not kept, out of the map and the list.
template <class Keep>
void DropCards(tsl::ordered_map<std::string, AceCardPtr>& cards, std::vector<AceCardPtr>& list, Keep keep)
{
    for (auto it = cards.begin(); it != cards.end();) {
        if (keep(it->first)) {
            ++it;
            continue;
        }
        // The tile leaves the list before the map, and the local copy keeps it alive through both
        // steps. erase returns the following entry, so the loop advances with ++it only for a kept
        // tile.
        const AceCardPtr card = it->second;
        std::erase(list, card);
        card->Destroy();
        it = cards.erase(it);
    }
}

// Tiles still held when a tab goes without the layer's OnDestroy go with the world being torn down:
// destroying their objects then would queue work on a scene that is going, so they are let go of.
void AbandonAll(tsl::ordered_map<std::string, AceCardPtr>& cards, std::vector<AceCardPtr>& list)
{
    for (const AceCardPtr& card : list)
        card->Abandon();
    for (auto& [id, card] : cards)
        card->Abandon();
}

void DestroyAll(tsl::ordered_map<std::string, AceCardPtr>& cards, std::vector<AceCardPtr>& list)
{
    for (const AceCardPtr& card : list)
        card->Destroy();
    for (auto& [id, card] : cards)
        card->Destroy();
    // Emptied after both loops, so no later refresh finds a destroyed tile by its id and keeps it.
    list.clear();
    cards.clear();
}

// Moves the list and the menu up by step a frame for ScrollSteps frames, the first at once; stops when
// either is gone.
Host::Routine ScrollChoiceUp(Host::Ref<Host::SceneObject> scrollView, Host::Ref<Host::SceneObject> menu,
                             float step)
{
    for (int32_t i = 0; i < AcePopupChoiceTab::ScrollSteps; ++i) {
        Host::SceneObject* view = scrollView.Get();
        Host::SceneObject* menuObj = menu.Get();
        if (view == nullptr || menuObj == nullptr)
            co_return;
        // View and menu rise by the same step, which keeps the menu beside its tile. Over
        // ScrollSteps frames the moves add up to the distance that AdjustScrollForMenu divided.
        Host::Vector3 v = view->GetTransform().LocalPosition();
        v.y += step;
        view->GetTransform().SetLocalPosition(v);
        Host::Vector3 m = menuObj->GetTransform().LocalPosition();
        m.y += step;
        m.z = 0;
        menuObj->GetTransform().SetLocalPosition(m);
        co_yield nullptr;
    }
}

}  // namespace

void SetCardAnchorList(const std::vector<AceCardPtr>& cards, const AceAnchorList& anchors, bool smooth)
{
    // Cards and anchors pair up by position, up to the shorter list: with 12 cards and 10 anchors
    // the last two cards are left where they are.
    const std::size_t count = std::min(cards.size(), anchors.size());
    for (std::size_t i = 0; i < count; ++i) {
        Host::SceneObject* anchor = anchors[i].Get();
        Host::SceneObject* obj = cards[i] != nullptr ? cards[i]->ItemObj() : nullptr;
        // A tile already on its anchor is skipped, so a repeated refresh neither moves nor
        // animates what is in place.
        if (anchor == nullptr || obj == nullptr || obj->Parent() == anchor)
            continue;
        if (smooth) {
            // An existing SmoothMove is used again, so repeated sorting does not pile up
            // components on a tile.
            auto* move = obj->GetComponent<SmoothMove>();
            if (move == nullptr)
                move = &obj->AddComponent<SmoothMove>();
            move->MoveTo(&anchor->GetTransform(), Host::Vector3::Zero(), Host::Vector3::One(),
                         DeckUI::MoveSec, nullptr, nullptr);
        } else {
            obj->SetParent(anchor, false);
            obj->GetTransform().SetLocalPosition(Host::Vector3::Zero());
            obj->GetTransform().SetLocalScale(Host::Vector3::One());
        }
        obj->GetTransform().SetLocalRotation(Host::Quaternion::Identity());
    }
}

// ---- the normal tab

AcePopupNormalTab::AcePopupNormalTab(AcePopupUI& parent, Nimbra::NimbraDatayard* datayard)
    : mParent(&parent), mDatayard(datayard)
{
    if (datayard == nullptr)
        return;
    datayard->Set("CardSelect", NimbraValue::Function([this](const std::string& id) { OnSelectedCard(id); }));
    datayard->Set("CardHold", NimbraValue::Function([] {}));
    datayard->Set("AdditionalSlotSelect",
                  NimbraValue::Function([this](int32_t index) { AdditionalSlotSelect(index); }));
    datayard->Set("ReselectButton", NimbraValue::Function([this] { OnReselectButton(); }));
    mScrollView = FindTag(datayard, "ScrollView");
    mCardTmList = Anchors(&datayard->Owner(), "AceTmList");
    mAdditionalCardTmList = Anchors(&datayard->Owner(), "AdditionalTmList");
}

AcePopupNormalTab::~AcePopupNormalTab()
{
    AbandonAll(mCards, mCardList);
    AbandonAll(mAdditionalCards, mAdditionalCardList);
}

// Unlike the destructor, this destroys the tiles' objects, so it has to run while the scene is
// still alive. It leaves empty containers, from which a later Refresh builds all tiles anew.
void AcePopupNormalTab::Clear()
{
    DestroyAll(mCards, mCardList);
    DestroyAll(mAdditionalCards, mAdditionalCardList);
    mCurAdditionalCardIds.clear();
}

void AcePopupNormalTab::Refresh()
{
    RefreshCardList();
    RefreshAdditionalCardList();
    RefreshScrollView(false);
}

void AcePopupNormalTab::RefreshCardList()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    if (node == nullptr || faction == nullptr)
        return;
    std::vector<std::string> ids = faction->AceInfo.RotationCards;
    // Choice cards are appended after the rotation cards. PlayAllCardRollingAnim relies on that
    // order when it takes the first anchors for the rotation cards.
    ids.insert(ids.end(), faction->AceInfo.ChoiceCards.begin(), faction->AceInfo.ChoiceCards.end());
    DropCards(mCards, mCardList, [&](const std::string& id) { return HasId(ids, id); });
    for (const std::string& id : ids) {
        if (mCards.contains(id))
            continue;
        AceCardPtr card = CreateCard(node, id, mScrollView.Get());
        mCards[card->ItemData().OrgCardId()] = card;
        mCardList.push_back(card);
    }
    SetCardAnchorList(mCardList, mCardTmList, false);
    const std::shared_ptr<Account>& account = GetAccount();
    // HaveCount counts the Ace cards the player owns, TotalCount all of them: 8 ids with 5 owned
    // publish 5 and 8. Without an account none counts as owned.
    const auto owned = std::count_if(ids.begin(), ids.end(), [&](const std::string& id) {
        return account != nullptr && account->HasCard(id);
    });
    node->Set("HaveCount", static_cast<int32_t>(owned));
    node->Set("TotalCount", static_cast<int32_t>(ids.size()));
}

// Finds the template's node of a slot by name, so index 2 asks for "Slot_2". Null means that the
// tab's node is gone or the template has no such slot, and callers test for it;
// RefreshAdditionalCardList also ends its last loop on it, so the slots must be numbered without
// gaps.
Nimbra::NimbraDatayard* AcePopupNormalTab::SlotNode(int32_t index) const
{
    const Nimbra::NimbraDatayard* node = mDatayard.Get();
    return node != nullptr ? Nimbra::NimbraTagFindExt::FindDatayard(*node, "Slot_" + std::to_string(index))
                           : nullptr;
}

void AcePopupNormalTab::RefreshAdditionalCardList()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    if (node == nullptr || faction == nullptr)
        return;
    const Faction lobbyFaction = LobbyUtil::LobbyFaction();
    const std::vector<std::string>& ids = faction->AceInfo.AdditionalCards;
    const int32_t n = static_cast<int32_t>(ids.size());
    int32_t slotCount = 0;
    // The slot count comes from the game data of the lobby's faction, not from the template.
    // Without data or a row it is 0, and then no new tile is made and the template's slots are
    // hidden.
    if (const auto& data = GetGameData())
        if (const auto row = data->AceAdditionalData.find(lobbyFaction);
            row != data->AceAdditionalData.end() && row->second != nullptr)
            slotCount = static_cast<int32_t>(row->second->slotDataId.size());

    DropCards(mAdditionalCards, mAdditionalCardList, [&](const std::string& id) { return HasId(ids, id); });
    for (int32_t i = 0; i < slotCount; ++i) {
        Nimbra::NimbraDatayard* slot = SlotNode(i);
        // Filled slots come first and the rest are sold in order. With 4 slots and 1 card, slot 0
        // hides its purchase view and gets a tile, slot 1 is the buyable one, and slots 2 and 3
        // show their price without being buyable yet.
        if (i >= n) {
            if (slot != nullptr) {
                const auto [type, price] = AceInfo::GetAdditionalPrice(lobbyFaction, i);
                slot->Set("IsVisibleSlot", true);
                slot->Set("IsBuyableSlot", i == n);
                slot->Set("PriceType",
                          std::string(OstrelLib::LEnum<ResourceType>::NameOf(type).value_or("none")));
                slot->Set("Price", price);
            }
            continue;
        }
        if (slot != nullptr)
            slot->Set("IsVisibleSlot", false);
        const std::string& id = ids[static_cast<std::size_t>(i)];
        if (!mAdditionalCards.contains(id)) {
            AceCardPtr card = CreateCard(node, id, mScrollView.Get());
            mAdditionalCards[id] = card;
            mAdditionalCardList.push_back(card);
        }
    }
    // Slots of the template beyond the faction's slot count stay hidden.
    for (int32_t i = slotCount; Nimbra::NimbraDatayard* slot = SlotNode(i); ++i)
        slot->Set("IsVisibleSlot", false);
    // In slot order: a card's place is its position in the list.
    std::stable_sort(mAdditionalCardList.begin(), mAdditionalCardList.end(),
                     [&](const AceCardPtr& a, const AceCardPtr& b) {
                         // The position in ids is the sort key, since a tile made in this refresh
                         // was appended behind older ones whatever its slot. SetCardAnchorList
                         // pairs by position, so the sort has to come before it.
                         return std::find(ids.begin(), ids.end(), a->ItemData().OrgCardId()) <
                                std::find(ids.begin(), ids.end(), b->ItemData().OrgCardId());
                     });
    SetCardAnchorList(mAdditionalCardList, mAdditionalCardTmList, false);
    mCurAdditionalCardIds = ids;
    node->Set("Additional_HaveCount", n);
    node->Set("Additional_TotalCount", slotCount);
}

void AcePopupNormalTab::RefreshScrollView(bool resetPosition)
{
    Host::SceneObject* view = mScrollView.Get();
    if (view == nullptr)
        return;
    // The content is laid out anew before a reset, so the reset acts on the present layout.
    // Refresh passes false and so keeps the player's place in the list.
    if (auto* layout =
            Nimbra::NimbraTagFindExt::FindNimbraTag<Nimbra::NimbraFlowLayout>(*view, "ScrollContent"))
        layout->Reposition();
    if (resetPosition)
        if (auto* area = view->GetComponent<Host::ScrollArea>())
            area->ResetPosition();
}

void AcePopupNormalTab::OnSelectedCard(const std::string& cardId)
{
    AceCardPtr card;
    if (const auto found = mCards.find(cardId); found != mCards.end())
        card = found->second;
    else if (const auto additional = mAdditionalCards.find(cardId); additional != mAdditionalCards.end())
        card = additional->second;
    if (card == nullptr)
        return;
    AcePopupUI::OnDetailButton(card->ItemData().OrgCardId(), card->ItemData().CardLevel());
}

void AcePopupNormalTab::AdditionalSlotSelect(int32_t index)
{
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    const int32_t n = faction != nullptr ? static_cast<int32_t>(faction->AceInfo.AdditionalCards.size()) : 0;
    // Slots are bought strictly in order: with 2 additional cards only index 2 is accepted, while
    // 0 and 1 are filled and 3 has to wait.
    if (index != n) {
        LobbyUtil::ShowNotify(TextOrId("Ace.System.AdditionalError"), true);
        return;
    }
    if (PurchaseSeasonEnding()) {
        LobbyUtil::ShowNotify(SystemMessageOrId("TryAgain"), true);
        return;
    }
    const auto [type, price] = AceInfo::GetAdditionalPrice(LobbyUtil::LobbyFaction(), index);
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr || (type != ResourceType::gem && type != ResourceType::gold))
        return;
    const bool gem = type == ResourceType::gem;
    // One balance is compared, chosen by the kind of price; a price in neither gems nor gold has
    // already ended without a message. A balance equal to the price passes.
    if ((gem ? account->TotalGem : account->TotalGold) < price) {
        LobbyUtil::ShowNotify(SystemMessageOrId(gem ? "NotEnoughGem" : "NotEnoughGold"), true);
        return;
    }
    mParent->PlayUISound1();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    // The purchase may finish after this tab has gone, so the callback holds a Ref to the Ace
    // popup and asks it for the tab again. It runs once the new account is current and rolls the
    // anchor of the slot just bought.
    Host::Ref<AcePopupUI> popup(mParent);
    manager->AddLayer<AdditionalAceMiniPopupUI>()->Init(mDatayard.Get(), index, [popup, index] {
        if (AcePopupUI* p = popup.Get(); p != nullptr && p->NormalTab() != nullptr)
            p->NormalTab()->PlayAdditionalCardRollingAnim(index);
    });
}

void AcePopupNormalTab::OnReselectButton()
{
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    // A reselect rolls the additional cards again, so without one there is nothing to roll and the
    // mini popup does not open. The gem balance and the ad limit are checked there, not here.
    if (faction == nullptr || faction->AceInfo.AdditionalCards.empty()) {
        LobbyUtil::ShowNotify(TextOrId("Ace.Reselect.Error"), true);
        return;
    }
    mParent->PlayUISound1();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    Host::Ref<AcePopupUI> popup(mParent);
    manager->AddLayer<ReselectAceMiniPopupUI>()->Init(mDatayard.Get(), [popup] {
        if (AcePopupUI* p = popup.Get(); p != nullptr && p->NormalTab() != nullptr)
            p->NormalTab()->PlayAllAdditionalCardRollingAnim();
    });
}

void AcePopupNormalTab::RestartRollHandler(Host::SceneObject* anchor, const std::vector<float>& args)
{
    if (anchor == nullptr)
        return;
    // Off and on again forces a fresh activation before the handler is called; SetActive(true)
    // alone would change nothing on an anchor that is already active.
    anchor->SetActive(false);
    anchor->SetActive(true);
    // args reach the handler as its values: the methods that roll a whole row pass a start delay,
    // the single roll passes none.
    if (auto* handler = anchor->GetComponent<Nimbra::NimbraEventHandler>()) {
        std::vector<NimbraValue> values(args.begin(), args.end());
        handler->Handle(values);
    }
}

void AcePopupNormalTab::PlayRollSound()
{
    LobbyUtil::PlayUISound("shopRefresh");
}

void AcePopupNormalTab::PlayAdditionalCardRollingAnim(int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mAdditionalCardTmList.size())
        return;
    RestartRollHandler(mAdditionalCardTmList[static_cast<std::size_t>(index)].Get(), {});
    PlayRollSound();
}

void AcePopupNormalTab::PlayAllCardRollingAnim()
{
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    const std::size_t rotation = faction != nullptr ? faction->AceInfo.RotationCards.size() : 0;
    // Only the rotation cards roll; choice cards on the anchors behind them stay still. The delay
    // grows by one RollDelayStepSec per anchor, 0 for the first, then 1 and 2 steps, so the cards
    // turn one after another under a single sound.
    const std::size_t count = std::min(mCardTmList.size(), rotation);
    for (std::size_t i = 0; i < count; ++i)
        RestartRollHandler(mCardTmList[i].Get(), {static_cast<float>(i) * RollDelayStepSec});
    PlayRollSound();
}

void AcePopupNormalTab::PlayAllAdditionalCardRollingAnim()
{
    for (std::size_t i = 0; i < mAdditionalCardTmList.size(); ++i)
        RestartRollHandler(mAdditionalCardTmList[i].Get(), {static_cast<float>(i) * RollDelayStepSec});
    PlayRollSound();
}

// ---- the choice tab

AcePopupChoiceTab::AcePopupChoiceTab(AcePopupUI& parent, Nimbra::NimbraDatayard* datayard)
    : mParent(&parent), mDatayard(datayard), mCriteria(DeckSortCriteria::MP)
{
    if (datayard == nullptr)
        return;
    datayard->Set("CardSelect", NimbraValue::Function([this](const std::string& id) { OnSelectedCard(id); }));
    datayard->Set("CardHold", NimbraValue::Function([] {}));
    datayard->Set("SortButton", NimbraValue::Function([this] { OnSortButton(); }));
    datayard->Set("SortMethod", OstrelLib::LEnum<DeckSortCriteria>::ToString(mCriteria));
    mScrollView = FindTag(datayard, "ScrollView");
    mCardTmList = Anchors(&datayard->Owner(), "ScrollViewTm");
    mContextShelter = FindTag(datayard, "ContextShelter");
}

AcePopupChoiceTab::~AcePopupChoiceTab()
{
    AbandonAll(mCards, mCardList);
    // The selection is a reference of its own beside the containers, so it has to be let go of
    // here too.
    if (mSelectedCard != nullptr)
        mSelectedCard->Abandon();
}

void AcePopupChoiceTab::Clear()
{
    // Both routines stop first, so that neither the delayed placement nor the scrolling goes on
    // while the tiles are being destroyed.
    mScrollAdjust.Stop();
    mPlaceRoutine.Stop();
    DestroyAll(mCards, mCardList);
    mSelectedCard.reset();
}

void AcePopupChoiceTab::CreateChoiceList()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    if (node == nullptr || account == nullptr || faction == nullptr)
        return;
    const auto& data = GetGameData();
    const std::vector<std::string> ignored = data != nullptr && data->AceIgnoreData != nullptr
                                                 ? data->AceIgnoreData->ignoreChoiceCardIds
                                                 : std::vector<std::string>();
    int32_t total = 0;
    std::vector<std::string> shown;
    for (const std::shared_ptr<CardData>& row : BattleUtil::GetFactionCards(LobbyUtil::LobbyFaction())) {
        if (row == nullptr || !account->HasCard(row->id) || HasId(ignored, row->id))
            continue;
        // Counted before the Ace check: with 30 choosable cards owned, 5 of them already Ace,
        // TotalCount is 30 while 25 tiles are shown and HaveCount is 25.
        ++total;
        if (!faction->AceInfo.CheckAceCard(row->id))
            shown.push_back(row->id);
    }
    DropCards(mCards, mCardList, [&](const std::string& id) { return HasId(shown, id); });
    // DropCards has just destroyed the tile of a card no longer shown, as happens after its own
    // purchase, so the selection must not go on holding it.
    if (mSelectedCard != nullptr && !mCards.contains(mSelectedCardId))
        mSelectedCard.reset();
    for (const std::string& id : shown) {
        if (mCards.contains(id))
            continue;
        AceCardPtr card = CreateCard(node, id, mScrollView.Get());
        mCards[card->ItemData().OrgCardId()] = card;
        mCardList.push_back(card);
    }
    // Sorted after the new tiles were appended and before any placing, since a tile's anchor
    // follows from its place in the list.
    DeckUI::SortCardsByCriteria(node, mCardList, mCriteria);
    if (mIsPurchaseRefresh) {
        // Cleared here so that a purchase delays only one refresh. The tiles glide to their
        // anchors after PurchasePlaceDelaySec; should an ordinary refresh place them sooner,
        // SetCardAnchorList skips them as already in place.
        mIsPurchaseRefresh = false;
        Host::Ref<AcePopupUI> popup(mParent);
        mPlaceRoutine.DelayedCall(mParent, PurchasePlaceDelaySec, [popup] {
            if (AcePopupUI* p = popup.Get(); p != nullptr && p->ChoiceTab() != nullptr)
                SetCardAnchorList(p->ChoiceTab()->CardList(), p->ChoiceTab()->mCardTmList, true);
        });
    } else {
        SetCardAnchorList(mCardList, mCardTmList, false);
    }
    node->Owner().SetActive(true);
    node->Set("HaveCount", static_cast<int32_t>(mCardList.size()));
    node->Set("TotalCount", total);
}

void AcePopupChoiceTab::OnSelectedCard(const std::string& cardId)
{
    // The menu opens only for a tile that is held, and the selected id is kept for
    // OnChoiceCardButton. The sound plays either way.
    if (const auto found = mCards.find(cardId); found != mCards.end()) {
        mSelectedCardId = cardId;
        mSelectedCard = found->second;
        ShowContextMenu(*mSelectedCard);
    }
    LobbyUtil::PlayUISound("choiceCardSkillLobby");
}

void AcePopupChoiceTab::CloseContextMenu()
{
    ContextMenu::CloseCurrent();
}

void AcePopupChoiceTab::ShowContextMenu(CardItemObj& cardItem)
{
    CloseContextMenu();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    ContextMenu* menu = manager->AddLayer<ContextMenu>();
    Host::Ref<AcePopupUI> popup(mParent);
    // Id and level are copied, so the detail callback does not depend on the tile still being
    // there when the button is pressed.
    const std::string id = cardItem.ItemData().OrgCardId();
    const int32_t level = cardItem.ItemData().CardLevel();
    menu->AceInit(
        cardItem, [id, level] { AcePopupUI::OnDetailButton(id, level); },
        [popup] {
            if (AcePopupUI* p = popup.Get(); p != nullptr && p->ChoiceTab() != nullptr)
                p->ChoiceTab()->OnChoiceCardButton();
        });
    if (Host::SceneObject* shelter = mContextShelter.Get()) {
        menu->Owner().SetParent(shelter, true);
        menu->GetTransform().SetLocalScale(Host::Vector3::One());
    }
    // Comes after the menu got its parent, because the height is read as a local position.
    AdjustScrollForMenu(menu->Owner());
}

void AcePopupChoiceTab::AdjustScrollForMenu(Host::SceneObject& menu)
{
    const float y = menu.GetTransform().LocalPosition().y;
    if (y >= MenuLowestY)
        return;
    mScrollAdjust.Stop();
    // A menu 60 units below MenuLowestY gets a step of 60 / ScrollSteps and so ends at the limit.
    // The former scroll is stopped before this, or two routines would move the list at once.
    const float step = std::fabs(y - MenuLowestY) / static_cast<float>(ScrollSteps);
    mScrollAdjust.Start(mParent, ScrollChoiceUp(mScrollView, Host::Ref<Host::SceneObject>(&menu), step));
}

void AcePopupChoiceTab::OnSortButton()
{
    mParent->PlayUISound1();
    // Level is the last criterion of the cycle: there the sum equals the divisor and the result
    // wraps to 0. A lower value moves on by one.
    const int32_t next =
        (static_cast<int32_t>(mCriteria) + 1) % (static_cast<int32_t>(DeckSortCriteria::Level) + 1);
    mCriteria = static_cast<DeckSortCriteria>(next);
    DeckUI::SortCardsByCriteria(mDatayard.Get(), mCardList, mCriteria);
    SetCardAnchorList(mCardList, mCardTmList, true);
}

void AcePopupChoiceTab::OnChoiceCardButton()
{
    if (PurchaseSeasonEnding()) {
        LobbyUtil::ShowNotify(SystemMessageOrId("TryAgain"), true);
        return;
    }
    mParent->PlayUISound1();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    Host::Ref<AcePopupUI> popup(mParent);
    manager->AddLayer<ChoiceAceMiniPopupUI>()->Init(
        mDatayard.Get(), mSelectedCardId, false, [popup](bool beforeApply) {
            AcePopupUI* p = popup.Get();
            // The tab is marked before the account is applied, so the list rebuilt for the new
            // account is the one that glides. The later call with false changes nothing here.
            if (beforeApply && p != nullptr && p->ChoiceTab() != nullptr)
                p->ChoiceTab()->mIsPurchaseRefresh = true;
        });
}

}  // namespace Torka
