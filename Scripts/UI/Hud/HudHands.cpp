/*
 * Runs the player's card hand: it builds one item per deck card, shows what the MP can pay for and
 * turns a use into a battle command. HudCard owns the items, while the deck widget borrows raw
 * pointers to them and seats them on anchors. Selection comes first, since IsSelectable records
 * the hand slot that Use later sends. Use then reserves the cost and hides the card until
 * OnUseResult releases both. In between, costs are judged against the MP less these reservations,
 * and a mirror card takes on the latest pending card.
 */
#include "Scripts/UI/Hud/HudHands.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/Battle/SpellCardInst.h"
#include "Scripts/Battle/TileGrid.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/CardEventHandler.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/TutorialBattle.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Torka {

using HudParts::PartOf;
using HudParts::Rgb;
using HudParts::ShowChild;

namespace {

Host::SceneObject* UnitObj(Host::SceneObject* parentObj)
{
    return parentObj != nullptr ? parentObj->Find("Unit") : nullptr;
}

Host::SceneObject* ManPowerObj(Host::SceneObject* parentObj)
{
    Host::SceneObject* unit = UnitObj(parentObj);
    return unit != nullptr ? unit->Find("ManPower") : nullptr;
}

}  // namespace

// ---- HudCardDeckWidget ----

HudCardDeckWidget::HudCardDeckWidget(Host::SceneObject* parentObj)
    : mUnitObj(UnitObj(parentObj)),
      mMPGauge(ManPowerObj(parentObj), "Icon/Label", "Max_Label", "Gauge", "Icon")
{
    if (Host::SceneObject* cost = mUnitObj != nullptr ? mUnitObj->Find("ManPower/DeckCost") : nullptr)
        mDeckCostSprite = cost->GetComponent<Host::Sprite>();
    // The child order of the anchors is the seat order: Arrange puts card k on anchor k.
    if (Host::SceneObject* anchors = mUnitObj != nullptr ? mUnitObj->Find("Anchors") : nullptr)
        for (int32_t i = 0; i < anchors->ChildCount(); ++i)
            mAnchors.push_back(&anchors->GetChild(i).GetTransform());
}

// Takes over the list of borrowed items. The deck and the cards must be set before SetGauge and
// Arrange, which read them.
void HudCardDeckWidget::Init(BattleCardDeck* cardDeck, std::vector<HudCardItem*> cards)
{
    mCardDeck = cardDeck;
    mCards = std::move(cards);
    Host::SceneObject* next = mUnitObj != nullptr ? mUnitObj->Find("Next_Label") : nullptr;
    if (Host::Label* label = next != nullptr ? next->GetComponent<Host::Label>() : nullptr)
        label->Text = String() != nullptr ? String()->SystemText("Next") : "Next";
    mMPGauge.Init();
    SetGauge();
    Arrange();
}

void HudCardDeckWidget::SetGauge(float mp, int32_t maxMp)
{
    mMPGauge.SetGauge(mp, maxMp);
}

// Reads the plain MP without reservations, which is enough at the start of a battle because Begin
// has just cleared them. From then on HudCard::Tick passes the deduced value.
void HudCardDeckWidget::SetGauge()
{
    if (mCardDeck != nullptr)
        SetGauge(static_cast<float>(mCardDeck->MP().PointF()), mCardDeck->MP().MaxPoint());
}

// Zero or less hides the marker, which is how OnDeselect switches it off. The inner cast cuts the
// width to a whole number.
void HudCardDeckWidget::ShowCostWidth(int32_t mp)
{
    if (mDeckCostSprite == nullptr)
        return;
    mDeckCostSprite->Owner().SetActive(mp > 0);
    if (mp > 0)
        mDeckCostSprite->Width = static_cast<float>(static_cast<int32_t>(mMPGauge.GetGaugeWidthForCost(mp)));
}

void HudCardDeckWidget::Update(float deltaTime)
{
    mMPGauge.Update(deltaTime);
}

// Drops the borrowed pointers; HudCard::Finish calls this before it destroys the items they point
// to.
void HudCardDeckWidget::Clear()
{
    mMPGauge.Reset();
    mCardDeck = nullptr;
    mCards.clear();
}

// ---- HudCard ----

void HudCard::Init()
{
    Host::SceneObject* ally =
        mHudObj != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*mHudObj, "Ally") : nullptr;
    // The widget is made even when no \"Ally\" object is found; its parts are then null and it
    // shows nothing. The other methods rely on it existing, so Init has to run before Begin,
    // Update and Tick.
    mDeckWidget = std::make_unique<HudCardDeckWidget>(ally);
    mDeckWidget->MPGauge().Init();
    mHudUI = dynamic_cast<HudUI*>(mHud);
    mControl = mHudUI != nullptr ? mHudUI->Control() : nullptr;
}

// Starts a battle from a clean hand. Item i is built from deck card i, and OnUseResult,
// SetCardMaskMode and GetCardTm depend on these indices staying matched.
void HudCard::Begin()
{
    mDeckIndex = -1;
    mDeductionCosts.Clear();
    mPendingCards.clear();
    // Clear has to come before the items are dropped, because their destructor leaves the card
    // object in the scene.
    for (const auto& item : mItems)
        item->Clear();
    mItems.clear();
    BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    mCardDeck = player != nullptr ? &player->CardDeck() : nullptr;
    std::vector<HudCardItem*> items;
    if (mCardDeck != nullptr)
        for (const auto& card : mCardDeck->Cards()) {
            mItems.push_back(std::make_unique<HudCardItem>(mHudUI, card.get()));
            mItems.back()->SetBlind(false);
            items.push_back(mItems.back().get());
        }
    // Called even without a deck, so that the widget lets go of pointers to the items destroyed
    // above.
    mDeckWidget->Init(mCardDeck, std::move(items));
}

