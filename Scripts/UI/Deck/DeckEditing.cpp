// Deck editing on the deck tab: taps, place mode, drag mode, the commit of a changed deck, and the drag
// component of the card tiles.
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/Deck/SkinInfoUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <string>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

}  // namespace

// ---- Taps and place mode

void DeckUI::OnCardSelected(const std::string& cardId)
{
    // The lookup tells an unknown id from a null tile, and either one ends the tap without a
    // sound.
    const auto found = mAllCards.find(cardId);
    if (found == mAllCards.end() || found->second == nullptr)
        return;
    const CardPtr card = found->second;
    CardItemObj* lent = mLendLeaseManager != nullptr ? mLendLeaseManager->LendLeaseCard() : nullptr;
    // With a card waiting in place mode, a tap names the slot to fill, whatever card is tapped.
    // Outside place mode the order of the tests decides: an owned card gets the context menu, the
    // lent card its own menu, and a card that is neither opens the detail window.
    if (mPlaceCard != nullptr) {
        // Tested before MoveCard, because MoveCard ends place mode and clears mPlaceCard. The
        // extra sound marks an Ace card going into slot 0.
        if (GetIndexOfActiveCard(cardId) == 0 && mPlaceCard->IsAce())
            LobbyUtil::PlayUISound("battleResultMedal");
        MoveCard(cardId);
    } else if (card->HaveInven()) {
        if (card->ItemData().GetInvenInfo().IsNewCard)
            SetCardAsRead(cardId, *card);
        ShowContextMenu(*card);
    } else if (card.get() == lent) {
        mLendLeaseManager->ShowLendLeaseContextMenu();
    } else {
        const bool alreadyUsed = IsCardUsedInDeck(card->ItemData().ChangedCardId());
        DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckUnavailable, card->ItemData().OrgCardId(),
                                    card->ItemData().CardLevel());
        DetailInfoUnitUI::Open(param.InitDeckUnavailable(alreadyUsed));
    }
    // Reached from each branch above, so an Ace card put into slot 0 asks for two sounds.
    LobbyUtil::PlayUISound("choiceCardSkillLobby");
}

void DeckUI::OnCardHold(const std::string& cardId)
{
    SetPlaceMode(cardId);
}

void DeckUI::ShowContextMenu(CardItemObj& cardItem)
{
    // The open menu is closed before the new layer is added, so menus do not pile up when cards
    // are tapped one after another.
    ContextMenu::CloseCurrent();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    ContextMenu* menu = manager != nullptr ? manager->AddLayer<ContextMenu>() : nullptr;
    if (menu == nullptr)
        return;
    menu->Init(mDatayard.Get(), this, cardItem);
    if (mSwipePage != nullptr)
        mSwipePage->EnsureVisible(menu->Owner().GetTransform(), DeckUI::MenuMargin, DeckUI::MoveSec);
}

