/*
 * Builds the menus that open on a card tile or a commander skill icon, and closes them on outside
 * input. Each card form goes through InternalInit first, which registers the menu as the one open,
 * makes the inert copy of the tile and starts the press watcher; the form then publishes its own
 * prices, flags and button actions to the node. Buttons close the menu before their follow-up
 * screen or action runs. Close and OnDestroy both stop the watcher and clear the shared slot, so
 * either may come first. Skill menus share the watcher but not the slot.
 */
#include "Scripts/UI/Deck/ContextMenu.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/Deck/SkinInfoUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <algorithm>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// The one slot for the open card menu, shared by the whole program. It is a Ref, so readers take
// the menu through Get and check it for null.
Host::Ref<ContextMenu>& OpenMenu()
{
    static Host::Ref<ContextMenu> menu;
    return menu;
}

// Walks up the parents from the object. A null object, such as a press that hit nothing, counts as
// outside.
bool IsAtOrBelow(const Host::SceneObject* object, const Host::SceneObject& root)
{
    for (; object != nullptr; object = object->Parent())
        if (object == &root)
            return true;
    return false;
}

// True only while the tutorial has an active lobby part; no tutorial at all counts as inactive.
bool LobbyTutorialActive()
{
    const Tutorial* tutorial = GetTutorial();
    return tutorial != nullptr && tutorial->ActiveLobby() != nullptr;
}

// The copy inside a menu only shows the card: it loses every receiver of taps, holds and drags.
void MakeInert(Host::SceneObject& tile)
{
    for (auto* button : tile.GetComponentsInChildren<Nimbra::NimbraButton>(true))
        button->Owner().GetScene().Destroy(*button);
    for (auto* button : tile.GetComponentsInChildren<Host::Button>(true))
        button->Owner().GetScene().Destroy(*button);
    for (auto* clickable : tile.GetComponentsInChildren<OstrelLib::Engine::LClickable>(true)) {
        clickable->SetEnabled(false);
        clickable->Owner().GetScene().Destroy(*clickable);
    }
    for (auto* draggable : tile.GetComponentsInChildren<CardDraggable>(true)) {
        draggable->SetEnabled(false);
        draggable->Owner().GetScene().Destroy(*draggable);
    }
}

}  // namespace

// ---- MenuPressWatcher ----

void MenuPressWatcher::Watch(OstrelLib::Engine::LUILayerBase& menu)
{
    // Dropping the earlier listener first keeps a second call from leaving two registered, as
    // mToken remembers only one.
    Stop();
    // Set before the tutorial check, so a direct call of Check still finds the menu when no
    // listener is registered.
    mMenu = &menu;
    if (LobbyTutorialActive())
        return;
    // The listener captures this watcher by raw pointer, so it must be removed before the watcher
    // dies; the destructor's Stop ensures that.
    mToken = Host::TouchInput::AddPressListener(
        [this](Host::SceneObject* pressed, bool down) { Check(pressed, down); });
}

void MenuPressWatcher::Stop()
{
    // Comes before the token test because a close may be pending even when no listener is
    // registered.
    mCloseRoutine.Stop();
    if (mToken < 0)
        return;
    Host::TouchInput::RemoveListener(mToken);
    // A negative token means not listening, which makes repeated calls of Stop harmless.
    mToken = -1;
}

void MenuPressWatcher::Check(Host::SceneObject* pressed, bool press)
{
    OstrelLib::Engine::LUILayerBase* menu = mMenu.Get();
    // Two of the four cases pass: a press outside (true against false) and a release inside (false
    // against true). A press inside or a release outside returns here, so a finger that goes down
    // on the menu and slides off leaves it open.
    if (menu == nullptr || press == IsAtOrBelow(pressed, menu->Owner()))
        return;
    if (press) {
        menu->Close(true);
        return;
    }
    // The click of the button under the released finger comes after this notice.
    mCloseRoutine.PostCall(menu, [menu] { menu->Close(true); });
}

// ---- ContextMenu ----

ContextMenu::~ContextMenu()
{
    // The watcher is stopped by hand although its own destructor does it too, so no notice can
    // reach a menu that is half torn down. After a normal OnDestroy the copy tile is already
    // released and the test below finds nothing.
    mPressWatcher.Stop();
    // Without a destroy notice the whole scene goes, the copy tile with it.
    if (mCardItem != nullptr)
        mCardItem->Abandon();
}

ContextMenu* ContextMenu::Current()
{
    return OpenMenu().Get();
}

void ContextMenu::CloseCurrent()
{
    if (ContextMenu* menu = OpenMenu().Get())
        menu->Close(true);
    // Close already clears the slot for the registered menu; this leaves it empty in every case.
    OpenMenu() = nullptr;
}

