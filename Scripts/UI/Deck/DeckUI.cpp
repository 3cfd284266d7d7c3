/*
 * Shows the deck tab: the current deck's slots and, below them, the faction's other cards as
 * owned, missing and shared. OnAccountUpdated drives it, choosing the deck, letting the lend-lease
 * manager add its tile, then refreshing, sorting and placing the tiles. mAllCards owns one tile
 * per card id, and the four lists are views of it that ArrangeCards rebuilds. Buttons arrive as
 * actions bound on the tab's Nimbra node, and most of them end a running placement or refuse while
 * one runs. Read marks are gathered during a visit and sent when the tab is left.
 */
#include "Scripts/UI/Deck/DeckUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Application.h"
#include "Host/Drawable.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/AcePopupUI.h"
#include "Scripts/UI/Deck/DeckCmdrUI.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/DetailInfo/CmdrPanel2.h"
#include "Scripts/UI/DetailInfo/CommandInfoPopupUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"
#include "Scripts/UI/UIHighlight.h"
#include "Scripts/UI/UserGuide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr float kScrollMargin = 300;
// Delay before the scroll range is measured a second time, in seconds.
constexpr float kScrollSettleSec = 1.0f;

// The children of the tagged object, in order: one anchor per card position.
std::vector<Host::Ref<Host::SceneObject>> CollectAnchors(Host::SceneObject& root, const char* tag)
{
    // Without the tagged object the list stays empty, and PlaceList then places nothing for it.
    std::vector<Host::Ref<Host::SceneObject>> anchors;
    if (Host::SceneObject* found = Nimbra::NimbraTagFindExt::FindNimbraTag(root, tag)) {
        Host::Transform& tm = found->GetTransform();
        for (int32_t i = 0; i < tm.ChildCount(); ++i)
            anchors.emplace_back(&tm.GetChild(i).Owner());
    }
    return anchors;
}

// The row a tile shows after the commander's card changes, or null for an empty slot or a tile
// without data. Sorting and the average cost both read this row, so they follow those changes.
const CardData* Changed(const DeckUI::CardPtr& card)
{
    return card != nullptr ? card->ItemData().ChangedCardData().get() : nullptr;
}

// A card's sort keys, compared in order, each ascending.
using SortKeys = std::array<int32_t, 4>;

// Sorts stably by the keys, cards without data last.
void StableSortBy(std::vector<DeckUI::CardPtr>& cards,
                  const std::function<SortKeys(const CardData&, const CardItemObj&)>& keys)
{
    // The arrays compare from left to right: {1, 3, 0, 12} comes before {1, 3, 1, 5} because the
    // third key decides. Two cards without data count as equal, which keeps the comparison a valid
    // strict weak order.
    std::stable_sort(cards.begin(), cards.end(), [&keys](const DeckUI::CardPtr& a, const DeckUI::CardPtr& b) {
        const CardData* da = Changed(a);
        const CardData* db = Changed(b);
        if (da == nullptr || db == nullptr)
            return da != nullptr && db == nullptr;
        return keys(*da, *a) < keys(*db, *b);
    });
}

int32_t Rarity(const CardData& card)
{
    return static_cast<int32_t>(card.rarity);
}

}  // namespace

namespace {

// Tiles of a page whose world is being torn down: destroying them then would queue their objects on a
// scene that is going, so they are let go once their objects are gone (the next page, or the exit).
std::vector<std::shared_ptr<void>>& TileGraveyard()
{
    // Held as shared_ptr<void> so that tiles and the lend-lease manager fit in one list; each
    // pointer still runs the right destructor for its object.
    static std::vector<std::shared_ptr<void>> graveyard;
    return graveyard;
}

}  // namespace

DeckUI::DeckUI()
{
    // A new page is the point at which tiles left by an earlier page can be let go.
    TileGraveyard().clear();
}

// Copies the base alone. Tiles, anchors and helpers belong to one page and are filled by Init.
DeckUI::DeckUI(const DeckUI& other) : Cloneable(other)
{
    TileGraveyard().clear();
}

DeckUI::~DeckUI()
{
    // After OnDestroy the tiles are already released and nothing is left to park.
    if (mTilesReleased)
        return;
    auto& graveyard = TileGraveyard();
    for (auto& [id, card] : mAllCards)
        graveyard.push_back(card);
    // A tile in both the map and a list is parked twice, which merely adds a reference.
    for (auto* list : {&mActiveCards, &mInvenCards, &mRemainCards, &mSharedCards})
        for (const CardPtr& card : *list)
            graveyard.push_back(card);
    graveyard.push_back(mPlaceCard);
    // The manager holds tiles of its own, the lent one and the waiting one, so it has to be parked
    // with the rest.
    graveyard.push_back(std::shared_ptr<DeckLendLeaseManager>(std::move(mLendLeaseManager)));
}

// The orderly way out, while the scene still stands: tiles are released here directly. The flag
// tells the destructor not to park them.
void DeckUI::OnDestroy()
{
    mTilesReleased = true;
    mPlaceCard = nullptr;
    mActiveCards.clear();
    mInvenCards.clear();
    mRemainCards.clear();
    mSharedCards.clear();
    mAllCards.clear();
    // Its destructor closes a chooser that is still open.
    mLendLeaseManager.reset();
    LobbyTabPage::OnDestroy();
}

