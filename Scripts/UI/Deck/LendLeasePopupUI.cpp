/*
 * Shows the cards that a friendly faction's account data holds as tiles and hands the id of the
 * one the player picks to the caller's onLend. Init binds the node, finds the friendly faction and
 * a running epic event, then BuildCandidates makes the tiles, sorts them and puts them on the
 * scroll view's anchors. A tap goes through OnCardSelect to a context menu, whose actions lend the
 * card or open its detail. The id map, the ordered list and the selection share the tiles, and
 * OnDestroy releases them. A second, smaller popup leads to the deck tab or back.
 */
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/Deck/DragScroll.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// A menu whose local y is below this scrolls the list up by the difference.
constexpr float kMenuLowestY = -325;
// The distance is divided by this count, so changing it alters how many frames the scroll takes,
// not how far it goes.
constexpr int32_t kScrollSteps = 10;

// Moves the list and the menu up by step a frame for kScrollSteps frames; stops when either is gone.
Host::Routine ScrollLendLeaseUp(Host::Ref<Host::SceneObject> scrollView, Host::Ref<Host::SceneObject> menu,
                                float step)
{
    // Both references are looked up again on each pass, since the menu or the popup can go between
    // two frames.
    for (int32_t i = 0; i < kScrollSteps; ++i) {
        Host::SceneObject* view = scrollView.Get();
        Host::SceneObject* menuObj = menu.Get();
        if (view == nullptr || menuObj == nullptr)
            co_return;
        // The menu moves by the same step as the list, so it stays beside its tile.
        for (Host::Transform* tm : {&view->GetTransform(), &menuObj->GetTransform()}) {
            Host::Vector3 p = tm->LocalPosition();
            p.y += step;
            tm->SetLocalPosition(p);
        }
        co_yield nullptr;
    }
}

}  // namespace

LendLeasePopupUI::LendLeasePopupUI() = default;

// A copy starts unbound: its node and lists belong to the layer it is opened as.
LendLeasePopupUI::LendLeasePopupUI(const LendLeasePopupUI& other) : Cloneable(other) {}

// Tiles still held here were not released by OnDestroy: the world is being torn down with them, and
// destroying their objects now would queue work on a scene that is going. They are kept to the end.
LendLeasePopupUI::~LendLeasePopupUI()
{
    // The map, the list and the selection share their tiles, so one tile can be stored here
    // several times, which only adds references. After OnDestroy the containers are empty and the
    // selection is null.
    static std::vector<std::shared_ptr<CardItemObj>> kept;
    for (auto& [id, card] : mLendLeaseCards)
        kept.push_back(card);
    kept.insert(kept.end(), mLendLeaseList.begin(), mLendLeaseList.end());
    kept.push_back(std::move(mSelectedCard));
}

// The sort criterion, the anchors and the epic flag must be set before BuildCandidates, which
// reads them all. A null deckUI is accepted: the faction is then none and no card is left out as
// already lent.
LendLeasePopupUI* LendLeasePopupUI::Init(DeckUI* deckUI, std::function<void(const std::string&)> onLend)
{
    mDeckUI = deckUI;
    mOnLend = std::move(onLend);
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), NimbraRoot());
    mDatayard = &node;
    node.Set("PopupClose", NimbraValue::Function([this] { OnBackButton(); }));

    const LobbyUI* lobby = deckUI != nullptr ? deckUI->Lobby() : nullptr;
    const Faction faction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
    // The last friendly faction that differs from the player's own wins; without one,
    // mFriendFaction keeps the value it had.
    for (Faction friendly : BattleUtil::GetFriendlyFactions(faction))
        if (friendly != faction)
            mFriendFaction = friendly;
    const std::shared_ptr<Account>& account = GetAccount();
    // Without an account this is null, and BuildCandidates then makes no tiles.
    mFriendFactionData = account != nullptr ? account->GetFactionData(mFriendFaction) : nullptr;

    mDeckSortCriteria = static_cast<int32_t>(DeckSortCriteria::MP);
    mUIScrollView = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "LendLeaseScrollView");
    // The anchors are the scroll view's children in hierarchy order; that order is the order in
    // which sorted tiles appear.
    mLendLeaseTmList.clear();
    if (Host::SceneObject* view = mUIScrollView.Get())
        for (int32_t i = 0; i < view->ChildCount(); ++i)
            mLendLeaseTmList.emplace_back(&view->GetChild(i));

    // Without an account the event is looked up in the default event time zone; RefreshTimeLabel
    // makes the same choice, so both work from the same zone.
    mLendLeaseEpicEvent = BattleUtil::QueryLendLeaseEpicEvent(
        account != nullptr ? account->TimeZone : EventInfo::AccountEventTimeZone);
    mCanLendLeaseEpic = mLendLeaseEpicEvent != nullptr;
    node.Set("CanLendLeaseEpic", mCanLendLeaseEpic);
    if (mCanLendLeaseEpic) {
        node.Set("Desc", TextOrId("Event.LendLeaseEpic.InfoDesc"));
        RefreshTimeLabel();
    } else {
        node.Set("Desc", TextOrId("Contents.LendLease.InfoDesc"));
    }

    BuildCandidates();
    node.Set("Title", TextOrId("Contents.LendLease.InfoName"));
    node.Set("SortButton", NimbraValue::Function([this] { OnSortButton(); }));
    node.Set("CardSelect", NimbraValue::Function([this](const std::string& id) { OnCardSelect(id); }));
    mContextShelter = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ContextShelter");
    return this;
}

