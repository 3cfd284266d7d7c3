#include "Scripts/BattleRender/UnitGaugeUI.h"

#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Externals/OstrelLib/Engine/IntColor.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

std::vector<float> UnitGaugeUI::TickXs(int32_t total, int32_t unitValue, float barLength)
{
    std::vector<float> xs;
    if (unitValue <= 0 || total <= 0)
        return xs;
    const int32_t count = total / unitValue;
    xs.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 1; i <= count; ++i)
        xs.push_back((static_cast<float>(i * unitValue) / static_cast<float>(total) - 0.5f) * barLength);
    return xs;
}

UnitGaugeShowType UnitGaugeUI::ShowType(Kind kind, bool myTeam)
{
    switch (kind) {
    case Kind::MainBase:
        return myTeam ? UnitGaugeShowType::ally_base : UnitGaugeShowType::enemy_base;
    case Kind::Bunker:
        return myTeam ? UnitGaugeShowType::ally_side : UnitGaugeShowType::enemy_side;
    case Kind::Building:
        return myTeam ? UnitGaugeShowType::ally_building : UnitGaugeShowType::enemy_building;
    case Kind::Unit:
        break;
    }
    return myTeam ? UnitGaugeShowType::ally_unit : UnitGaugeShowType::enemy_unit;
}

UnitGaugeUI::ShowBits UnitGaugeUI::BitsOf(const UnitGaugeShowData& row)
{
    ShowBits bits;
    const auto add = [&bits](UnitGaugeShowValue value, uint32_t bit) {
        if (value == UnitGaugeShowValue::always)
            bits.show |= bit;
        else if (value == UnitGaugeShowValue::none)
            bits.hide |= bit;
    };
    add(row.level, Level);
    add(row.gauge, Gauge);
    add(row.hp, HP);
    add(row.symbol, Symbol);
    return bits;
}

const char* UnitGaugeUI::TemplateName(Kind kind)
{
    switch (kind) {
    case Kind::MainBase:
        return "HP_Gauge_MainBase";
    case Kind::Bunker:
        return "HP_Gauge_Bunker";
    default:
        return "HP_Gauge_Unit";
    }
}

namespace {

template <class W> W* Widget(Host::SceneObject* root, const char* path)
{
    Host::SceneObject* obj = root != nullptr ? root->Find(path) : nullptr;
    return obj != nullptr ? obj->GetComponent<W>() : nullptr;
}

}  // namespace

void UnitGaugeUI::InitView(const HudIcon* hud, int32_t barLength, int32_t unitValue)
{
    ObjectPool* pool = RenderServices::Pool();
    if (mGo != nullptr || mReleased || pool == nullptr || hud == nullptr || hud->mUIContainer == nullptr)
        return;
    mGo = pool->AcquireUI(TemplateName(mKind), hud->mUIContainer);
    if (mGo == nullptr)
        return;
    mBarLength = barLength;
    mUnitValue = unitValue;
    for (const char* path : {"HP_Gauge/Gauge", "HP_Gauge/Gauge/Shadow"})
        if (Host::Sprite* bar = Widget<Host::Sprite>(mGo, path))
            bar->Width = static_cast<float>(barLength);
    if (Host::Sprite* bg = Widget<Host::Sprite>(mGo, "HP_Gauge/Background"))
        bg->Width = BackgroundWidth(static_cast<float>(barLength), mKind);
    ApplyView();
}

void UnitGaugeUI::ApplyView()
{
    if (mGo == nullptr)
        return;
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* ticks = mGo->Find("HP_Gauge/Ticks");
    const std::vector<float> xs = TickMarks(mUnitValue, static_cast<float>(mBarLength));
    if (pool != nullptr && ticks != nullptr && xs.size() != mTickObjs.size()) {
        for (Host::SceneObject* tick : mTickObjs)
            pool->ReleaseUI(tick);
        mTickObjs.clear();
        for (float x : xs)
            if (Host::SceneObject* tick = pool->AcquireUI("HP_Gauge_Tick", &ticks->GetTransform())) {
                tick->GetTransform().SetLocalPosition(Host::Vector3(x, 0, 0));
                mTickObjs.push_back(tick);
            }
    }
    const bool flicker = Flickering();
    if (Host::Label* label = Widget<Host::Label>(mGo, "HP_Gauge/HP_Label")) {
        label->SetColor(OstrelLib::Engine::IntColor(HpLabelColor()));
        label->Text = std::to_string(mShownHp);
    }
    for (const char* path : {"HP_Gauge/Gauge", "HP_Gauge/Gauge/Shadow"})
        if (Host::Sprite* bar = Widget<Host::Sprite>(mGo, path))
            bar->FillAmount = mFill;
    if (Host::Sprite* shadow = Widget<Host::Sprite>(mGo, "HP_Gauge/Gauge/Shadow"))
        shadow->SetColor(flicker ? Host::Color(OstrelLib::Engine::IntColor(kFlickerColor)) : Host::Color{1, 1, 1, 0});
    if (Host::SceneObject* rank = mGo->Find("Rank_Icon"))
        rank->SetActive((mShowBits & Level) != 0);
    if (Host::SceneObject* bar = mGo->Find("HP_Gauge"))
        bar->SetActive((mShowBits & Gauge) != 0);
    if (Host::SceneObject* hp = mGo->Find("HP_Gauge/HP_Label"))
        hp->SetActive(HpTextShown());
    if (Host::SceneObject* symbol = mGo->Find("Unit_Symbol"))
        symbol->SetActive((mShowBits & Symbol) != 0);
    if (Host::Panel* panel = mGo->GetComponent<Host::Panel>())
        panel->Alpha = mAlpha;
}

