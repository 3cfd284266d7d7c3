/*
 * Shows one card as a tile: CardItemData resolves the card, its level and its next-level row, and
 * CardItemObj instantiates the tile and publishes that data as keys on its binding node. The data
 * keeps two cards, the original, which inventory, skins and ownership are looked up by, and the
 * changed one a commander may put in its place, which supplies the picture, cost and name. The
 * refresh methods start with CommonRefresh and then overwrite or add the keys of their own screen.
 * GetLevelData has to run after the level is settled and before PublishGauge, which reads the row
 * it caches.
 */
#include "Scripts/UI/Deck/CardItemObj.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/AssetStore.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>

namespace Torka {

namespace {

constexpr const char* kTileTemplate = "Widgets/UnitCard";
constexpr const char* kCostColorNormal = "FFFEDB";
constexpr const char* kCostColorPenalty = "FF2D2D";
constexpr const char* kCostColorBonus = "6DF46E";

// The shared clamp: a shared card's level in a faction is capped by the faction's level, and never
// shown below the start level of its rarity.
int32_t ClampShared(CardRarity rarity, const AccountFaction& faction, int32_t level)
{
    // With a start level of 3, a card of level 9 in a faction of level 7 gives 7; in a faction of
    // level 2 the minimum is 2 and the start level lifts it to 3.
    return std::max(LobbyUtil::CardStartLevel(rarity), std::min(faction.FactionLevel.Level, level));
}

// A card whose id carries no faction prefix is what the tiles treat as a shared card.
bool HasPlayablePrefix(const std::string& cardId)
{
    return BattleUtil::GetFactionPrefix(cardId) != Faction::none;
}

void RegisterTileComponents()
{
    // The static initialiser runs once, however many tiles are made. Create calls this before
    // instantiating the template, from which it then asks for a CardDraggable.
    static const bool registered = [] {
        Host::AssetStore::RegisterComponent<CardDraggable>("CardDraggable");
        return true;
    }();
    (void)registered;
}

}  // namespace

// ---- CardItemData ----

CardItemData::CardItemData(const std::string& cardId)
    : mOrgCardData(LobbyUtil::FindCard(cardId)), mChangedCardData(mOrgCardData),
      mChangedUnitData(mOrgCardData != nullptr ? mOrgCardData->unitData : nullptr)
{
    // The initialisers above read mOrgCardData, so it must stay declared ahead of the changed card
    // and unit. Without an account the level is 0.
    const auto& account = GetAccount();
    mCardLevel = account != nullptr ? account->GetCardInfo(cardId).Level : 0;
}

CardItemData::CardItemData(const std::string& cardId, int32_t cardLevel)
    : mOrgCardData(LobbyUtil::FindCard(cardId)), mChangedCardData(mOrgCardData),
      mChangedUnitData(mOrgCardData != nullptr ? mOrgCardData->unitData : nullptr)
{
    // A level of 0 or less means "not given" and falls back to the rarity's start level; an
    // unknown card asks for the start level of CardRarity::none.
    mCardLevel = cardLevel > 0 ? cardLevel
                               : LobbyUtil::CardStartLevel(mOrgCardData != nullptr ? mOrgCardData->rarity
                                                                                   : CardRarity::none);
}

// Starts from the original id each time, so changes by successive commanders do not stack. If the
// new id has no card row, the card shown so far stays. The affected mark is worked out in either
// case, from whichever card is now current.
void CardItemData::UpdateCardData(const CmdrCardChange& cardChange)
{
    const std::string changedId = cardChange.GetChangedCard(OrgCardId());
    if (changedId != ChangedCardId()) {
        if (auto changed = LobbyUtil::FindCard(changedId)) {
            mChangedCardData = changed;
            mChangedUnitData = changed->unitData;
        }
    }
    mCardAffected = LobbyUtil::skillIdForCardAffect(ChangedCardId()).has_value();
}

// Asks by the original id, because a commander's change alters what is shown and not what the
// account owns.
CardInvenInfo CardItemData::GetInvenInfo() const
{
    const auto& account = GetAccount();
    return account != nullptr ? account->GetCardInfo(OrgCardId()) : CardInvenInfo::Empty();
}

// Finds the faction record whose arena and level limit the card. A card with a faction prefix gets
// that faction's record, whatever faction is current; a shared card gets the current record,
// provided its unit faction is shared with that faction. Otherwise the result is null, and callers
// must handle it.
AccountFaction* CardItemData::GetFactionInfoOrNull(const AccountFaction* currentFactData) const
{
    const auto& account = GetAccount();
    if (account == nullptr || currentFactData == nullptr)
        return nullptr;
    const Faction faction = BattleUtil::GetFactionPrefix(OrgCardId());
    if (faction != Faction::none)
        return account->GetFactionData(faction);
    const UnitFaction unitFaction = BattleUtil::GetUnitFactionPrefix(OrgCardId());
    if (account->GetSharedCardUnitFaction(currentFactData->Faction, unitFaction) == nullptr)
        return nullptr;
    // The caller's record is the lobby's own; the model only hands it back.
    return const_cast<AccountFaction*>(currentFactData);
}

// Looks up the row for the level after the current one, so level 4 fetches row 5, and caches it.
// The cost checks and PublishGauge read only this cache: call it again after SetCardLevel or they
// answer for the old level. Null means there is no further level, or no card.
std::shared_ptr<CardLevelData> CardItemData::GetLevelData()
{
    mNextLevelData = mOrgCardData != nullptr
                         ? BattleUtil::GetCardLevelData(mOrgCardData->rarity, mCardLevel + 1)
                         : nullptr;
    return mNextLevelData;
}

// Also false while the cache is empty, that is at the last level or before GetLevelData has run.
bool CardItemData::HaveEnoughCardForLevelUp() const
{
    return mNextLevelData != nullptr && GetInvenInfo().CardCount >= mNextLevelData->needCard;
}

bool CardItemData::HaveEnoughGoldForLevelUp() const
{
    const auto& account = GetAccount();
    return mNextLevelData != nullptr && account != nullptr && account->TotalGold >= mNextLevelData->needGold;
}

int32_t CardItemData::GetNeedGold() const
{
    return mNextLevelData != nullptr ? mNextLevelData->needGold : 0;
}

const std::string& CardItemData::OrgCardId() const
{
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return mOrgCardData != nullptr ? mOrgCardData->id : none;
}

const std::string& CardItemData::ChangedCardId() const
{
    static const std::string none;
    return mChangedCardData != nullptr ? mChangedCardData->id : none;
}

// ---- CardItemObj ----

CardItemObj::CardItemObj(Nimbra::NimbraDatayard* dataParent, const std::string& cardId) : mData(cardId)
{
    Create(dataParent);
}

CardItemObj::CardItemObj(Nimbra::NimbraDatayard* dataParent, const std::string& cardId, int32_t cardLevel)
    : mData(cardId, cardLevel)
{
    Create(dataParent);
}

CardItemObj::CardItemObj(Nimbra::NimbraDatayard* dataParent, const CardItemData& data) : mData(data)
{
    Create(dataParent);
}

CardItemObj::~CardItemObj()
{
    Destroy();
}

void CardItemObj::Create(Nimbra::NimbraDatayard* dataParent)
{
    RegisterTileComponents();
    Host::SceneObject* object = OstrelLib::LUtil::Instantiate(kTileTemplate);
    // If the template can't be instantiated the tile references stay null, and the publishing
    // methods below return without doing anything.
    if (object == nullptr)
        return;
    mItemObj = object;
    mDatayard = &Nimbra::NimbraDatayard::Install(*object, dataParent);
    if (CardDraggable* draggable = object->GetComponent<CardDraggable>()) {
        mCardDraggable = draggable;
        // From here on the component refers to this widget, so the widget must stay at the same
        // address until Destroy.
        draggable->Init(*this, dataParent);
    }
}

void CardItemObj::Destroy()
{
    // The references are cleared before the object is removed, so a second call, such as the
    // destructor's after an explicit Destroy, finds null and returns.
    Host::SceneObject* object = mItemObj.Get();
    mItemObj = nullptr;
    mDatayard = nullptr;
    mCardDraggable = nullptr;
    if (object == nullptr)
        return;
    // The tile goes at the end of the frame; until then it takes no touches, since its drag component
    // points at this widget.
    object->SetActive(false);
    OstrelLib::Engine::LExtenstionScene::Destroy(*object);
}

// Lets go of the tile without removing it. The destructor then has nothing to destroy, so the
// tile's removal is left to whoever holds the scene object.
void CardItemObj::Abandon()
{
    mItemObj = nullptr;
    mDatayard = nullptr;
    mCardDraggable = nullptr;
}

Host::Transform* CardItemObj::ItemTm() const
{
    Host::SceneObject* object = mItemObj.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void CardItemObj::Select(bool isSelected)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsSelected", isSelected);
}

void CardItemObj::ChangeMpCost(int32_t cost, bool isRemainDurationEffect, bool isPenalty)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("MpCost", std::to_string(cost));
    // Without a lasting effect the normal colour wins, even when isPenalty is set.
    node->Set("MpCostColor", !isRemainDurationEffect ? kCostColorNormal
                             : isPenalty             ? kCostColorPenalty
                                                     : kCostColorBonus);
}