// ---- Set-up

void DeckUI::Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent)
{
    mLobby = &lobby;
    if (OstrelLib::Engine::LSwipeFrame* frame = lobby.SwipeFrame())
        mSwipePage = frame->GetPage(static_cast<int32_t>(LobbyTab::Deck));
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;

    // The cancel action can outlive the page on its node, so it holds a Ref and checks it.
    Host::Ref<DeckUI> self = this;
    const auto bind = [&node, this](const char* key, auto action) {
        Nimbra::BindAction(node, key, *this, action);
    };
    bind("SelectCategory", &DeckUI::OnCmdrCategoryButton);
    bind("SelectPreset", &DeckUI::OnCmdrPresetButton);
    // Bound through its own method because lend-lease swaps this handler during a placement. It
    // needs mDatayard, which is set above.
    BindCardSelect({});
    bind("CardHold", &DeckUI::OnCardHold);
    bind("OpenCmdrButton", &DeckUI::OnOpenCmdrButton);
    node.Set("CancelPlaceMode", NimbraValue::Function([self] {
                 if (DeckUI* tab = self.Get())
                     tab->SetPlaceMode({});
             }));
    bind("SortCard", &DeckUI::OnSortCardButton);
    bind("DeckSharePopup", &DeckUI::OnDeckSharePopupButton);
    bind("CommandInfoButton", &DeckUI::OnCommandInfoButton);
    bind("SkinSelect", &DeckUI::OnSkinButton);
    bind("AcePopupButton", &DeckUI::OnAcePopupButton);
    bind("SharedDesc", &DeckUI::OnSharedDescButton);

    Host::SceneObject& root = Owner();
    // The order of the children is the order of the slots: the first child of ActiveAnchors takes
    // the first card of the deck.
    mActiveAnchors = CollectAnchors(root, "ActiveAnchors");
    mInvenAnchors = CollectAnchors(root, "InvenAnchors");
    mRemainAnchors = CollectAnchors(root, "RemainAnchors");
    mSharedAnchors = CollectAnchors(root, "SharedAnchors");
    mPlaceAnchor = Nimbra::NimbraTagFindExt::FindNimbraTag(root, "CardPlaceAnchor");
    mCmdrPanel = std::make_unique<CmdrPanel2>(lobby.CurrentFactData(), std::vector<SharedCardUnitFaction>{},
                                              Nimbra::NimbraTagFindExt::FindDatayard(node, "CmdrPanel"),
                                              BattleModeBits::none);
    mCmdrUI = std::make_unique<DeckCmdrUI>(*this, &node);
    // Created after the node is installed, because the manager's constructor looks up its anchors
    // under that node and binds its actions there.
    mLendLeaseManager = std::make_unique<DeckLendLeaseManager>(*this, &node);
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
    mDraggingVirtualPanel = Nimbra::NimbraTagFindExt::FindNimbraTag(root, "DraggingVirtualPanel");
    mLastAnchor = Nimbra::NimbraTagFindExt::FindNimbraTag(root, "LastAnchor");
    mDeckBackground = Nimbra::NimbraTagFindExt::FindNimbraTag(root, "DeckBackgroundImage");
    mCmdrSkillBackground = Nimbra::NimbraTagFindExt::FindNimbraTag(root, "CmdrSkillBackground");
    mRemainBackground = Nimbra::NimbraTagFindExt::FindNimbraTag(root, "RemainBackground");
    mInvenBackground = Nimbra::NimbraTagFindExt::FindNimbraTag(root, "InvenBackground");
}

Host::Transform* DeckUI::DraggingVirtualPanel() const
{
    Host::SceneObject* panel = mDraggingVirtualPanel.Get();
    return panel != nullptr ? &panel->GetTransform() : nullptr;
}

// An empty handler restores the normal tap, which goes to OnCardSelected; any other replaces it
// until the next call. Nothing happens before Init has installed the node.
void DeckUI::BindCardSelect(std::function<void(const std::string&)> handler)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    if (!handler) {
        Host::Ref<DeckUI> self = this;
        handler = [self](const std::string& id) {
            if (DeckUI* tab = self.Get())
                tab->OnCardSelected(id);
        };
    }
    node->Set("CardSelect", NimbraValue::Function(std::move(handler)));
}

// ---- Tab page

void DeckUI::OnTabEnter()
{
    // Marks left from an earlier visit are dropped first, or the update below would apply them to
    // the account.
    mPendingReadNewCards.clear();
    OnAccountUpdated();
    if (mSwipePage != nullptr) {
        mSwipePage->SetDisableScroll(false);
        // A visit starts at the top of the page, without animation.
        mSwipePage->SetScrollY(0, false, 0);
    }
    UserGuide::CheckCmdrChoice();
    UserGuide::CheckCmdrPresetOpen();
    UserGuide::CheckUnlockLendLease();
    UserGuide::CheckEpicLendLease();
    UserGuide::CompleteEpicLendLease_Tab();
    UserGuide::CheckUnlockAce();
    AcePopupUI::CheckAceRefresh();
}

