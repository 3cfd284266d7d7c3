// The deck tab (lobby tab 1): the commander panel with its categories and three presets, the eight deck
// slots (slot 0 the Ace slot, slot 7 the lend-lease slot), and below them the owned cards outside the
// deck, the faction's cards not owned yet and the cards of shared unit factions. One tile per card of the
// faction lives in four ordered lists mapped onto four lists of anchors, re-sorted and re-placed after
// every change. Editing: a tap opens a card's menu (or places the waiting card), a hold on an owned card
// outside the deck waits to place it, a hold on a deck card drags it onto another slot to swap the two.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/LobbyUI.h"

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
class Widget;
}  // namespace Host
namespace OstrelLib::Engine {
class LSwipeFramePage;
}

namespace Torka {

class CmdrPanel2;
class DeckCmdrUI;
class DeckLendLeaseManager;
class DeckUI;
enum class DeckSortCriteria : int32_t;

// Drags a deck card onto another slot: on every card tile ("Widgets/UnitCard" carries it). It always
// talks to the lobby's deck tab.
class CardDraggable : public Host::Cloneable<CardDraggable>, public Host::TouchReceiver
{
public:
    CardDraggable() = default;
    // A copy starts unhooked: its tile hooks it up.
    CardDraggable(const CardDraggable& other) : Cloneable(other) {}

    // Keeps the widget and its model, installs (or reuses) the node on the card object under dataParent
    // and collects every widget below the card.
    void Init(CardItemObj& cardItemObj, Nimbra::NimbraDatayard* dataParent);
    // Forward: under the deck tab's "DraggingVirtualPanel", keeping the world position. Back: to the
    // remembered parent when caller is "ReturnBack".
    void ChangeDepthForward(bool isForward, const char* caller = nullptr);
    // Swaps two entries when both indexes lie in 0..count-1, else does nothing.
    template <class T> static void SwapElements(std::vector<T>* list, int32_t index1, int32_t index2)
    {
        const auto count = list != nullptr ? static_cast<int32_t>(list->size()) : 0;
        if (index1 < 0 || index2 < 0 || index1 >= count || index2 >= count)
            return;
        std::swap((*list)[static_cast<size_t>(index1)], (*list)[static_cast<size_t>(index2)]);
    }

    // TouchReceiver
    void OnPress(bool press) override;
    void OnDrag(Host::Vector3 delta) override;

    // The tile that owns this component (it destroys the component's object when it goes).
    CardItemObj* Card() const { return mCardItemObj; }

private:
    static DeckUI* Deck();
    // The current touch's screen point at the UI camera's near clip plane, in world space.
    Host::Vector3 TouchPoint() const;
    void ReturnCard(DeckUI& deck);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    CardItemObj* mCardItemObj = nullptr;
    std::optional<CardItemData> mCardItemData;
    Host::Ref<Host::SceneObject> originParent;
    Host::Vector3 originPos;
    Host::Vector3 dragOffset;
    std::vector<Host::Ref<Host::Widget>> widgets;
};

class DeckUI : public Host::Cloneable<DeckUI, LobbyTabPage>
{
public:
    L_UI_LAYER(DeckUI)
    using CardPtr = std::shared_ptr<CardItemObj>;
    // The glide of a tile to its anchor.
    static constexpr float MoveSec = 0.3f;
    // The page's scroll that shows the deck row with a card waiting to be placed.
    static constexpr float PlaceScrollY = 260;
    // The margin kept around a card menu scrolled into view.
    static constexpr float MenuMargin = 160;
    static constexpr int32_t LendLeaseSlot = 7;
    // Negative when left comes first.
    using CardCompare = std::function<int32_t(const CardItemObj& left, const CardItemObj& right)>;

    DeckUI();
    DeckUI(const DeckUI& other);
    ~DeckUI() override;

    // LobbyTabPage
    void Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent) override;
    void OnTabEnter() override;
    void OnTabLeave() override;
    bool HandleBackButton() override;
    void OnTabReenter() override {}
    void OnAccountUpdated() override;
    void Close(bool /*immediate*/) override {}
    void OnDestroy() override;

    void SetupFactionCards(Faction faction);
    void UpdateCardData();
    void RefreshCards();
    void ArrangeCards(bool smooth);
    void ArrangeActiveCards(bool smooth);
    void SetScrollRange();
    // Publishes "SortMethod" on the node and sorts: MP, Category and Grade by their chains, mirror cards
    // (MP) or special cards (Category) first, each group by the chain; Level by level descending, grade,
    // MP; Count keeps the order. Stable, so equal cards keep their order.
    static void SortCardsByCriteria(Nimbra::NimbraDatayard* datayard, std::vector<CardPtr>& cards,
                                    DeckSortCriteria sortCriteria);
    // The not-owned and shared lists: arena, grade, MP cost, each ascending (stable).
    static void SortByArena(std::vector<CardPtr>& cards);
    bool IsCardUsedInDeck(const std::string& cardId) const;
    int32_t GetIndexOfActiveCard(const std::string& cardId) const;
    int32_t GetIndexOnActive(const CardItemObj& item) const;
    void ChangePreset(const std::string& category, int32_t presetIndex);
    void OpenCmdrSkillEdit();
    void OnOpenCmdrButton();
    // A card waits to be placed or the lend-lease slot is busy.
    bool PlaceMode() const;

