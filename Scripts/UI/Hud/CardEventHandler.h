// The touch receiver on a hand item's object: a press selects the item (and a 0.3 s hold shows its
// tooltip without a click), a click hands it to the touch controller, a drag becomes the controller's
// touch; while dragged the item follows the finger and fades out over the field.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Host/UIWidgets.h"

#include <optional>

namespace Torka {

class HudDeckItem;
class HudUI;
class IHud;
class IHudItemControl;
class SmoothMove;

class CardEventHandler : public Host::Cloneable<CardEventHandler>, public Host::TouchReceiver
{
public:
    static constexpr float MoverDuration = 0.2f;
    static constexpr float PressedScale = 0.9f;
    static constexpr float SelectedScale = 1.03f;
    static constexpr float HoldSeconds = 0.3f;

    CardEventHandler() = default;
    // A copy starts unbound: what it finds belongs to its own object.
    CardEventHandler(const CardEventHandler& other) : Cloneable(other) {}

    void OnCreate() override;
    // selectOffset: how far the selected item rises (cards 20, skills 0). Without a touch controller on
    // the HUD the handler ignores every event.
    void Init(HudUI* hudUI, HudDeckItem* deckItem, float selectOffset);
    void SetSelection(bool selection);
    void SetPosScale();
    // The item under the finger, shrinking and fading as it nears the player's field edge.
    void SetDragPos();
    void SetDragEnd();
    void SetColliderEnable(bool value);

    void OnPress(bool down) override;
    void OnClick() override;
    void OnDragStart() override;
    void OnDrag(Host::Vector3 delta) override;
    void OnDragEnd() override;

    bool Pressed() const { return mPressed; }
    bool Selected() const { return mSelected; }
    bool Dragging() const { return mDrag; }
    SmoothMove* Mover() const { return mMover; }

protected:
    // Binds the handler to its HUD (whose player decides the field edge), the control it drives and its
    // item. With deselectOnRelease a drag's end and the release after a hold also drop the selection.
    void Bind(IHud* hud, IHudItemControl* control, HudDeckItem* deckItem, float selectOffset,
              bool deselectOnRelease);
    // The hold's tooltip: a skill's on its button's anchor, a card's key point on its anchor.
    virtual void HoldEvent();
    // The item's panel alpha, else its widget's.
    void SetAlpha(float alpha);

    OstrelLib::Engine::LRoutine mHoldTimer;
    bool mIgnorePressUp = false;
    bool mDeselectOnRelease = false;
    IHud* mHud = nullptr;
    IHudItemControl* mControl = nullptr;
    HudDeckItem* mDeckItem = nullptr;
    Host::Transform* mTm = nullptr;
    Host::Panel* mPanel = nullptr;
    Host::BoxCollider* mCollider = nullptr;
    int32_t mPanelDepth = 0;
    bool mPressed = false;
    bool mDrag = false;
    bool mSelected = false;
    std::optional<Host::Vector3> mDragOffset;
    SmoothMove* mMover = nullptr;
    float mSelectedOffset = 0;
};

}  // namespace Torka
