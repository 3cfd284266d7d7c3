/*
 * Turns the touch events of a hand item into calls on its IHudItemControl and gives the item its
 * look. OnCreate collects the components and Bind supplies the control and item; without them the
 * events do nothing. The pressed and selected flags decide the resting look in SetPosScale, which
 * goes through the mover. SetDragPos instead writes the transform directly, and SetDragEnd brings
 * the item back to the resting look.
 */
#include "Scripts/UI/Hud/CardEventHandler.h"

#include "Externals/OstrelLib/LMath.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkillButton.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

namespace Torka {

void CardEventHandler::OnCreate()
{
    mTm = &GetTransform();
    mPanel = Owner().GetComponent<Host::Panel>();
    // The depth found here is the base to which SetSelection returns the panel.
    mPanelDepth = mPanel != nullptr ? mPanel->Depth : 0;
    mCollider = Owner().GetComponent<Host::BoxCollider>();
    mMover = Owner().GetComponent<SmoothMove>();
    if (mMover == nullptr)
        mMover = &Owner().AddComponent<SmoothMove>();
}

void CardEventHandler::Init(HudUI* hudUI, HudDeckItem* deckItem, float selectOffset)
{
    Bind(hudUI, hudUI != nullptr ? hudUI->Control() : nullptr, deckItem, selectOffset, false);
}

void CardEventHandler::Bind(IHud* hud, IHudItemControl* control, HudDeckItem* deckItem, float selectOffset,
                            bool deselectOnRelease)
{
    mHud = hud;
    mControl = control;
    mDeckItem = deckItem;
    mSelectedOffset = selectOffset;
    mDeselectOnRelease = deselectOnRelease;
}

void CardEventHandler::SetSelection(bool selection)
{
    // Computed from the remembered base, so repeated calls cannot add up: a base of 5 gives 6 when
    // selected and 5 again afterwards.
    if (mSelected != selection && mPanel != nullptr)
        mPanel->Depth = mPanelDepth + (selection ? 1 : 0);
    mSelected = selection;
    SetPosScale();
}

void CardEventHandler::SetPosScale()
{
    if (mMover == nullptr)
        return;
    // Pressed wins over selected and asks for a new scale only, so a raised card is not sent back
    // down while the finger is on it.
    if (mPressed) {
        mMover->ScaleTo({PressedScale, PressedScale, PressedScale}, MoverDuration);
    } else if (mSelected) {
        const TorkaAssets* assets = RenderServices::Assets();
        mMover->MoveTo(nullptr, {0, mSelectedOffset, 0}, {SelectedScale, SelectedScale, SelectedScale},
                       MoverDuration, assets != nullptr ? &assets->FastFollower : nullptr, {});
    } else {
        mMover->MoveTo(nullptr, {0, 0, 0}, {1, 1, 1}, MoverDuration, nullptr, {});
    }
}

void CardEventHandler::SetDragPos()
{
    Host::Transform* parent = mTm != nullptr ? mTm->Parent() : nullptr;
    if (parent == nullptr)
        return;
    // The grab point stored by OnDragStart keeps the spot that was touched under the finger.
    // Without a drag it is zero and the item's origin goes to the finger.
    const Host::Vector3 offset = mDragOffset.value_or(Host::Vector3());
    Host::Vector3 local = HudCoord::ScreenToTransform(*parent, Host::TouchInput::CurrentTouch().pos) - offset;
    local.z = 0;
    // Must come before the field position is taken, which is measured from the item's new place.
    mTm->SetLocalPosition(local);
    // How far the item still is outside the player's own field edge.
    const OstrelLib::LVector2 field =
        HudCoord::ScreenToField(HudCoord::TransformToScreen(*mTm, Host::Vector3()));
    const BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    const bool blue = player == nullptr || player->Team() == BattleTeam::blue;
    // Blue's edge lies at negative Y, the other team's at positive Y; no player counts as blue.
    // For blue at Y = -25.5 this gives 25.5 - 24 = 1.5, the middle of the 0 to 3 range from which
    // scale and alpha are taken.
    const float a = (blue ? -field.Y : field.Y) - 24;
    const float scale = OstrelLib::LMath::RatioToValue(a, 0, 3, 0.5f, 1);
    mTm->SetLocalScale({scale, scale, scale});
    SetAlpha(OstrelLib::LMath::RatioToValue(a, 0, 3, 0, 1));
}

void CardEventHandler::SetAlpha(float alpha)
{
    if (mPanel != nullptr)
        mPanel->Alpha = alpha;
    else if (Host::Widget* widget = Owner().GetComponent<Host::Widget>())
        widget->SetAlpha(alpha);
}

void CardEventHandler::SetDragEnd()
{
    mDragOffset.reset();
    if (mTm != nullptr) {
        // Snaps home first, so that SetPosScale starts from the neutral place; a selected item
        // then rises from there again.
        mTm->SetLocalPosition({0, 0, 0});
        mTm->SetLocalScale({1, 1, 1});
    }
    SetAlpha(1);
    SetPosScale();
}

void CardEventHandler::SetColliderEnable(bool value)
{
    // Without a control the collider stays off even when true is passed.
    if (mCollider != nullptr)
        mCollider->SetEnabled(value && mControl != nullptr);
}

void CardEventHandler::OnPress(bool down)
{
    if (mControl == nullptr || mDeckItem == nullptr)
        return;
    // Cleared on press and release alike; OnDragEnd leaves the flag as it is.
    mDrag = false;
    mPressed = down;
    SetPosScale();
    // Runs for a release too, so letting go before HoldSeconds cancels the tooltip.
    mHoldTimer.Stop();
    if (down) {
        mHoldTimer.DelayedCall(this, HoldSeconds, [this] {
            if (mDrag)
                return;
            HoldEvent();
            // Marks the coming release as the end of a hold, which the branch below consumes once.
            mIgnorePressUp = true;
        });
        mControl->Select(*mDeckItem);
    } else if (mIgnorePressUp) {
        mIgnorePressUp = false;
        // Drops the press, so that the release after a tooltip does not also count as a click.
        Host::TouchInput::ForgetPressed();
        if (mDeselectOnRelease)
            mControl->Deselect();
    }
}

void CardEventHandler::HoldEvent()
{
    // A skill's tooltip on its button's anchor.
    if (auto* skill = dynamic_cast<HudSkillButton*>(mDeckItem)) {
        Host::Transform* anchor = skill->SkillTm() != nullptr ? skill->SkillTm()->Parent() : nullptr;
        // The last argument is true when the skill instance is a CmdrSkill_copySkill; a null
        // instance gives false.
        Tooltip::ShowSkillToolTip(anchor != nullptr ? &anchor->Owner() : &Owner(), skill->SkillData(),
                                  dynamic_cast<const CmdrSkill_copySkill*>(skill->SkillInst()) != nullptr);
        return;
    }
    // A card's key point as a tag on the card's anchor.
    auto* card = dynamic_cast<HudCardItem*>(mDeckItem);
    if (card == nullptr || card->CardInst() == nullptr || card->CardTm() == nullptr)
        return;
    Host::Transform* anchor = card->CardTm()->Parent();
    const std::string& keyPoint = card->CardInst()->Data().keyPoint;
    Tooltip::ShowTagTooltip(anchor != nullptr ? &anchor->Owner() : &Owner(),
                            String() != nullptr ? String()->KeyPoint(keyPoint) : keyPoint, false, {});
}

void CardEventHandler::OnClick()
{
    if (mControl != nullptr && mDeckItem != nullptr)
        mControl->Click(*mDeckItem);
}

void CardEventHandler::OnDragStart()
{
    if (mControl == nullptr || mTm == nullptr)
        return;
    mDrag = true;
    // Taken in the item's own space, as the point within the item where the finger holds it.
    mDragOffset = HudCoord::ScreenToTransform(*mTm, Host::TouchInput::CurrentTouch().pos);
    if (mMover != nullptr)
        mMover->Stop();
    mControl->OnTouchStart();
}

void CardEventHandler::OnDrag(Host::Vector3 /*delta*/)
{
    // The item is not moved here: SetDragPos works from the current touch position, so the delta
    // is not needed.
    if (mControl != nullptr)
        mControl->OnTouchMove();
}

void CardEventHandler::OnDragEnd()
{
    if (mControl == nullptr)
        return;
    // The touch finishes while the item is still selected; the selection is dropped only
    // afterwards.
    mControl->OnTouchFinish();
    if (mDeselectOnRelease)
        mControl->Deselect();
}

}  // namespace Torka