    // Editing.
    void OnCardSelected(const std::string& cardId);
    void OnCardHold(const std::string& cardId);
    void SetPlaceMode(const std::string& cardId);
    void MoveCard(const std::string& cardId);
    void SetDragMode(CardItemObj& draggedCard, CardItemObj* underCard, bool dragMode);
    void TriggerAnimEvent(const std::string& eventName, bool param);
    // Sends "Deck" only when the deck's JSON differs from the last synced JSON.
    void CommitDeckChanges(std::function<void()> onSuccess = {});
    void ShowContextMenu(CardItemObj& cardItem);
    void OnSkinButton(const std::string& cardId);
    void SetCardAsRead(const std::string& cardId, CardItemObj& cardItem);
    // Swaps deck slots a and b, glides the two tiles and commits.
    void SwitchCard(int32_t a, int32_t b);

    // Buttons.
    void OnCmdrCategoryButton(const std::string& category);
    void OnCmdrPresetButton(int32_t presetIndex);
    void OnSortCardButton();
    void OnDeckSharePopupButton();
    void OnCommandInfoButton();
    void OnAcePopupButton();
    void OnSharedDescButton();

    // Read-only state.
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    DeckLendLeaseManager* LendLeaseManager() const { return mLendLeaseManager.get(); }
    const CmdrCardChange& CardChanger() const { return mCardChange; }
    const std::shared_ptr<Torka::CmdrData>& CmdrData() const { return mCmdrData; }
    const std::shared_ptr<Torka::DeckData>& DeckData() const { return mDeckData; }
    tsl::ordered_map<std::string, CardPtr>& AllCards() { return mAllCards; }
    const tsl::ordered_map<std::string, CardPtr>& AllCards() const { return mAllCards; }
    DeckCmdrUI* CmdrUI() const { return mCmdrUI.get(); }
    int32_t PresetIndex() const { return mPresetIndex; }
    OstrelLib::Engine::LSwipeFramePage* SwipePage() const { return mSwipePage; }
    LobbyUI* Lobby() const { return mLobby.Get(); }
    const std::vector<CardPtr>& ActiveCards() const { return mActiveCards; }
    const std::vector<CardPtr>& InvenCards() const { return mInvenCards; }
    const std::vector<CardPtr>& RemainCards() const { return mRemainCards; }
    const std::vector<CardPtr>& SharedCards() const { return mSharedCards; }
    CardItemObj* PlaceCard() const { return mPlaceCard.get(); }
    bool IsDragMode() const { return isDragMode; }
    const std::string& SyncedDeckJson() const { return mSyncedDeckJson; }
    const tsl::ordered_set<std::string>& PendingReadNewCards() const { return mPendingReadNewCards; }
    Host::Transform* DraggingVirtualPanel() const;
    // The "CardSelect" action: the tap handler, or the lend-lease slot's swap while its card waits.
    void BindCardSelect(std::function<void(const std::string&)> handler);

private:
    void ApplyPendingReadCards();
    void SendPendingReadCards();
    void UpdateCmdrDeckData();
    void RefreshCmdrPanel();
    void PlaceList(const std::vector<CardPtr>& cards,
                   const std::vector<Host::Ref<Host::SceneObject>>& anchors, bool smooth);
    void RefreshActiveMarks();
    void PublishCounts();
    void PublishAverageMp();
    void SetScrollRangeNow();

    Host::Ref<LobbyUI> mLobby;
    OstrelLib::Engine::LSwipeFramePage* mSwipePage = nullptr;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::unique_ptr<CmdrPanel2> mCmdrPanel;
    std::vector<Host::Ref<Host::SceneObject>> mActiveAnchors, mInvenAnchors, mRemainAnchors, mSharedAnchors;
    Host::Ref<Host::SceneObject> mPlaceAnchor;
    Host::Ref<Host::SceneObject> mDraggingVirtualPanel;
    // The scroll range's objects, found once: the last anchor, the page background and the bottom targets.
    Host::Ref<Host::SceneObject> mLastAnchor, mDeckBackground, mCmdrSkillBackground, mRemainBackground,
        mInvenBackground;
    std::shared_ptr<Torka::CmdrData> mCmdrData;
    int32_t mPresetIndex = 0;
    std::shared_ptr<Torka::DeckData> mDeckData;
    std::string mSyncedDeckJson;
    tsl::ordered_map<std::string, CardPtr> mAllCards;
    std::vector<CardPtr> mActiveCards, mInvenCards, mRemainCards, mSharedCards;
    CardPtr mPlaceCard;
    CmdrCardChange mCardChange;
    std::unique_ptr<DeckCmdrUI> mCmdrUI;
    std::optional<CardItemData> mDraggedCard;
    tsl::ordered_set<std::string> mPendingReadNewCards;
    std::unique_ptr<DeckLendLeaseManager> mLendLeaseManager;
    bool isDragMode = false;
    std::optional<Faction> mSetupFaction;
    bool mTilesReleased = false;
    OstrelLib::Engine::LRoutine mScrollSettle;
};

}  // namespace Torka