void HudCard::Update(float deltaTime)
{
    for (const auto& item : mItems)
        item->Update(deltaTime);
    mDeckWidget->Update(deltaTime);
}

// Runs the battle-rate part of the hand, while Update moves the bars between ticks. The gauge gets
// the MP less reserved costs, so a use shows at once and not only when its result arrives.
void HudCard::Tick()
{
    for (const auto& item : mItems)
        item->Tick();
    if (mCardDeck != nullptr)
        mDeckWidget->SetGauge(GetDeducedMP(), mCardDeck->MP().MaxPoint());
}

void HudCard::Finish()
{
    mCardDeck = nullptr;
    mDeductionCosts.Clear();
    mPendingCards.clear();
    mDeckWidget->Clear();
    for (const auto& item : mItems)
        item->Clear();
    mItems.clear();
}

OstrelLib::Engine::LTickScaler* HudCard::MPTickScaler() const
{
    return mDeckWidget != nullptr ? mDeckWidget->MPGauge().TickScaler() : nullptr;
}

// The MP that the hand displays and compares costs with: Use adds a reservation, OnUseResult
// releases it.
float HudCard::GetDeducedMP() const
{
    if (mCardDeck == nullptr)
        return 0.0f;
    return mDeductionCosts.Deduced(mCardDeck->MP());
}

// Ends what Use began, in the same way for success and failure: the card object shows again, the
// reserved cost is released and the card leaves the pending list. The flag changes the log line
// alone.
void HudCard::OnUseResult(const std::string& cardId, int32_t deckIndex, bool succeeded)
{
    Log(fmt::format("result slot={} card={} {}", deckIndex, cardId, succeeded ? "succeeded" : "failed"));
    // Mended: a slot that names no item of the hand is ignored.
    if (deckIndex < 0 || static_cast<std::size_t>(deckIndex) >= mItems.size()) {
        OstrelLib::LDebug::Warn("HudCard.OnUseResult: no hand item at {} for {}", deckIndex, cardId);
        return;
    }
    mItems[static_cast<std::size_t>(deckIndex)]->SetPending(false);
    mDeductionCosts.Release(cardId);
    // Matched by id and erased once, so if the same id is pending twice, each result removes the
    // older entry.
    const auto pending = std::find_if(mPendingCards.begin(), mPendingCards.end(),
                                      [&](const CardDeckInst* card) { return card->Id() == cardId; });
    if (pending != mPendingCards.end())
        mPendingCards.erase(pending);
}

void HudCard::OnRotated()
{
    mDeckWidget->Arrange();
}

// Handles a command that did not get through as a failed use, which gives back the card and its
// reserved MP, and then tells the player at the touch position.
void HudCard::OnUseCardNetworkFail(int32_t deckIndex)
{
    if (deckIndex < 0 || static_cast<std::size_t>(deckIndex) >= mItems.size()) {
        OstrelLib::LDebug::Warn("HudCard.OnUseCardNetworkFail: no hand item at {}", deckIndex);
        return;
    }
    if (CardDeckInst* card = mItems[static_cast<std::size_t>(deckIndex)]->CardInst())
        OnUseResult(card->Id(), deckIndex, false);
    if (ClientBattleRenderer* renderer = mHudUI != nullptr ? mHudUI->Renderer() : nullptr)
        renderer->OnNotify(BattleRenderer::Notify::NetworkProblem,
                           mControl != nullptr ? OstrelLib::DVector2(mControl->TouchPos())
                                               : OstrelLib::DVector2());
}

void HudCard::SetCardMaskMode(CardMaskMode mode, const std::string& idOrRarity)
{
    // Free battle mode is sticky: a request for any mode other than DeployMode or itself is
    // ignored, None included.
    if (mCardMaskMode == CardMaskMode::FreeBattleMode && mode != CardMaskMode::DeployMode &&
        mode != CardMaskMode::FreeBattleMode)
        return;
    mCardMaskMode = mode;
    // None records the mode but leaves the masks as they are; without a deck there is nothing to
    // compare with.
    if (mode == CardMaskMode::None || mCardDeck == nullptr)
        return;
    const auto& cards = mCardDeck->Cards();
    for (std::size_t i = 0; i < mItems.size() && i < cards.size(); ++i) {
        HudCardItem& item = *mItems[i];
        if (mode == CardMaskMode::NotAvailable)
            item.SetMask(true);
        else if (mode == CardMaskMode::FreeBattleMode)
            item.SetMask(false);
        else {
            // In the remaining modes the text may be a card id or the name of a rarity. A card
            // stays unmasked if either matches, so one rarity name can open several cards.
            const bool named = cards[i]->Id() == idOrRarity;
            const bool ofRarity =
                OstrelLib::LEnum<CardRarity>::ToString(cards[i]->Data().rarity) == idOrRarity;
            item.SetMask(!named && !ofRarity);
        }
    }
}

}  // namespace Torka

