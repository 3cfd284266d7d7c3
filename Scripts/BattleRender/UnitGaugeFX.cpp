/*
 * Drives the extras around one unit's gauge: a row of effect icons, a flash bar, a short text
 * label and a timed heal or repair icon. InitView binds the gauge's child objects and places them;
 * most entry points do nothing while mInitialized is false, and Release clears it. An attached
 * effect shows its text at once but merely sets mNeedRefresh for icons and flash, which the next
 * Refresh rebuilds from the whole party. Icon objects come from the pool, live in mIconList while
 * wanted and in mLeaving while fading out, and go back to the pool afterwards. ArrangeIcons is the
 * common last step for a changed icon set and for cloaking.
 */
#include "Scripts/BattleRender/UnitGaugeFX.h"

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"

#include <tsl/ordered_set.h>

#include <algorithm>

namespace Torka {

namespace {

// Has the same order as mFlashBarObj, since both are walked with one index, and the spelling must
// match what FlashBarName builds, because ShowGaugeFlash compares the two as text.
constexpr const char* kFlashBarNames[] = {"Buff_Flat", "Buff_Symbol", "Debuff_Flat", "Debuff_Symbol"};
// The hidden icon's scale.
constexpr float kFadeScale = 0.5f;

// The icon's mover, added when missing; its fades reach every renderer of the icon.
SmoothMove* MoverOf(Host::SceneObject& obj)
{
    // A pooled icon may still carry the mover from an earlier use; it is then taken as it is, and
    // the extra renderers are enabled just when the mover is first added.
    SmoothMove* mover = obj.GetComponent<SmoothMove>();
    if (mover == nullptr) {
        mover = &obj.AddComponent<SmoothMove>();
        mover->EnableAdditionalRenderers();
    }
    return mover;
}

// Moves the icon to local x at scale over FadeDuration and fades it to alpha alongside.
void MoveIcon(SmoothMove* mover, float x, float scale, float alpha, SmoothMove::Action onFaded = {})
{
    // The move also sets local y and z to 0. Move and fade share one duration, and onFaded hangs
    // on the fade.
    mover->MoveTo(nullptr, Host::Vector3(x, 0, 0), Host::Vector3(scale, scale, scale),
                  UnitGaugeFX::FadeDuration, nullptr, {});
    mover->AlphaTo(alpha, UnitGaugeFX::FadeDuration, std::move(onFaded));
}

}  // namespace

// A missing object or one without a sprite counts as fully transparent, so the result is 0 for
// both.
float UnitGaugeFX::IconAlphaOf(const Host::SceneObject* obj)
{
    const auto* sprite = obj != nullptr ? obj->GetComponent<Host::Sprite>() : nullptr;
    return sprite != nullptr ? sprite->WidgetColor.a : 0.0f;
}

// This test and the next two each need a type and a condition together, and no effect can match
// two of them: damage reduction by dice, damage reduction by attacked angle, and attack by dice.
bool UnitGaugeFX::IsBounceAttackEffect(const EffectData& data)
{
    return data.type == EffectType::reduceDamage && data.condition == EffectConditionType::dice;
}

bool UnitGaugeFX::IsBounceAttackEffectAngledArmor(const EffectData& data)
{
    return data.type == EffectType::reduceDamage && data.condition == EffectConditionType::attackedAngle;
}

bool UnitGaugeFX::IsCriticalAttackEffect(const EffectData& data)
{
    return data.type == EffectType::atk && data.condition == EffectConditionType::dice;
}

// Collects the effects of the living members. The set drops repeated pointers, so a row shared by
// two members counts once, and it keeps first-seen order, which later decides the icon order and
// which flash wins.
std::vector<const EffectData*> UnitGaugeFX::GatherEffects(const ActorParty& party)
{
    tsl::ordered_set<const EffectData*> gathered;
    for (const ActorComp* member : party.Members())
        if (member != nullptr && !member->IsDead())
            if (const EffectComp* effects = member->Get<EffectComp>())
                effects->GatherAttachedEffects(gathered);
    return {gathered.begin(), gathered.end()};
}

// Reduces the effects to distinct texts, distinct icons in first-seen order, and one flash. The
// last flash other than none wins: buff, none, debuff gives debuff.
UnitGaugeFX::Summary UnitGaugeFX::Summarize(std::span<const EffectData* const> effects)
{
    Summary summary;
    for (const EffectData* data : effects) {
        if (data == nullptr)
            continue;
        if (!data->textId.empty())
            summary.texts.insert(data->textId);
        if (!data->icon.empty() && std::ranges::find(summary.icons, data->icon) == summary.icons.end())
            summary.icons.push_back(data->icon);
        if (data->flashType != GaugeFlashType::none)
            summary.flash = data->flashType;
    }
    return summary;
}

// Binds the gauge's children by name and lays them out; an anchor or bar that is not found is
// skipped. Coordinates are assigned, not added to, so a second run with the same arguments gives
// the same layout.
void UnitGaugeFX::InitView(Host::SceneObject* gauge, bool myTeam, int32_t gaugeWidth, bool symbolVisible)
{
    if (gauge == nullptr)
        return;
    mGo = gauge;
    mIsMyTeam = myTeam;
    mSymbolVisible = symbolVisible;
    mIconParent = gauge->Find(myTeam ? "IconAnchor_Ally" : "IconAnchor_Enemy");
    mIconTargetParent = gauge->Find("IconAnchor_Target");
    mHPIconParent = gauge->Find("IconAnchor_HP");
    for (std::size_t i = 0; i < mFlashBarObj.size(); ++i)
        mFlashBarObj[i] = gauge->Find(kFlashBarNames[i]);
    const auto& gameData = GetGameData();
    const UnitGaugeCommonData* common = gameData ? gameData->UnitGaugeCommonData.get() : nullptr;
    if (common != nullptr && mIconParent != nullptr) {
        Host::Transform& icons = mIconParent->GetTransform();
        const float scale = common->effectIconScale * 30;
        icons.SetLocalScale(Host::Vector3(scale, scale, scale));
        Host::Vector3 pos = icons.LocalPosition();
        // The side decides the sign: with an offset of 10, the row sits at y = -40 for the own
        // team and at y = 55 for the enemy.
        pos.y = myTeam ? -30 - common->effectIconOffset : common->effectIconOffset + 45;
        icons.SetLocalPosition(pos);
        if (mIconTargetParent != nullptr) {
            mIconTargetParent->GetTransform().SetLocalScale(Host::Vector3(scale, scale, scale));
            // The target anchor starts from the row's own position; targetIconOffset moves it for
            // the own team, while on an enemy gauge both anchors share one place.
            mIconTargetParent->GetTransform().SetLocalPosition(
                Host::Vector3(pos.x, pos.y + (myTeam ? common->targetIconOffset : 0.0f), pos.z));
        }
    }
    if (common != nullptr && mHPIconParent != nullptr) {
        const float scale = common->hpIconScale * 30;
        mHPIconParent->GetTransform().SetLocalScale(Host::Vector3(scale, scale, scale));
    }
    if (mHPIconParent != nullptr) {
        Host::Vector3 pos = mHPIconParent->GetTransform().LocalPosition();
        // Integer halves: a width of 100 puts the HP icon at x = 74, and the flash bars below get
        // width 137 and x = -72. A width of 101 gives the same two x values.
        pos.x = static_cast<float>(gaugeWidth / 2 + 24);
        mHPIconParent->GetTransform().SetLocalPosition(pos);
    }
    for (Host::SceneObject* bar : mFlashBarObj) {
        if (bar == nullptr)
            continue;
        if (auto* sprite = bar->GetComponent<Host::Sprite>())
            sprite->Width = static_cast<float>(gaugeWidth + 37);
        Host::Vector3 pos = bar->GetTransform().LocalPosition();
        pos.x = static_cast<float>(-(gaugeWidth / 2) - 22);
        bar->GetTransform().SetLocalPosition(pos);
        bar->SetActive(false);
    }
    for (const char* label : {"Effect_Label_Ally", "Effect_Label_Enemy"})
        if (Host::SceneObject* obj = gauge->Find(label))
            obj->SetActive(false);
    Init();
}

void UnitGaugeFX::Refresh(const ActorParty& party, bool infantry)
{
    if (!mInitialized || !mNeedRefresh)
        return;
    // Cleared before the rebuild, so many attachments between two calls cost one rebuild. A
    // request made while uninitialized is kept, because the early return comes first.
    mNeedRefresh = false;
    const std::vector<const EffectData*> effects = GatherEffects(party);
    Rebuild(effects, infantry);
}

void UnitGaugeFX::Rebuild(std::span<const EffectData* const> effects, bool infantry)
{
    if (!mInitialized)
        return;
    Summary summary = Summarize(effects);
    // Replaces the known texts without showing any. A text whose effect has gone can thus appear
    // again on a later attach, and apply texts are forgotten unless some current effect has the
    // same textId.
    mTextList = std::move(summary.texts);
    SetIcons(summary.icons, infantry);
    ShowGaugeFlash(summary.flash, mSymbolVisible);
}

void UnitGaugeFX::OnEffectAttach(const EffectData& data)
{
    // These ids are stored even before the view is initialized; a later effect of the same kind
    // overwrites the earlier id.
    if (!data.textId.empty()) {
        if (IsBounceAttackEffect(data))
            mBounceAttackTextId = data.textId;
        else if (IsBounceAttackEffectAngledArmor(data))
            mBounceAttackByAngledArmorTextId = data.textId;
        else if (IsCriticalAttackEffect(data))
            mCriticalAttackTextId = data.textId;
    }
    if (!mInitialized)
        return;
    if (!data.textId.empty() && !mTextList.contains(data.textId))
        AddTextEffect(data.textId);
    // Icons and flash wait for Refresh because they depend on the effects of the whole party, not
    // on this one. An icon already in mIconNames needs no rebuild.
    if (data.flashType != GaugeFlashType::none || (!data.icon.empty() && !mIconNames.contains(data.icon)))
        mNeedRefresh = true;
}

// Shares mTextList with the attach texts, so a repeated apply stays quiet until a rebuild drops
// the text from that list.
void UnitGaugeFX::OnEffectApply(const EffectData& data)
{
    if (mInitialized && !data.applyTextId.empty() && !mTextList.contains(data.applyTextId))
        AddTextEffect(data.applyTextId);
}

void UnitGaugeFX::AddTextEffect(const std::string& textId)
{
    if (textId.empty())
        return;
    // Recorded before the label is looked up, so the text counts as shown even on a gauge without
    // a label.
    mTextList.insert(textId);
    mShownTexts.push_back(textId);
    Host::SceneObject* label =
        mGo != nullptr ? mGo->Find(mIsMyTeam ? "Effect_Label_Ally" : "Effect_Label_Enemy") : nullptr;
    if (label == nullptr)
        return;
    label->SetActive(true);
    if (auto* text = label->GetComponent<Host::Label>())
        text->Text = RenderServices::GetText("Effect.FXText." + textId);
    // The label's tweens restart; it hides after the longest of them (at once without any). A new text
    // moves the pending hide to its own end.
    float duration = 0;
    for (Host::Tween* tween : label->GetComponentsInChildren<Host::Tween>(true)) {
        tween->SetTweenFactor(0);
        tween->PlayForward();
        duration = std::max(duration, tween->Duration());
    }
    // mGo cannot be null here, since the label was found through it. The panel carries the delayed
    // hide; without one the label stays on until Release.
    Host::Panel* host = mGo->GetComponent<Host::Panel>();
    if (host == nullptr)
        return;
    const Host::Ref<Host::SceneObject> shown(label);
    // Without this stop, the earlier text's hide would cut the new one short. With 2 second tweens
    // and texts at 0 and 1.5 seconds, the hide moves from 2 to 3.5.
    mTextRoutine.Stop();
    mTextRoutine.DelayedCall(host, duration, [shown] {
        if (Host::SceneObject* obj = shown.Get())
            obj->SetActive(false);
    });
}

// Gives the x of each visible icon, at most MaxVisibleIcons, and an empty list for a count of zero
// or less. The row is centred on 0: three icons sit at -IconSpacing, 0 and IconSpacing. For
// infantry it starts at 0 and grows to the right: 0, IconSpacing, 2 * IconSpacing.
std::vector<float> UnitGaugeFX::IconXs(int32_t count, bool infantry)
{
    const int32_t n = std::min(count, MaxVisibleIcons);
    std::vector<float> xs;
    if (n <= 0)
        return xs;
    float x = static_cast<float>(1 - n) * IconSpacing * 0.5f;
    if (infantry)
        x = std::max(x, 0.0f);
    for (int32_t i = 0; i < n; ++i, x += IconSpacing)
        xs.push_back(x);
    return xs;
}

// A type other than buff or debuff yields no bar name, so ShowGaugeFlash then finds no match and
// switches every bar off.
std::string UnitGaugeFX::FlashBarName(GaugeFlashType type, bool symbolVisible)
{
    const std::string suffix = symbolVisible ? "_Symbol" : "_Flat";
    switch (type) {
    case GaugeFlashType::buff:
        return "Buff" + suffix;
    case GaugeFlashType::debuff:
        return "Debuff" + suffix;
    default:
        return {};
    }
}

// Turns the shown set into the wanted one by differences, so kept icons hold their objects and
// order while new ones go to the end. With A, B shown and B, C wanted, C is appended, A leaves,
// and the list is B, C.
void UnitGaugeFX::SetIcons(const std::vector<std::string>& names, bool infantry)
{
    if (!mInitialized)
        return;
    std::set<std::string> next;
    for (const std::string& name : names)
        if (!name.empty())
            next.insert(name);
    // mIconNames still holds the old set during this loop, so the search in mIconList is what
    // stops a name listed twice from getting two icons.
    for (const std::string& name : names)
        if (!name.empty() && !mIconNames.contains(name) &&
            std::ranges::none_of(mIconList, [&](const IconData& d) { return d.Icon == name; })) {
            IconData icon;
            icon.Icon = name;
            mIconList.push_back(std::move(icon));
            AddIconObject(mIconList.back());
        }
    for (const std::string& name : mIconNames)
        if (!next.contains(name)) {
            const auto it =
                std::ranges::find_if(mIconList, [&](const IconData& d) { return d.Icon == name; });
            if (it != mIconList.end()) {
                IconData removed = std::move(*it);
                mIconList.erase(it);
                RemoveIcon(std::move(removed));
            }
        }
    // Must follow the removal loop, which compares the old names with next.
    mIconNames = std::move(next);
    ArrangeIcons(infantry);
}

// Takes the object from the pool and puts it in the hidden state, small and transparent, from
// which ArrangeIcons grows it. Without a pool, parent or object, IconObj stays null; the entry
// still holds its slot in the row.
void UnitGaugeFX::AddIconObject(IconData& icon)
{
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* parent = icon.Icon == "Icon_Target" ? mIconTargetParent : mIconParent;
    if (pool == nullptr || parent == nullptr)
        return;
    icon.IconObj = pool->AcquireObject(IconPath + icon.Icon, &parent->GetTransform());
    if (icon.IconObj == nullptr)
        return;
    icon.IconMover = MoverOf(*icon.IconObj);
    icon.IconMover->ScaleTo(Host::Vector3(kFadeScale, kFadeScale, kFadeScale), 0);
    icon.IconMover->SetAlpha(0);
    icon.GlowObj = icon.IconObj->Find("FX_Glow");
}

void UnitGaugeFX::RemoveIcon(IconData icon)
{
    // The glow goes at once; the icon shrinks and fades out, then goes back to the pool.
    if (icon.GlowObj != nullptr)
        icon.GlowObj->SetActive(false);
    // An inactive icon, such as one beyond the visible limit, has no fade to show and is given
    // back at once.
    if (icon.IconObj == nullptr || !icon.IconObj->ActiveInHierarchy()) {
        ReleaseIconObject(icon);
        return;
    }
    Host::SceneObject* obj = icon.IconObj;
    // Keeping the icon in mLeaving lets Release give it back in the middle of a fade, and
    // OnIconLeft finds it there by its object, as positions in the list shift when others leave.
    mLeaving.push_back(std::move(icon));
    MoveIcon(mLeaving.back().IconMover, obj->GetTransform().LocalPosition().x, kFadeScale, 0,
             [this, obj] { OnIconLeft(obj); });
}

void UnitGaugeFX::OnIconLeft(Host::SceneObject* obj)
{
    const auto it = std::ranges::find_if(mLeaving, [obj](const IconData& d) { return d.IconObj == obj; });
    // The entry is gone if Release has emptied mLeaving in the meantime.
    if (it == mLeaving.end())
        return;
    IconData icon = std::move(*it);
    mLeaving.erase(it);
    ReleaseIconObject(icon);
}

void UnitGaugeFX::ReleaseIconObject(IconData& icon)
{
    // The mover is stopped before the object goes back, so that no running fade goes on changing
    // an object the pool may hand out again. The pointers are nulled afterwards, which makes a
    // second call do nothing.
    if (icon.IconMover != nullptr)
        icon.IconMover->Stop();
    icon.IconMover = nullptr;
    if (icon.GlowObj != nullptr)
        icon.GlowObj->SetActive(false);
    if (ObjectPool* pool = RenderServices::Pool(); pool != nullptr && icon.IconObj != nullptr)
        pool->ReleaseObject(icon.IconObj);
    icon.IconObj = nullptr;
    icon.GlowObj = nullptr;
}

// Gives each icon its slot by its place in the list. Those beyond the limit are switched off but
// stay listed, and move into view once earlier ones leave.
void UnitGaugeFX::ArrangeIcons(bool infantry)
{
    const std::vector<float> xs = IconXs(static_cast<int32_t>(mIconList.size()), infantry);
    for (std::size_t i = 0; i < mIconList.size(); ++i) {
        IconData& icon = mIconList[i];
        icon.visible = i < xs.size();
        if (icon.visible)
            icon.x = xs[i];
        // At alpha 0, when cloaked, the icon stays active and keeps its slot, but its glow is
        // switched off separately.
        icon.glow = icon.visible && mIconAlpha > 0;
        if (icon.IconObj == nullptr)
            continue;
        icon.IconObj->SetActive(icon.visible);
        if (icon.visible)
            MoveIcon(icon.IconMover, icon.x, 1, mIconAlpha);
        if (icon.GlowObj != nullptr)
            icon.GlowObj->SetActive(icon.glow);
    }
}

void UnitGaugeFX::ShowGaugeFlash(GaugeFlashType type, bool symbolVisible)
{
    // An unchanged type returns early, so symbolVisible has an effect only when the type changes.
    if (type == mFlashType)
        return;
    mFlashType = type;
    mFlashBar = FlashBarName(type, symbolVisible);
    for (std::size_t i = 0; i < mFlashBarObj.size(); ++i)
        if (mFlashBarObj[i] != nullptr)
            mFlashBarObj[i]->SetActive(mFlashBar == kFlashBarNames[i]);
}

void UnitGaugeFX::ShowHPIcon(UnitType unitType, const std::string& healIcon, const std::string& repairIcon,
                             float duration)
{
    if (!mInitialized)
        return;
    // The first call picks the icon by unit type and acquires it; later calls reuse it and ignore
    // the icon names. If that first duration is zero or less, the icon is prepared but stays
    // transparent.
    if (mHPIcon.empty()) {
        mHPIcon = unitType == UnitType::infantry ? healIcon : repairIcon;
        ObjectPool* pool = RenderServices::Pool();
        if (pool != nullptr && mHPIconParent != nullptr)
            mHPIconObj = pool->AcquireObject(IconPath + mHPIcon, &mHPIconParent->GetTransform());
        if (mHPIconObj != nullptr) {
            mHPIconMover = MoverOf(*mHPIconObj);
            mHPIconMover->ScaleTo(Host::Vector3(kFadeScale, kFadeScale, kFadeScale), 0);
            mHPIconMover->SetAlpha(0);
            if (Host::SceneObject* glow = mHPIconObj->Find("FX_Glow"))
                glow->SetActive(false);
        }
    }
    // The new duration replaces what is left instead of adding to it: with 2 seconds left, a call
    // with 3 leaves 3.
    mHPIconRemainTime = duration;
    if (duration <= 0)
        return;
    mHPIconShown = true;
    if (mHPIconObj != nullptr) {
        mHPIconObj->SetActive(true);
        if (Host::SceneObject* glow = mHPIconObj->Find("FX_Glow"))
            glow->SetActive(true);
        MoveIcon(mHPIconMover, mHPIconObj->GetTransform().LocalPosition().x, 1, mIconAlpha);
    }
}

void UnitGaugeFX::Tick()
{
    if (!mInitialized || mHPIconRemainTime <= 0)
        return;
    // The time runs in whole ticks, so a duration of 2.5 ticks ends on the third call.
    mHPIconRemainTime -= static_cast<float>(Const::TickDeltaTime);
    if (mHPIconRemainTime <= 0) {
        mHPIconRemainTime = 0;
        mHPIconShown = false;
        if (mHPIconObj != nullptr) {
            if (Host::SceneObject* glow = mHPIconObj->Find("FX_Glow"))
                glow->SetActive(false);
            Host::SceneObject* obj = mHPIconObj;
            // After the fade the object is switched off but not given back, so the next ShowHPIcon
            // can use it again; Release returns it to the pool.
            MoveIcon(mHPIconMover, obj->GetTransform().LocalPosition().x, kFadeScale, 0,
                     [obj] { obj->SetActive(false); });
        }
    }
}

// Changes just the target alpha and lets ArrangeIcons fade the row to it, so icons added while
// cloaked stay transparent too.
void UnitGaugeFX::UpdateCloak(bool cloaked, bool infantry)
{
    mIconAlpha = cloaked ? 0.0f : 1.0f;
    ArrangeIcons(infantry);
}

// Stops the pending label hide and the movers first, then returns the pooled objects and drops the
// gauge's pointers. The labels must be switched off while mGo is still set, as they are looked up
// through it.
void UnitGaugeFX::Release()
{
    mTextRoutine.Stop();
    for (IconData& icon : mIconList)
        ReleaseIconObject(icon);
    for (IconData& icon : mLeaving)
        ReleaseIconObject(icon);
    mLeaving.clear();
    if (mHPIconMover != nullptr)
        mHPIconMover->Stop();
    mHPIconMover = nullptr;
    if (ObjectPool* pool = RenderServices::Pool(); pool != nullptr && mHPIconObj != nullptr)
        pool->ReleaseObject(mHPIconObj);
    mHPIconObj = nullptr;
    for (Host::SceneObject*& bar : mFlashBarObj) {
        if (bar != nullptr)
            bar->SetActive(false);
        bar = nullptr;
    }
    if (mGo != nullptr)
        for (const char* label : {"Effect_Label_Ally", "Effect_Label_Enemy"})
            if (Host::SceneObject* obj = mGo->Find(label))
                obj->SetActive(false);
    mGo = mIconParent = mIconTargetParent = mHPIconParent = nullptr;
    mInitialized = false;
    mTextList.clear();
    mIconList.clear();
    mIconNames.clear();
    // Reset together with the bars, or ShowGaugeFlash would take the same type on the next gauge
    // as already shown and return early.
    mFlashType = GaugeFlashType::none;
    mFlashBar.clear();
    mHPIconShown = false;
}

}  // namespace Torka