// Ends what the player left open, so the next visit starts clean: a placement, the commander panel
// and a lend-lease placement, which had switched off the lobby's swipe.
void DeckUI::OnTabLeave()
{
    SetPlaceMode({});
    if (mCmdrUI != nullptr && mCmdrUI->Opened())
        mCmdrUI->OnCloseButton();
    // Sends the read marks of the whole visit in one request.
    SendPendingReadCards();
    if (mLendLeaseManager != nullptr) {
        mLendLeaseManager->ClearPlaceCard();
        mLendLeaseManager->ReleaseLendLeaseMode();
    }
}

// Undoes one step per press, a waiting card before the commander panel. False tells the caller
// that the tab had nothing to close.
bool DeckUI::HandleBackButton()
{
    if (mPlaceCard != nullptr) {
        SetPlaceMode({});
        return true;
    }
    if (mCmdrUI != nullptr && mCmdrUI->Opened()) {
        mCmdrUI->OnCloseButton();
        return true;
    }
    return false;
}

// The order matters. The faction's tiles come first, then the current deck, then the lent card,
// which writes into that deck; RefreshCards can then find the tiles for the ids in the slots.
void DeckUI::OnAccountUpdated()
{
    LobbyUI* lobby = mLobby.Get();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (lobby == nullptr || node == nullptr)
        return;
    // The server hears of read cards when the tab is left, so an account that arrives earlier may
    // still mark them as new. The marks are therefore cleared again on each update.
    ApplyPendingReadCards();
    node->Set("IsDeckUI", lobby->ActiveTabPage() == this);
    node->Set("EnableDeckShare", lobby->HaveCorps());
    node->Set("AceOpened", BattleUtil::IsAceOpened(lobby->CurrentFactData().get()));
    // The lobby's flag is true at its first update; a page made after it sets up its faction once too.
    if (lobby->FactionChanged() || mSetupFaction != lobby->CurrentFaction()) {
        mSetupFaction = lobby->CurrentFaction();
        // Rebuilds the tile map, so the lend-lease state of the old faction has to be dropped
        // right after it.
        SetupFactionCards(lobby->CurrentFaction());
        if (mLendLeaseManager != nullptr)
            mLendLeaseManager->SetupLendLeaseCard();
    }
    // Has to come before UpdateLendLease, which changes slot 7 of the deck chosen here.
    UpdateCmdrDeckData();
    if (mLendLeaseManager != nullptr)
        mLendLeaseManager->UpdateLendLease();
    RefreshCards();
    RefreshCmdrPanel();
    if (mCmdrUI != nullptr)
        mCmdrUI->OnAccountUpdated();
    if (mLendLeaseManager != nullptr)
        mLendLeaseManager->EnableLendLease();
}

// ---- New-card marks

void DeckUI::SetCardAsRead(const std::string& cardId, CardItemObj& /*cardItem*/)
{
    // Collected here and applied to the account by the local update; the request goes out later
    // from SendPendingReadCards.
    mPendingReadNewCards.insert(cardId);
    AccountEvents::FireLocalUpdate();
}

void DeckUI::ApplyPendingReadCards()
{
    LobbyUI* lobby = mLobby.Get();
    AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (faction == nullptr)
        return;
    for (const std::string& id : mPendingReadNewCards) {
        // An id that is not in the current faction's inventory is skipped.
        const auto found = faction->CardInven.find(id);
        if (found == faction->CardInven.end())
            continue;
        // The inventory stores a card as one packed number, so it is unpacked, its new mark
        // cleared, and packed again by SetCardInvenInfo.
        CardInvenInfo info = CardInvenInfo::FromUInt(found->second);
        if (!info.IsValid())
            continue;
        info.IsNewCard = false;
        faction->SetCardInvenInfo(id, info);
    }
}

void DeckUI::SendPendingReadCards()
{
    LobbyUI* lobby = mLobby.Get();
    if (mPendingReadNewCards.empty() || lobby == nullptr)
        return;
    C_ClearNewCards request;
    request.Faction = lobby->CurrentFaction();
    // Copied into the request before the set is cleared.
    request.Cards.assign(mPendingReadNewCards.begin(), mPendingReadNewCards.end());
    // Cleared without waiting for the reply, so a second call sends nothing until new marks are
    // collected.
    mPendingReadNewCards.clear();
    if (ServerComm* comm = GetServerComm())
        comm->Send<S_ClearNewCards>("ClearNewCards", request,
                                    [](const S_ClearNewCards& reply, const std::any&) {
                                        // A reply without an account changes nothing here.
                                        if (reply.Account != nullptr)
                                            AccountExt::ApplyToTorkaAccount(reply.Account);
                                    });
}

// ---- Cards

