/*
 * Builds the button of one commander skill and ties its touches to the skill's floating title.
 * Construction creates the button, attaches the drag handler and, for a skill that is not
 * button-type, adds the title. The touch methods then pass each press, move and release to the
 * handler first and the title second. Selection and use are decided by the owner reached through
 * the HUD, and while a use is pending the item refuses to be selected. The title reads its text
 * and points back from this item through SpawnInfo().
 */
#include "Scripts/UI/Hud/DozadiRidSkillItem.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/DozadiRidCardEventHandler.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/DozadiRidSkill.h"
#include "Scripts/UI/Hud/DozadiRidSpawnInfo.h"
#include "Scripts/UI/Hud/HudEffect.h"

namespace Torka {

using OstrelLib::fixfloat;

DozadiRidSkillItem::DozadiRidSkillItem(DozadiRidHud* hudUI, CmdrSkillInst* skillInst)
    : HudSkillButton(skillInst), mDozadiRidHud(hudUI)
{
    // 1. and 2.
    CreateButton();
    // 3. and 4.
    SetupSkillContent();
    UpdateSkillContent(mDozadiRidHud != nullptr);
    // 5. Skill buttons do not rise when selected.
    if (mItemObj != nullptr) {
        // The component is fetched or added on the button object, so mHandler points at something
        // the button owns. Clear() therefore drops the pointer when the button goes.
        mHandler =
            &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<DozadiRidCardEventHandler>(*mItemObj);
        mHandler->Init(hudUI, this, 0);
        mHandler->SetColliderEnable(true);
        mEventHandler = mHandler;
    }
    SetSelection(false);
    // 6.
    if (mSkillData != nullptr && !BattleExtension::IsButtonType(*mSkillData))
        mSpawnInfo = std::make_unique<DozadiRidSpawnInfo>(hudUI, this);
    // 7.
    if (mDozadiRidHud != nullptr) {
        // A new item starts free for selection, with its title hidden, whatever state the steps
        // above left behind.
        mPending = false;
        if (mSpawnInfo != nullptr) {
            mSpawnInfo->SetPending(false);
            mSpawnInfo->SetVisible(false);
        }
    }
}

DozadiRidSkillItem::~DozadiRidSkillItem() = default;

// Looked up on each call instead of being stored, so it follows the HUD's current skill control.
// Null without a HUD, and callers must allow for that.
DozadiRidSkill* DozadiRidSkillItem::Owner() const
{
    return mDozadiRidHud != nullptr ? mDozadiRidHud->Skill() : nullptr;
}

void DozadiRidSkillItem::Tick()
{
    UpdateSkillContent(mDozadiRidHud != nullptr);
    if (mSpawnInfo != nullptr)
        mSpawnInfo->Tick();
}

void DozadiRidSkillItem::Clear()
{
    // The handler lives on the button object, so the pointer is dropped before that object is
    // destroyed. Touches arriving afterwards are skipped by the null tests in the OnTouch methods.
    mHandler = nullptr;
    DestroyButton();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->Clear();
}

void DozadiRidSkillItem::SetPending(bool pending)
{
    // Blocks selection through IsSelectable() even for a button-type skill, which has no title to
    // show the waiting state.
    mPending = pending;
    if (mSpawnInfo != nullptr)
        mSpawnInfo->SetPending(pending);
}

bool DozadiRidSkillItem::IsSelectable()
{
    if (mPending || mUntouchableMask)
        return false;
    DozadiRidSkill* owner = Owner();
    return owner != nullptr && owner->IsSelectable(this);
}

void DozadiRidSkillItem::Deselect()
{
    SetSelection(false);
    // A pending title has to survive the loss of selection; it goes when SetPending(false) is
    // called.
    if (mSpawnInfo != nullptr && !mSpawnInfo->IsPending())
        mSpawnInfo->SetVisible(false);
}

bool DozadiRidSkillItem::Use()
{
    DozadiRidSkill* owner = Owner();
    // A refused use returns before any effect is shown. Past this point the owner exists, which
    // means the HUD does too, so mDozadiRidHud is used without another test.
    if (owner == nullptr || !owner->Use(this))
        return false;
    if (mSkillData != nullptr && BattleExtension::IsButtonType(*mSkillData) &&
        mDozadiRidHud->Effect() != nullptr)
        mDozadiRidHud->Effect()->ShowVariationEffect(SkillTm(), SpawnInfo(), false, {});
    return true;
}

void DozadiRidSkillItem::OnTouchStart()
{
    if (mHandler != nullptr)
        mHandler->SetDragPos();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->OnTouchStart();
}

void DozadiRidSkillItem::OnTouchMove()
{
    if (mHandler != nullptr)
        mHandler->SetDragPos();
    // Moves the title without rebuilding its text; the texts are refreshed by the title's own
    // Tick().
    if (mSpawnInfo != nullptr)
        mSpawnInfo->UpdateTouchPos();
}

void DozadiRidSkillItem::OnTouchFinish()
{
    if (mHandler != nullptr)
        mHandler->SetDragEnd();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->OnTouchFinish();
}

// Each missing source falls back to a neutral value: level 0, CP 0 or an invalid drag state. The
// title's constructor already calls this while mSpawnInfo is still null, and pending then reads as
// false.
DeckItemSpawnInfo DozadiRidSkillItem::SpawnInfo() const
{
    const BattlePlayer* player = mDozadiRidHud != nullptr ? mDozadiRidHud->Player() : nullptr;
    const DozadiRidSkill* owner = Owner();
    const DozadiRidControl* control = mDozadiRidHud != nullptr ? mDozadiRidHud->Control() : nullptr;
    return SkillSpawnInfo(player != nullptr ? player->UserLevel() : 0,
                          owner != nullptr ? owner->GetCurrentCP() : 0,
                          control != nullptr ? control->GetTouchDragState() : TouchDragState::Invalid,
                          mSpawnInfo != nullptr && mSpawnInfo->IsPending());
}

// The cases are tested in order, so a running toggle hides the cool-down. With a quarter of the
// toggle left the result is 0.75; without a toggle, 3 remaining of a duration of 12 gives 0.25.
float DozadiRidSkillItem::CalcGaugeRatio(const CmdrSkillInst& skill)
{
    if (skill.IsOneShotUsed())
        return 0;
    if (const fixfloat toggle = skill.ToggleRemainRatio(); toggle != fixfloat::Zero)
        return static_cast<float>(fixfloat(1) - toggle);
    const PointCooltime& pool = skill.Cooldown();
    // Also keeps the division below from dividing by zero.
    if (pool.Duration() <= fixfloat::Zero)
        return 0;
    return static_cast<float>(pool.RemainForActive() / pool.Duration());
}

float DozadiRidSkillItem::GaugeRatio(int32_t /*cost*/) const
{
    return mSkillInst != nullptr ? CalcGaugeRatio(*mSkillInst) : 0.0f;
}

}  // namespace Torka