bool CardItemObj::IsAce() const
{
    const AccountFaction* faction = LobbyUtil::LobbyFactData();
    return faction != nullptr && faction->AceInfo.CheckAceCard(mData.OrgCardId());
}

std::string CardItemObj::SkinIcon(int32_t skinId)
{
    const auto& gameData = GetGameData();
    if (skinId == 0 || gameData == nullptr)
        return {};
    const auto it = gameData->SkinData.find(skinId);
    // Skin assets carry a three-character prefix; the icon is named after the rest.
    if (it == gameData->SkinData.end() || it->second == nullptr || it->second->asset.size() < 3)
        return {};
    return it->second->asset.substr(3) + "_Icon2";
}

void CardItemObj::RefreshSkinIcon()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const std::string& cardId = mData.OrgCardId();
    const auto& account = GetAccount();
    const SkinInven* inven = account != nullptr ? account->GetSkinInvenOrNull(cardId) : nullptr;
    // An empty string is written when there is no skin, so the icon of an earlier refresh does not
    // linger.
    node->Set("Skin", inven != nullptr ? SkinIcon(inven->GetActiveSkin(cardId)) : std::string());
    node->Set("HaveNewSkin", inven != nullptr && inven->HaveNewSkin(cardId));
}

// Switches the colliders under "SkinTag". Refresh with the inventory's data turns them on and
// LendLeaseRefresh turns them off; the other two refreshes leave them as they were.
void CardItemObj::SetSkinMode(bool state)
{
    Host::SceneObject* object = mItemObj.Get();
    Host::SceneObject* skin =
        object != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*object, "SkinTag") : nullptr;
    if (skin == nullptr)
        return;
    for (Host::BoxCollider* collider : skin->GetComponentsInChildren<Host::BoxCollider>(true))
        collider->SetEnabled(state);
}