void DeckUI::SetupFactionCards(Faction faction)
{
    // Destroyed explicitly because other holders, such as the lend-lease manager, may keep a tile
    // alive after the map lets it go.
    for (auto& [id, card] : mAllCards)
        if (card != nullptr)
            card->Destroy();
    mAllCards.clear();
    mActiveCards.clear();
    mInvenCards.clear();
    mRemainCards.clear();
    mSharedCards.clear();
    mPlaceCard = nullptr;
    // Empty rows are skipped, and of rows with the same id the first one gets the tile.
    for (const std::shared_ptr<CardData>& row : BattleUtil::GetFactionCards(faction))
        if (row != nullptr && !mAllCards.contains(row->id))
            mAllCards.emplace(row->id, std::make_shared<CardItemObj>(mDatayard.Get(), row->id));
}

// Picks the deck that the rest of the tab works on. Without a commander there is no deck, and the
// lists built from it stay empty.
void DeckUI::UpdateCmdrDeckData()
{
    LobbyUI* lobby = mLobby.Get();
    const std::shared_ptr<Account>& account = GetAccount();
    mCmdrData = lobby != nullptr ? lobby->CurrentCmdrData() : nullptr;
    mPresetIndex = account != nullptr ? AccountExt::GetCurrentPreset(*account) : 0;
    mDeckData = mCmdrData != nullptr ? mCmdrData->GetDeckData(mPresetIndex) : nullptr;
    if (mDeckData != nullptr && !mDeckData->Cards.has_value()) {
        // Repaired here with the first owned cards; the server hears of it when the player edits the deck.
        std::vector<std::string> cards;
        if (const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr)
            for (const auto& [id, packed] : faction->CardInven) {
                // Stops at eight cards. A player who owns five gets a deck of five, so code that
                // uses slot 7 has to check the size.
                if (cards.size() >= 8)
                    break;
                cards.push_back(id);
            }
        mDeckData->Cards = std::move(cards);
        SendCrashLog("DeckUI: Cards==null. Account=" + (account != nullptr ? account->Id : std::string()) +
                         ", Category=" + (lobby != nullptr ? lobby->CurrentCategory() : std::string()) +
                         ", Preset=" + std::to_string(mPresetIndex),
                     "DeckUI.UpdateCmdrDeckData", Host::LogType::Exception);
    }
    // Taken after the repair but before UpdateLendLease runs, so an id written into slot 7 later
    // in the same update is not part of it.
    mSyncedDeckJson = mDeckData != nullptr ? OstrelLib::LJson::ToJson(*mDeckData) : std::string();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("CmdrPresetIndex", mPresetIndex);
}

// Turns the deck's commander skills into card changes and refreshes the tiles with them. Sorting,
// average cost and the command popup use the result.
void DeckUI::UpdateCardData()
{
    std::vector<std::shared_ptr<CmdrSkillData>> skills;
    const auto& data = GetGameData();
    if (mDeckData != nullptr && mDeckData->Skills.has_value() && data != nullptr &&
        data->BattleDatasheet != nullptr)
        for (const std::string& id : *mDeckData->Skills) {
            // A skill id that is unknown to the datasheet is skipped and adds no change.
            const auto found = data->BattleDatasheet->CmdrSkillData.find(id);
            if (found != data->BattleDatasheet->CmdrSkillData.end() && found->second != nullptr)
                skills.push_back(found->second);
        }
    mCardChange = CmdrCardChange::CreateFromSkills(skills);
    const CardItemObj* lent = mLendLeaseManager != nullptr ? mLendLeaseManager->LendLeaseCard() : nullptr;
    LobbyUI* lobby = mLobby.Get();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    for (auto& [id, card] : mAllCards) {
        if (card == nullptr)
            continue;
        // The lent tile is recognised by its pointer, not its id, and its level is capped at the
        // faction's: a level 12 card in a level 9 faction refreshes at 9.
        if (card.get() == lent) {
            const int32_t level = card->ItemData().CardLevel();
            card->LendLeaseRefresh(&mCardChange, true,
                                   faction != nullptr ? std::min(faction->FactionLevel.Level, level) : level);
        } else {
            card->Refresh(&mCardChange);
        }
    }
}

// Data first, because sorting reads the changed cards; the scroll range last, because it measures
// the arranged page.
void DeckUI::RefreshCards()
{
    UpdateCardData();
    ArrangeCards(false);
    SetScrollRange();
}

