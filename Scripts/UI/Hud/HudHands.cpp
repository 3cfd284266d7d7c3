#include "Scripts/UI/Hud/HudHands.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>

namespace Torka {

namespace {

OstrelLib::Engine::LTickScaler* GaugeScaler(Host::SceneObject* hudObj, const char* tag)
{
    if (hudObj == nullptr)
        return nullptr;
    Host::SceneObject* gauge = Nimbra::NimbraTagFindExt::FindNimbraTag(*hudObj, tag);
    return gauge != nullptr
               ? &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(
                     *gauge)
               : nullptr;
}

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
}

void HudCardDeckWidget::Init(BattleCardDeck* cardDeck)
{
    mCardDeck = cardDeck;
    Host::SceneObject* next = mUnitObj != nullptr ? mUnitObj->Find("Next_Label") : nullptr;
    if (Host::Label* label = next != nullptr ? next->GetComponent<Host::Label>() : nullptr)
        label->Text = String() != nullptr ? String()->SystemText("Next") : "Next";
    mMPGauge.Init();
    SetGauge();
}

void HudCardDeckWidget::SetGauge(float mp, int32_t maxMp)
{
    mMPGauge.SetGauge(mp, maxMp);
}

void HudCardDeckWidget::SetGauge()
{
    if (mCardDeck != nullptr)
        SetGauge(static_cast<float>(mCardDeck->MP().PointF()), mCardDeck->MP().MaxPoint());
}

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

void HudCardDeckWidget::Clear()
{
    mMPGauge.Reset();
    mCardDeck = nullptr;
}

// ---- HudCard ----

void HudCard::Init()
{
    Host::SceneObject* ally =
        mHudObj != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*mHudObj, "Ally") : nullptr;
    mDeckWidget = std::make_unique<HudCardDeckWidget>(ally);
    mDeckWidget->MPGauge().Init();
}

void HudCard::Begin()
{
    mDeductionCosts.clear();
    BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    mCardDeck = player != nullptr ? &player->CardDeck() : nullptr;
    mDeckWidget->Init(mCardDeck);
}

void HudCard::Update(float deltaTime)
{
    mDeckWidget->Update(deltaTime);
}

void HudCard::Tick()
{
    if (mCardDeck != nullptr)
        mDeckWidget->SetGauge(GetDeducedMP(), mCardDeck->MP().MaxPoint());
}

void HudCard::Finish()
{
    mCardDeck = nullptr;
    mDeductionCosts.clear();
    mDeckWidget->Clear();
}

OstrelLib::Engine::LTickScaler* HudCard::MPTickScaler() const
{
    return mDeckWidget != nullptr ? mDeckWidget->MPGauge().TickScaler() : nullptr;
}

float HudCard::GetDeducedMP() const
{
    if (mCardDeck == nullptr)
        return 0.0f;
    float mp = static_cast<float>(mCardDeck->MP().PointF());
    for (const auto& [cardId, cost] : mDeductionCosts)
        mp -= static_cast<float>(cost);
    return std::max(0.0f, mp);
}

void HudCard::OnUseResult(const std::string& /*cardId*/, int32_t /*deckIndex*/, bool /*succeeded*/) {}

void HudCard::OnRotated() {}

void HudCard::OnUseCardNetworkFail(int32_t /*deckIndex*/) {}

void HudCard::SetCardMaskMode(CardMaskMode /*mode*/, const std::string& /*idOrRarity*/) {}

void HudSkill::Init()
{
    mCPTickScaler = GaugeScaler(mHudObj, "CP_Gauge");
}

void HudSkill::OnUseResult(const std::string& /*skillId*/, bool /*succeeded*/) {}

void HudSkill::OnUseSkillNetworkFail(int32_t /*deckIndex*/) {}

void HudSkill::ShowSkillName(const CmdrSkillData* /*skillData*/) {}

void HudSkill::SetCardMaskMode(CardMaskMode /*mode*/, const std::string& /*idOrRarity*/) {}

}  // namespace Torka
