/*
 * Shows one unit card in full: the card widget, its level and upgrade state, its Ace state, stat
 * rows, weapon tabs and the commander skills that affect it. The layer publishes values and
 * callbacks on one datayard node, and the template's buttons come back through those callbacks.
 * InitInternal must run first, since it creates the node, the card widget and the shared
 * skill-effect list that later steps use. Changing between the plain and the Ace tab rebuilds the
 * stat model through ShowUnitInfo, while an account update recomputes just the level and Ace
 * values. Callbacks hold a checked reference to the layer, so one that fires after the layer is
 * gone does nothing.
 */
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/AceMiniPopupUI.h"
#include "Scripts/UI/AcePopupUI.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/Deck/SkinInfoUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoPopup.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/DetailInfo/UpgradeUI.h"
#include "Scripts/UI/Gem_PopupUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Appended to a plain id or text key to reach its Ace counterpart: a card id "abc" becomes
// "abc_Ace" in the unit document and the card table, and "Unit.Name.abc" becomes
// "Unit.Name.abc_Ace".
constexpr const char* kAceSuffix = "_Ace";

// The card widget inside the layer only shows the card: its press feedback goes, and so does its drag,
// which would move the deck tab's cards.
void RemoveClickMotion(Host::SceneObject& tile)
{
    for (ClickMotion* motion : tile.GetComponentsInChildren<ClickMotion>(true)) {
        // Switched off before it is handed to Destroy, so the component is already inert whatever
        // moment the scene removes it.
        motion->SetEnabled(false);
        motion->Owner().GetScene().Destroy(*motion);
    }
    for (CardDraggable* draggable : tile.GetComponentsInChildren<CardDraggable>(true)) {
        draggable->SetEnabled(false);
        draggable->Owner().GetScene().Destroy(*draggable);
    }
}

}  // namespace

DetailInfoUnitUI::DetailInfoUnitUI() = default;

// Copies the Cloneable base and none of this class's own members. The card widget is held by a
// shared pointer, and a copied one would be destroyed through both layers. A clone therefore has
// to go through Init before it shows anything.
DetailInfoUnitUI::DetailInfoUnitUI(const DetailInfoUnitUI& other) : Cloneable(other) {}

// A widget still held here was not released by OnDestroy: the world is being torn down with it.
DetailInfoUnitUI::~DetailInfoUnitUI()
{
    if (mCardItem != nullptr)
        mCardItem->Abandon();
}

// Returns null when there are no parameters or no layer manager; otherwise the layer is already
// laid out on return.
DetailInfoUnitUI* DetailInfoUnitUI::Open(const DetailInfoUnitUIParam* param, const CmdrCardChange* cardChange)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (param == nullptr || manager == nullptr)
        return nullptr;
    DetailInfoUnitUI* layer = manager->AddLayer<DetailInfoUnitUI>();
    // Has to come before Init: InitInternal takes the deck tab's change table when none is set
    // yet, and the first card refresh already uses the table.
    if (cardChange != nullptr)
        layer->BeforehandSetCardChange(*cardChange);
    layer->Init(*param);
    return layer;
}

void DetailInfoUnitUI::Init(const DetailInfoUnitUIParam& param)
{
    mParam = param;
    InitInternal();
}

void DetailInfoUnitUI::BeforehandSetCardChange(const CmdrCardChange& cardChange)
{
    mCardChange = cardChange;
}

void DetailInfoUnitUI::OnAccountUpdated()
{
    // An update can arrive before Init has made the widget or after OnDestroy has released it.
    // Stat rows and the card widget itself are not rebuilt here.
    if (mCardItem == nullptr || mDatayard.Get() == nullptr)
        return;
    RefreshLevelInfo();
    RefreshAceInfo();
}

void DetailInfoUnitUI::RefreshSkinIcon()
{
    if (mCardItem != nullptr)
        mCardItem->RefreshSkinIcon();
}

void DetailInfoUnitUI::OnDestroy()
{
    // The stat widgets and the card widget go before the base class tears the layer down.
    // Resetting mCardItem afterwards tells the destructor that nothing is left to abandon.
    DestroyStatViews();
    if (mCardItem != nullptr)
        mCardItem->Destroy();
    mCardItem.reset();
    LUILayerBase::OnDestroy();
}

// The id used for name keys and skill lookups. The unit row of the changed card comes first, then
// the unit id on the card, and the result is empty when neither exists.
std::string DetailInfoUnitUI::UnitId() const
{
    if (mUnitData != nullptr)
        return mUnitData->id;
    // Without the unit row, the unit the card names.
    const std::shared_ptr<CardData> card = mCardItemData ? mCardItemData->ChangedCardData() : nullptr;
    return card != nullptr ? card->unitId.value_or(std::string()) : std::string();
}

bool DetailInfoUnitUI::AceOpened() const
{
    return BattleUtil::IsAceOpened(LobbyUtil::LobbyFactData());
}