void ContextMenu::InternalInit(CardItemObj& cardItem, DeckUI* deckUI)
{
    // The slot is read before it is overwritten, otherwise the earlier menu would stay open with
    // nothing pointing to it.
    if (ContextMenu* open = OpenMenu().Get(); open != nullptr && open != this)
        open->Close(true);
    OpenMenu() = this;
    mDeck = deckUI;
    if (Host::SceneObject* tile = cardItem.ItemObj())
        Owner().SetParent(tile, false);

    CardItemData& data = cardItem.ItemData();
    const std::string& baseId = data.OrgCardId();
    // Without a deck the card counts as used, which is what the Ace form gets.
    mAlreadyUsed = deckUI == nullptr || deckUI->IsCardUsedInDeck(baseId);
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), cardItem.Datayard());
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("ContextMenu", true);
    TorkaString* strings = String();
    const auto& changed = data.ChangedCardData();
    node.Set("CardName", strings != nullptr && changed != nullptr
                             ? strings->UnitName(changed->unitId.value_or(std::string()))
                             : std::string());
    node.Set("NeedGold", data.GetNeedGold());
    node.Set("AlreadyUsed", mAlreadyUsed);

    // The copy has its own model, so a later refresh with another level leaves the tile's level
    // alone. The data rows are shared pointers and stay common to both.
    mCardItem = std::make_shared<CardItemObj>(&node, CardItemData(data));
    if (Host::SceneObject* copy = mCardItem->ItemObj()) {
        MakeInert(*copy);
        // A template without the anchor tag gets the copy directly under the menu.
        Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ContextMenuUnitAnchor");
        copy->SetParent(anchor != nullptr ? anchor : &Owner(), false);
        copy->GetTransform().SetLocalPosition({});
        copy->GetTransform().SetLocalScale({1, 1, 1});
    }
    // Null keeps the changed row that came with the copied model.
    mCardItem->Refresh(nullptr);
    mPressWatcher.Watch(*this);
}

void ContextMenu::Init(Nimbra::NimbraDatayard* /*parent*/, DeckUI* deck, CardItemObj& cardItem)
{
    // Must run first: it sets mDatayard and mCardItem, which are used below without a null check.
    InternalInit(cardItem, deck);
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const CardItemData& data = mCardItem->ItemData();
    node.Set("IsLendLeaseMode", false);
    // Both the cards and the gold for the next level are required.
    node.Set("AvailableLevelUpGauge", data.HaveEnoughCardForLevelUp() && data.HaveEnoughGoldForLevelUp());
    node.Set("HaveSkin", SkinInven::HasCardSkinData(data.OrgCardId()));
    Host::Ref<ContextMenu> self = this;
    const auto bind = [self](void (ContextMenu::*action)()) {
        return NimbraValue::Function([self, action] {
            if (ContextMenu* menu = self.Get())
                (menu->*action)();
        });
    };
    node.Set("Popup_Skin", bind(&ContextMenu::OnSkin));
    node.Set("Popup_Detail", bind(&ContextMenu::OnDetail));
    node.Set("Popup_Use", bind(&ContextMenu::OnUse));
    node.Set("OnHoldCard", bind(&ContextMenu::OnUse));
}

void ContextMenu::LendLeaseInit(CardItemObj& cardItem, DeckUI* deckUI, Action onLendButton,
                                Action onLendDetailButton, bool isActiveCard)
{
    InternalInit(cardItem, deckUI);
    int32_t level = cardItem.ItemData().CardLevel();
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    // The lent card is shown no higher than the current faction's level: a level 9 card with a
    // level 6 faction shows 6, a level 4 card stays 4. Without a lobby or faction the card's own
    // level stands.
    if (const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr)
        level = std::min(faction->FactionLevel.Level, level);
    mCardItem->LendLeaseRefresh(deckUI != nullptr ? &deckUI->CardChanger() : nullptr, isActiveCard, level);
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("IsLendLeaseMode", true);
    node.Set("AvailableLevelUpGauge", false);
    // Fixed counts of 1 and 2, not read from the account's inventory.
    node.Set("OwnCardCount", 1);
    node.Set("NeedCardCount", 2);
    node.Set("HaveSkin", false);
    // An empty action publishes an empty value instead of a function.
    node.Set("Popup_Use", onLendButton ? NimbraValue::Function(std::move(onLendButton)) : NimbraValue());
    node.Set("Popup_Detail",
             onLendDetailButton ? NimbraValue::Function(std::move(onLendDetailButton)) : NimbraValue());
}

