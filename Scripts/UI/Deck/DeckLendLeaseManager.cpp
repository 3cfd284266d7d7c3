/*
 * Takes a lent card from the chooser into slot 7 of the current deck and rebuilds its tile when
 * the deck tab handles an account update. OnShowLendLease opens the chooser, OnLend turns the
 * chosen id into a waiting tile, and a tap on the slot 7 card reaches OnSwap, which writes the id
 * and syncs the deck through DeckHandler. mPlaceCard is the waiting tile, mLendLeaseCard the one
 * in the deck. The latter is also registered in the tab's AllCards map, where ArrangeCards looks
 * up deck ids, so map, slot and members must change together.
 */
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"
#include "Scripts/UI/UIHighlight.h"
#include "Scripts/UI/UserGuide.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Takes a null node and answers null, which lets the constructor look up its anchors before it
// checks the node.
Host::SceneObject* TaggedUnder(Nimbra::NimbraDatayard* node, std::string_view tag)
{
    return node != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(node->Owner(), tag) : nullptr;
}

// The allied faction's record in the account.
AccountFaction* AllyData(Faction faction)
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return nullptr;
    return account->GetFactionData(BattleUtil::GetAllyFaction(faction));
}

}  // namespace

// Without a node the manager still exists, but it has no anchors and binds no actions.
DeckLendLeaseManager::DeckLendLeaseManager(DeckUI& deckUI, Nimbra::NimbraDatayard* datayard)
    : mDeckUI(&deckUI), mDatayard(datayard)
{
    mButtonAnchor = TaggedUnder(datayard, "LendLeaseAnchor");
    mLendLeaseAnchor = TaggedUnder(datayard, "CardLendLeaseAnchor");
    if (datayard == nullptr)
        return;
    const std::shared_ptr<PlayContentSwitchData>& switches = GetGameData()->PlayContentSwitchData;
    // A missing switch table counts as switched off, so the lend-lease area stays hidden.
    datayard->Set("VisibleLendLease", switches != nullptr && switches->LendLease);
    datayard->Set("IsLendLeaseMode", false);
    // The deck tab owns the manager and its node, so the bound actions never outlive it.
    datayard->Set("ShowLendLease", NimbraValue::Function([this] { OnShowLendLease(); }));
    datayard->Set("CancelLendLeaseMode", NimbraValue::Function([this] { SetLendLeaseMode(std::nullopt); }));
}

DeckLendLeaseManager::~DeckLendLeaseManager()
{
    // The chooser keeps a plain DeckUI pointer and a callback that goes through the deck, so it
    // must not stay open once the manager goes.
    if (LendLeasePopupUI* popup = mLendLeasePopupUI.Get())
        popup->Close(true);
}

// A card lent at level 12 shows at 9 while the lobby's faction is at 9, and one lent at 7 stays at
// 7. Without a lobby or faction record the level comes back unclamped.
int32_t DeckLendLeaseManager::GetLendLeaseAdjustLevel(const std::string& /*id*/, int32_t level)
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (lobby == nullptr || lobby->CurrentFactData() == nullptr)
        return level;
    return std::min(level, lobby->CurrentFactData()->FactionLevel.Level);
}

// Rebuilds the lent tile from the account rather than updating it. DeckUI must have chosen its
// current deck before this call, because registering the tile writes the id into slot 7 of that
// deck.
void DeckLendLeaseManager::UpdateLendLease()
{
    RemoveCard(mLendLeaseCard.get());
    mLendLeaseCard.reset();
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (lobby == nullptr || lobby->CurrentFactData() == nullptr)
        return;
    LeaseCard lease;
    // The lease is looked up by commander category and preset, so switching either one can bring
    // up another lent card or none.
    if (!lobby->CurrentFactData()->LendLeaseInfo.HaveLendLease(lobby->CurrentCategory(),
                                                               DeckHandler::CurrentPreset(), lease))
        return;
    auto card = std::make_shared<CardItemObj>(mDatayard.Get(), lease.Id, lease.Level);
    card->SetLendLease(true);
    card->LendLeaseRefresh(&mDeckUI->CardChanger(), false, GetLendLeaseAdjustLevel(lease.Id, lease.Level));
    mLendLeaseCard = card;
    mLendLeaseCardId = card->ItemData().OrgCardId();
    // Registered last, when the tile is complete: from here on ArrangeCards can find it by its id.
    RegistInAllcard(card);
}