// Asks about the card id from the parameters, not the changed card; without an account the card
// counts as not owned.
bool DetailInfoUnitUI::IsOwned() const
{
    const auto& account = GetAccount();
    return account != nullptr && account->HasCard(mParam.CardId);
}

// Skips references whose widget is gone. The raw pointers returned are good until the next
// DestroyStatViews, which runs on every successful panel rebuild.
std::vector<StatView*> DetailInfoUnitUI::StatViews() const
{
    std::vector<StatView*> views;
    for (const Host::Ref<StatView>& view : mStatView)
        if (StatView* v = view.Get())
            views.push_back(v);
    return views;
}

// Covers the unit rows alone, because ShowUnitInfo records no others. Weapon rows stay on their
// anchors, where the next weapon layout reuses them.
void DetailInfoUnitUI::DestroyStatViews()
{
    for (const Host::Ref<StatView>& view : mStatView)
        if (StatView* v = view.Get()) {
            // Out of its anchor at once, so that the next layout makes a fresh widget there.
            Host::SceneObject& widget = v->Owner();
            widget.SetActive(false);
            widget.SetParent(nullptr, false);
            widget.GetScene().Destroy(widget);
        }
    mStatView.clear();
}

// Lays the layer out from scratch, first dropping the stat widgets and card widget of an earlier
// run. The steps depend on each other: the card widget needs the node, the changed card is read
// after the widget's refresh, and ShowUnitInfo comes last because it needs the card data, tab and
// weapon index set before it.
void DetailInfoUnitUI::InitInternal()
{
    // 1. The node, the counters and the anchors; the deck tab and its card-change table.
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), NimbraRoot());
    mDatayard = &node;
    DetailInfoUI::RestartAnchorIndex();
    mIsShowSkillList = false;
    // A new list rather than a cleared one: panels built earlier were handed the old list and may
    // still be kept in mRetiredPanels.
    mAffectSkillEffectId = std::make_shared<std::vector<std::string>>();
    mIsShowSkillInfo.clear();
    DestroyStatViews();
    mInfoObj = Owner().Find("Info");
    mEffectiveAnchor = mInfoObj.Get() != nullptr ? mInfoObj.Get()->Find("Anchor_Effective") : nullptr;
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    mDeck = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    // A table passed to Open wins; the deck tab's own table is just the fallback.
    if (!mCardChange && mDeck.Get() != nullptr)
        mCardChange = mDeck.Get()->CardChanger();

    // 2. The card widget under "Anchor_UnitCard".
    if (mCardItem != nullptr)
        mCardItem->Destroy();
    mCardItem = std::make_shared<CardItemObj>(&node, mParam.CardId, mParam.CardLevel);
    if (Host::SceneObject* tile = mCardItem->ItemObj()) {
        RemoveClickMotion(*tile);
        Host::SceneObject* anchor = LobbyUtil::FindDescendant(Owner(), "Anchor_UnitCard");
        // Without the anchor the card hangs directly on the layer. Position and scale are then
        // reset, so the card follows its new parent rather than keeping the placement it was
        // created with.
        tile->SetParent(anchor != nullptr ? anchor : &Owner(), false);
        tile->GetTransform().SetLocalPosition({});
        tile->GetTransform().SetLocalScale({1, 1, 1});
    }
    mAceMarkOnIcon = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "AceMarkOnIcon");

    // 3. Ace open and ownership.
    const bool aceOpened = AceOpened();
    const bool owned = IsOwned();

    // 4. The card widget's refresh; the unit row of the changed card.
    const CmdrCardChange* cardChange = mCardChange ? &*mCardChange : nullptr;
    // A lend-lease card is refreshed at the level given by the parameters. Any other card gets the
    // change table only when skills are meant to affect it, and the Ace look only when Ace is open
    // and the card was passed as an Ace.
    if (mParam.IsLendleaseUnit)
        mCardItem->LendLeaseRefresh(cardChange, true, mParam.AdjustLevel);
    else
        mCardItem->Refresh(mParam.IsShowGauge, owned, mParam.IsAffectBySkill ? cardChange : nullptr,
                           aceOpened && mParam.IsAce);
    // Read after the refresh, which was given the change table, so that the unit row and the card
    // row below describe the card after the change.
    mCardItemData = mCardItem->ItemData();
    mUnitData = mCardItemData->ChangedUnitData();
    const std::shared_ptr<CardData>& changed = mCardItemData->ChangedCardData();

    // 5. The values and the actions.
    node.Set("HaveCard", owned);
    node.Set("HaveAccountInfo", true);
    // The node's functions capture this reference instead of the bare pointer and test it at each
    // call. The bind helper covers the actions without an argument; those that take an index or a
    // flag are written out.
    Host::Ref<DetailInfoUnitUI> self = this;
    const auto bind = [self](auto action) {
        return NimbraValue::Function([self, action] {
            if (DetailInfoUnitUI* layer = self.Get())
                action(*layer);
        });
    };
    node.Set("Close", bind([](DetailInfoUnitUI& l) { l.OnBackButton(); }));
    node.Set("UseButton", bind([](DetailInfoUnitUI& l) { l.OnUseButton(); }));
    node.Set("UpgradeButton", bind([](DetailInfoUnitUI& l) { l.OnUpgradeButton(); }));
    node.Set("OnClickSkillInfo", NimbraValue::Function([self](bool isShow) {
                 if (DetailInfoUnitUI* layer = self.Get())
                     layer->ShowSkillList(isShow);
             }));
    node.Set("OnClickDetailSkillInfo", NimbraValue::Function([self](int32_t index) {
                 if (DetailInfoUnitUI* layer = self.Get())
                     layer->ShowSkillInfo(index);
             }));
    node.Set("SelectWeaponTab", NimbraValue::Function([self](int32_t index) {
                 if (DetailInfoUnitUI* layer = self.Get())
                     layer->OnSelectWeaponTabButton(index);
             }));
    // Lent units get no skin action, and neither does a screen opened with its actions disabled;
    // the value is simply not set in those cases.
    if (!mParam.IsLendleaseUnit && !mParam.DisableAction)
        node.Set("DetailSkinClick", bind([](DetailInfoUnitUI& l) { l.OnSkinButton(); }));
    if (!mParam.IsLendleaseUnit)
        node.Set("SharedDesc", bind([](DetailInfoUnitUI& l) { l.OnSharedDescButton(); }));
    node.Set("PrevButton", bind([](DetailInfoUnitUI& l) { l.OnSelectTabButton(0); }));
    node.Set("NextButton", bind([](DetailInfoUnitUI& l) { l.OnSelectTabButton(1); }));
    node.Set("SelectTab", NimbraValue::Function([self](int32_t index) {
                 if (DetailInfoUnitUI* layer = self.Get())
                     layer->OnSelectTabButton(index);
             }));
    node.Set("ChoiceAce", bind([](DetailInfoUnitUI& l) { l.OnChoiceAce(); }));
    node.Set("ShowRemainedTime", bind([](DetailInfoUnitUI& l) { l.OnShowRemainedTime(); }));

    // True for any reason the card cannot be used from here. A card the account does not own gives
    // true even when the parameters say it is not in use.
    node.Set("AlreadyUsed", !owned || mParam.DisableAction || mParam.AlreadyUsed);
    const std::string unitId = UnitId();
    node.Set("UnitId", unitId);
    node.Set("UnitName",
             TextOrId("Unit.Name." + unitId + (aceOpened && mParam.ShowAceFirst ? kAceSuffix : "")));
    node.Set("CardRarity", changed != nullptr
                               ? std::string(OstrelLib::LEnum<CardRarity>::ToString(changed->rarity))
                               : std::string());
    node.Set("UnitType", changed != nullptr
                             ? std::string(OstrelLib::LEnum<CardType>::ToString(changed->cardType))
                             : std::string());
    node.Set("MpCost", changed != nullptr ? std::to_string(changed->mpCost) : std::string());
    node.Set("WeaponTabIndex", 0);
    node.Set("Faction", std::string(OstrelLib::LEnum<Faction>::ToString(mParam.Faction)));
    const auto& account = GetAccount();
    node.Set("TotalGold", account != nullptr ? account->TotalGold : 0);
    node.Set("CurrentCategory", mParam.Category ? NimbraValue(*mParam.Category) : NimbraValue());
    node.Set("TargetIcon", LobbyUtil::GetUnitSymbolName(mCardItemData->ChangedCardId()));
    // The null test on the deck matters: without it, a missing deck tab and a lobby with no active
    // page would compare equal and count as the deck being shown.
    const bool deckActive = lobby != nullptr && mDeck.Get() != nullptr &&
                            lobby->ActiveTabPage() == static_cast<LobbyTabPage*>(mDeck.Get());
    node.Set("IsDeckUI", !mParam.DisableAction && deckActive);
    node.Set("IsAffectBySkill", mParam.IsAffectBySkill);
    node.Set("IsDetailInfo", true);

    // 6. Shared-faction and Ace marks.
    const bool banned = AceInfo::IsBanCard(mParam.CardId);
    if (!mParam.IsLendleaseUnit)
        node.Set("IsSharedCard", mCardItem->SharedCard());
    node.Set("IsAceBanned", banned);
    node.Set("ShowAceMark", !banned && !mParam.IsLendleaseUnit && mParam.ShowAceMarkButton);
    node.Set("ShowChoiceAce", false);

    // 7. The tab.
    mTabIndex = aceOpened && mParam.ShowAceFirst ? 1 : 0;
    node.Set("TabIndex", mTabIndex);
    mWeaponTabIndex = 0;

    // 8.
    RefreshAceInfo();
    RefreshLevelInfo();
    // An adjust level of 0 means the card's own level, so the parameter's level counts for lent
    // units alone.
    ShowUnitInfo(mParam.IsLendleaseUnit ? mParam.AdjustLevel : 0, mTabIndex == 1);
}

