// The lend-lease slot: the last deck slot may hold a card lent by the allied faction of the same alliance
// (US with SU, GE with GO), shown at the smaller of its own level and the faction's. Elite and lower cards
// can always be lent, epic ones only while the epic lend-lease event runs. The deck tab owns the manager,
// which shows the lent card, opens the chooser and runs the placement of a chosen card into slot 7; the
// battle tab opens the reject notice when a battle is refused for a lent card that is no longer valid.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CardItemObj;
class DeckUI;
class LendLeasePopupUI;
class LobbyUI;
struct AccountFaction;
struct EventData;
enum class DeckSortCriteria : int32_t;

class DeckLendLeaseManager
{
public:
    DeckLendLeaseManager(DeckUI& deckUI, Nimbra::NimbraDatayard* datayard);
    ~DeckLendLeaseManager();

    // min(level, the lobby's current faction level); the id is not used.
    static int32_t GetLendLeaseAdjustLevel(const std::string& id, int32_t level);
    // The account updates of the deck tab.
    void UpdateLendLease();
    void SetupLendLeaseCard();
    void EnableLendLease();
    // Starts (an id) or ends (none) the placement of a chosen card.
    void SetLendLeaseMode(const std::optional<std::string>& cardId);
    void ClearPlaceCard();
    void ReleaseLendLeaseMode();
    void RemoveCard(CardItemObj* cardItem);
    void RegistInAllcard(const std::shared_ptr<CardItemObj>& cardItemObj);
    void UnregistInAllCard(const std::string& cardId);
    void ShowLendLeaseContextMenu();
    // "ShowLendLease": opens the chooser, or buzzes with the notice that says why not.
    void OnShowLendLease();
    // The lend action of the chooser's menu.
    void OnLend(const std::string& cardId);

    bool IsAlreadyActivated() const;
    bool IsLendLeased() const { return mLendLeaseCardId.has_value(); }
    const std::optional<std::string>& LendLeaseCardId() const { return mLendLeaseCardId; }
    CardItemObj* LendLeaseCard() const { return mLendLeaseCard.get(); }
    const std::shared_ptr<CardItemObj>& LendLeaseCardPtr() const { return mLendLeaseCard; }
    CardItemObj* PlaceCard() const { return mPlaceCard.get(); }
    LendLeasePopupUI* Popup() const { return mLendLeasePopupUI.Get(); }

private:
    // A tap while a chosen card waits: the swap into slot 7.
    void OnSwap(const std::string& cardId);
    void OnDetail();

    DeckUI* mDeckUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mButtonAnchor;
    Host::Ref<Host::SceneObject> mLendLeaseAnchor;
    std::optional<std::string> mLendLeaseCardId;
    std::shared_ptr<CardItemObj> mLendLeaseCard;
    std::shared_ptr<CardItemObj> mPlaceCard;
    Host::Ref<LendLeasePopupUI> mLendLeasePopupUI;
};

// The full-screen chooser of the allied cards that may be lent.
class LendLeasePopupUI : public Host::Cloneable<LendLeasePopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(LendLeasePopupUI)
    using Action = std::function<void()>;
    static constexpr float UpdateIntervalSec = 1.0f;

    LendLeasePopupUI();
    LendLeasePopupUI(const LendLeasePopupUI& other);
    ~LendLeasePopupUI() override;

    bool FullScreenUI() const override { return true; }
    // onLend gets the chosen id; the detail action is the chooser's own.
    LendLeasePopupUI* Init(DeckUI* deckUI, std::function<void(const std::string&)> onLend);
    void OnSortButton();
    void OnCardSelect(const std::string& cardId);
    // A menu whose local y lies below -325 scrolls the list and the menu up by the difference, a tenth a
    // frame for 10 frames.
    void AdjustScrollForMenu(Host::SceneObject& menu);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::vector<std::shared_ptr<CardItemObj>>& Candidates() const { return mLendLeaseList; }
    bool CanLendLeaseEpic() const { return mCanLendLeaseEpic; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void BuildCandidates();
    void PlaceCandidates(bool smooth);
    void RefreshTimeLabel();
    void ShowMenu(CardItemObj& card);
    void OnDetail();

    DeckUI* mDeckUI = nullptr;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mSelectedCardId;
    Faction mFriendFaction = Faction::none;
    AccountFaction* mFriendFactionData = nullptr;
    std::vector<Host::Ref<Host::SceneObject>> mLendLeaseTmList;
    tsl::ordered_map<std::string, std::shared_ptr<CardItemObj>> mLendLeaseCards;
    std::vector<std::shared_ptr<CardItemObj>> mLendLeaseList;
    int32_t mDeckSortCriteria = 0;
    Host::Ref<Host::SceneObject> mUIScrollView;
    std::shared_ptr<CardItemObj> mSelectedCard;
    Host::Ref<Host::SceneObject> mContextShelter;
    std::shared_ptr<EventData> mLendLeaseEpicEvent;
    bool mCanLendLeaseEpic = false;
    OstrelLib::Engine::LRoutine mScrollAdjust;
    float mUpdateTimer = 0;
    std::function<void(const std::string&)> mOnLend;
};

// The notice that a battle was refused for its lent card: "Close" goes to the deck tab with the slot
// refilled by an owned card, "Close2" only closes.
class LendLeaseEpicBattleRejectPopupUI
    : public Host::Cloneable<LendLeaseEpicBattleRejectPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(LendLeaseEpicBattleRejectPopupUI)
    // Opens the notice over the lobby, bound to the lobby's node and its deck tab.
    static LendLeaseEpicBattleRejectPopupUI* Open(LobbyUI& lobby);
    void Init(Nimbra::NimbraDatayard* dataParent, DeckUI* deckUI);
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<DeckUI> mDeck;
};

}  // namespace Torka
