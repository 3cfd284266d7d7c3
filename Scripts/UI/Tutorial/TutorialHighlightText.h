// One highlight step of a lobby tutorial phase: a dimmed overlay ("Widgets/TutorialHighlightText" on the
// normal layer stack) covers the lobby, the widget found by a binding tag is lifted above it with a hand
// pointer, a frame and a caption, and the step ends when the player presses the widget's bound button
// (and, for a synced step, when the screen reports the awaited response). Between Start and Hide the
// lobby cannot be swiped and the back key is blocked (one counted block).
//
// Overlay children: "TargetAnchor" (with "Hand", "SelectBox" and "Tooltip", whose label is
// "Description_Label") and "PopupModal", a second dim layer shown when the target sits in a popup tagged
// "TutorialUnblock". The routine runs on the tutorial's own component.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Host {
class Component;
class Panel;
class SceneObject;
}  // namespace Host
namespace Nimbra {
class NimbraButton;
}

namespace Torka {

class TutorialHighlightText
{
public:
    static constexpr const char* Template = "Widgets/TutorialHighlightText";
    static constexpr const char* PopupTag = "TutorialUnblock";
    // The battle start button: pressed during maintenance it only shows the maintenance notice.
    static constexpr const char* StartButtonTag = "StartButton";

    // routineHost: the object the routine runs on (the tutorial's own component).
    explicit TutorialHighlightText(Host::Component* routineHost) : mRoutineHost(routineHost) {}
    ~TutorialHighlightText();
    TutorialHighlightText(const TutorialHighlightText&) = delete;
    TutorialHighlightText& operator=(const TutorialHighlightText&) = delete;

    // Starts a highlight of the widget tagged targetTag; the caption is shown when not empty, 100 above
    // tooltipOffset. needPacketSync: after the press the step also waits for OnPacketSuccess. The
    // callback runs once the step has ended and the overlay is hidden. A highlight still running is
    // hidden first.
    void Start(const std::string& targetTag, const std::string& tooltip, OstrelLib::LVector2 tooltipOffset,
               OstrelLib::LVector2 handOffset, bool needPacketSync, std::function<void()> callback);
    // Lifts the found target above the overlay and shows the overlay, hand, frame and caption.
    void Show();
    // Swipe and back key free again, depths restored, the button let go, the overlay inactive.
    void Hide();
    // The hand, frame and caption hidden (the overlay stays).
    void HideHand();
    // Stops the routine, hides and destroys the overlay.
    void Close();
    // The widget of that tag below the top normal layer (inactive included): the first binding tag of
    // the name, else the first binding node of the name. Sets the target and its first bound button.
    bool FindTargetTag(const std::string& tag);
    // Lifts the target (and the popup it sits in) above the overlay at modalDepth; the target panel's
    // new depth, or modalDepth without a target.
    int32_t BringTopDepth(int32_t modalDepth);
    // Puts back every depth BringTopDepth changed and removes a panel it added.
    void RevertDepth();
    void OnButtonPressed() { mClicked = true; }
    void OnPacketSuccess() { mPacketSuccess = true; }
    // The overlay object is active.
    bool IsShown() const;

    // The target's bound button's object, else the target, else none.
    Host::SceneObject* Target() const;
    bool Clicked() const { return mClicked; }
    Host::SceneObject* HighlightObj() const { return mHighlightObj.Get(); }

private:
    Host::Routine Run(std::string targetTag);
    // The target's first bound button, when it has none yet.
    void FindButton();
    // Subscribes to the bound button's press once.
    void AttachButton();
    void ReleaseLocks();

    Host::Component* mRoutineHost;
    Host::Ref<Host::SceneObject> mHighlightObj;
    Host::Ref<Host::SceneObject> mTargetObj;
    Host::Ref<Nimbra::NimbraButton> mTargetButton;
    OstrelLib::LEvent<>::Token mButtonToken = 0;
    Host::Ref<Host::SceneObject> mPopupObj;

    // The depths to put back; -1 when the target had no panel of its own.
    int32_t mPrevPanelDepth = -1;
    int32_t mPrevPopupPanelDepth = 0;
    int32_t mPrevBoxMeshPanelDepth = 0;
    std::vector<int32_t> mChildPrevPanelDepth;
    // The panels whose depths were remembered, in the same order.
    std::vector<Host::Ref<Host::Panel>> mChildPanels;
    Host::Ref<Host::Panel> mTargetPanel;
    Host::Ref<Host::Panel> mPopupPanel;
    Host::Ref<Host::Panel> mBoxMeshPanel;
    bool mLifted = false;

    std::string mTooltip;
    OstrelLib::LVector2 mTooltipOffset;
    OstrelLib::LVector2 mHandOffset;
    std::function<void()> mCallback;
    bool mClicked = false;
    bool mPacketSuccess = false;
    OstrelLib::Engine::LRoutine mRoutine;
    // What Start took and Hide gives back: the swipe frame, one back-key block, the lobby input block of
    // the routine's first 0.2 s.
    bool mLocksHeld = false;
    bool mInputBlocked = false;
};

}  // namespace Torka