// Adds to the list and the map without clearing them, so a second call would put the tiles in the
// list twice.
void LendLeasePopupUI::BuildCandidates()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const LobbyUI* lobby = mDeckUI != nullptr ? mDeckUI->Lobby() : nullptr;
    // The card already lent to the current commander category and preset. It stays unset without a
    // lobby or faction data, and an unset optional equals no id, so nothing is left out then.
    std::optional<std::string> excluded;
    if (lobby != nullptr && lobby->CurrentFactData() != nullptr)
        excluded = lobby->CurrentFactData()->LendLeaseInfo.GetLendCardId(
            LendLeaseInfo::MakeKey(lobby->CurrentCategory(), DeckHandler::CurrentPreset()));

    const std::shared_ptr<BattleDatasheet>& sheet = GetGameData()->BattleDatasheet;
    if (sheet != nullptr && mFriendFactionData != nullptr)
        for (const auto& [id, row] : sheet->CardData) {
            if (row == nullptr || id == excluded)
                continue;
            const CardInvenInfo info = mFriendFactionData->GetCardInvenInfo(id, {});
            // Cards the faction data has no valid entry for are skipped, and so are cards above
            // elite rarity unless the epic event is running.
            if (!info.IsValid() || (row->rarity > CardRarity::elite && !mCanLendLeaseEpic))
                continue;
            auto card = std::make_shared<CardItemObj>(node, id, info.Level);
            // The adjusted level is worked out from the tile's own card level, so the tile has to
            // be built first.
            card->LendLeaseRefresh(
                mDeckUI != nullptr ? &mDeckUI->CardChanger() : nullptr, false,
                DeckLendLeaseManager::GetLendLeaseAdjustLevel(id, card->ItemData().CardLevel()));
            if (Host::SceneObject* obj = card->ItemObj()) {
                if (auto* area = mUIScrollView.Get() != nullptr
                                     ? mUIScrollView->GetComponent<Host::ScrollArea>()
                                     : nullptr)
                    obj->AddComponent<DragScroll>().area = area;
                auto* collider = obj->GetComponent<Host::BoxCollider>();
                auto* widget = obj->GetComponent<Host::Widget>();
                if (collider != nullptr && widget != nullptr) {
                    // The height is doubled before its fraction is dropped: a collider height of
                    // 60.7 gives 121, not 120.
                    widget->Width = std::trunc(collider->Size.x);
                    widget->Height = std::trunc(collider->Size.y * 2);
                }
            }
            mLendLeaseCards[id] = card;
            mLendLeaseList.push_back(card);
        }

    // Sorting comes before placing, because PlaceCandidates pairs tiles and anchors by index.
    DeckUI::SortCardsByCriteria(node, mLendLeaseList, static_cast<DeckSortCriteria>(mDeckSortCriteria));
    PlaceCandidates(false);
    if (Host::SceneObject* view = mUIScrollView.Get())
        if (auto* area = view->GetComponent<Host::ScrollArea>())
            area->ResetPosition();

    // Counts the faction's cards that the rarity rule admits, held or not. The card left out for
    // the current deck is not taken off this total.
    int32_t total = 0;
    for (const std::shared_ptr<CardData>& row : BattleUtil::GetFactionCards(mFriendFaction))
        if (mCanLendLeaseEpic || row->rarity < CardRarity::epic)
            ++total;
    if (node != nullptr) {
        node->Set("HaveCount", static_cast<int32_t>(mLendLeaseList.size()));
        node->Set("TotalCount", total);
    }
}