// Sorts the tiles into the four lists, publishes the figures and moves the tiles to their anchors.
// A tile goes into at most one of the three lower lists, and deck cards and the lent card stay out
// of them.
void DeckUI::ArrangeCards(bool smooth)
{
    mActiveCards.clear();
    mInvenCards.clear();
    mRemainCards.clear();
    mSharedCards.clear();
    if (mDeckData != nullptr && mDeckData->Cards.has_value())
        for (const std::string& id : *mDeckData->Cards) {
            const auto found = mAllCards.find(id);
            // An id without a tile keeps its slot as null. If slot 3 is unknown, the card of slot
            // 4 still goes to the fifth anchor.
            mActiveCards.push_back(found != mAllCards.end() ? found->second : nullptr);
        }
    const CardItemObj* lent = mLendLeaseManager != nullptr ? mLendLeaseManager->LendLeaseCard() : nullptr;
    for (const auto& [id, card] : mAllCards) {
        if (card == nullptr || card.get() == lent ||
            std::find(mActiveCards.begin(), mActiveCards.end(), card) != mActiveCards.end())
            continue;
        // Tested before ownership, so an owned shared card is listed with the shared cards and not
        // with the inventory.
        if (card->SharedCard())
            mSharedCards.push_back(card);
        else if (card->HaveInven())
            mInvenCards.push_back(card);
        else
            mRemainCards.push_back(card);
    }
    PublishCounts();
    PublishAverageMp();
    const auto& local = GetLocalData();
    // Without saved settings the cards are sorted by cost.
    SortCardsByCriteria(mDatayard.Get(), mInvenCards,
                        local != nullptr ? local->CurrentSort : DeckSortCriteria::MP);
    SortByArena(mRemainCards);
    SortByArena(mSharedCards);
    PlaceList(mActiveCards, mActiveAnchors, smooth);
    // Has to follow PlaceList, which switches the ace mark off on the tiles it handles.
    RefreshActiveMarks();
    // While a card waits to be placed, the three lower lists are rebuilt but their tiles stay
    // where they are.
    if (mPlaceCard == nullptr) {
        PlaceList(mInvenCards, mInvenAnchors, smooth);
        PlaceList(mRemainCards, mRemainAnchors, smooth);
        PlaceList(mSharedCards, mSharedAnchors, smooth);
    }
}

// Rebuilds the deck row alone. The lower lists, the counts and the average keep their values until
// the next ArrangeCards.
void DeckUI::ArrangeActiveCards(bool smooth)
{
    mActiveCards.clear();
    if (mDeckData != nullptr && mDeckData->Cards.has_value())
        for (const std::string& id : *mDeckData->Cards) {
            const auto found = mAllCards.find(id);
            mActiveCards.push_back(found != mAllCards.end() ? found->second : nullptr);
        }
    PlaceList(mActiveCards, mActiveAnchors, smooth);
    RefreshActiveMarks();
}

void DeckUI::PlaceList(const std::vector<CardPtr>& cards,
                       const std::vector<Host::Ref<Host::SceneObject>>& anchors, bool smooth)
{
    // Cards beyond the last anchor are not moved.
    const size_t count = std::min(cards.size(), anchors.size());
    for (size_t i = 0; i < count; ++i) {
        CardItemObj* card = cards[i].get();
        Host::SceneObject* anchorObj = anchors[i].Get();
        Host::Transform* anchor = anchorObj != nullptr ? &anchorObj->GetTransform() : nullptr;
        Host::Transform* tm = card != nullptr ? card->ItemTm() : nullptr;
        if (tm == nullptr || anchor == nullptr)
            continue;
        // A tile already under its anchor is left alone, so an update that changes nothing starts
        // no new movement.
        if (tm->Parent() != anchor) {
            SmoothMove& mover =
                OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<SmoothMove>(tm->Owner());
            // With a time of zero the tile takes its place without the slide.
            mover.MoveTo(anchor, Host::Vector3::Zero(), Host::Vector3::One(), smooth ? DeckUI::MoveSec : 0.0f,
                         nullptr, {});
            tm->SetLocalRotation(Host::Quaternion::Identity());
        }
        // Cleared for moved and unmoved tiles alike, since a former ace may now stand elsewhere;
        // RefreshActiveMarks sets it again for slot 0.
        if (Nimbra::NimbraDatayard* cardNode = card->Datayard())
            cardNode->Set("IsActiveAce", false);
    }
}

// Reads mActiveCards, so it must run after the deck row is rebuilt and placed.
void DeckUI::RefreshActiveMarks()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // The ace counts in the first slot; an ace card elsewhere in the deck gets no mark.
    CardItemObj* ace = !mActiveCards.empty() ? mActiveCards[0].get() : nullptr;
    const bool activeAce = ace != nullptr && ace->IsAce();
    if (activeAce && ace->Datayard() != nullptr)
        ace->Datayard()->Set("IsActiveAce", true);
    node->Set("IsActiveAceFrame", activeAce);
    // Slot 7 gets the lend-lease shadow when its tile is the very one the manager holds.
    if (mActiveCards.size() > 7 && mActiveCards[7] != nullptr)
        node->Set("IsActiveLendleaseShadow", mLendLeaseManager != nullptr &&
                                                 mActiveCards[7].get() == mLendLeaseManager->LendLeaseCard());
}