void DetailInfoUnitUI::RefreshAceInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("IsActiveAce", mParam.IsActiveAce);
    // A card passed as an Ace stays one. Otherwise the account's Ace list is asked, but just on
    // screens that show the Ace mark button, so other screens keep what the caller said.
    bool isAce = mParam.IsAce;
    if (!isAce && mParam.ShowAceMarkButton)
        if (const AccountFaction* faction = LobbyUtil::LobbyFactData())
            isAce = faction->AceInfo.CheckAceCard(mParam.CardId);
    node->Set("IsAce", isAce);
}

// The row with the cost of the next upgrade, or null when there is none; callers read null as the
// top level. It is also null without a card widget or, in start-level mode, without a card row.
std::shared_ptr<CardLevelData> DetailInfoUnitUI::NextLevelRow()
{
    if (mCardItem == nullptr)
        return nullptr;
    CardItemData& data = mCardItem->ItemData();
    if (!mParam.IsSetStartLevel)
        return data.GetLevelData();
    const auto& card = data.OrgCardData();
    if (card == nullptr)
        return nullptr;
    // In start-level mode the inventory is ignored: a card whose start level is 3 gets the row for
    // level 4, whatever level the account has reached.
    return BattleUtil::GetCardLevelData(card->rarity, CardInvenInfo::GetCardStartLevel(card->id) + 1);
}