void LendLeasePopupUI::PlaceCandidates(bool smooth)
{
    // Tiles beyond the last anchor are not placed: with 30 tiles and 24 anchors, indices 24 to 29
    // stay where they are.
    const size_t count = std::min(mLendLeaseList.size(), mLendLeaseTmList.size());
    for (size_t i = 0; i < count; ++i) {
        Host::SceneObject* anchor = mLendLeaseTmList[i].Get();
        Host::SceneObject* obj = mLendLeaseList[i]->ItemObj();
        if (anchor == nullptr || obj == nullptr)
            continue;
        if (smooth) {
            // The component from an earlier sort is reused, so repeated sorting does not pile up
            // SmoothMove components on a tile.
            auto* move = obj->GetComponent<SmoothMove>();
            if (move == nullptr)
                move = &obj->AddComponent<SmoothMove>();
            move->MoveTo(&anchor->GetTransform(), Host::Vector3::Zero(), Host::Vector3::One(),
                         DeckUI::MoveSec, nullptr, nullptr);
        } else if (obj->Parent() != anchor) {
            // A tile already under its anchor is left alone. Any other is reparented and its local
            // position, scale and rotation are reset, so it sits exactly on the anchor.
            obj->SetParent(anchor, false);
            obj->GetTransform().SetLocalPosition(Host::Vector3::Zero());
            obj->GetTransform().SetLocalScale(Host::Vector3::One());
            obj->GetTransform().SetLocalRotation(Host::Quaternion::Identity());
        }
    }
}

void LendLeasePopupUI::RefreshTimeLabel()
{
    if (mLendLeaseEpicEvent == nullptr || mDatayard.Get() == nullptr)
        return;
    const std::shared_ptr<Account>& account = GetAccount();
    const int32_t zone = account != nullptr ? account->TimeZone : EventInfo::AccountEventTimeZone;
    const int32_t end = EventInfo::GetEventStartEndTime(*mLendLeaseEpicEvent, zone, 0).Item2;
    const int32_t remaining = end - OstrelLib::LDateTime::Now();
    TorkaString* strings = String();
    // Without the string table the label falls back to the bare number.
    const OstrelLib::LStringParam param("RemainTime", strings != nullptr
                                                          ? strings->RemainTimeStr(remaining, false)
                                                          : std::to_string(remaining));
    mDatayard->Set("Label_TimeLeft", TextOrId("Vip.Detail.EventRemainTime", &param));
    // Zero still counts as running: with an end at 5000 the popup stays open at 5000 and goes back
    // at 5001.
    if (remaining < 0)
        OnBackButton();
}

void LendLeasePopupUI::OnUpdate()
{
    // Without an event there is no time label to refresh, and a popup that is already closing must
    // not be sent back a second time by RefreshTimeLabel.
    if (mLendLeaseEpicEvent == nullptr || IsClosing())
        return;
    // Frame times add up until the interval is reached, so the label text is not rebuilt each
    // frame. The timer then restarts from zero and any excess is dropped.
    mUpdateTimer += GetWorld().DeltaTime();
    if (mUpdateTimer < UpdateIntervalSec)
        return;
    mUpdateTimer = 0;
    RefreshTimeLabel();
}

void LendLeasePopupUI::OnDestroy()
{
    // The scroll routine moves the list the tiles sit on, so it is stopped before they are
    // destroyed.
    mScrollAdjust.Stop();
    // The list holds each tile once, so destroying goes through it; the map and the selection only
    // drop their shares afterwards.
    for (const std::shared_ptr<CardItemObj>& card : mLendLeaseList)
        card->Destroy();
    mLendLeaseList.clear();
    mLendLeaseCards.clear();
    mSelectedCard.reset();
    LUILayerBase::OnDestroy();
}

void LendLeasePopupUI::OnSortButton()
{
    PlayUISound1();
    // Steps to the next criterion and wraps to 0 after Level. If Level were 3, presses starting
    // from 2 would give 3, 0, 1. A criterion added after Level would not be reached.
    mDeckSortCriteria = (mDeckSortCriteria + 1) % (static_cast<int32_t>(DeckSortCriteria::Level) + 1);
    DeckUI::SortCardsByCriteria(mDatayard.Get(), mLendLeaseList,
                                static_cast<DeckSortCriteria>(mDeckSortCriteria));
    PlaceCandidates(true);
}