// Called on a faction change, right after SetupFactionCards has emptied and refilled AllCards.
// That is why the old tile is destroyed here without being taken out of the map.
void DeckLendLeaseManager::SetupLendLeaseCard()
{
    if (mLendLeaseCard != nullptr)
        mLendLeaseCard->Destroy();
    mLendLeaseCard.reset();
    ClearPlaceCard();
    if (LendLeasePopupUI* popup = mLendLeasePopupUI.Get())
        popup->Close(true);
    mLendLeasePopupUI = nullptr;
    mLendLeaseCardId.reset();
}

// Both sides must have lend-lease open, the lobby's faction and its ally; one of them alone leaves
// the flag false.
void DeckLendLeaseManager::EnableLendLease()
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    const AccountFaction* own = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    const AccountFaction* ally = lobby != nullptr ? AllyData(lobby->CurrentFaction()) : nullptr;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("LendLeaseOpened",
                  BattleUtil::IsLendLeaseOpened(own) && BattleUtil::IsLendLeaseOpened(ally));
}

// Both directions start by dropping a tile that still waits. Whatever starting changes (the tap
// handler, the mode flag, the lobby's swipe frame) is put back by the call without an id, so a
// placement has to end through here.
void DeckLendLeaseManager::SetLendLeaseMode(const std::optional<std::string>& cardId)
{
    const bool on = cardId.has_value();
    DeckUI* deck = mDeckUI;
    if (on) {
        ClearPlaceCard();
        // The allied faction's own level of the card (the start level when it lacks the card).
        const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
        const AccountFaction* ally = lobby != nullptr ? AllyData(lobby->CurrentFaction()) : nullptr;
        const int32_t allyLevel = ally != nullptr ? ally->GetCardInvenInfo(*cardId, {}).Level : 0;
        auto card = std::make_shared<CardItemObj>(mDatayard.Get(), *cardId, allyLevel);
        card->SetLendLease(true);
        // The constructor got the ally's own level; this refresh lowers the shown level to the
        // current faction's where that is smaller.
        card->LendLeaseRefresh(&deck->CardChanger(), true,
                               GetLendLeaseAdjustLevel(*cardId, card->ItemData().CardLevel()));
        mPlaceCard = card;
        if (Host::SceneObject* obj = card->ItemObj()) {
            auto* move = obj->GetComponent<SmoothMove>();
            if (move == nullptr)
                move = &obj->AddComponent<SmoothMove>();
            Host::SceneObject* anchor = mLendLeaseAnchor.Get();
            move->MoveTo(anchor != nullptr ? &anchor->GetTransform() : nullptr, Host::Vector3::Zero(),
                         Host::Vector3::One(), DeckUI::MoveSec, nullptr, nullptr);
        }
        if (OstrelLib::Engine::LSwipeFramePage* page = deck->SwipePage())
            page->SetScrollY(DeckUI::PlaceScrollY, true, DeckUI::MoveSec);
        // Replaces the tab's normal card tap while the tile waits. The manager is looked up at the
        // time of the tap instead of being captured, so a tab that has let its manager go ignores
        // the tap.
        deck->BindCardSelect([deck](const std::string& id) {
            if (DeckLendLeaseManager* manager = deck->LendLeaseManager())
                manager->OnSwap(id);
        });
    } else {
        ClearPlaceCard();
        deck->BindCardSelect({});
        // Rearranging comes after the handler is restored and sends the tiles back to their
        // anchors with a smooth move.
        deck->ArrangeCards(true);
    }
    deck->TriggerAnimEvent("LendLeaseModeAni", on);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsLendLeaseMode", on);
    // The lobby's page swipe is off during the placement and comes back on with the end call.
    if (LobbyUI* lobby = deck->Lobby(); lobby != nullptr && lobby->SwipeFrame() != nullptr)
        lobby->SwipeFrame()->SetDisabled(on);
}