// An empty id leaves place mode, any other id tries to enter it. An owned card outside the deck
// then waits for a tap on its target slot; a card already in the deck, or one the player does not
// own, starts a drag instead.
void DeckUI::SetPlaceMode(const std::string& cardId)
{
    // Leaving switches off what entry switched on: the shake, the IsPlaceMode value and the block
    // on the swipe frame. With no card waiting it returns at once, so MoveCard can call it without
    // a test.
    if (cardId.empty()) {
        if (mPlaceCard == nullptr)
            return;
        mPlaceCard = nullptr;
        TriggerAnimEvent("PlaceModeAni", false);
        ArrangeCards(true);
        if (Nimbra::NimbraDatayard* node = mDatayard.Get())
            node->Set("IsPlaceMode", false);
        if (LobbyUI* lobby = mLobby.Get(); lobby != nullptr && lobby->SwipeFrame() != nullptr)
            lobby->SwipeFrame()->SetDisabled(false);
        return;
    }
    const auto found = mAllCards.find(cardId);
    if (found == mAllCards.end() || found->second == nullptr || found->second == mPlaceCard)
        return;
    const CardPtr card = found->second;
    if (IsCardUsedInDeck(cardId) || !card->HaveInven()) {
        const bool lentCard =
            mLendLeaseManager != nullptr && card.get() == mLendLeaseManager->LendLeaseCard();
        const bool lendLeaseBusy =
            mLendLeaseManager != nullptr &&
            (mLendLeaseManager->Popup() != nullptr || mLendLeaseManager->PlaceCard() != nullptr);
        // No drag starts while a card waits in place mode, for the lent card, or while the
        // lend-lease manager has its popup or its own place card, so that two modes do not run at
        // once.
        if (mPlaceCard != nullptr || lentCard || lendLeaseBusy || card->Draggable() == nullptr)
            return;
        // The finger is still down here: once drag mode is on, OnDrag moves the tile, and the
        // release in OnPress ends the mode.
        SetDragMode(*card, nullptr, true);
        card->Draggable()->ChangeDepthForward(true);
        return;
    }
    mPlaceCard = card;
    TriggerAnimEvent("PlaceModeAni", true);
    // This moves the tile only. The deck's list stays as it is until a slot is tapped and MoveCard
    // writes the id.
    if (Host::Transform* tm = card->ItemTm(); tm != nullptr && mPlaceAnchor.Get() != nullptr)
        OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<SmoothMove>(tm->Owner())
            .MoveTo(&mPlaceAnchor->GetTransform(), Host::Vector3::Zero(), Host::Vector3::One(),
                    DeckUI::MoveSec, nullptr, {});
    if (mSwipePage != nullptr)
        mSwipePage->SetScrollY(DeckUI::PlaceScrollY, true, DeckUI::MoveSec);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsPlaceMode", true);
    if (LobbyUI* lobby = mLobby.Get(); lobby != nullptr && lobby->SwipeFrame() != nullptr)
        lobby->SwipeFrame()->SetDisabled(true);
}

// The id names the tapped card, whose slot takes the waiting card. Example: with B waiting and A
// tapped in slot 3, Cards[3] becomes B's id and the other entries keep their places.
void DeckUI::MoveCard(const std::string& cardId)
{
    const int32_t slot = GetIndexOfActiveCard(cardId);
    if (mAllCards.contains(cardId) && slot >= 0 && mPlaceCard != nullptr && mDeckData != nullptr) {
        // Stays null when the slot has no tile, which rules out the lent-card case below.
        CardItemObj* slotCard = static_cast<size_t>(slot) < mActiveCards.size()
                                    ? mActiveCards[static_cast<size_t>(slot)].get()
                                    : nullptr;
        (*mDeckData->Cards)[static_cast<size_t>(slot)] = mPlaceCard->ItemData().OrgCardId();
        CardItemObj* lent = mLendLeaseManager != nullptr ? mLendLeaseManager->LendLeaseCard() : nullptr;
        // Overwriting the lent card ends its lease: the lease is returned for this commander and
        // preset and the tile is removed before the commit sends the deck. The pointer comparison
        // makes sure that the replaced tile is the lent one.
        if (slot == DeckUI::LendLeaseSlot && lent != nullptr && slotCard == lent) {
            LobbyUI* lobby = mLobby.Get();
            if (AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr)
                faction->LendLeaseInfo.ReturnLeaseCard(mDeckData->Category, mPresetIndex);
            mLendLeaseManager->RemoveCard(lent);
        }
        CommitDeckChanges();
    }
    // Also runs when the tapped card is not in the deck, so such a tap cancels place mode and
    // leaves the deck unchanged.
    SetPlaceMode({});
}

// ---- Drag mode