void LendLeasePopupUI::OnCardSelect(const std::string& cardId)
{
    // An id without a tile leaves the selection as it was and opens no menu, though the sound
    // still plays.
    if (const auto found = mLendLeaseCards.find(cardId); found != mLendLeaseCards.end()) {
        mSelectedCardId = cardId;
        mSelectedCard = found->second;
        // The menu of the previous tile is closed first, so two menus do not stand open together.
        ContextMenu::CloseCurrent();
        ShowMenu(*mSelectedCard);
    }
    LobbyUtil::PlayUISound("choiceCardSkillLobby");
}

void LendLeasePopupUI::ShowMenu(CardItemObj& card)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    ContextMenu* menu = manager->AddLayer<ContextMenu>();
    const std::string id = mSelectedCardId;
    // The menu is a layer of its own and may outlive this popup, so its actions check a reference
    // instead of capturing this. The id is copied because the selection can change later.
    Host::Ref<LendLeasePopupUI> self(this);
    menu->LendLeaseInit(
        card, mDeckUI,
        [self, id] {
            LendLeasePopupUI* popup = self.Get();
            if (popup == nullptr)
                return;
            popup->PlayUISound1();
            ContextMenu::CloseCurrent();
            // Copied out before Close, so that the call below does not depend on the popup still
            // existing.
            auto onLend = popup->mOnLend;
            popup->Close(false);
            if (onLend)
                onLend(id);
        },
        [self] {
            if (LendLeasePopupUI* popup = self.Get())
                popup->OnDetail();
        },
        false);
    if (Host::SceneObject* shelter = mContextShelter.Get()) {
        menu->Owner().SetParent(shelter, true);
        menu->GetTransform().SetLocalScale(Host::Vector3::One());
    }
    // Comes after the reparenting, since the local position it reads depends on the menu's parent.
    AdjustScrollForMenu(menu->Owner());
}

// Spreads the missing distance over the scroll steps. A menu at y -405 is 80 below the limit of
// -325, so list and menu rise by 8 in each of 10 frames. A menu at -325 or higher moves nothing.
void LendLeasePopupUI::AdjustScrollForMenu(Host::SceneObject& menu)
{
    const float y = menu.GetTransform().LocalPosition().y;
    if (y >= kMenuLowestY)
        return;
    // A scroll still running from the previous menu would add its remaining steps to this one.
    mScrollAdjust.Stop();
    mScrollAdjust.Start(this,
                        ScrollLendLeaseUp(mUIScrollView, Host::Ref<Host::SceneObject>(&menu),
                                          std::fabs(y - kMenuLowestY) / static_cast<float>(kScrollSteps)));
}

void LendLeasePopupUI::OnDetail()
{
    if (mSelectedCard == nullptr)
        return;
    PlayUISound1();
    const int32_t level = mSelectedCard->ItemData().CardLevel();
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::LendLease, mSelectedCardId, level);
    // The detail gets both levels: the card's own through the param and the lend-lease one through
    // InitLendLease.
    DetailInfoUnitUI::Open(
        param.InitLendLease(DeckLendLeaseManager::GetLendLeaseAdjustLevel(mSelectedCardId, level)));
}

// Returns null when there is no UI manager; otherwise the popup comes back already bound to the
// lobby's data.
LendLeaseEpicBattleRejectPopupUI* LendLeaseEpicBattleRejectPopupUI::Open(LobbyUI& lobby)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    auto* popup = manager->AddLayer<LendLeaseEpicBattleRejectPopupUI>();
    popup->Init(lobby.Datayard(), lobby.GetTab<DeckUI>());
    return popup;
}

void LendLeaseEpicBattleRejectPopupUI::Init(Nimbra::NimbraDatayard* dataParent, DeckUI* deckUI)
{
    mDeck = deckUI;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), dataParent);
    mDatayard = &node;
    // Close leads on to the deck tab, while Close2 below only goes back. The tab is looked up at
    // the press, not when the action is bound.
    node.Set("Close", NimbraValue::Function([this] {
                 PlayUISound2();
                 LobbyUtil::ClosePopupAndGoToDeck(mDeck.Get());
             }));
    node.Set("Close2", NimbraValue::Function([this] { OnBackButton(); }));
}

}  // namespace Torka