// Counts from the four lists, so ArrangeCards calls it once they are filled.
void DeckUI::PublishCounts()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // A lent card sits in the map and the deck but does not belong to the faction, so the totals
    // leave it out.
    const int32_t lent =
        mLendLeaseManager != nullptr && mLendLeaseManager->LendLeaseCard() != nullptr ? 1 : 0;
    int32_t sharedAll = 0;
    for (const auto& [id, card] : mAllCards)
        if (card != nullptr && card->SharedCard())
            ++sharedAll;
    const auto active = static_cast<int32_t>(std::count_if(
        mActiveCards.begin(), mActiveCards.end(), [](const CardPtr& card) { return card != nullptr; }));
    const auto inven = static_cast<int32_t>(mInvenCards.size());
    const auto shared = static_cast<int32_t>(mSharedCards.size());
    // ArrangeCards puts no null into this list, so the tiles are read unchecked.
    const auto haveShared = static_cast<int32_t>(std::count_if(
        mSharedCards.begin(), mSharedCards.end(), [](const CardPtr& card) { return card->HaveInven(); }));
    // With 60 tiles, of which one is lent and five are shared, the total is 54.
    node->Set("TotalCardCount", static_cast<int32_t>(mAllCards.size()) - lent - sharedAll);
    node->Set("ActiveCardCount", active);
    node->Set("InvenCardCount", inven);
    // With eight active cards, one of them lent, and 30 in the inventory, 37 cards count as found.
    node->Set("FoundCardCount", active - lent + inven);
    node->Set("RemainCardCount", static_cast<int32_t>(mRemainCards.size()));
    node->Set("SharedCardCount", shared);
    node->Set("HaveSharedCardCount", haveShared);
    // The height of the shared-card area: a header and rows of four.
    node->Set("SharedSize", shared == 0 ? 0 : 350 + 235 * (shared / 4));
}

void DeckUI::PublishAverageMp()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // No slots at all gives an empty text, while slots without a usable card give 0.0.
    if (mActiveCards.empty()) {
        node->Set("AverageMp", std::string());
        return;
    }
    int32_t total = 0;
    int32_t counted = 0;
    // Empty slots are left out of the divisor too: costs of 2 and 4 beside an empty slot average
    // 3.0, not 2.0.
    for (const CardPtr& card : mActiveCards)
        if (const CardData* data = Changed(card)) {
            total += data->mpCost;
            ++counted;
        }
    const double average = counted > 0 ? static_cast<double>(total) / counted : 0.0;
    // One decimal, halves away from zero (3.25 shows 3.3).
    char text[32];
    // Rounded before printing because printf works on the binary value and may turn an exact half
    // down to the even digit.
    std::snprintf(text, sizeof(text), "%.1f", std::round(average * 10.0) / 10.0);
    const TorkaString* strings = String();
    // The text is built with a point and then gets the separator of the current language.
    node->Set("AverageMp", strings != nullptr ? strings->ApplyDecimalSeparator(text) : std::string(text));
}

// Mended: the original comparison put a mirror card (MP) or a special card (Category) on the right ahead
// of the left card without looking at the left one, which is no strict weak order and must not reach a
// sort. Those cards form a group of their own that comes first, each group ordered by the chain, in a
// stable sort so that equal cards keep their order and screens repeat.
void DeckUI::SortCardsByCriteria(Nimbra::NimbraDatayard* datayard, std::vector<CardPtr>& cards,
                                 DeckSortCriteria sortCriteria)
{
    // Published even when the list is empty, so the sort button's label follows the choice.
    if (datayard != nullptr)
        datayard->Set("SortMethod", OstrelLib::LEnum<DeckSortCriteria>::ToString(sortCriteria));
    switch (sortCriteria) {
    case DeckSortCriteria::MP:
        StableSortBy(cards, [](const CardData& c, const CardItemObj&) {
            // The leading 0 or 1 forms the groups: a mirror card of cost 5 has keys starting 0, 5
            // and comes before a card of cost 1 with 1, 1.
            return SortKeys{c.cardType2 == CardType2::mirror ? 0 : 1, c.mpCost, Rarity(c), c._index};
        });
        break;
    case DeckSortCriteria::Category:
        StableSortBy(cards, [](const CardData& c, const CardItemObj&) {
            // Special cards get 0 and lead whatever their type value is; the others follow by
            // type, then rarity.
            return SortKeys{c.cardType == CardType::special ? 0 : 1, static_cast<int32_t>(c.cardType),
                            Rarity(c), c._index};
        });
        break;
    case DeckSortCriteria::Grade:
        StableSortBy(cards, [](const CardData& c, const CardItemObj&) {
            // The last key is a constant filler, since this order needs three.
            return SortKeys{Rarity(c), c.mpCost, c._index, 0};
        });
        break;
    case DeckSortCriteria::Level:
        StableSortBy(cards, [](const CardData& c, const CardItemObj& tile) {
            // Negated to put high levels first: 12 becomes -12 and sorts before -9. The level
            // comes from the tile because it belongs to the player's card, not to the data row.
            return SortKeys{-tile.ItemData().CardLevel(), Rarity(c), c.mpCost, 0};
        });
        break;
    default:
        // A value outside the four criteria leaves the order as it was.
        break;
    }
}

// The fixed order of the missing and shared cards, which the player's sort choice does not touch.
void DeckUI::SortByArena(std::vector<CardPtr>& cards)
{
    StableSortBy(cards, [](const CardData& c, const CardItemObj&) {
        return SortKeys{static_cast<int32_t>(c.arena), Rarity(c), c.mpCost, 0};
    });
}