void DeckUI::SetDragMode(CardItemObj& draggedCard, CardItemObj* underCard, bool dragMode)
{
    if (draggedCard.Draggable() == nullptr)
        return;
    // During a drag the lobby's swipe and the page's scroll are off, because both would react to
    // the same finger. A call with true needs a later call with false, or both stay off.
    isDragMode = dragMode;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsDraggableMode", dragMode);
    if (LobbyUI* lobby = mLobby.Get(); lobby != nullptr && lobby->SwipeFrame() != nullptr)
        lobby->SwipeFrame()->SetDisabled(dragMode);
    if (mSwipePage != nullptr)
        mSwipePage->SetDisableScroll(dragMode);
    if (dragMode) {
        mDraggedCard = draggedCard.ItemData();
        LobbyUtil::PlayUISound("choiceCardSkillBattle");
    } else {
        LobbyUtil::PlayUISound("choiceCardSkillLobby");
        // Slot 0 is read from the deck as it is now, so a swap has to be done before this call.
        // Example: an Ace card dragged from slot 3 onto slot 0 is first in the list after the
        // swap, and the medal sound plays. underCard covers the reverse, an Ace card that the swap
        // brings into slot 0.
        const std::string slot0 =
            mDeckData != nullptr && mDeckData->Cards.has_value() && !mDeckData->Cards->empty()
                ? mDeckData->Cards->front()
                : std::string();
        const auto aceInSlot0 = [&slot0](const CardItemObj* card) {
            return card != nullptr && !slot0.empty() && card->ItemData().OrgCardId() == slot0 &&
                   card->IsAce();
        };
        if (aceInSlot0(&draggedCard) || aceInSlot0(underCard))
            LobbyUtil::PlayUISound("battleResultMedal");
        mDraggedCard.reset();
    }
    // Comes after mDraggedCard is set or cleared, because TriggerAnimEvent reads it to keep the
    // dragged tile still.
    TriggerAnimEvent("DraggableModeAni", dragMode);
}

// Turns one mode event into one event per slot; slot 3, for example, gets "Card3ShakeAni". An
// event name not listed here sends nothing.
void DeckUI::TriggerAnimEvent(const std::string& eventName, bool param)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const auto shake = [node](int32_t slot, bool on) {
        node->TriggerEvent("Card" + std::to_string(slot) + "ShakeAni", {NimbraValue(on)});
    };
    if (eventName == "PlaceModeAni") {
        // The lend-lease slot is included, since MoveCard lets a placed card replace the lent one.
        for (int32_t slot = 0; slot <= DeckUI::LendLeaseSlot; ++slot)
            shake(slot, param);
    } else if (eventName == "LendLeaseModeAni") {
        shake(DeckUI::LendLeaseSlot, param);
    } else if (eventName == "DraggableModeAni") {
        for (int32_t slot = 0; slot < DeckUI::LendLeaseSlot; ++slot)
            shake(slot, param);
        const CardItemObj* lent = mLendLeaseManager != nullptr ? mLendLeaseManager->LendLeaseCard() : nullptr;
        const bool slot7Lent = mActiveCards.size() > DeckUI::LendLeaseSlot && lent != nullptr &&
                               mActiveCards[DeckUI::LendLeaseSlot].get() == lent;
        // A lent card in its slot does not shake in drag mode, because OnPress refuses it as a
        // drop target. The size test above comes first to guard the index.
        if (!slot7Lent)
            shake(DeckUI::LendLeaseSlot, param);
        // The dragged card itself does not shake.
        if (mDraggedCard.has_value())
            if (const int32_t slot = GetIndexOfActiveCard(mDraggedCard->OrgCardId()); slot >= 0)
                shake(slot, false);
    }
}

// Both indices must be slots of the list. OnPress calls this after it has found the dragged card
// in the deck and a slot for the card under it.
void DeckUI::SwitchCard(int32_t a, int32_t b)
{
    if (mDeckData == nullptr || !mDeckData->Cards.has_value())
        return;
    CardDraggable::SwapElements(&*mDeckData->Cards, a, b);
    ArrangeActiveCards(true);
    CommitDeckChanges();
}