namespace Torka {

namespace {

constexpr int32_t kHandSize = 4;
constexpr float kArrangeSeconds = 0.4f;
// How far a selected card rises.
constexpr float kSelectOffset = 20;

// Slots 0 to 3 can be played. This refuses the -1 of a card without an anchor as well as slot 4
// and up, where waiting cards sit.
bool InHand(int32_t slot)
{
    return slot >= 0 && slot < kHandSize;
}

}  // namespace

// ---- HudCardItem ----

HudCardItem::HudCardItem(HudUI* hudUI, CardDeckInst* cardInst)
    : mHudUI(hudUI), mCardInst(cardInst), mCardData(cardInst != nullptr ? &cardInst->Data() : nullptr)
{
    // Set before Init, whose first UpdateCardContent already reads the deck for the spawn limit
    // and, without an owner, for the MP.
    mPlayerDeck = cardInst != nullptr ? &cardInst->BattleCardDeck() : nullptr;
    Init();
}

// The card object belongs to the scene: Clear destroys it while the battle's HUD is torn down.
HudCardItem::~HudCardItem() = default;

// Builds the card object and looks up its parts; a missing part stays null and is skipped later.
// The order matters: the interpolator must exist before UpdateCardContent, which uses it
// unchecked, and the parts must be found before SetSelection hides the name and the effect.
void HudCardItem::Init()
{
    mCardObj = OstrelLib::LUtil::Instantiate("Widgets/HudCard");
    mUntouchableMask = false;
    mShownCost = 0;
    // Starting as available avoids a pulse on the first update, since the pulse marks a change
    // from unaffordable to affordable.
    mAvailable = true;
    mUnitImage = PartOf<Host::Sprite>(mCardObj, "Unit_Icon");
    mGauge = PartOf<Host::Sprite>(mCardObj, "Frame/Gauge");
    mCostLabel = PartOf<Host::Label>(mCardObj, "MP_Icon/Label");
    mSelectEffect = mCardObj != nullptr ? mCardObj->Find("Frame/Effect") : nullptr;
    mNameObj = mCardObj != nullptr ? mCardObj->Find("Name") : nullptr;
    mAceIconObj = mCardObj != nullptr ? mCardObj->Find("Ace_Icon") : nullptr;
    mGaugeLerp = std::make_unique<OstrelLib::LFloatLerp>([this](float v) {
        if (mGauge != nullptr)
            mGauge->FillAmount = v;
    });
    SetupCardContent();
    UpdateCardContent();
    if (mCardObj != nullptr) {
        mEventHandler = &mCardObj->AddComponent<CardEventHandler>();
        mEventHandler->Init(mHudUI, this, kSelectOffset);
        mEventHandler->SetColliderEnable(true);
    }
    SetSelection(false);
    mSpawnInfo = std::make_unique<HudSpawnInfo>(mHudUI, this);
}

HudCard* HudCardItem::Owner() const
{
    return mHudUI != nullptr ? mHudUI->Card() : nullptr;
}

Host::Transform* HudCardItem::CardTm() const
{
    return mCardObj != nullptr ? &mCardObj->GetTransform() : nullptr;
}

void HudCardItem::Update(float deltaTime)
{
    // A blind card is held fully covered. UpdateCardContent goes on setting targets each tick, so
    // the value has to be forced here every frame.
    if (mUntouchableMask)
        mGaugeLerp->SetValue(1.0f);
    else
        mGaugeLerp->Tick(deltaTime);
}

// The mirror is resolved first, so the cost and colour that follow belong to the card it shows
// now.
void HudCardItem::Tick()
{
    UpdateMirrorCard();
    UpdateCardContent();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->Tick();
}

bool HudCardItem::IsMirror() const
{
    return mCardInst != nullptr && mCardInst->Data().cardType2 == CardType2::mirror;
}

// Picks what a mirror card shows: first the latest pending card, so that the copy appears before
// the result arrives, then the card the battle says it copied, and failing both the mirror itself.
void HudCardItem::UpdateMirrorCard()
{
    if (!IsMirror())
        return;
    HudCard* owner = Owner();
    CardDeckInst* candidate = owner != nullptr ? owner->GetTopPendingCard() : nullptr;
    auto* mirror = dynamic_cast<CardDeck_mirror*>(mCardInst);
    CardDeckInst* copied = mirror != nullptr ? mirror->CopiedCard() : nullptr;
    if (candidate == nullptr)
        candidate = copied != nullptr ? copied : mCardInst;
    // Comparing the data pointers keeps the content from being rebuilt, and the player's selection
    // from being cancelled, on ticks where nothing changed.
    if (&candidate->Data() == mCardData)
        return;
    mCardData = &candidate->Data();
    mMirrorTarget = candidate;
    SetupCardContent();
    // What the selection was aimed for has changed.
    HudControl* control = mHudUI != nullptr ? mHudUI->Control() : nullptr;
    if (control != nullptr && control->SelectedItem() == this)
        control->Deselect();
}

// Finds the deck position of the card a mirror shows. The result is 0 for other cards and for a
// mirror without a copy, and -1 if the shown card is not in the deck.
int32_t HudCardItem::GetMirrorTargetCardIndex() const
{
    if (!IsMirror() || mCardData == nullptr || mCardData->cardType2 == CardType2::mirror ||
        mPlayerDeck == nullptr)
        return 0;
    const auto& cards = mPlayerDeck->Cards();
    const auto indexOf = [&](const std::string& id) {
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (cards[i]->Id() == id)
                return static_cast<int32_t>(i);
        return -1;
    };
    // The deck may hold the ace form under a different id, so up to three spellings are tried. For
    // \"Knight_2VS2\" these are \"Knight_2VS2\", \"Knight_2VS2_Ace\" and \"Knight_Ace_2VS2\".
    const std::string& id = mCardData->id;
    int32_t index = indexOf(id);
    if (index < 0)
        index = indexOf(id + "_Ace");
    if (index < 0) {
        const std::size_t at = id.find("_2VS2");
        if (at != std::string::npos)
            index = indexOf(std::string(id).replace(at, 5, "_Ace_2VS2"));
    }
    return index;
}

// Destroys the card object and then nulls every pointer into it, so later calls skip the missing
// parts. A second call finds no object and destroys nothing.
void HudCardItem::Clear()
{
    if (mCardObj != nullptr)
        mCardObj->GetScene().Destroy(*mCardObj);
    mCardObj = nullptr;
    mUnitImage = nullptr;
    mGauge = nullptr;
    mCostLabel = nullptr;
    mSelectEffect = nullptr;
    mNameObj = nullptr;
    mAceIconObj = nullptr;
    mEventHandler = nullptr;
    if (mSpawnInfo != nullptr)
        mSpawnInfo->Clear();
}

// Binds the item to another deck card and keeps its card object. The mirror target is dropped with
// the old card; the next Tick finds it again. A null card leaves the item unchanged.
void HudCardItem::RefreshCardInfo(CardDeckInst* cardInst)
{
    if (cardInst == nullptr)
        return;
    if (Host::Transform* tm = CardTm())
        tm->SetLocalScale({1, 1, 1});
    mCardInst = cardInst;
    mCardData = &cardInst->Data();
    mMirrorTarget = nullptr;
    mPlayerDeck = &cardInst->BattleCardDeck();
    SetupCardContent();
    UpdateCardContent();
}

void HudCardItem::SetSelection(bool selection)
{
    mSelected = selection;
    if (mEventHandler != nullptr)
        mEventHandler->SetSelection(selection);
    if (mSelectEffect != nullptr)
        mSelectEffect->SetActive(selection);
    if (mNameObj != nullptr)
        mNameObj->SetActive(selection);
}

// A waiting card cannot be touched and is drawn without grey or cover. The content is updated at
// once because both depend on this flag.
void HudCardItem::SetWaiting(bool waiting)
{
    if (waiting == mWaiting)
        return;
    mWaiting = waiting;
    if (mEventHandler != nullptr)
        mEventHandler->SetColliderEnable(!waiting);
    UpdateCardContent();
}

// Between Use and OnUseResult the card object is hidden and the spawn info takes the pending state
// in its place.
void HudCardItem::SetPending(bool pending)
{
    mPending = pending;
    if (mCardObj != nullptr)
        mCardObj->SetActive(!pending);
    if (mSpawnInfo != nullptr)
        mSpawnInfo->SetPending(pending);
}

// Turns the card face down or up. A blind card refuses selection and is kept covered by Update. If
// the card object has no \"Blind\" child, nothing changes, not even the flags.
void HudCardItem::SetBlind(bool isBlind)
{
    Host::SceneObject* blind = mCardObj != nullptr ? mCardObj->Find("Blind") : nullptr;
    if (blind == nullptr)
        return;
    mIsBlind = isBlind;
    blind->SetActive(isBlind);
    mUntouchableMask = isBlind;
    ShowChild(mCardObj, "Grade", !isBlind);
    if (mIsActiveAce && mAceIconObj != nullptr)
        mAceIconObj->SetActive(!isBlind);
}

void HudCardItem::SetAnchor(Host::Transform* anchor, float duration)
{
    Host::Transform* tm = CardTm();
    // A card already under this anchor is left alone, so Arrange can be repeated without
    // restarting moves.
    if (tm == nullptr || anchor == nullptr || tm->Parent() == anchor)
        return;
    SmoothMove* mover = mCardObj->GetComponent<SmoothMove>();
    if (mover == nullptr)
        mover = &mCardObj->AddComponent<SmoothMove>();
    mover->MoveTo(anchor, {0, 0, 0}, {1, 1, 1}, duration, nullptr, nullptr);
}

// The slot is not stored but read from the name of the anchor the card hangs under: \"Anchor_2\"
// gives 2. A name without an underscore, or with anything but a number after the first one, gives
// 0; a card without a parent gives -1.
int32_t HudCardItem::Slot() const
{
    Host::Transform* tm = CardTm();
    Host::Transform* anchor = tm != nullptr ? tm->Parent() : nullptr;
    if (anchor == nullptr)
        return -1;
    const std::string& name = anchor->Owner().Name();
    const std::size_t sep = name.find('_');
    if (sep == std::string::npos)
        return 0;
    int32_t slot = 0;
    const char* first = name.data() + sep + 1;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, slot);
    return ec == std::errc() && end == last ? slot : 0;
}