// In start-level mode no copies count as owned, so an upgrade that needs 10 cards reports all 10
// as missing.
int32_t DetailInfoUnitUI::OwnedCardCount() const
{
    if (mCardItem == nullptr || mParam.IsSetStartLevel)
        return 0;
    return mCardItem->ItemData().GetInvenInfo().CardCount;
}

// Recomputes everything the level area shows from the inventory, the next level row and the
// account's gold. It can be called repeatedly, since it writes values and builds no widgets.
void DetailInfoUnitUI::RefreshLevelInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mCardItem == nullptr)
        return;
    // 1. The next row and the inventory entry.
    const std::shared_ptr<CardLevelData> next = NextLevelRow();
    const CardInvenInfo inven =
        mParam.IsSetStartLevel ? CardInvenInfo::Empty() : mCardItem->ItemData().GetInvenInfo();
    const int32_t level = mCardItem->ItemData().CardLevel();
    const bool shared = mCardItem->SharedCard();
    const auto& gameData = GameData();

    // 2. The reward of the upgrade.
    if (shared) {
        // Shared cards take their reward from a separate table, by the level being reached: at
        // level 4 the row for level 5 is used. When no row matches, the value on the node stays as
        // it was.
        if (gameData != nullptr)
            for (const auto& row : gameData->SharedFactionLevelUpReward)
                if (row != nullptr && row->level == level + 1) {
                    node->Set("UpgradeRewardExp", row->eliteCardGem);
                    break;
                }
    } else {
        node->Set("UpgradeRewardExp", next != nullptr ? next->getExp : 0);
    }

    // 3.
    node->Set("Level", inven.Level);
    node->Set("NeedGold", next != nullptr ? next->needGold : 0);

    // Without a next row both this and the gold test below are false, so a card at the top level
    // never offers an upgrade.
    const bool enoughCards = next != nullptr && inven.CardCount >= next->needCard;
    const auto& account = GetAccount();
    const bool enoughGold = next != nullptr && account != nullptr && account->TotalGold >= next->needGold;
    if (shared) {
        // 4. A shared-faction card levels only below the lobby faction's level.
        const AccountFaction* faction = LobbyUtil::LobbyFactData();
        const int32_t factionLevel = faction != nullptr ? faction->FactionLevel.Level : 0;
        // With the faction at level 5, a level 4 card with enough copies can level, while a level
        // 5 card cannot, however many copies there are. Missing faction data counts as level 0,
        // which blocks the upgrade.
        const bool canLevel = enoughCards && level < factionLevel;
        node->Set("AvailableLevelUpGauge", canLevel);
        // Replaces the gold cost with a text when the faction level is what blocks the card. A
        // card merely short of copies keeps its numeric cost.
        if (!canLevel && level >= factionLevel)
            node->Set("NeedGold", SystemTextOrId("CannotPlay"));
        node->Set("isSharedAvailable", !canLevel);
        node->Set("AvailableLevelUpButton", canLevel && enoughGold);
    } else {
        // 5.
        node->Set("AvailableLevelUpGauge", enoughCards);
        node->Set("AvailableLevelUpButton", enoughCards && enoughGold);
    }

    // 6. The count against the next row, or against the rarity's limit at the top.
    int32_t limit = 0;
    if (next != nullptr) {
        limit = next->needCard;
    } else if (const auto& card = mCardItem->ItemData().OrgCardData();
               card != nullptr && gameData != nullptr) {
        if (const auto found = gameData->CardMaxLevelData.find(card->rarity);
            found != gameData->CardMaxLevelData.end() && found->second != nullptr)
            limit = found->second->getLimit;
    }
    node->Set("CardCount", fmt::format("{0} / {1}", inven.CardCount, limit));
    node->Set("IsMaxLevel", next == nullptr);
    // The gauge follows the next row: 12 cards against 20 fill 0.6, and 30 against 20 are held at
    // 1. A row that needs no cards counts as full, which also avoids dividing by zero, and without
    // a next row the gauge is empty.
    const float fill =
        next != nullptr && next->needCard > 0
            ? std::clamp(static_cast<float>(inven.CardCount) / static_cast<float>(next->needCard), 0.0f, 1.0f)
            : (next != nullptr ? 1.0f : 0.0f);
    node->Set("CardCountGaugeFillAmount", fill);
}