void CardItemObj::TogglePickupSelect()
{
    mPickedUp = !mPickedUp;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("PickUp", mPickedUp);
}

// Must run first in a refresh: it settles which card is shown, and it writes defaults for keys
// such as "ShowAceIcon", "HaveSkin" and "HaveNewSkin" that some callers overwrite afterwards. It
// also drops the selection and any cost colour set by ChangeMpCost. A null cardChange keeps the
// card from the last change.
void CardItemObj::CommonRefresh(const CmdrCardChange* cardChange)
{
    if (cardChange != nullptr)
        mData.UpdateCardData(*cardChange);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& card = mData.ChangedCardData();
    if (node == nullptr || card == nullptr)
        return;
    const std::string& baseId = mData.OrgCardId();
    node->Set("Id", card->id);
    node->Set("OrgId", baseId);
    node->Set("Image", card->image);
    // The cost is published as text because a mirror card shows "?" in place of a number.
    node->Set("MpCost",
              card->cardType2 == CardType2::mirror ? std::string("?") : std::to_string(card->mpCost));
    node->Set("MpCostColor", kCostColorNormal);
    TorkaString* strings = String();
    node->Set("Name",
              strings != nullptr ? strings->UnitName(card->unitId.value_or(std::string())) : std::string());
    node->Set("Grade", std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
    node->Set("HaveSkin", SkinInven::HasCardSkinData(baseId));
    RefreshSkinIcon();
    const auto& account = GetAccount();
    const SkinInven* inven = account != nullptr ? account->GetSkinInvenOrNull(baseId) : nullptr;
    node->Set("IsNormalSkin", inven == nullptr || inven->GetActiveSkin(baseId) == 0);
    node->Set("GradeColor", LobbyUtil::RarityColor(card->rarity));
    node->Set("Arena", static_cast<int32_t>(card->arena));
    node->Set("IsSelected", false);
    node->Set("ShowAceIcon", IsAce());
}

// Relies on mSharedCard, mHaveInven and the cached next-level row, so the caller sets these first.
// Gold is not considered here: "Upgrade" depends on the card count, ownership and, for a shared
// card, the faction's level.
void CardItemObj::PublishGauge(const CardInvenInfo& info, int32_t modelLevelBefore)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& card = mData.ChangedCardData();
    if (node == nullptr || card == nullptr)
        return;
    const auto& next = mData.NextLevelData();
    const auto maxRow = LobbyUtil::FindCardMaxLevel(card->rarity);
    const bool isMaxLevel = next == nullptr;
    // With a next level the gauge runs to its needCard; at the last level it runs to the limit of
    // the rarity's maximum row, or to 0 without one.
    const int32_t need = next != nullptr ? next->needCard : maxRow != nullptr ? maxRow->getLimit : 0;
    node->Set("OwnCardCount", info.CardCount);
    node->Set("NeedCardCount", need);
    // 12 cards of a needed 20 are blocked, 20 of 20 are not. At the last level the count no longer
    // matters.
    const bool blocked = isMaxLevel || info.CardCount < need;
    bool upgradeIconVisible = true;
    if (mSharedCard && mHaveInven)
        if (const AccountFaction* faction = mData.GetFactionInfoOrNull(LobbyUtil::LobbyFactData()))
            upgradeIconVisible = modelLevelBefore < faction->FactionLevel.Level;
    // For a shared card the two keys are exact opposites. For a faction card with enough copies
    // that is not owned, both are false.
    if (mSharedCard) {
        const bool canUp = !blocked && mHaveInven && upgradeIconVisible;
        node->Set("DetailInfo", !canUp);
        node->Set("Upgrade", canUp);
    } else {
        node->Set("DetailInfo", blocked);
        node->Set("Upgrade", !blocked && mHaveInven);
    }
    node->Set("IsRemainCardForMaxLevel",
              maxRow != nullptr && BattleUtil::IsRemainCardForMaxLevel(*card, info, *maxRow));
    node->Set("UpgradeIconVisible", upgradeIconVisible);
}