void ContextMenu::AceInit(CardItemObj& cardItem, Action onDetailButton, Action onChoiceButton)
{
    InternalInit(cardItem, nullptr);
    // Refreshes the copy again, after the plain refresh of InternalInit, with the gauge off and
    // the card treated as owned.
    mCardItem->Refresh(false, true, nullptr, false);
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("AvailableLevelUpGauge", false);
    node.Set("OwnCardCount", 1);
    node.Set("NeedCardCount", 2);
    node.Set("HaveSkin", false);
    node.Set("DetailInfo", true);
    node.Set("ShowAceChoiceButton", true);
    const auto& card = cardItem.ItemData().OrgCardData();
    // A tile without a card row is priced as rarity none.
    const auto [type, price] =
        AceInfo::GetChoicePrice(card != nullptr ? card->rarity : CardRarity::none, false);
    node.Set("ChoicePriceType", static_cast<int32_t>(type));
    node.Set("ChoicePrice", price);
    node.Set("Popup_Detail",
             onDetailButton ? NimbraValue::Function(std::move(onDetailButton)) : NimbraValue());
    node.Set("Popup_AceChoice",
             onChoiceButton ? NimbraValue::Function(std::move(onChoiceButton)) : NimbraValue());
}

void ContextMenu::OnDetail()
{
    PlayUISound1();
    const CardItemData& data = mCardItem->ItemData();
    // The id is copied and the deck state read before Close, so the detail screen's parameters
    // don't depend on the closed menu's tile.
    const std::string baseId = data.OrgCardId();
    const int32_t level = data.CardLevel();
    DeckUI* deck = mDeck.Get();
    // Being an Ace is not enough; the card must also be at index 0 of the deck's active cards.
    const bool isActiveAce = mCardItem->IsAce() && deck != nullptr && deck->GetIndexOfActiveCard(baseId) == 0;
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckContext, baseId, level);
    Close(true);
    mDetailInfoUnitUI = DetailInfoUnitUI::Open(param.InitDeckContext(mAlreadyUsed, isActiveAce));
}

void ContextMenu::OnUse()
{
    PlayUISound1();
    const std::string baseId = mCardItem->ItemData().OrgCardId();
    DeckUI* deck = mDeck.Get();
    // The menu closes before place mode starts; without a deck, closing is all that happens.
    Close(true);
    if (deck != nullptr)
        deck->SetPlaceMode(baseId);
}

void ContextMenu::OnSkin()
{
    // Opens the detail screen first, because the skin screen takes it as an argument.
    OnDetail();
    const CardItemData& data = mCardItem->ItemData();
    // Skins go by the base id, while the faction prefix comes from the changed card.
    SkinInfoUI::Open(data.OrgCardId(), mDetailInfoUnitUI.Get(),
                     BattleUtil::GetUnitFactionPrefix(data.ChangedCardId()), {});
}

void ContextMenu::Close(bool immediate)
{
    mPressWatcher.Stop();
    // Only the registered menu clears the slot, so a late close of an older menu can't unregister
    // its successor.
    if (OpenMenu().Get() == this)
        OpenMenu() = nullptr;
    // The cleanup above runs on every call, the layer's own close only when none is under way.
    if (!IsClosing())
        LUILayerBase::Close(immediate);
}

void ContextMenu::OnDestroy()
{
    mPressWatcher.Stop();
    if (OpenMenu().Get() == this)
        OpenMenu() = nullptr;
    // Releases the copy tile here, so the destructor doesn't take the abandon path.
    mCardItem.reset();
    LUILayerBase::OnDestroy();
}

// ---- ContextMenuSkill ----

ContextMenuSkill::~ContextMenuSkill()
{
    mPressWatcher.Stop();
}

void ContextMenuSkill::Init(Nimbra::NimbraDatayard* parent,
                            const std::shared_ptr<CmdrSkillData>& /*skillData*/, Action onDetailButton,
                            Action onUseButton)
{
    if (parent != nullptr)
        Owner().SetParent(&parent->Owner(), false);
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), parent);
    Host::Ref<ContextMenuSkill> self = this;
    // The menu is checked before anything runs, so a tap after it is gone skips the action too. An
    // empty action still plays the sound and closes.
    const auto wrap = [self](Action action) {
        return NimbraValue::Function([self, action] {
            ContextMenuSkill* menu = self.Get();
            if (menu == nullptr)
                return;
            menu->PlayUISound1();
            menu->Close(true);
            if (action)
                action();
        });
    };
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("IsSkillMenu", true);
    node.Set("Popup_Detail", wrap(onDetailButton));
    node.Set("Popup_Use", wrap(onUseButton));
    // Use, unequip and hold run the same action; the caller decides what it means.
    node.Set("Popup_Unequip", wrap(onUseButton));
    node.Set("OnHoldCard", wrap(onUseButton));
    mPressWatcher.Watch(*this);
}

void ContextMenuSkill::Close(bool immediate)
{
    // Also drops a close still pending from a release on the menu.
    mPressWatcher.Stop();
    if (!IsClosing())
        LUILayerBase::Close(immediate);
}

void ContextMenuSkill::OnDestroy()
{
    mPressWatcher.Stop();
    LUILayerBase::OnDestroy();
}

}  // namespace Torka