// The limit concerns buildings with a positive limit; everything else passes, as does a card whose
// deck or battle is not available. The comparison is strict: with a limit of 2, one standing
// building of the team allows another and two do not.
bool HudCardItem::CheckSpawnLimit() const
{
    if (mCardData == nullptr || mCardData->bldSpawnLimit <= 0 || mCardData->unitData == nullptr ||
        mCardData->unitData->type != UnitType::building || mPlayerDeck == nullptr || mHudUI == nullptr ||
        mHudUI->BM() == nullptr)
        return true;
    return mHudUI->BM()->TileGrid().GetBldCount(mPlayerDeck->Player().Team(), mCardData->unitData->id) <
           mCardData->bldSpawnLimit;
}

// A mirror with a target costs the target's price plus its own: a target at 4 and a mirror at 1
// make 5. If the target is itself a mirror, there is no price and -1 is returned, which the label
// shows as a question mark.
int32_t HudCardItem::GetAdjustedCost() const
{
    if (mCardInst == nullptr)
        return 0;
    if (mMirrorTarget == nullptr)
        return mCardInst->AdjustedCost();
    if (mMirrorTarget->Data().cardType2 == CardType2::mirror)
        return -1;
    return mMirrorTarget->AdjustedCost() + mCardInst->Data().mpCost;
}

