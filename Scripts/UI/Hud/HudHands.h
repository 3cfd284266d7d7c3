// The card hand of the main HUD with its MP gauge, on the HUD object tagged "Ally"; the commander-skill
// hand beside it is HudSkill.
#pragma once

#include "Externals/OstrelLib/LFloatLerp.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudGauge.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Hud/HudSkill.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Host {
class Label;
class SceneObject;
class Sprite;
class Transform;
}  // namespace Host

namespace Torka {

class BattleCardDeck;
class CardEventHandler;
class CardDeckInst;
class HudCard;
class HudSpawnInfo;
class HudUI;
struct CardData;
struct CardSkillData;
struct CmdrSkillData;

// What a tutorial step masks in the hands: None leaves the items as they are, NotAvailable masks every
// item, DeployMode every item but those whose id or rarity name is the given one, FreeBattleMode none.
// Once in FreeBattleMode only DeployMode or FreeBattleMode replaces it.
enum class CardMaskMode : int32_t
{
    None = 0,
    NotAvailable = 1,
    DeployMode = 2,
    FreeBattleMode = 3,
};

// One card of the hand on screen ("Widgets/HudCard"), sitting on a hand anchor; it shows the card in its
// deck position, its cost, and how far the MP covers it.
class HudCardItem : public HudDeckItem
{
public:
    // hudUI: none for a hand shown without input.
    HudCardItem(HudUI* hudUI, CardDeckInst* cardInst);
    ~HudCardItem() override;
    HudCardItem(const HudCardItem&) = delete;
    HudCardItem& operator=(const HudCardItem&) = delete;

    void Update(float deltaTime);
    void Tick();
    void Clear();
    void RefreshCardInfo(CardDeckInst* cardInst);
    void SetSelection(bool selection);
    void SetWaiting(bool waiting);
    void SetPending(bool pending);
    void SetMask(bool mask) { mUntouchableMask = mask; }
    bool Masked() const { return mUntouchableMask; }
    void SetBlind(bool isBlind);
    // Moves the card under the anchor over `duration` (nothing when it is already there).
    void SetAnchor(Host::Transform* anchor, float duration);
    // The hand slot of the anchor the card sits on: the number after the first "_" of its name (0 when it
    // does not parse); -1 off every anchor.
    int32_t Slot() const;
    bool CheckSpawnLimit() const;
    // A mirror card's costs are its copy's plus its own (-1 while it shows a mirror card).
    int32_t GetAdjustedCost() const;
    int32_t GetOriginalCost() const;
    // For a mirror card showing a copy, the copy's index in the deck's card array (through its "_Ace"
    // or "_Ace_2VS2" variant, -1 when none); else 0.
    int32_t GetMirrorTargetCardIndex() const;
    bool IsMirror() const;
    // The data shown: a mirror card's copy, else the card's own.
    const CardData* ShownData() const { return mCardData; }

    bool IsSelectable() override;
    void Select() override;
    void Deselect() override;
    bool Use() override;
    void OnTouchStart() override;
    void OnTouchMove() override;
    void OnTouchFinish() override;
    const UnitData* DeployUnit() const override;
    TouchType GetTouchType() const override;
    DeckItemSpawnInfo SpawnInfo() const override;
    int32_t GetDeployLimit() const override;
    DeckItemEntranceInfo EntranceInfo() const override;
    bool IsSpellCard() const override;
    std::string ItemId() const override;
    // A card's touch type and placement limit: a unit card is placed at a point (a building on the own
    // half), a spell card as its card skill's action asks.
    static TouchType TouchTypeOf(const CardData& card, const CardSkillData* skill);
    static int32_t DeployLimitOf(const CardData& card, const CardSkillData* skill);

    Host::SceneObject* CardObj() const { return mCardObj; }
    Host::Transform* CardTm() const;
    CardDeckInst* CardInst() const { return mCardInst; }
    bool IsBlind() const { return mIsBlind; }
    bool Pending() const { return mPending; }
    bool Available() const { return mAvailable; }
    bool Selected() const { return mSelected; }
    Host::Label* CostLabel() const { return mCostLabel; }
    CardEventHandler* EventHandler() const { return mEventHandler; }
    Host::Sprite* GaugeSprite() const { return mGauge; }
    // The placement title, or none without a HUD.
    HudSpawnInfo* SpawnTitle() const { return mSpawnInfo.get(); }

private:
    void Init();
    void SetupCardContent();
    void UpdateCardContent();
    void UpdateMirrorCard();
    HudCard* Owner() const;