// Not a silent test: on failure it plays the buzz sound and shows the notice itself, so callers
// just return. The notice depends on the cause, one for a banned card while Ace is open, another
// while Ace is not open at all.
bool DetailInfoUnitUI::CheckAceAvailable()
{
    const bool aceOpened = AceOpened();
    if (aceOpened && !AceInfo::IsBanCard(mParam.CardId))
        return true;
    PlayBuzzSound();
    LobbyUtil::ShowNotify(aceOpened ? SystemMessageOrId("CantUseSkill") : TextOrId("Ace.System.Error"), true);
    return false;
}

void DetailInfoUnitUI::OnSelectTabButton(int32_t index)
{
    // Only the Ace tab is gated; going back to the plain tab needs no check.
    if (index == 1 && !CheckAceAvailable())
        return;
    PlayUISound1();
    ChangeTab(index);
}

// Does nothing for the tab already shown, which spares a full rebuild of the stats. It makes no
// Ace check of its own, so callers must have done that before passing 1.
void DetailInfoUnitUI::ChangeTab(int32_t index)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (index == mTabIndex || node == nullptr || mCardItem == nullptr)
        return;
    mTabIndex = index;
    node->Set("TabIndex", mTabIndex);
    const std::string unitId = UnitId();
    node->Set("UnitName", TextOrId("Unit.Name." + unitId + (index == 1 ? kAceSuffix : "")));
    mCardItem->Refresh(mParam.IsShowGauge, IsOwned(), nullptr, index == 1);
    ShowUnitInfo(mParam.IsLendleaseUnit ? mParam.AdjustLevel : 0, index == 1);
}

bool DetailInfoUnitUI::IsLentCard() const
{
    // The flag covers units opened as lent; the account's list also catches a lent card opened as
    // an ordinary one.
    if (mParam.IsLendleaseUnit)
        return true;
    const AccountFaction* faction = LobbyUtil::LobbyFactData();
    return faction != nullptr && mCardItemData &&
           faction->LendLeaseInfo.IsLendCard(mCardItemData->ChangedCardId());
}

// Whether stat rows and popups preview the next level. Gold plays no part: enough copies are
// sufficient, provided the card is not lent and not shown at its start level.
bool DetailInfoUnitUI::EnableLevelUpPreview() const
{
    return mCardItem != nullptr && mCardItem->ItemData().HaveEnoughCardForLevelUp() &&
           !mParam.IsSetStartLevel && !IsLentCard();
}

void DetailInfoUnitUI::InitAffectBySkill()
{
    // Cleared in place because the list is shared with the panel model: CreateUnitPanel passes
    // this same pointer on. ShowUnitInfo fills it before the panel is built.
    mAffectSkillEffectId->clear();
    if (!mCardItemData)
        return;
    // The table's skills for the card as it was, then those for the card it became.
    std::vector<std::string> skills;
    if (mCardChange) {
        // Joins both lists without repeating a skill: S1, S2 for the original card and S2, S3 for
        // the changed one give S1, S2, S3. When the card did not change, the second pass adds
        // nothing.
        skills = mCardChange->GetAffectSkillForUnit(mCardItemData->OrgCardId());
        for (const std::string& id : mCardChange->GetAffectSkillForUnit(mCardItemData->ChangedCardId()))
            if (std::find(skills.begin(), skills.end(), id) == skills.end())
                skills.push_back(id);
    }
    DetailInfoPopup::InitAffectBySkill(*mAffectSkillEffectId, UnitId(), mCardChange ? &*mCardChange : nullptr,
                                       mParam.Category.value_or(std::string()), true, &skills);
}

