/*
 * Drives the floating title of a hand item, together with the ground marker and unit ghost beneath
 * it. A touch start fills in the content, picks the ghost's unit and places everything; later
 * moves only reposition it, and Tick() refreshes the content while the title is visible and not
 * pending. SetVisible() is the single place where title and preview are switched, and hiding also
 * resets the shown points and the pending mode. The battle state is read through the HUD at each
 * call, so a missing HUD or control turns most steps into no-ops.
 */
#include "Scripts/UI/Hud/DozadiRidSpawnInfo.h"

#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"
#include "Scripts/UI/Hud/HudUtil.h"

namespace Torka {

namespace {

// This helper and the two below pass a null through, which spares the callers a test of their own.
Host::Transform* DozadiRidTmOf(Host::SceneObject* obj)
{
    return obj != nullptr ? &obj->GetTransform() : nullptr;
}

DozadiRidControl* DozadiRidControlOf(DozadiRidHud* hud)
{
    return hud != nullptr ? hud->Control() : nullptr;
}

const BattlePlayer* PlayerOf(DozadiRidHud* hud)
{
    return hud != nullptr ? hud->Player() : nullptr;
}

}  // namespace

// ---- DozadiRidSpawnInfo::DozadiRidPreviewModel ----

DozadiRidSpawnInfo::DozadiRidPreviewModel::DozadiRidPreviewModel(DozadiRidHud* hudUI)
    : HudSpawnInfo::PreviewModel(
          hudUI != nullptr ? std::function<const BattlePlayer*()>([hudUI] { return hudUI->Player(); })
                           : nullptr,
          hudUI != nullptr ? hudUI->HudObjContainer() : nullptr),
      mDozadiRidHud(hudUI)
{
}

// The player is read from the HUD at the time of the call; without a HUD a null player is passed
// on.
Host::SceneObject* DozadiRidSpawnInfo::DozadiRidPreviewModel::LoadPreviewModel(const std::string& unitId)
{
    return HudSpawnInfo::PreviewModel::LoadPreviewModel(PlayerOf(mDozadiRidHud), unitId, true);
}

// ---- DozadiRidSpawnInfo ----

DozadiRidSpawnInfo::DozadiRidSpawnInfo(DozadiRidHud* hudUI, HudDeckItem* deckItem)
    : mDozadiRidHud(hudUI), mDeckItem(deckItem)
{
    // Without a HUD mItemObj, mItemTm and mPreviewModel stay null, and the methods below test for
    // that.
    if (mDozadiRidHud == nullptr)
        return;
    mIsSelectTouchType = mDeckItem != nullptr && HudSpawnInfo::IsSelectTouchType(mDeckItem->GetTouchType());
    // An item with a select touch type has its title placed with no offset; others are shifted by
    // 80.
    SpawnInfoPosOffset = mIsSelectTouchType ? 0 : 80;
    HudIcon* icon = mDozadiRidHud->Icon();
    mItemObj = HudSpawnInfo::MakeTitle(icon != nullptr ? icon->mUIContainer : nullptr,
                                       mDeckItem != nullptr ? mDeckItem->SpawnInfo() : DeckItemSpawnInfo{},
                                       mTickScaler, mPointMover);
    mItemTm = DozadiRidTmOf(mItemObj);
    mPreviewModel = std::make_unique<DozadiRidPreviewModel>(mDozadiRidHud);
    // Set to true first so that SetVisible(false) sees a change. Otherwise its early return could
    // leave the freshly made title object active.
    mVisible = true;
    SetVisible(false);
}

DozadiRidSpawnInfo::~DozadiRidSpawnInfo() = default;

void DozadiRidSpawnInfo::SetVisible(bool visible, bool /*becausePending*/)
{
    const DozadiRidControl* control = DozadiRidControlOf(mDozadiRidHud);
    const bool marked = control != nullptr && control->MarkActor() != nullptr;
    // The preview is shown under stricter conditions than the title: it gives way to a marked
    // actor and is not used for select touch types.
    const bool previewVisible = visible && !marked && !mIsSelectTouchType;
    const bool previewShown = mPreviewModel != nullptr && mPreviewModel->Visible();
    // Both states are compared because the preview can change while the title does not. If an
    // actor becomes marked during a drag, visible stays true but previewVisible turns false, and
    // the call must go on to hide the marker and ghost.
    if (visible == mVisible && previewVisible == previewShown)
        return;
    mVisible = visible;
    if (mItemObj != nullptr)
        mItemObj->SetActive(visible);
    if (mPreviewModel != nullptr)
        mPreviewModel->SetVisible(previewVisible);
    if (visible)
        return;
    // Forgets the last points, -1 being the value for none shown, so the next showing does not
    // start from old numbers.
    mPoint = -1;
    mMaxPoint = -1;
    HudSpawnInfo::HidePoint(mPointMover);
    // Hiding ends the pending mode, so a caller that wants a pending title must set the flag and
    // then show it, without a hide in between.
    mPendingMode = false;
}

void DozadiRidSpawnInfo::SetPending(bool pending)
{
    // Set directly, before anything else: SetVisible(false) returns early for a title that is
    // already hidden and would leave the flag standing, while UpdateContent() needs it when
    // showing.
    mPendingMode = pending;
    if (!pending) {
        SetVisible(false);
        return;
    }
    // Tick() skips a pending title, so the content filled in here is what stays on screen during
    // the wait.
    UpdateContent();
    SetVisible(true);
    ShowCostConsumeEffect();
}

void DozadiRidSpawnInfo::UpdateContent()
{
    // Also covers a cleared title, whose mItemObj is null.
    if (mDeckItem == nullptr || mItemObj == nullptr)
        return;
    const DeckItemSpawnInfo info = mDeckItem->SpawnInfo();
    UpdateNameLevel(info.Name, info.Level);
    UpdatePoint(info.CurrPoint, info.MaxPoint);
    UpdateDesc(info.Description);
}

void DozadiRidSpawnInfo::UpdateNameLevel(const std::string& name, int32_t level)
{
    const DozadiRidControl* control = DozadiRidControlOf(mDozadiRidHud);
    HudSpawnInfo::ShowNameLevel(mItemObj, control != nullptr ? control->MarkActor() : nullptr,
                                PlayerOf(mDozadiRidHud), name, level, mMarkTargetElapsed);
}

void DozadiRidSpawnInfo::UpdatePoint(int32_t point, int32_t maxPoint)
{
    HudSpawnInfo::ShowPoint(mItemObj, mTickScaler, mPointMover, point, maxPoint, mPendingMode, mPoint,
                            mMaxPoint);
}

void DozadiRidSpawnInfo::UpdateDesc(const std::string& desc)
{
    HudSpawnInfo::ShowDesc(mItemObj, desc);
}

void DozadiRidSpawnInfo::UpdateTouchPos()
{
    const DozadiRidControl* control = DozadiRidControlOf(mDozadiRidHud);
    if (control == nullptr)
        return;
    // Leaving the touch field hides the title and coming back shows it again. The position is
    // updated in both cases, so it is already right when the title reappears.
    SetVisible(control->PosIsWithinField());
    const Host::Vector3 world = HudSpawnInfo::FieldToWorld(control->AdjustedPos());
    // The HUD needs no test here, because a control could only have been obtained through it.
    HudSpawnInfo::PlaceTitle(mItemTm, mDozadiRidHud->Icon(), world, SpawnInfoPosOffset);
    if (mPreviewModel != nullptr)
        mPreviewModel->UpdatePos(world);
}

void DozadiRidSpawnInfo::OnTouchStart()
{
    UpdateContent();
    // The ghost is chosen before UpdateTouchPos() shows and places it, so the unit of an earlier
    // touch does not appear.
    if (mPreviewModel != nullptr && mDeckItem != nullptr)
        mPreviewModel->UpdateModel(mDeckItem->DeployUnit());
    UpdateTouchPos();
}

void DozadiRidSpawnInfo::OnTouchFinish()
{
    const DozadiRidControl* control = DozadiRidControlOf(mDozadiRidHud);
    // A drag with its start point set waits for its direction.
    if (control != nullptr && control->GetTouchType() == TouchType::Drag && control->FedPoints() == 1)
        return;
    SetVisible(false);
}

void DozadiRidSpawnInfo::OnTouchMove()
{
    UpdateTouchPos();
}

void DozadiRidSpawnInfo::Tick()
{
    if (mVisible && !mPendingMode)
        UpdateContent();
}

void DozadiRidSpawnInfo::ShowCostConsumeEffect()
{
    // SetPending() calls this after setting the flag, so an item that reports IsPending() in its
    // spawn information describes the pending state to the effect.
    if (mDeckItem != nullptr && mDozadiRidHud != nullptr)
        HudSpawnInfo::ShowCostEffect(mDozadiRidHud->Effect(), mItemObj, mDeckItem->SpawnInfo());
}

void DozadiRidSpawnInfo::Clear()
{
    HudUtil::DestroyAndClear(mItemObj);
    // This is the transform of the object just destroyed, so it must not outlive it.
    mItemTm = nullptr;
    mTickScaler = nullptr;
    mPointMover = nullptr;
    if (mPreviewModel != nullptr)
        mPreviewModel->Release();
}

}  // namespace Torka