void DeckLendLeaseManager::ClearPlaceCard()
{
    if (mPlaceCard != nullptr)
        mPlaceCard->Destroy();
    mPlaceCard.reset();
}

void DeckLendLeaseManager::ReleaseLendLeaseMode()
{
    ClearPlaceCard();
    SetLendLeaseMode(std::nullopt);
}

// Takes the tile out of the map, destroys it and clears the lent id. A caller that installs a new
// lent card must therefore set mLendLeaseCardId after this call.
void DeckLendLeaseManager::RemoveCard(CardItemObj* cardItem)
{
    if (cardItem == nullptr)
        return;
    // Keep the widget alive until it is destroyed: the map and mLendLeaseCard may hold its last reference.
    const std::shared_ptr<CardItemObj> keep = cardItem->shared_from_this();
    // Unregistered under the original card id, the same key RegistInAllcard uses.
    UnregistInAllCard(cardItem->ItemData().OrgCardId());
    cardItem->Destroy();
    if (mLendLeaseCard.get() == cardItem)
        mLendLeaseCard.reset();
    mLendLeaseCardId.reset();
}

// Adds the tile under its original id and points slot 7 at it.
void DeckLendLeaseManager::RegistInAllcard(const std::shared_ptr<CardItemObj>& cardItemObj)
{
    if (cardItemObj == nullptr)
        return;
    const std::string& id = cardItemObj->ItemData().OrgCardId();
    auto& all = mDeckUI->AllCards();
    // An id that is already in the map keeps its present tile, and slot 7 is left as it is.
    if (all.contains(id))
        return;
    all[id] = cardItemObj;
    const std::shared_ptr<DeckData>& deck = mDeckUI->DeckData();
    // Slot 7 is the eighth entry. A deck repaired from a small inventory can be shorter, and it is
    // then not extended.
    if (deck != nullptr && deck->Cards.has_value() && deck->Cards->size() > 7)
        (*deck->Cards)[7] = id;
}

void DeckLendLeaseManager::UnregistInAllCard(const std::string& cardId)
{
    mDeckUI->AllCards().erase(cardId);
}

void DeckLendLeaseManager::ShowLendLeaseContextMenu()
{
    if (mLendLeaseCard == nullptr)
        return;
    // A menu that is already open is closed first, so two card menus do not overlap.
    ContextMenu::CloseCurrent();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    ContextMenu* menu = manager->AddLayer<ContextMenu>();
    menu->LendLeaseInit(
        *mLendLeaseCard, mDeckUI, {}, [this] { OnDetail(); }, true);
    // Scrolls the page until the new menu, with its margin, is in view.
    if (OstrelLib::Engine::LSwipeFramePage* page = mDeckUI->SwipePage())
        page->EnsureVisible(menu->GetTransform(), DeckUI::MenuMargin, DeckUI::MoveSec);
}

void DeckLendLeaseManager::OnShowLendLease()
{
    // PlaceMode also covers an ordinary card waiting to be placed, so the two kinds of placement
    // cannot run at once.
    if (mDeckUI->PlaceMode() || IsAlreadyActivated()) {
        mDeckUI->PlayBuzzSound();
        return;
    }
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    const AccountFaction* own = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (!BattleUtil::IsLendLeaseOpened(own)) {
        mDeckUI->PlayBuzzSound();
        LobbyUtil::ShowNotify(TextOrId("System.Message.CantOpenArena"), true);
        return;
    }
    // The ally is checked after the own faction because the two cases give different notices.
    if (!BattleUtil::IsLendLeaseOpened(AllyData(lobby->CurrentFaction()))) {
        mDeckUI->PlayBuzzSound();
        LobbyUtil::ShowNotify(TextOrId("System.Message.CantOpenArenaLend"), true);
        return;
    }
    // The guide steps count as done once both checks have passed, not on a refused tap.
    UserGuide::CompleteUnlockLendLease();
    UserGuide::CompleteEpicLendLease_Button();
    UserGuide::CompleteEpicLendLease_Tab();
    mDeckUI->PlayUISound1();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    LendLeasePopupUI* popup = manager->AddLayer<LendLeasePopupUI>();
    mLendLeasePopupUI = popup;
    DeckUI* deck = mDeckUI;
    popup->Init(deck, [deck](const std::string& id) {
        if (DeckLendLeaseManager* manager = deck->LendLeaseManager())
            manager->OnLend(id);
    });
}