void DetailInfoUnitUI::ShowAffectSkillList()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mDeck.Get() == nullptr || mDeck.Get()->DeckData() == nullptr || !mCardItemData)
        return;
    // No result leaves the node's earlier values alone, whereas an empty list sets the count to 0
    // and clears "CardAffected".
    const std::optional<std::vector<std::string>> skillIds =
        LobbyUtil::skillIdForCardAffect(mDeck.Get()->DeckData().get(), mCardItemData->ChangedCardId());
    if (!skillIds)
        return;
    const auto& gameData = GameData();
    const BattleDatasheet* sheet = gameData != nullptr ? gameData->BattleDatasheet.get() : nullptr;
    // One closed flag per skill. The size also serves as the upper bound that ShowSkillInfo checks
    // its index against.
    mIsShowSkillInfo.assign(skillIds->size(), false);
    int32_t n = 0;
    for (const std::string& skillId : *skillIds) {
        // Names on the node count from 1, so two skills fill "SkillId_1" and "SkillId_2" with a
        // count of 2. A skill missing from the sheet keeps its number and gets an empty icon.
        ++n;
        std::string icon;
        if (sheet != nullptr)
            if (const auto found = sheet->CmdrSkillData.find(skillId);
                found != sheet->CmdrSkillData.end() && found->second != nullptr)
                icon = found->second->icon;
        node->Set("SkillId_" + std::to_string(n), skillId);
        node->Set("SkillIcon_" + std::to_string(n), icon);
        node->Set("ShowSkillInfo_" + std::to_string(n), false);
    }
    node->Set("AffectedSkillCount", n);
    node->Set("CardAffected", n >= 1);
}

// False means the card has no element or data, and the old panel and widgets are untouched. True
// means the old panel was replaced, but mUnitPanel can still be null after a document error, so
// the caller has to test both.
bool DetailInfoUnitUI::CreateUnitPanel(int32_t adjustLevel, bool isAce)
{
    const std::shared_ptr<const UnitInfoDocument> document =
        isAce ? UnitInfoDocument::AceUnitInfo() : UnitInfoDocument::UnitInfo();
    if (document == nullptr || !mCardItemData)
        return false;
    // Start-level mode looks up the original card, other modes the changed one. The Ace form lives
    // under its own element name as well as its own id, so both have to switch together.
    const std::string elementId =
        (mParam.IsSetStartLevel ? mCardItemData->OrgCardId() : mCardItemData->ChangedCardId()) +
        (isAce ? kAceSuffix : "");
    const pugi::xml_node element = document->FindElement(isAce ? "ACard" : "Card", elementId);
    if (!element)
        return false;
    // Done only once the element is known to exist; any earlier and a card without one would lose
    // the rows it is meant to keep.
    DestroyStatViews();
    // Widgets left on reused anchors may still call into the last model: it is kept to the layer's end.
    if (mUnitPanel != nullptr)
        mRetiredPanels.push_back(std::move(mUnitPanel));
    // A positive adjust level replaces the card's own: 7 builds the panel at level 7, while 0 uses
    // the level of the card widget.
    const int32_t cardLevel = adjustLevel > 0 ? adjustLevel : mCardItem->ItemData().CardLevel();
    mUnitPanel = document->BuildUnitPanel(element, elementId, cardLevel, 0, mAffectSkillEffectId);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (mUnitPanel == nullptr && node != nullptr) {
        // A document error: the card shows no panel.
        node->Set("HasUnitStat", false);
        node->Set("HasWeapon", false);
    }
    return true;
}

void DetailInfoUnitUI::ShowUnitInfo(int32_t adjustLevel, bool isAce)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // 1.
    DetailInfoUI::RestartAnchorIndex();
    // 2. The skill effects and the list of the deck's skills that mark the card.
    if (mParam.IsAffectBySkill) {
        InitAffectBySkill();
        ShowAffectSkillList();
    }
    // 3. The model; a card without an element keeps the area as it was.
    if (!CreateUnitPanel(adjustLevel, isAce) || mUnitPanel == nullptr)
        return;

    // 4. Unit stats.
    std::vector<StatView*> views;
    DetailInfoUI::ShowUnitStats(*node, mUnitPanel->StatPanelElement(), EnableLevelUpPreview(), &views,
                                PopupAction());
    // Kept as checked references so that the next rebuild can remove these rows from their anchors
    // before it lays out new ones.
    for (StatView* view : views)
        mStatView.emplace_back(view);

    // 5. Weapons.
    if (DetailInfoUI::ShowWeaponTabs(*node, mUnitPanel->WeaponPanelElement()))
        OnSelectWeaponTabButton(mWeaponTabIndex);

    // 6. The key point of the changed card (its Ace row on the Ace tab).
    std::string keyPoint;
    if (const auto& gameData = GameData();
        gameData != nullptr && gameData->BattleDatasheet != nullptr && mCardItemData) {
        const auto& cards = gameData->BattleDatasheet->CardData;
        // The Ace tab reads the row with the suffixed id; when the sheet lacks that row, the key
        // point stays empty rather than falling back to the plain card's.
        const std::string id = mCardItemData->ChangedCardId() + (isAce ? kAceSuffix : "");
        if (const auto found = cards.find(id); found != cards.end() && found->second != nullptr)
            keyPoint = found->second->keyPoint;
    }
    // A new widget is made only while the anchor is empty. Later tab changes fill the one already
    // there, so they do not stack widgets.
    Host::SceneObject* anchor = mEffectiveAnchor.Get();
    DetailInfoUI::ShowKeyPoint(*node, anchor != nullptr ? &anchor->GetTransform() : nullptr, keyPoint,
                               anchor != nullptr && anchor->ChildCount() == 0);
}