// The keys the deck tab's and the pick-up list's tiles share: whether the card is owned, its new mark,
// whether it fits the current arena, its unit symbol and faction. The pick-up list shows no gauge and
// counts a card without a faction record as outside the arena. Returns the faction record that limits
// the card.
const AccountFaction* CardItemObj::PublishOwnership(Nimbra::NimbraDatayard& node, const CardData& card,
                                                    const CardInvenInfo& info, bool pickUp)
{
    const auto& account = GetAccount();
    // Besides publishing keys this stores both flags for PublishGauge. The prefix is read from the
    // card shown, the ownership from the original card.
    mSharedCard = !HasPlayablePrefix(card.id);
    mHaveInven = account != nullptr && account->HasCard(mData.OrgCardId());
    const AccountFaction* faction = mData.GetFactionInfoOrNull(LobbyUtil::LobbyFactData());
    node.Set("HaveCard", mHaveInven);
    node.Set("DetailPos", mHaveInven);
    node.Set("ShowLevel", info.IsValid());
    node.Set("IsShowGauge", !pickUp && info.IsValid());
    node.Set("IsNewCard", info.IsNewCard);
    const bool inArena = faction != nullptr ? faction->ArenaNum >= card.arena : !pickUp;
    node.Set("InCurrentArena", inArena);
    node.Set("TargetIcon", LobbyUtil::GetUnitSymbolName(card.id));
    node.Set("CardAffected", mData.CardAffected());
    node.Set("SharedCard", mSharedCard);
    node.Set("UnitFaction",
             std::string(OstrelLib::LEnum<UnitFaction>::ToString(BattleUtil::GetUnitFactionPrefix(card.id))));
    return faction;
}

// Takes level and ownership from the account. Without a valid inventory entry "Level" and the
// gauge's keys are not written and the data keeps its level.
void CardItemObj::Refresh(const CmdrCardChange* cardChange)
{
    CommonRefresh(cardChange);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& card = mData.ChangedCardData();
    if (node == nullptr || card == nullptr)
        return;
    const CardInvenInfo info = mData.GetInvenInfo();
    const AccountFaction* faction = PublishOwnership(*node, *card, info, false);
    int32_t level = mData.CardLevel();
    const int32_t modelLevelBefore = level;
    if (info.IsValid()) {
        level = info.Level;
        if (mSharedCard && mHaveInven && faction != nullptr)
            level = ClampShared(card->rarity, *faction, level);
        node->Set("Level", level);
        // The data keeps the inventory's own level and not the clamped one, so that the next-level
        // row looked up below matches the copies the player really needs.
        mData.SetCardLevel(info.Level);
    }
    const bool noNext = mData.GetLevelData() == nullptr;
    // A shared card at its last level but held down by its faction does not count as maxed: the
    // level shown must itself be Const::MaxLevel. For a faction card the missing next row is
    // enough.
    node->Set("IsMaxLevel", noNext && (level == Const::MaxLevel || !mSharedCard));
    if (info.IsValid())
        PublishGauge(info, modelLevelBefore);
    SetSkinMode(true);
}