void DeckUI::CommitDeckChanges(std::function<void()> onSuccess)
{
    if (mDeckData == nullptr)
        return;
    // The deck is compared as JSON text. When it equals the synced text nothing is sent, and
    // onSuccess is not called either.
    if (OstrelLib::LJson::ToJson(*mDeckData) == mSyncedDeckJson)
        return;
    DeckHandler::SyncDeckData(mDeckData, mPresetIndex, std::move(onSuccess));
    // Fired after SyncDeckData has been given the deck to store in the local account, without
    // waiting for the server's reply.
    AccountEvents::FireLocalUpdate();
}

void DeckUI::OnSkinButton(const std::string& cardId)
{
    const auto found = mAllCards.find(cardId);
    if (found == mAllCards.end() || found->second == nullptr)
        return;
    const CardItemData& data = found->second->ItemData();
    PlayUISound1();
    const bool alreadyUsed = IsCardUsedInDeck(data.OrgCardId());
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckSkin, data.OrgCardId(), data.CardLevel());
    // The detail window opens first because the skin window takes a pointer to it.
    DetailInfoUnitUI* detail = DetailInfoUnitUI::Open(param.InitDeckSkin(alreadyUsed));
    SkinInfoUI::Open(data.OrgCardId(), detail, BattleUtil::GetUnitFactionPrefix(cardId), {});
}

// ---- CardDraggable

void CardDraggable::Init(CardItemObj& cardItemObj, Nimbra::NimbraDatayard* dataParent)
{
    mCardItemObj = &cardItemObj;
    mCardItemData = cardItemObj.ItemData();
    Nimbra::NimbraDatayard* existing = Owner().GetComponent<Nimbra::NimbraDatayard>();
    // A second Init on the same tile reuses the datayard already there; dataParent matters when
    // one has to be installed.
    mDatayard = existing != nullptr ? existing : &Nimbra::NimbraDatayard::Install(Owner(), dataParent);
    // Rebuilt from empty, or a second Init would list the same widgets twice.
    widgets.clear();
    for (Host::Widget* widget : Owner().GetComponentsInChildren<Host::Widget>(true))
        widgets.emplace_back(widget);
}

DeckUI* CardDraggable::Deck()
{
    auto* lobby = dynamic_cast<LobbyUI*>(Lobby());
    return lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
}

Host::Vector3 CardDraggable::TouchPoint() const
{
    const Host::Vector3 screen = Host::TouchInput::CurrentTouch().pos;
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const Host::Camera* camera = manager != nullptr ? manager->UICamera() : nullptr;
    if (camera == nullptr)
        return screen;
    // A touch has no depth, so the camera's near plane supplies it. Without a camera the screen
    // position is used as it is.
    return camera->ScreenToWorldPoint({screen.x, screen.y, camera->NearClipPlane});
}