int32_t HudCardItem::GetOriginalCost() const
{
    if (mCardInst == nullptr)
        return 0;
    if (mMirrorTarget == nullptr)
        return mCardInst->OriginalCost();
    if (mMirrorTarget->Data().cardType2 == CardType2::mirror)
        return -1;
    return mMirrorTarget->OriginalCost() + mCardInst->Data().mpCost;
}

// Fills in the parts that change with the shown card. The name and icons come from the shown data,
// but the ace mark follows the item's own id, so a mirror does not take it from its copy.
void HudCardItem::SetupCardContent()
{
    if (mCardData == nullptr || mCardObj == nullptr)
        return;
    if (Host::Label* name = PartOf<Host::Label>(mCardObj, "Name"))
        name->Text = String() != nullptr ? String()->UnitName(mCardData->id) : mCardData->id;
    const std::string symbol = mCardData->unitData != nullptr ? mCardData->unitData->unitSymbol : "";
    ShowChild(mCardObj, "Target_Icon", !symbol.empty() && !mUntouchableMask);
    ShowChild(mCardObj, "Mirror_Icon", mCardData->cardType2 == CardType2::mirror);
    mIsActiveAce = mCardInst != nullptr && mCardInst->Id().find("_Ace") != std::string::npos;
    if (mAceIconObj != nullptr)
        mAceIconObj->SetActive(mIsActiveAce && !mIsBlind);
}

// Brings the cover, grey state, pulse and cost label in line with the current MP. It runs every
// tick, so the label text is rewritten only when the cost differs from the one shown.
void HudCardItem::UpdateCardContent()
{
    HudCard* owner = Owner();
    const float mp = owner != nullptr         ? owner->GetDeducedMP()
                     : mPlayerDeck != nullptr ? static_cast<float>(mPlayerDeck->MP().PointF())
                                              : 0.0f;
    const int32_t cost = GetAdjustedCost();
    // A building at its spawn limit counts as unaffordable here, so it turns grey even when the MP
    // is enough and the cover is gone.
    const bool affordable = mp >= static_cast<float>(cost) && CheckSpawnLimit();
    const bool grey = !affordable && !mWaiting;
    // The covered share of the card shrinks as the MP fills up.
    const float cover =
        mWaiting || cost <= 0 ? 0.0f : std::clamp(1.0f - mp / static_cast<float>(cost), 0.0f, 1.0f);
    mGaugeLerp->LerpTo(cover, static_cast<float>(Const::TickDeltaTime));
    if (mUnitImage != nullptr)
        mUnitImage->Gray = grey;
    if (mCostLabel != nullptr && mShownCost == GetOriginalCost())
        mCostLabel->SetColor(affordable || mWaiting ? Rgb(0xFF, 0xFE, 0xDB) : Rgb(0x8D, 0x8D, 0x8D));
    // The pulse comes once, when the card becomes affordable. mAvailable holds the state of the
    // previous update and must not be overwritten before this test.
    if (affordable && !mAvailable && mCardObj != nullptr)
        OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(*mCardObj)
            .Tick();
    mAvailable = affordable;
    ShowChild(mCardObj, "MP_Icon", !mUntouchableMask);
    if (cost != mShownCost && mCostLabel != nullptr) {
        mShownCost = cost;
        mCostLabel->Text = cost < 0 ? "?" : std::to_string(cost);
        // A cost below the original is written in green, one above it in red.
        const int32_t original = GetOriginalCost();
        mCostLabel->SetColor(cost == original  ? (mWaiting ? Rgb(0x8D, 0x8D, 0x8D) : Rgb(0xFF, 0xFE, 0xDB))
                             : cost < original ? Rgb(0x6D, 0xF4, 0x6E)
                                               : Rgb(0xFF, 0x2D, 0x2D));
    }
}

// The item's own flags are tested first because the owner's test has an effect: it records the
// slot, and a blocked card must not replace the slot of the one being played.
bool HudCardItem::IsSelectable()
{
    if (mWaiting || mPending || mUntouchableMask)
        return false;
    HudCard* owner = Owner();
    return owner != nullptr && owner->IsSelectable(*this);
}

void HudCardItem::Select()
{
    SetSelection(true);
    if (HudCard* owner = Owner())
        owner->OnSelect(*this);
}

void HudCardItem::Deselect()
{
    SetSelection(false);
    // After a use the spawn info is pending and stays visible through the deselection; it is
    // hidden here if the card was merely put back.
    if (mSpawnInfo != nullptr && !mSpawnInfo->IsPending())
        mSpawnInfo->SetVisible(false);
    if (HudCard* owner = Owner())
        owner->OnDeselect(*this);
}