bool DeckUI::IsCardUsedInDeck(const std::string& cardId) const
{
    return GetIndexOfActiveCard(cardId) >= 0;
}

// Searches the deck's stored ids, so it also finds a card that has no tile. An empty id or a
// missing deck gives -1.
int32_t DeckUI::GetIndexOfActiveCard(const std::string& cardId) const
{
    if (cardId.empty() || mDeckData == nullptr || !mDeckData->Cards.has_value())
        return -1;
    const auto& cards = *mDeckData->Cards;
    const auto found = std::find(cards.begin(), cards.end(), cardId);
    return found != cards.end() ? static_cast<int32_t>(found - cards.begin()) : -1;
}

// Compares the changed card ids of the tiles in the slots, not pointers, so a different tile of
// the same card matches as well. Gives -1 when no slot has it.
int32_t DeckUI::GetIndexOnActive(const CardItemObj& item) const
{
    for (size_t i = 0; i < mActiveCards.size(); ++i)
        if (mActiveCards[i] != nullptr &&
            mActiveCards[i]->ItemData().ChangedCardId() == item.ItemData().ChangedCardId())
            return static_cast<int32_t>(i);
    return -1;
}

// True while an ordinary card waits, while the lend-lease chooser exists, even if it is closing,
// or while a lent card waits.
bool DeckUI::PlaceMode() const
{
    if (mPlaceCard != nullptr)
        return true;
    return mLendLeaseManager != nullptr &&
           (mLendLeaseManager->Popup() != nullptr || mLendLeaseManager->PlaceCard() != nullptr);
}

// ---- Scrolling

void DeckUI::SetScrollRange()
{
    // Measured at once and again a second later, so that a layout still settling at the first
    // measurement ends with the right range.
    SetScrollRangeNow();
    LobbyUI* lobby = mLobby.Get();
    // The delayed pass runs on the lobby, so it is skipped when the lobby is inactive or another
    // tab is showing.
    if (lobby == nullptr || !lobby->Owner().ActiveInHierarchy() || lobby->ActiveTabPage() != this)
        return;
    Host::Ref<DeckUI> self = this;
    mScrollSettle.DelayedCall(lobby, kScrollSettleSec, [self] {
        if (DeckUI* tab = self.Get())
            tab->SetScrollRangeNow();
    });
}

// Finds the lowest visible area, moves the last anchor to its bottom edge and gives the anchor to
// the swipe page as the end of the scroll range.
void DeckUI::SetScrollRangeNow()
{
    const auto tm = [](const Host::Ref<Host::SceneObject>& object) {
        return object.Get() != nullptr ? &object->GetTransform() : nullptr;
    };
    Host::Transform* last = tm(mLastAnchor);
    if (last == nullptr)
        return;
    Host::Transform* background = tm(mDeckBackground);
    Host::Transform* target = nullptr;
    // An open commander panel decides the height. Otherwise it is the area of missing cards, or
    // the inventory when that area is hidden.
    if (mCmdrUI != nullptr && mCmdrUI->Opened())
        target = tm(mCmdrSkillBackground);
    if (target == nullptr) {
        target = tm(mRemainBackground);
        if (target == nullptr || !target->Owner().ActiveInHierarchy())
            target = tm(mInvenBackground);
    }
    // The last anchor sits on the bottom edge of the target.
    if (target != nullptr && last->Parent() != nullptr) {
        // Measured in the space of the anchor's parent, because the result goes into a local
        // position. A target reaching from -2400 to -900 puts the anchor at y -2400.
        const Host::Bounds box = Host::Widget::CalculateRelativeWidgetBounds(*last->Parent(), *target);
        Host::Vector3 pos = last->LocalPosition();
        pos.y = box.Min().y;
        last->SetLocalPosition(pos);
    }
    if (mSwipePage != nullptr) {
        // Done even when no target was found; the range then ends at the anchor's present
        // position.
        mSwipePage->SetScrollRange(*last, kScrollMargin);
        mSwipePage->RefreshBgImageHeight(background);
    }
}

// ---- Commander, preset and other buttons

void DeckUI::ChangePreset(const std::string& category, int32_t presetIndex)
{
    OnCmdrCategoryButton(category);
    OnCmdrPresetButton(presetIndex);
}

void DeckUI::OnCmdrCategoryButton(const std::string& category)
{
    // On a refusal nothing is refreshed and the other sound plays.
    if (!DeckHandler::ChangeCmdr(category)) {
        PlayUISound2();
        return;
    }
    PlayUISound1();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->TriggerEvent("RefreshCmdrInfo", {NimbraValue(true)});
    if (mCmdrUI != nullptr)
        mCmdrUI->InitPassiveSkilInfo();
    UserGuide::CompleteCmdrChoice();
}

void DeckUI::OnCmdrPresetButton(int32_t presetIndex)
{
    // The guide step counts as done by the tap itself, even if the preset is then refused.
    UserGuide::CompleteCmdrPresetOpen();
    if (!DeckHandler::ChangePreset(presetIndex)) {
        PlayUISound2();
        return;
    }
    PlayUISound1();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->TriggerEvent("RefreshCmdrInfo", {NimbraValue(true)});
}