// Serves both the weapon tab buttons and ShowUnitInfo, which passes the last chosen index after
// each rebuild.
void DetailInfoUnitUI::OnSelectWeaponTabButton(int32_t index)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const WeaponPanelElement* weapons = mUnitPanel != nullptr ? mUnitPanel->WeaponPanelElement() : nullptr;
    if (weapons == nullptr) {
        node->Set("HasWeapon", false);
        return;
    }
    ShowSkillList(false);
    // Indices count from 0, so two weapons accept 0 and 1. The skill list has already been closed
    // by then, even for an index that is refused.
    if (index < 0 || static_cast<std::size_t>(index) >= weapons->WeaponStorage().size())
        return;
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "AnchorStatWeaponInfo_01");
    if (anchor == nullptr)
        return;
    // Remembered so that switching between the plain and the Ace tab asks for the same weapon
    // position again.
    mWeaponTabIndex = index;
    const Weapon& weapon = *weapons->WeaponStorage()[static_cast<std::size_t>(index)];
    if (DetailInfoUI::LayOutWeapon(*node, anchor->GetTransform(), weapon, EnableLevelUpPreview(),
                                   PopupAction()) == nullptr)
        return;
    // Published after the layout succeeded; if it fails, the name, count and index on the node
    // still describe the previous weapon.
    node->Set("HasWeapon", true);
    node->Set("WeaponStatCount", weapon.StatCount());
    node->Set("WeaponTabIndex", index);
    node->Set("WeaponName", weapon.WeaponName());
    node->ReservePropagate(true);
}

void DetailInfoUnitUI::ShowPopupData(PopupStat& popupStat)
{
    ShowSkillList(false);
    DetailInfoPopup::OpenFor(popupStat, mDatayard.Get(), mCardChange ? &*mCardChange : nullptr,
                             mParam.Category, mParam.IsAffectBySkill, EnableLevelUpPreview(),
                             EnableLevelUpPreview());
}

// Handed to the stat rows as their popup callback. Rows can stay on reused anchors after their
// panel is replaced, so the layer is looked up again at each call.
DetailInfoUI::OnShowPopupData DetailInfoUnitUI::PopupAction()
{
    Host::Ref<DetailInfoUnitUI> self = this;
    return [self](PopupStat& stat) {
        if (DetailInfoUnitUI* layer = self.Get())
            layer->ShowPopupData(stat);
    };
}

void DetailInfoUnitUI::ShowSkillList(bool isShow)
{
    mIsShowSkillList = isShow;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("ShowSkillList", isShow);
    // Hiding leaves the detail flags alone, because the next opening closes them all: flag 0
    // belongs to "ShowSkillInfo_1", flag 1 to "ShowSkillInfo_2".
    if (!isShow)
        return;
    for (std::size_t i = 0; i < mIsShowSkillInfo.size(); ++i) {
        mIsShowSkillInfo[i] = false;
        node->Set("ShowSkillInfo_" + std::to_string(i + 1), false);
    }
}

// Toggles one skill's details by its number counted from 1 and leaves the others as they are. With
// three skills, 0 and 4 are ignored.
void DetailInfoUnitUI::ShowSkillInfo(int32_t index)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || index < 1 || static_cast<std::size_t>(index) > mIsShowSkillInfo.size())
        return;
    const std::size_t at = static_cast<std::size_t>(index) - 1;
    mIsShowSkillInfo[at] = !mIsShowSkillInfo[at];
    node->Set("ShowSkillInfo_" + std::to_string(index), static_cast<bool>(mIsShowSkillInfo[at]));
}

void DetailInfoUnitUI::OnUseButton()
{
    ShowSkillList(false);
    // Place mode needs both a deck tab and a card id; the layer closes either way.
    if (DeckUI* deck = mDeck.Get(); deck != nullptr && !mParam.CardId.empty())
        deck->SetPlaceMode(mParam.CardId);
    Close(false);
}