bool HudCardItem::Use()
{
    HudCard* owner = Owner();
    return owner != nullptr && owner->Use(*this);
}

std::string HudCardItem::ItemId() const
{
    return mCardInst != nullptr ? mCardInst->Id() : std::string();
}

// Touch events go to two receivers: the event handler drags the card object and the spawn info
// follows the aim.
void HudCardItem::OnTouchStart()
{
    if (mEventHandler != nullptr)
        mEventHandler->SetDragPos();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->OnTouchStart();
}

void HudCardItem::OnTouchMove()
{
    if (mEventHandler != nullptr)
        mEventHandler->SetDragPos();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->OnTouchMove();
}

void HudCardItem::OnTouchFinish()
{
    if (mEventHandler != nullptr)
        mEventHandler->SetDragEnd();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->OnTouchFinish();
}

// Taken from the shown data, so a mirror offers the unit of the card it copies. The pointer is
// borrowed from the card data.
const UnitData* HudCardItem::DeployUnit() const
{
    return mCardData != nullptr ? mCardData->unitData.get() : nullptr;
}

// Looks at the item's own card: a mirror showing a spell is not a spell card here, and
// EntranceInfo covers that case separately.
bool HudCardItem::IsSpellCard() const
{
    return mCardInst != nullptr && mCardInst->Data().cardType2 == CardType2::spell;
}

// Chooses the aiming gesture. A spell's action type can ask for a drag or for choosing a road,
// base or lane; units, spells without skill data and the other actions are aimed at a point.
TouchType HudCardItem::TouchTypeOf(const CardData& card, const CardSkillData* skill)
{
    if (card.cardType2 != CardType2::spell || skill == nullptr)
        return TouchType::Point;
    switch (skill->actionType) {
    case CmdrActionType::ground_and_direction:
        return TouchType::Drag;
    case CmdrActionType::ground_and_range:
        return TouchType::DragDist;
    case CmdrActionType::road:
        return TouchType::SelectRoad;
    case CmdrActionType::base:
        return TouchType::SelectBase;
    case CmdrActionType::lane:
        return TouchType::SelectLane;
    default:
        return TouchType::Point;
    }
}

// Combines the placement limits as bits. A unit gets Margin and a building Margin with AllyOnly.
// Spells on a road, a lane or a base have no limit, since their target is chosen and not placed.
int32_t HudCardItem::DeployLimitOf(const CardData& card, const CardSkillData* skill)
{
    constexpr auto bit = [](DeployLimit limit) { return static_cast<int32_t>(limit); };
    if (card.cardType2 != CardType2::spell) {
        const bool building = card.unitData != nullptr && card.unitData->type == UnitType::building;
        return bit(DeployLimit::Margin) | (building ? bit(DeployLimit::AllyOnly) : 0);
    }
    if (skill == nullptr)
        return bit(DeployLimit::Margin);
    if (skill->skillType == CmdrSkillType::effectRoad || skill->skillType == CmdrSkillType::effectLane ||
        skill->actionType == CmdrActionType::base)
        return bit(DeployLimit::None);
    // For example, a spell limited to the ally area gives AllyOnly with Margin, but AllyOnly alone
    // if it is a button action or a weapon attack.
    const int32_t area = skill->areaLimit == TargetTeam::ally            ? bit(DeployLimit::AllyOnly)
                         : skill->areaLimit == TargetTeam::allyAndMiddle ? bit(DeployLimit::AllyAndMiddle)
                                                                         : 0;
    if (skill->actionType == CmdrActionType::button || skill->skillType == CmdrSkillType::weaponAttack)
        return area;
    return area | bit(DeployLimit::Margin);
}

namespace {

// Looks up the skill row of a spell card. Null means that the card is no spell, that the battle is
// not there or that the table has no such id; the two functions above accept null. The row stays
// owned by the datasheet.
const CardSkillData* CardSkillOf(const HudUI* hudUI, const CardData* card)
{
    if (hudUI == nullptr || hudUI->BM() == nullptr || card == nullptr || card->cardType2 != CardType2::spell)
        return nullptr;
    const auto& table = hudUI->BM()->Datasheet().CardSkillData;
    const auto it = table.find(card->cardSkillId);
    return it != table.end() ? it->second.get() : nullptr;
}

}  // namespace

DeckItemSpawnInfo HudCardItem::SpawnInfo() const
{
    DeckItemSpawnInfo info;
    if (mCardData != nullptr)
        info.Name = String() != nullptr ? String()->UnitName(mCardData->id) : mCardData->id;
    info.Level = mCardInst != nullptr ? mCardInst->Level() : 0;
    const HudCard* owner = Owner();
    // The cast drops the fraction, so 3.9 MP is reported as 3.
    info.CurrPoint = owner != nullptr ? static_cast<int32_t>(owner->GetDeducedMP()) : 0;
    info.MaxPoint = mCardInst != nullptr ? mCardInst->AdjustedCost() : 0;
    info.PointColor = Rgb(0xF4, 0xB2, 0x07);
    info.PointIcon = "Icon_MP";
    return info;
}

TouchType HudCardItem::GetTouchType() const
{
    // Uses the shown data, so a mirror is aimed like the card it copies.
    return mCardData != nullptr ? TouchTypeOf(*mCardData, CardSkillOf(mHudUI, mCardData)) : TouchType::Point;
}

