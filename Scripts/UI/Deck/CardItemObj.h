// A card as the player sees it on a tile: the model (its data row before and after the deck's commander
// skills change it, and a level) and the widget that instantiates "Widgets/UnitCard" and publishes the
// model's values to the tile's binding node. Every screen that shows a card as a tile uses this pair:
// the deck tab, the lend-lease chooser, the Ace popup, the unit detail, the corps card requests.
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CmdrCardChange;
class CardDraggable;
struct CardLevelData;

class CardItemData
{
public:
    // Both rows = the battle data's card row, the unit row its unit; the level is the account's inventory
    // level of the card (0 when not owned).
    explicit CardItemData(const std::string& cardId);
    // The same rows; the level is cardLevel when above 0, else the start level of the card's rarity.
    CardItemData(const std::string& cardId, int32_t cardLevel);
    CardItemData(const CardItemData& source) = default;
    CardItemData& operator=(const CardItemData& source) = default;

    // The changed row follows the commander card change of the base id; CardAffected is whether a skill
    // of the deck tab's deck marks the changed card.
    void UpdateCardData(const CmdrCardChange& cardChange);
    // The account's inventory entry of the base id (empty without an account).
    CardInvenInfo GetInvenInfo() const;
    // The faction record that limits the card's level: a playable faction's own record; for a card of a
    // shared unit faction currentFactData when the account shares that unit faction with it; else none.
    AccountFaction* GetFactionInfoOrNull(const AccountFaction* currentFactData) const;
    // The upgrade row of the next level (cached); none at the maximum level.
    std::shared_ptr<CardLevelData> GetLevelData();
    bool HaveEnoughCardForLevelUp() const;
    bool HaveEnoughGoldForLevelUp() const;
    int32_t GetNeedGold() const;

    const std::string& OrgCardId() const;
    const std::shared_ptr<CardData>& OrgCardData() const { return mOrgCardData; }
    const std::string& ChangedCardId() const;
    const std::shared_ptr<CardData>& ChangedCardData() const { return mChangedCardData; }
    const std::shared_ptr<UnitData>& ChangedUnitData() const { return mChangedUnitData; }
    const std::shared_ptr<CardLevelData>& NextLevelData() const { return mNextLevelData; }
    bool CardAffected() const { return mCardAffected; }
    int32_t CardLevel() const { return mCardLevel; }
    void SetCardLevel(int32_t cardLevel) { mCardLevel = cardLevel; }

private:
    std::shared_ptr<CardData> mOrgCardData;
    std::shared_ptr<CardData> mChangedCardData;
    std::shared_ptr<UnitData> mChangedUnitData;
    std::shared_ptr<CardLevelData> mNextLevelData;
    bool mCardAffected = false;
    int32_t mCardLevel = 0;
};

class CardItemObj : public std::enable_shared_from_this<CardItemObj>
{
public:
    // Each builds the model with the matching CardItemData constructor, instantiates "Widgets/UnitCard",
    // installs the tile's node under dataParent and hooks up the tile's CardDraggable when it has one.
    CardItemObj(Nimbra::NimbraDatayard* dataParent, const std::string& cardId);
    CardItemObj(Nimbra::NimbraDatayard* dataParent, const std::string& cardId, int32_t cardLevel);
    CardItemObj(Nimbra::NimbraDatayard* dataParent, const CardItemData& data);
    ~CardItemObj();
    CardItemObj(const CardItemObj&) = delete;
    CardItemObj& operator=(const CardItemObj&) = delete;

    // Destroys the tile object once; later calls do nothing.
    void Destroy();
    // Forgets the tile without destroying it: for owners torn down with the whole scene (no destroy
    // notice), where the scene frees the tile itself.
    void Abandon();
    void Select(bool isSelected);
    void ChangeMpCost(int32_t cost, bool isRemainDurationEffect, bool isPenalty);
    void SetLendLease(bool state) { mLendLease = state; }
    // The lobby's current faction data holds the base id as an Ace card.
    bool IsAce() const;
    void RefreshSkinIcon();
    // The icon of a skin: its asset without the three-character prefix, followed by "_Icon2"; empty for
    // the normal look (skin 0) and a skin without a row.
    static std::string SkinIcon(int32_t skinId);
    // Enables or disables every box collider below the object tagged "SkinTag".
    void SetSkinMode(bool state);
    void TogglePickupSelect();

    // The refresh variants: the deck tab's, the Ace popup's and unit detail's, the lent card's and the
    // pick-up list's. A null cardChange keeps the changed row as it is.
    void Refresh(const CmdrCardChange* cardChange);
    void Refresh(bool isShowGauge, bool haveInven, const CmdrCardChange* cardChange, bool isAce);
    void LendLeaseRefresh(const CmdrCardChange* cardChange, bool isActiveCard, int32_t adjustLevel);
    void PickUpRefresh(const CmdrCardChange* cardChange);

    Host::SceneObject* ItemObj() const { return mItemObj.Get(); }
    Host::Transform* ItemTm() const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    CardItemData& ItemData() { return mData; }
    const CardItemData& ItemData() const { return mData; }
    CardDraggable* Draggable() const { return mCardDraggable.Get(); }
    bool HaveInven() const { return mHaveInven; }
    bool LendLease() const { return mLendLease; }
    bool SharedCard() const { return mSharedCard; }
    bool PickedUp() const { return mPickedUp; }

private:
    void Create(Nimbra::NimbraDatayard* dataParent);
    void CommonRefresh(const CmdrCardChange* cardChange);
    const AccountFaction* PublishOwnership(Nimbra::NimbraDatayard& node, const CardData& card,
                                           const CardInvenInfo& info, bool pickUp);
    void PublishGauge(const CardInvenInfo& info, int32_t modelLevelBefore);

    CardItemData mData;
    Host::Ref<Host::SceneObject> mItemObj;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<CardDraggable> mCardDraggable;
    bool mHaveInven = false;
    bool mLendLease = false;
    bool mSharedCard = false;
    bool mPickedUp = false;
};

}  // namespace Torka