// For callers that decide ownership, gauge and ace themselves. The level comes from the data and
// is not replaced by the inventory's.
void CardItemObj::Refresh(bool isShowGauge, bool haveInven, const CmdrCardChange* cardChange, bool isAce)
{
    CommonRefresh(cardChange);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // A copy of the pointer, since the ace row may replace it below without altering the card held
    // by mData.
    std::shared_ptr<CardData> card = mData.ChangedCardData();
    if (node == nullptr || card == nullptr)
        return;
    if (isAce)
        if (auto ace = LobbyUtil::FindCard(card->id + "_Ace"))
            card = ace;
    mSharedCard = !HasPlayablePrefix(card->id);
    mHaveInven = haveInven;
    const AccountFaction* lobbyFaction = LobbyUtil::LobbyFactData();
    const AccountFaction* faction = mData.GetFactionInfoOrNull(lobbyFaction);
    const auto& baseCard = mData.OrgCardData();
    node->Set("ShowAceIcon", isAce);
    node->Set("HaveCard", haveInven);
    node->Set("IsShowGauge", isShowGauge);
    // The arena is the original card's, and a card without a faction record counts as inside it.
    // ArenaNum 3 against a card of arena 4 gives false.
    node->Set("InCurrentArena",
              faction == nullptr || baseCard == nullptr || faction->ArenaNum >= baseCard->arena);
    node->Set("TargetIcon", std::string());
    node->Set("SharedCard", mSharedCard);
    node->Set("UnitFaction", std::string(OstrelLib::LEnum<UnitFaction>::ToString(
                                 BattleUtil::GetUnitFactionPrefix(card->id))));
    int32_t level = mData.CardLevel();
    // Clamps by the lobby's faction directly, so the cap holds even where GetFactionInfoOrNull
    // gave no record.
    if (mSharedCard && haveInven && lobbyFaction != nullptr)
        level = ClampShared(card->rarity, *lobbyFaction, level);
    node->Set("ShowLevel", level > 0);
    node->Set("Level", level);
    const bool noNext = mData.GetLevelData() == nullptr;
    node->Set("IsMaxLevel", noNext && (level == Const::MaxLevel || !mSharedCard));
    if (isShowGauge)
        PublishGauge(mData.GetInvenInfo(), mData.CardLevel());
}

// Shows the card as owned whatever the account holds, with the gauge and the upgrade switched off.
void CardItemObj::LendLeaseRefresh(const CmdrCardChange* cardChange, bool isActiveCard, int32_t adjustLevel)
{
    CommonRefresh(cardChange);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& card = mData.ChangedCardData();
    if (node == nullptr || card == nullptr)
        return;
    node->Set("HaveCard", true);
    node->Set("DetailPos", isActiveCard);
    node->Set("ShowLevel", mData.GetInvenInfo().IsValid());
    node->Set("IsShowGauge", false);
    node->Set("IsNewCard", false);
    node->Set("TargetIcon", LobbyUtil::GetUnitSymbolName(card->id));
    node->Set("CardAffected", mData.CardAffected());
    // An adjusted level of 0 or less means none, and the data's own level is shown.
    node->Set("Level", adjustLevel > 0 ? adjustLevel : mData.CardLevel());
    const bool noNext = mData.GetLevelData() == nullptr;
    node->Set("IsMaxLevel", noNext && adjustLevel == Const::MaxLevel);
    node->Set("DetailInfo", true);
    node->Set("Upgrade", false);
    node->Set("IsActiveCard", isActiveCard);
    node->Set("IsDeckUI", true);
    node->Set("HaveNewSkin", false);
    // Empty values replace whatever these two keys held, so together with the disabled colliders
    // the tile offers no skin choice.
    node->Set("SkinSelect", Nimbra::NimbraValue());
    node->Set("DetailsSkinClick", Nimbra::NimbraValue());
    SetSkinMode(false);
}

void CardItemObj::PickUpRefresh(const CmdrCardChange* cardChange)
{
    CommonRefresh(cardChange);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& card = mData.ChangedCardData();
    if (node == nullptr || card == nullptr)
        return;
    const CardInvenInfo info = mData.GetInvenInfo();
    PublishOwnership(*node, *card, info, true);
    // The level is shown as the inventory has it, without the faction's cap. It is stored before
    // GetLevelData so that the lookup uses it.
    if (info.IsValid()) {
        node->Set("Level", info.Level);
        mData.SetCardLevel(info.Level);
        node->Set("IsMaxLevel", mData.GetLevelData() == nullptr);
    }
    // Overwrites the value CommonRefresh has just published, so it has to stay after that call.
    node->Set("HaveSkin", false);
}

}  // namespace Torka
