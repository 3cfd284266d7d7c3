// The two tabs of the Ace popup, each on its own child node of the popup: the normal tab (the season's
// rotation and chosen cards, the additional slots with their falling prices, the reselect button and the
// card roll animations) and the choice tab (the owned cards of the faction that can still be chosen, their
// sort, the card menu with its choice, and the scroll that keeps a low menu on screen).
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Object.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class AcePopupUI;
class CardItemObj;
enum class DeckSortCriteria : int32_t;

using AceCardPtr = std::shared_ptr<CardItemObj>;
using AceAnchorList = std::vector<Host::Ref<Host::SceneObject>>;

// Puts each widget (up to the anchors' number) under its anchor at local zero, scale one and no rotation:
// over 0.3 s when smooth, else at once. A widget already under its anchor stays.
void SetCardAnchorList(const std::vector<AceCardPtr>& cards, const AceAnchorList& anchors, bool smooth);

class AcePopupNormalTab
{
public:
    static constexpr float RollDelayStepSec = 0.1f;

    AcePopupNormalTab(AcePopupUI& parent, Nimbra::NimbraDatayard* datayard);
    ~AcePopupNormalTab();
    AcePopupNormalTab(const AcePopupNormalTab&) = delete;
    AcePopupNormalTab& operator=(const AcePopupNormalTab&) = delete;

    // The rotation and chosen cards, then the additional slots, then the scroll view laid out again.
    void Refresh();
    void RefreshCardList();
    void RefreshAdditionalCardList();
    void RefreshScrollView(bool resetPosition);

    // "CardSelect": the card's unit detail.
    void OnSelectedCard(const std::string& cardId);
    // "AdditionalSlotSelect": only the next slot, not in the season's last minute, when affordable.
    void AdditionalSlotSelect(int32_t index);
    // "ReselectButton": only with additional cards.
    void OnReselectButton();
    void PlayAdditionalCardRollingAnim(int32_t index);
    void PlayAllCardRollingAnim();
    void PlayAllAdditionalCardRollingAnim();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::vector<AceCardPtr>& CardList() const { return mCardList; }
    const std::vector<AceCardPtr>& AdditionalCardList() const { return mAdditionalCardList; }
    const AceAnchorList& CardTmList() const { return mCardTmList; }
    const AceAnchorList& AdditionalCardTmList() const { return mAdditionalCardTmList; }
    // The slot's child node "Slot_" + index, or none.
    Nimbra::NimbraDatayard* SlotNode(int32_t index) const;
    // Drops every widget.
    void Clear();

private:
    // Restarts the anchor's event handler (its object off and on, then run) with the arguments.
    void RestartRollHandler(Host::SceneObject* anchor, const std::vector<float>& args);
    void PlayRollSound();

    AcePopupUI* mParent;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mScrollView;
    tsl::ordered_map<std::string, AceCardPtr> mCards;
    std::vector<AceCardPtr> mCardList;
    AceAnchorList mCardTmList;
    tsl::ordered_map<std::string, AceCardPtr> mAdditionalCards;
    AceAnchorList mAdditionalCardTmList;
    std::vector<AceCardPtr> mAdditionalCardList;
    std::vector<std::string> mCurAdditionalCardIds;
};

class AcePopupChoiceTab
{
public:
    // A menu whose local y is below this scrolls the list up by the difference.
    static constexpr float MenuLowestY = -445;
    static constexpr int32_t ScrollSteps = 10;
    static constexpr float PurchasePlaceDelaySec = 0.2f;

    AcePopupChoiceTab(AcePopupUI& parent, Nimbra::NimbraDatayard* datayard);
    ~AcePopupChoiceTab();
    AcePopupChoiceTab(const AcePopupChoiceTab&) = delete;
    AcePopupChoiceTab& operator=(const AcePopupChoiceTab&) = delete;

    // Builds the list of owned, choosable cards that are not Ace cards yet, sorted and placed.
    void CreateChoiceList();
    // "CardSelect": the card's menu, for a shown card.
    void OnSelectedCard(const std::string& cardId);
    // "SortButton": the next criterion (MP, category, grade, level).
    void OnSortButton();
    // The menu's choice: not in the season's last minute; opens the choice popup.
    void OnChoiceCardButton();
    void CloseContextMenu();
    // Moves the menu under the shelter; a menu lower than MenuLowestY scrolls the list up to it.
    void AdjustScrollForMenu(Host::SceneObject& menu);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::vector<AceCardPtr>& CardList() const { return mCardList; }
    const std::string& SelectedCardId() const { return mSelectedCardId; }
    DeckSortCriteria Criteria() const { return mCriteria; }
    bool IsPurchaseRefresh() const { return mIsPurchaseRefresh; }
    void Clear();

private:
    void ShowContextMenu(CardItemObj& cardItem);

    AcePopupUI* mParent;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mSelectedCardId;
    AceCardPtr mSelectedCard;
    Host::Ref<Host::SceneObject> mContextShelter;
    Host::Ref<Host::SceneObject> mScrollView;
    AceAnchorList mCardTmList;
    tsl::ordered_map<std::string, AceCardPtr> mCards;
    std::vector<AceCardPtr> mCardList;
    bool mIsPurchaseRefresh = false;
    DeckSortCriteria mCriteria;
    OstrelLib::Engine::LRoutine mScrollAdjust;
    OstrelLib::Engine::LRoutine mPlaceRoutine;
};

}  // namespace Torka