int32_t HudCardItem::GetDeployLimit() const
{
    return mCardData != nullptr ? DeployLimitOf(*mCardData, CardSkillOf(mHudUI, mCardData))
                                : static_cast<int32_t>(DeployLimit::None);
}

// Describes the entrances the card may come out of. A spell, direct or mirrored, answers from its
// spell instance; any other card answers from its unit's deploy area and the player's team. With
// neither, the default info is returned.
DeckItemEntranceInfo HudCardItem::EntranceInfo() const
{
    DeckItemEntranceInfo info;
    // A spell card's spell, or that of the spell card a mirror copies.
    const CardDeckInst* spellCard =
        IsSpellCard() ? mCardInst
        : IsMirror() && mMirrorTarget != nullptr && mMirrorTarget->Data().cardType2 == CardType2::spell
            ? mMirrorTarget
            : nullptr;
    if (const auto* spell = dynamic_cast<const CardDeck_spell*>(spellCard)) {
        const SpellCardInst& inst = spell->SpellInst();
        info.BattleTeam = inst.TargetBattleTeam();
        info.EntTypes = inst.VisibleEntranceType();
        info.MultiDeployUnit = inst.IsMultiDeploy();
        info.SelectOnly = GetTouchType() == TouchType::SelectRoad;
        return info;
    }
    // A spell card that failed the cast above must not fall back to a unit, hence the test for
    // null.
    const UnitData* unit = spellCard == nullptr ? DeployUnit() : nullptr;
    if (unit == nullptr)
        return info;
    info.EntTypes = BattleUtil::GetEntranceType(unit->deployArea);
    info.MultiDeployUnit =
        unit->deployArea == DeployArea::multiRoad || unit->deployArea == DeployArea::multiNormal;
    BattlePlayer* player = mHudUI != nullptr ? mHudUI->Player() : nullptr;
    info.BattleTeam = player != nullptr ? player->Team() : BattleTeam::none;
    return info;
}

// ---- HudCardDeckWidget (hand) ----

void HudCardDeckWidget::Arrange()
{
    // Also the path taken by OnRotated. Needs the deck and at least one anchor, since the index
    // below subtracts one from the anchor count.
    if (mCardDeck == nullptr || mAnchors.empty())
        return;
    for (std::size_t k = 0; k < mCards.size(); ++k) {
        // Cards beyond the last anchor share it: with 5 anchors, cards 4, 5 and 6 all go to anchor
        // 4.
        Host::Transform* anchor = mAnchors[std::min(k, mAnchors.size() - 1)];
        mCards[k]->SetAnchor(anchor, kArrangeSeconds);
        mCards[k]->RefreshCardInfo(mCardDeck->GetCard(static_cast<int32_t>(k)));
    }
}

void HudCardDeckWidget::SwapUsedAndBlindCard(HudCardItem* card)
{
    Host::Transform* cardTm = card != nullptr ? card->CardTm() : nullptr;
    if (cardTm == nullptr || mAnchors.empty())
        return;
    // The number of face-up cards is the index of the first seat behind them: with four face up
    // the used card goes to anchor 4, or to the last anchor if there are fewer.
    const auto faceUp = static_cast<std::size_t>(std::count_if(
        mCards.begin(), mCards.end(), [](const HudCardItem* item) { return !item->IsBlind(); }));
    Host::Transform* target = mAnchors[std::min(faceUp, mAnchors.size() - 1)];
    // The old seat is remembered before anything moves, because the card now on the target seat is
    // sent there. Both moves have zero duration, so the swap is not seen as a slide.
    Host::Transform* from = cardTm->Parent();
    if (from == target)
        return;
    for (HudCardItem* item : mCards)
        if (item != card && item->CardTm() != nullptr && item->CardTm()->Parent() == target) {
            item->SetAnchor(from, 0);
            break;
        }
    card->SetAnchor(target, 0);
}

HudCardItem* HudCardDeckWidget::GetCardItem(int32_t cardIndex) const
{
    return cardIndex >= 0 && static_cast<std::size_t>(cardIndex) < mCards.size()
               ? mCards[static_cast<std::size_t>(cardIndex)]
               : nullptr;
}

// Compares the item's own id, not that of a mirrored card; the first match wins.
HudCardItem* HudCardDeckWidget::GetCardItem(const std::string& cardId) const
{
    for (HudCardItem* item : mCards)
        if (item->CardInst() != nullptr && item->CardInst()->Id() == cardId)
            return item;
    return nullptr;
}

// ---- HudCard (hand) ----

bool HudCard::IsSelectable(HudCardItem& item)
{
    // Stored even if the card is then refused, and read by Use, which does not ask the item for
    // its slot again.
    mDeckIndex = item.Slot();
    if (!InHand(mDeckIndex))
        return false;
    ClientBattleRenderer* renderer = mHudUI != nullptr ? mHudUI->Renderer() : nullptr;
    auto* mirror = dynamic_cast<CardDeck_mirror*>(item.CardInst());
    // A mirror needs a card the battle has confirmed as copied; a pending card that it merely
    // displays is not enough.
    if (mirror != nullptr && mirror->CopiedCard() == nullptr) {
        Log(fmt::format("refused slot={} NoCopyCard", mDeckIndex));
        if (renderer != nullptr)
            renderer->OnNotify(BattleRenderer::Notify::NoCopyCard, OstrelLib::DVector2(mControl->TouchPos()));
        return false;
    }
    if (!item.CheckSpawnLimit()) {
        Log(fmt::format("refused slot={} SpawnLimit", mDeckIndex));
        if (renderer != nullptr)
            renderer->OnNotify(BattleRenderer::Notify::SpawnLimit, OstrelLib::DVector2(mControl->TouchPos()));
        return false;
    }
    return true;
}