// Does nothing when the panel is open, so a repeated request does not run the opening steps again.
void DeckUI::OpenCmdrSkillEdit()
{
    if (mCmdrUI == nullptr || !mCmdrUI->Opened())
        OnOpenCmdrButton();
}

void DeckUI::OnOpenCmdrButton()
{
    // Placements of both kinds are ended, here and below, so that no card waits behind the open
    // panel.
    SetPlaceMode({});
    if (mSwipePage != nullptr)
        mSwipePage->SetScrollY(0, false, DeckUI::MoveSec);
    if (mCmdrUI != nullptr)
        mCmdrUI->OnOpenButton();
    if (mLendLeaseManager != nullptr) {
        mLendLeaseManager->ClearPlaceCard();
        mLendLeaseManager->ReleaseLendLeaseMode();
    }
}

void DeckUI::OnSortCardButton()
{
    // Ends a placement first, because ArrangeCards does not move the lower lists while a card
    // waits.
    SetPlaceMode({});
    PlayUISound1();
    if (const auto& local = GetLocalData()) {
        const auto current = static_cast<int32_t>(local->CurrentSort);
        // Steps through the four criteria and wraps round: 0, 1, 2, 3, then 0 again.
        local->CurrentSort = static_cast<DeckSortCriteria>(current == 3 ? 0 : current + 1);
        local->Save();
    }
    ArrangeCards(true);
}

// Publishes the faction's commander categories as numbered keys and then updates the commander
// panel for the current one.
void DeckUI::RefreshCmdrPanel()
{
    LobbyUI* lobby = mLobby.Get();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (lobby == nullptr || node == nullptr)
        return;
    if (const auto* categories = BattleUtil::GetFactionCategories(lobby->CurrentFaction())) {
        int32_t n = 1;
        for (const auto& category : *categories) {
            if (category == nullptr)
                continue;
            // Numbers start at 1 and a null entry uses none: with a null between two categories,
            // they still become 1 and 2.
            const std::string number = std::to_string(n++);
            node->Set("Category_" + number, category->category);
            node->Set("Selected_" + number, category->category == lobby->CurrentCategory());
            node->Set("IsLocked_" + number, false);
        }
    }
    if (mCmdrPanel != nullptr)
        mCmdrPanel->UpdateData(lobby->CurrentFactData(), lobby->CurrentCategory(), mPresetIndex, true, true);
}

void DeckUI::OnDeckSharePopupButton()
{
    // Refused without a sound or notice while a card waits or when there is no deck.
    if (PlaceMode() || mDeckData == nullptr)
        return;
    LobbyUI* lobby = mLobby.Get();
    if (lobby == nullptr || !lobby->HaveCorps()) {
        LobbyUtil::ShowNotify(
            TextOrShellText("System.Message.CantShareDeck", "Join a corps to share your deck."), true);
        return;
    }
    const CardItemObj* ace = !mActiveCards.empty() ? mActiveCards[0].get() : nullptr;
    if (ace != nullptr && ace->IsAce() && mDeckData->Cards.has_value() && !mDeckData->Cards->empty()) {
        // The suffix for the ace goes on a copy, since mDeckData is the deck the tab itself works
        // with. The first id "x" is shared as "x_Ace", and the deck keeps "x".
        Torka::DeckData copy;
        copy.Category = mDeckData->Category;
        copy.Cards = mDeckData->Cards;
        copy.Skills = mDeckData->Skills;
        (*copy.Cards)[0] += "_Ace";
        CorpsSharePopupUI::Open(mDatayard.Get(), copy);
        return;
    }
    CorpsSharePopupUI::Open(mDatayard.Get(), *mDeckData);
}

void DeckUI::OnAcePopupButton()
{
    if (PlaceMode())
        return;
    LobbyUI* lobby = mLobby.Get();
    // Checked again at the tap, with a notice, although AceOpened was already published by the
    // last update.
    if (lobby == nullptr || !BattleUtil::IsAceOpened(lobby->CurrentFactData().get())) {
        LobbyUtil::ShowNotify(TextOrShellText("Ace.System.Error", "Ace cards are not open yet."), true);
        return;
    }
    UserGuide::CompleteUnlocAce();
    PlayUISound1();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->AddLayer<AcePopupUI>()->Init(mDatayard.Get());
}

void DeckUI::OnCommandInfoButton()
{
    // Hands over the changes built by the last UpdateCardData, so the popup matches what the tiles
    // show.
    if (CommandInfoPopupUI* popup = CommandInfoPopupUI::Open())
        popup->Init(mDatayard.Get(), mCardChange);
}

void DeckUI::OnSharedDescButton()
{
    PlayUISound2();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        if (InfoPopupUI* info = manager->AddLayer<InfoPopupUI>())
            info->Init(mDatayard.Get(),
                       TextOrShellText("System.Text.NeutralFactionTitle", "NeutralFactionTitle"),
                       TextOrShellText("System.Text.NeutralFactionDesc_1", "NeutralFactionDesc_1"));
}

}  // namespace Torka