    HudUI* mHudUI = nullptr;
    BattleCardDeck* mPlayerDeck = nullptr;
    Host::SceneObject* mCardObj = nullptr;
    Host::Sprite* mUnitImage = nullptr;
    Host::Sprite* mGauge = nullptr;
    Host::Label* mCostLabel = nullptr;
    Host::SceneObject* mSelectEffect = nullptr;
    Host::SceneObject* mNameObj = nullptr;
    Host::SceneObject* mAceIconObj = nullptr;
    CardEventHandler* mEventHandler = nullptr;
    std::unique_ptr<OstrelLib::LFloatLerp> mGaugeLerp;
    std::unique_ptr<HudSpawnInfo> mSpawnInfo;
    CardDeckInst* mCardInst = nullptr;
    const CardData* mCardData = nullptr;
    CardDeckInst* mMirrorTarget = nullptr;
    bool mAvailable = true;
    bool mWaiting = false;
    bool mPending = false;
    bool mUntouchableMask = false;
    bool mSelected = false;
    int32_t mShownCost = 0;
    bool mIsBlind = false;
    bool mIsActiveAce = false;
};

// The layout of a card hand under its parent: "Unit" with the MP gauge "ManPower" (value label
// "Icon/Label", maximum label "Max_Label", bar "Gauge", pulse "Icon") and the cost marker
// "ManPower/DeckCost" on it, and the card anchors under "Unit/Anchors".
class HudCardDeckWidget
{
public:
    explicit HudCardDeckWidget(Host::SceneObject* parentObj);

    void Init(BattleCardDeck* cardDeck, std::vector<HudCardItem*> cards);
    // Item k to anchor k (the last anchor past the end) and to the card in position k of the deck order.
    void Arrange();
    // A face-down card of a spectator's hand, used: it and the item on anchor n (n the items face up,
    // clamped to the last anchor) exchange anchors at once, so revealed cards fill the anchors in order.
    void SwapUsedAndBlindCard(HudCardItem* card);
    // The MP gauge to the given values, or to the deck's pool.
    void SetGauge(float mp, int32_t maxMp);
    void SetGauge();
    // The cost marker: off for mp <= 0, else as wide as the gauge's share of mp.
    void ShowCostWidth(int32_t mp);
    void Update(float deltaTime);
    void Clear();

    HudGauge& MPGauge() { return mMPGauge; }
    Host::Sprite* DeckCostSprite() const { return mDeckCostSprite; }
    HudCardItem* GetCardItem(int32_t cardIndex) const;
    HudCardItem* GetCardItem(const std::string& cardId) const;
    const std::vector<Host::Transform*>& Anchors() const { return mAnchors; }

private:
    Host::SceneObject* mUnitObj = nullptr;
    std::vector<Host::Transform*> mAnchors;
    std::vector<HudCardItem*> mCards;
    HudGauge mMPGauge;
    Host::Sprite* mDeckCostSprite = nullptr;
    BattleCardDeck* mCardDeck = nullptr;
};

class HudCard : public HudComponent
{
public:
    void Init() override;
    void Begin() override;
    void Update(float deltaTime) override;
    void Tick() override;
    void Finish() override;
    void OnUseResult(const std::string& cardId, int32_t deckIndex, bool succeeded);
    void OnRotated();
    void OnUseCardNetworkFail(int32_t deckIndex);
    void SetCardMaskMode(CardMaskMode mode, const std::string& idOrRarity);

    // Whether the item's slot is playable (remembered for Use).
    bool IsSelectable(HudCardItem& item);
    // Sends the card command with the touches' position when the card is affordable nine ticks ahead,
    // and reserves its cost until the command's result.
    bool Use(HudCardItem& item);
    void OnSelect(HudCardItem& item);
    void OnDeselect(HudCardItem& item);
    // The pool's points nine ticks ahead less the reserved costs, never below 0.
    int32_t PredictDeducedMP(int32_t tick) const;
    CardDeckInst* GetTopPendingCard() const;
    Host::Transform* GetCardTm(const std::string& cardId) const;
    // The items in the deck's card-array order.
    const std::vector<std::unique_ptr<HudCardItem>>& Items() const { return mItems; }

    // Hears of every use the hand refuses ("refused slot=N REASON") and of every result ("result slot=N
    // card=ID succeeded|failed"); torka screen prints them.
    void SetUseLog(std::function<void(const std::string&)> log) { mUseLog = std::move(log); }
    BattleCardDeck* PlayerCardDeck() const { return mCardDeck; }
    // The MP gauge, or none before Init.
    HudGauge* MPGauge() const { return mDeckWidget != nullptr ? &mDeckWidget->MPGauge() : nullptr; }
    HudCardDeckWidget* DeckWidget() const { return mDeckWidget.get(); }
    // The MP gauge's pulse, or none without the gauge.
    OstrelLib::Engine::LTickScaler* MPTickScaler() const;
    // The pool's points less the costs reserved for cards used and not yet executed, never below 0.
    float GetDeducedMP() const;

private:
    void Log(const std::string& line) const;

    HudUI* mHudUI = nullptr;
    HudControl* mControl = nullptr;
    BattleCardDeck* mCardDeck = nullptr;
    std::vector<std::unique_ptr<HudCardItem>> mItems;
    HudParts::ReservedCosts mDeductionCosts;
    std::vector<CardDeckInst*> mPendingCards;
    std::unique_ptr<HudCardDeckWidget> mDeckWidget;
    int32_t mDeckIndex = -1;
    CardMaskMode mCardMaskMode = CardMaskMode::None;
    std::function<void(const std::string&)> mUseLog;
};

}  // namespace Torka