// Sends the selected card to the battle. Every refusal comes before the command is sent and before
// any cost is reserved, so a false result leaves nothing to undo.
bool HudCard::Use(HudCardItem& item)
{
    const int32_t cost = item.GetAdjustedCost();
    // Judged by the MP predicted for CostPredictTick ticks and not by the displayed value, so this
    // test can differ from the card's grey state.
    const int32_t mp = PredictDeducedMP(Const::CostPredictTick);
    if (!InHand(mDeckIndex))
        return false;
    ClientBattleRenderer* renderer = mHudUI != nullptr ? mHudUI->Renderer() : nullptr;
    // A tutorial battle lets only the card its step allows through (an uncovered cost asks with no id).
    TutorialBattle* tutorial = TutorialBattle::Active();
    // If the MP is short, the tutorial is still asked but its answer has no effect, and the
    // refusal below reports the missing MP.
    if (tutorial != nullptr && item.CardInst() != nullptr &&
        !tutorial->CheckEnableCardOrSkill(mp < cost ? std::string() : item.CardInst()->Id()) && mp >= cost) {
        Log(fmt::format("refused slot={} Tutorial", mDeckIndex));
        return false;
    }
    if (mp < cost) {
        Log(fmt::format("refused slot={} NotEnoughMP", mDeckIndex));
        if (renderer != nullptr)
            renderer->OnNotify(BattleRenderer::Notify::NotEnoughMP,
                               OstrelLib::DVector2(mControl->TouchPos()));
        return false;
    }
    // Mended: without a battle input at this moment the use is refused before anything is reserved.
    IBattleUserInput* input = GetBattleInput();
    if (input == nullptr) {
        OstrelLib::LDebug::Warn("HudCard.Use: no battle input for hand slot {}", mDeckIndex);
        Log(fmt::format("refused slot={} NoBattleInput", mDeckIndex));
        return false;
    }
    OstrelLib::DVector2 pos;
    OstrelLib::fixangle dir;
    mControl->GetTouchDragPos(pos, dir);
    // A target marked by the tutorial takes precedence over the unit marked by touch.
    ActorComp* tutorialMark = tutorial != nullptr ? tutorial->GetMarkActor() : nullptr;
    input->UseCard(mDeckIndex, pos, dir, tutorialMark != nullptr ? tutorialMark : mControl->MarkedUnit(),
                   mControl->EntranceIndex(), item.GetMirrorTargetCardIndex());
    CardDeckInst* card = item.CardInst();
    // The reservation is filed under the card's id, the key OnUseResult releases it by. The amount
    // is the full adjusted cost, for a mirror including that of its copy.
    mDeductionCosts.Add(card->Id(), cost);
    // Added at the end, where GetTopPendingCard looks, so a mirror in the hand shows this card
    // from its next tick.
    mPendingCards.push_back(card);
    item.SetPending(true);
    // The local spell sound: a mirror card's, of the card it copied.
    const CardData& data = item.ShownData() != nullptr ? *item.ShownData() : card->Data();
    const auto& gameData = GetGameData();
    if (data.cardType2 == CardType2::spell && gameData != nullptr) {
        // A spell without a sound row, or with an empty sound name, is played silently; the use
        // itself has already succeeded.
        const auto row = gameData->CardSkillSoundData.find(data.cardSkillId);
        if (row != gameData->CardSkillSoundData.end() && row->second != nullptr &&
            !row->second->sound.empty())
            SoundGroup::PlaySound(row->second->sound);
    }
    return true;
}

void HudCard::OnSelect(HudCardItem& item)
{
    if (item.CardInst() != nullptr)
        mDeckWidget->ShowCostWidth(item.CardInst()->AdjustedCost());
}

void HudCard::OnDeselect(HudCardItem& /*item*/)
{
    mDeckWidget->ShowCostWidth(0);
}

void HudCard::Log(const std::string& line) const
{
    if (mUseLog)
        mUseLog(line);
}

// Without a deck the result is 0, so Use refuses any card with a positive cost.
int32_t HudCard::PredictDeducedMP(int32_t tick) const
{
    if (mCardDeck == nullptr)
        return 0;
    return mDeductionCosts.Predict(mCardDeck->MP(), tick);
}

// The most recently used card still waiting for its result, or null.
CardDeckInst* HudCard::GetTopPendingCard() const
{
    return mPendingCards.empty() ? nullptr : mPendingCards.back();
}

Host::Transform* HudCard::GetCardTm(const std::string& cardId) const
{
    if (mCardDeck == nullptr)
        return nullptr;
    const auto& cards = mCardDeck->Cards();
    for (std::size_t i = 0; i < cards.size() && i < mItems.size(); ++i)
        if (cards[i]->Id() == cardId) {
            // Returns the anchor the card hangs under, not the card's own transform, which is
            // missing once the item is cleared.
            Host::Transform* tm = mItems[i]->CardTm();
            return tm != nullptr ? tm->Parent() : nullptr;
        }
    return nullptr;
}

}  // namespace Torka