// Forgets the chooser before the placement starts. PlaceMode treats a remembered popup as a
// running placement, even while it closes.
void DeckLendLeaseManager::OnLend(const std::string& cardId)
{
    mLendLeasePopupUI = nullptr;
    SetLendLeaseMode(cardId);
}

// A chooser that is already closing does not count, but a waiting tile does.
bool DeckLendLeaseManager::IsAlreadyActivated() const
{
    const LendLeasePopupUI* popup = mLendLeasePopupUI.Get();
    return (popup != nullptr && !popup->IsClosing()) || mPlaceCard != nullptr;
}

void DeckLendLeaseManager::OnSwap(const std::string& cardId)
{
    const std::shared_ptr<DeckData> deck = mDeckUI->DeckData();
    // The tap has to hit the card now in slot 7. With eight cards, a tap on the one in slot 3
    // fails the last test and the tile goes on waiting.
    if (cardId.empty() || mPlaceCard == nullptr || deck == nullptr || !deck->Cards.has_value() ||
        deck->Cards->size() <= 7 || (*deck->Cards)[7] != cardId)
        return;
    // Done before the new id is stored, because RemoveCard clears mLendLeaseCardId.
    if (mLendLeaseCard != nullptr && mLendLeaseCard->ItemData().OrgCardId() == cardId)
        RemoveCard(mLendLeaseCard.get());
    // Copied before the move below empties mPlaceCard; the reply handler needs the id as well.
    const std::string newId = mPlaceCard->ItemData().OrgCardId();
    (*deck->Cards)[7] = newId;
    // The move leaves mPlaceCard null. Otherwise SetLendLeaseMode would destroy the tile that has
    // just been placed.
    mLendLeaseCard = std::move(mPlaceCard);
    mLendLeaseCardId = newId;
    RegistInAllcard(mLendLeaseCard);
    // Ends the mode after the slot and the map hold the new card, since it rearranges the tiles
    // from both.
    SetLendLeaseMode(std::nullopt);
    DeckUI* deckUI = mDeckUI;
    // The reply can arrive after the tab is gone, so the handler holds a Ref and checks it. The
    // local update is fired in either case.
    Host::Ref<DeckUI> alive(deckUI);
    DeckHandler::SyncDeckWithLendLeaseCard(
        deck, DeckHandler::CurrentPreset(), newId,
        [alive, newId](const std::shared_ptr<DeckData>& /*deck*/, int32_t /*preset*/) {
            if (DeckUI* tab = alive.Get()) {
                if (DeckLendLeaseManager* manager = tab->LendLeaseManager())
                    manager->mLendLeaseCardId = newId;
                tab->BindCardSelect({});
            }
            AccountEvents::FireLocalUpdate();
        });
}

void DeckLendLeaseManager::OnDetail()
{
    // Needs the tile for its level and the stored id for the card to show.
    if (mLendLeaseCard == nullptr || !mLendLeaseCardId.has_value())
        return;
    mDeckUI->PlayUISound1();
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckLendLeaseManager, *mLendLeaseCardId,
                                mLendLeaseCard->ItemData().CardLevel());
    DetailInfoUnitUI::Open(param.InitDeckLendLeaseManager());
}

}  // namespace Torka