// The checks run in a fixed order, copies, faction level, then gold, and the first that fails ends
// the attempt. The gem popup is thus offered only when gold is the last thing missing.
void DetailInfoUnitUI::OnUpgradeButton()
{
    // 1.
    ShowSkillList(false);
    if (mCardItem == nullptr)
        return;
    // 2. At the top level there is no next row and nothing happens.
    const std::shared_ptr<CardLevelData> next = NextLevelRow();
    if (next == nullptr)
        return;
    const int32_t owned = OwnedCardCount();
    if (owned < next->needCard) {
        // The notice names the shortfall, not the total: 20 needed and 12 owned give 8.
        const auto count = OstrelLib::LStringParam::Create("Count", next->needCard - owned);
        LobbyUtil::ShowNotify(SystemMessageOrId("NotEnoughCard", &count), true);
        return;
    }
    // 3. A shared-faction card stops at the lobby faction's level.
    if (mCardItem->SharedCard()) {
        const AccountFaction* faction = LobbyUtil::LobbyFactData();
        if (mCardItem->ItemData().CardLevel() >= (faction != nullptr ? faction->FactionLevel.Level : 0)) {
            LobbyUtil::ShowNotify(SystemMessageOrId("NeutralFactionCardUpgradeAlram"), true);
            return;
        }
    }
    // 4.
    const auto& account = GetAccount();
    const int32_t gold = account != nullptr ? account->TotalGold : 0;
    if (gold >= next->needGold) {
        ExecuteUpgradeCard(false);
        return;
    }
    // 5. The gem popup for the missing gold.
    const int32_t missing = mCardItem->ItemData().GetNeedGold() - gold;
    if (missing <= 0)
        return;
    const int32_t gems = Gem_PopupUI::NeedGem(missing);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (gems <= 0 || manager == nullptr)
        return;
    Host::Ref<DetailInfoUnitUI> self = this;
    // The popup's answer is passed straight on as the useGem flag of the upgrade, provided the
    // layer still exists by then.
    manager->AddLayer<Gem_PopupUI>()->Init(mDatayard.Get(), missing, gems, [self](bool useGem) {
        if (DetailInfoUnitUI* layer = self.Get())
            layer->ExecuteUpgradeCard(useGem);
    });
}

// Leaves the upgrade to a separate layer and waits for its result. This layer closes on success
// and stays open after a failure, so the player can try again.
void DetailInfoUnitUI::ExecuteUpgradeCard(bool useGem)
{
    if (mCardItem == nullptr)
        return;
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    UpgradeUI* show = manager != nullptr ? manager->AddLayer<UpgradeUI>() : nullptr;
    if (show == nullptr)
        return;
    Host::Ref<DetailInfoUnitUI> self = this;
    show->Init(mDatayard.Get(), *mCardItem, useGem, [self](bool success) {
        if (!success)
            return;
        if (DetailInfoUnitUI* layer = self.Get())
            layer->Close(true);
        // Outside the layer test on purpose of order: an active tutorial phase hears of the
        // success even when the detail layer is already gone.
        if (Tutorial* tutorial = GetTutorial())
            if (TutorialLobby* phase = tutorial->ActiveLobby())
                phase->OnPacketSuccess();
    });
}

void DetailInfoUnitUI::OnSkinButton()
{
    if (!mCardItemData)
        return;
    PlayUISound1();
    SkinInfoUI::Open(mParam.CardId, this, BattleUtil::GetUnitFactionPrefix(mCardItemData->ChangedCardId()),
                     {});
}

void DetailInfoUnitUI::OnSharedDescButton()
{
    PlayUISound2();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        if (InfoPopupUI* info = manager->AddLayer<InfoPopupUI>())
            info->Init(mDatayard.Get(), SystemTextOrId("NeutralFactionTitle"),
                       SystemTextOrId("NeutralFactionDesc_1"));
}

void DetailInfoUnitUI::OnChoiceAce()
{
    // Without the mark button the click is ignored silently, and the Ace check, with its sound and
    // notice, is not reached.
    if (!mParam.ShowAceMarkButton || !CheckAceAvailable())
        return;
    PlayUISound1();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    ChoiceAceMiniPopupUI* popup = manager != nullptr ? manager->AddLayer<ChoiceAceMiniPopupUI>() : nullptr;
    if (popup == nullptr)
        return;
    Host::Ref<DetailInfoUnitUI> self = this;
    popup->Init(mDatayard.Get(), mParam.CardId, true, [self](bool beforeApply) {
        DetailInfoUnitUI* layer = self.Get();
        // A call with beforeApply set changes nothing here; the tab and the mark react to the call
        // made with it cleared.
        if (beforeApply || layer == nullptr)
            return;
        // Goes straight to the tab change, as the Ace check was passed before the popup opened. If
        // the Ace tab is already showing, this does nothing and the mark's animation still plays.
        layer->ChangeTab(1);
        if (Host::SceneObject* mark = layer->mAceMarkOnIcon.Get())
            for (Host::Tween* tween : mark->GetComponents<Host::Tween>())
                tween->PlayForward();
    });
}

void DetailInfoUnitUI::OnShowRemainedTime()
{
    // The same gate as for choosing an Ace: no reaction without the mark button, and a notice when
    // Ace is closed or the card is banned.
    if (!mParam.ShowAceMarkButton || !CheckAceAvailable())
        return;
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->AddLayer<AceRemainTimePopupUI>()->Init(mDatayard.Get());
}

}  // namespace Torka