void UnitGaugeUI::ReleaseView()
{
    ObjectPool* pool = RenderServices::Pool();
    if (mGo == nullptr || pool == nullptr)
        return;
    for (Host::SceneObject* tick : mTickObjs)
        pool->ReleaseUI(tick);
    mTickObjs.clear();
    if (Host::Label* label = Widget<Host::Label>(mGo, "HP_Gauge/HP_Label"))
        label->SetColor(Host::Color{1, 1, 1, 1});
    if (Host::Panel* panel = mGo->GetComponent<Host::Panel>())
        panel->Alpha = 1;
    pool->ReleaseUI(mGo);
    mGo = nullptr;
}

void UnitGaugeUI::Setup(Kind kind, bool myTeam, ShowBits bits, int32_t totalHp)
{
    mKind = kind;
    mIsMyTeam = myTeam;
    mHideBits = bits.hide;
    mTotalHP = totalHp;
    UpdateShowFlag(bits.show, true);
    mGaugeFX.Init();
}

void UnitGaugeUI::UpdateShowFlag(uint32_t bits, bool force)
{
    bits &= ~mHideBits;
    if (bits == mShowBits && !force)
        return;
    mShowBits = bits;
}

void UnitGaugeUI::ShowHpText(bool show)
{
    if (show == mHpTextShown)
        return;
    mHpTextShown = show;
    ApplyView();
}

void UnitGaugeUI::OnHpChanged(int32_t fromHp, int32_t toHp, bool hitOrShield)
{
    if (mReleased)
        return;
    mShownHp = toHp;
    UpdateShowFlag(All, false);
    UpdateFillAmount();
    if (toHp > fromHp) {
        ++mHealIcons;
        ShowHPIcon();
    }
    else if (toHp < fromHp && hitOrShield)
        mFlickerLeft = kFlickerTime;  // a restart replaces the pending return
    ApplyView();
}

void UnitGaugeUI::SetShieldMode(bool shield, int32_t maxShield)
{
    mShieldMode = shield;
    mMaxShield = maxShield;
}

void UnitGaugeUI::ShowHPIcon()
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    const ActorComp* leader = party != nullptr ? party->Leader() : nullptr;
    const auto& gameData = GetGameData();
    if (leader == nullptr || !gameData || !gameData->UnitGaugeCommonData)
        return;
    const UnitGaugeCommonData& common = *gameData->UnitGaugeCommonData;
    mGaugeFX.ShowHPIcon(leader->UnitType(), common.hpIconHeal, common.hpIconRepair, common.hpIconDuration);
}

void UnitGaugeUI::UpdateFillAmount()
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    const ActorComp* leader = party != nullptr ? party->Leader() : nullptr;
    if (leader == nullptr)
        return;
    SetShieldMode(leader->HaveShield(), leader->MaxShield());
    mShownHp = party->GetHPSum();
    if (mShieldMode)
        mFill = leader->MaxShield() > 0 ? static_cast<float>(leader->Shield()) / static_cast<float>(leader->MaxShield()) : 0;
    else
        mFill = mTotalHP > 0 ? static_cast<float>(mShownHp) / static_cast<float>(mTotalHP) : 0;
}

std::vector<float> UnitGaugeUI::TickMarks(int32_t unitValue, float barLength) const
{
    return TickXs(mShieldMode ? mMaxShield : mTotalHP + mExtraMaxHp, unitValue, barLength);
}

void UnitGaugeUI::ApplyCloak(bool cloaked, bool imm)
{
    if (mIsMyTeam || mReleased)
        return;
    mAlphaTarget = cloaked ? 0.0f : 1.0f;
    mAlphaFrom = mAlpha;
    mAlphaElapsed = 0;
    if (imm)
        mAlpha = mAlphaTarget;
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    const ActorComp* leader = party != nullptr ? party->Leader() : nullptr;
    mGaugeFX.UpdateCloak(cloaked, leader != nullptr && leader->UnitType() == UnitType::infantry);
}

void UnitGaugeUI::UpdateCloak(bool imm)
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    if (party == nullptr)
        return;
    // Cloaked only when every member is; one member in sight keeps the gauge.
    bool all = !party->Members().empty();
    for (ActorComp* member : party->Members()) {
        const CloakComp* cloak = member != nullptr ? member->Get<CloakComp>() : nullptr;
        all = all && cloak != nullptr && cloak->IsCloaked();
    }
    ApplyCloak(all, imm);
}

void UnitGaugeUI::FrameStep(float dt)
{
    const bool changing = mFlickerLeft > 0 || mAlpha != mAlphaTarget;
    if (mFlickerLeft > 0)
        mFlickerLeft = std::max(0.0f, mFlickerLeft - dt);
    if (mAlpha != mAlphaTarget) {
        mAlphaElapsed += dt;
        const float t = std::min(1.0f, mAlphaElapsed / kCloakFadeTime);
        mAlpha = mAlphaFrom + (mAlphaTarget - mAlphaFrom) * t;
    }
    if (changing)
        ApplyView();
}

void UnitGaugeUI::Release()
{
    ReleaseView();
    mReleased = true;
    mFlickerLeft = 0;
    mAlpha = mAlphaTarget = 1;
    mGaugeFX.Release();
}

}  // namespace Torka