void CardDraggable::OnPress(bool press)
{
    Host::Transform& tm = Owner().GetTransform();
    if (press) {
        originPos = tm.Position();
        originParent = tm.Parent() != nullptr ? &tm.Parent()->Owner() : nullptr;
        // Keeps the grip point, so the tile does not jump to the finger. Example: a tile at x 2.5
        // pressed at 2.0 stores 0.5, and a finger at 3.0 then puts the tile at 3.5.
        dragOffset = originPos - TouchPoint();
        return;
    }
    DeckUI* deck = Deck();
    // A release outside drag mode ends a plain tap or hold, and there is nothing to put back.
    if (deck == nullptr || !deck->IsDragMode())
        return;
    // The card follows the finger: its own colliders stay out of the look for the card under it.
    std::vector<Host::BoxCollider*> own = Owner().GetComponentsInChildren<Host::BoxCollider>(true);
    std::vector<bool> enabled;
    for (Host::BoxCollider* collider : own) {
        enabled.push_back(collider->Enabled());
        collider->SetEnabled(false);
    }
    const Host::Vector3 screen = Host::TouchInput::CurrentTouch().pos;
    Host::SceneObject* hit = Host::TouchInput::Raycast(screen.x, screen.y);
    // Gives back the earlier state, so a collider that was off stays off. It must stay ahead of
    // the returns below, or a refused drop would leave the tile without its colliders.
    for (size_t i = 0; i < own.size(); ++i)
        own[i]->SetEnabled(enabled[i]);
    CardDraggable* other = nullptr;
    // The ray can hit a child of a tile, so the walk goes up the parents until one carries a
    // CardDraggable.
    for (Host::Transform* at = hit != nullptr ? &hit->GetTransform() : nullptr;
         at != nullptr && other == nullptr; at = at->Parent())
        other = at->Owner().GetComponent<CardDraggable>();
    if (other == nullptr || other == this || other->Card() == nullptr || mCardItemObj == nullptr) {
        ReturnCard(*deck);
        return;
    }
    const CardItemObj* lent =
        deck->LendLeaseManager() != nullptr ? deck->LendLeaseManager()->LendLeaseCard() : nullptr;
    // SetPlaceMode lets an unowned card be dragged although it is not in the deck; such a card
    // goes back here. The lent card keeps its slot and takes part in no swap.
    if (!deck->IsCardUsedInDeck(mCardItemObj->ItemData().OrgCardId()) || other->Card() == lent) {
        ReturnCard(*deck);
        return;
    }
    const int32_t a = deck->GetIndexOfActiveCard(mCardItemObj->ItemData().OrgCardId());
    const int32_t b = deck->GetIndexOfActiveCard(other->Card()->ItemData().OrgCardId());
    if (b < 0) {
        ReturnCard(*deck);
        return;
    }
    CardItemObj* self = mCardItemObj;
    CardItemObj* under = other->Card();
    deck->SwitchCard(a, b);
    deck->SetDragMode(*self, under, false);
    ChangeDepthForward(false, nullptr);
}

void CardDraggable::OnDrag(Host::Vector3 /*delta*/)
{
    DeckUI* deck = Deck();
    if (deck == nullptr || !deck->IsDragMode())
        return;
    // Set from the finger's position and not from the delta, so missed or rounded steps do not add
    // up.
    Owner().GetTransform().SetPosition(TouchPoint() + dragOffset);
}

// Ends a drag without a swap. The deck's list is untouched, so nothing is committed.
void CardDraggable::ReturnCard(DeckUI& deck)
{
    deck.ArrangeActiveCards(true);
    if (mCardItemObj != nullptr)
        deck.SetDragMode(*mCardItemObj, nullptr, false);
    ChangeDepthForward(false, "ReturnBack");
}

void CardDraggable::ChangeDepthForward(bool isForward, const char* caller)
{
    Host::SceneObject& object = Owner();
    if (isForward) {
        DeckUI* deck = Deck();
        Host::Transform* panel = deck != nullptr ? deck->DraggingVirtualPanel() : nullptr;
        Host::Transform* parent = object.GetTransform().Parent();
        // Read before the move below; afterwards the parent would be the dragging panel.
        originParent = parent != nullptr ? &parent->Owner() : nullptr;
        if (panel != nullptr)
            object.SetParent(&panel->Owner(), true);
        Host::UIToolkit::ParentChanged(object);
        return;
    }
    // No remembered parent means nothing to end. "ReturnBack" clears it, so a second call stops
    // here.
    if (originParent.Get() == nullptr)
        return;
    // The caller's name selects the case: "ReturnBack" puts the tile under its old parent, while
    // after a swap, with null, this method leaves the parent as it is.
    if (caller != nullptr && std::string(caller) == "ReturnBack") {
        object.SetParent(originParent.Get(), true);
        originParent = nullptr;
    }
    Host::UIToolkit::ParentChanged(object);
}

}  // namespace Torka
