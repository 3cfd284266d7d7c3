/*
 * Runs one highlight step as a coroutine. Start resets the step's state, takes the swipe and
 * back-key locks and launches Run, which waits for a stable lobby, polls for the tagged widget,
 * shows the overlay and then waits for the press. The press handler and the phase only set flags,
 * which Run polls, so the step ends inside the routine and not in the button's event. Show raises
 * panel depths and remembers the old ones; Hide puts them back, gives up the locks and comes
 * before the callback, since that may start the next highlight on this same object.
 */
#include "Scripts/UI/Tutorial/TutorialHighlightText.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/TutorialLobby.h"

#include <cmath>
#include <utility>

namespace Torka {

namespace {

// Seconds before the wait label of the routine's short input block would show.
constexpr float kBlockLabelDelay = 3;
constexpr float kBlockSeconds = 0.2f;

Host::SceneObject* Child(Host::SceneObject* obj, std::string_view path)
{
    return obj != nullptr ? obj->Find(path) : nullptr;
}

Host::Panel* PanelOf(Host::SceneObject* obj)
{
    return obj != nullptr ? obj->GetComponent<Host::Panel>() : nullptr;
}

void SetSwipeDisabled(bool disabled)
{
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (OstrelLib::Engine::LSwipeFrame* swipe = lobby->SwipeFrame())
            swipe->SetDisabled(disabled);
}

}  // namespace

TutorialHighlightText::~TutorialHighlightText()
{
    // The press handler captures this object while the button belongs to the lobby's widgets, so
    // the subscription has to go before this object does.
    mRoutine.Stop();
    if (Nimbra::NimbraButton* button = mTargetButton.Get())
        button->OnPressed().Remove(mButtonToken);
}

void TutorialHighlightText::Start(const std::string& targetTag, const std::string& tooltip,
                                  OstrelLib::LVector2 tooltipOffset, OstrelLib::LVector2 handOffset,
                                  bool needPacketSync, std::function<void()> callback)
{
    // The old routine stops before Hide so that it cannot go on with the new step's state. Hide
    // then puts the old depths back before BringTopDepth records new ones; otherwise the lifted
    // values would be remembered as the originals.
    mRoutine.Stop();
    if (mLocksHeld)
        Hide();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (!mHighlightObj) {
        // A missing template is logged once by the asset store; the step then waits unshown.
        mHighlightObj =
            OstrelLib::LUtil::Instantiate(Template, manager != nullptr ? manager->NormalTm() : nullptr);
        if (Host::SceneObject* obj = mHighlightObj.Get())
            obj->SetActive(false);
    }
    mCallback = std::move(callback);
    mClicked = false;
    mTooltip = tooltip;
    // Both offsets count from the target's position: a tooltipOffset of (20, -30) puts the caption
    // at (20, 70).
    mTooltipOffset = {tooltipOffset.X, tooltipOffset.Y + 100};
    mHandOffset = handOffset;
    mChildPrevPanelDepth.clear();
    mChildPanels.clear();
    // True from the start when no response is awaited, so Run passes that wait at once. A response
    // that comes before the press is kept too, as the flag is not reset until the next Start.
    mPacketSuccess = !needPacketSync;
    mRoutine.Start(mRoutineHost, Run(targetTag));
    SetSwipeDisabled(true);
    if (manager != nullptr)
        manager->SetDisableBackButton(true);
    mLocksHeld = true;
}

// The tag is taken by value because the coroutine outlives Start's arguments; its frame keeps the
// copy that the waits below refer to.
Host::Routine TutorialHighlightText::Run(std::string targetTag)
{
    // 1.
    LobbyFunc::BlockUI(kBlockLabelDelay);
    // If the routine is stopped during this wait, ReleaseLocks sees the flag and lifts the block
    // in its place.
    mInputBlocked = true;
    co_yield Host::Wait::Seconds(kBlockSeconds);
    // Must come before the next wait, because WaitForStableUI stays false while lobby input is
    // blocked.
    LobbyFunc::UnblockUI();
    mInputBlocked = false;
    // 2. and 3. A tag that never shows keeps the step waiting.
    co_yield Host::Wait::Until([] { return TutorialLobby::WaitForStableUI(); });
    co_yield Host::Wait::Until([this, &targetTag] { return FindTargetTag(targetTag); });
    // 4.
    Show();
    for (;;) {
        // A target whose buttons come later (the deck's tiles move into their anchors) takes the first
        // one that appears.
        co_yield Host::Wait::Until([this] {
            AttachButton();
            return mClicked;
        });
        // 5. The battle start refused for maintenance (the notice is shown): the press is forgotten and
        // the step waits for the next one, so that the overlay and the locks never stay for good.
        if (targetTag != StartButtonTag)
            break;
        Maintenance* maintenance = GetMaintenance();
        if (maintenance == nullptr || !maintenance->CheckAndNotifyMaintenance())
            break;
        mClicked = false;
    }
    // 6.
    if (!mPacketSuccess) {
        // Only the pointer goes; the dimmed overlay, the locks and the lifted depths last until
        // the response arrives.
        HideHand();
        co_yield Host::Wait::Until([this] { return mPacketSuccess; });
    }
    // 7.
    Hide();
    if (std::function<void()> callback = std::move(mCallback))
        callback();
}

// Depths are stacked from the top layer's highest one. With a MaxDepth of 50 the overlay gets 60,
// a tagged popup 65, its BoxMesh 66, PopupModal 69, the target 70, a FrontMesh panel in it 71 and
// the anchor with the hand 80. So the popup shows above the first dim layer but below the second,
// and the target stays clear of both. Without a target the anchor gets 70.
void TutorialHighlightText::Show()
{
    Host::SceneObject* obj = mHighlightObj.Get();
    if (obj == nullptr)
        return;
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    OstrelLib::Engine::LUILayerBase* top = manager != nullptr ? manager->TopLayerInNormal() : nullptr;
    // 1.
    const int32_t modalDepth = (top != nullptr ? top->MaxDepth() : 0) + 10;
    if (Host::Panel* panel = PanelOf(obj))
        panel->Depth = modalDepth;
    // 2.
    mPopupObj = top != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(top->Owner(), PopupTag) : nullptr;
    // 3.
    const int32_t targetDepth = BringTopDepth(modalDepth);
    // 4.
    Host::SceneObject* anchor = Child(obj, "TargetAnchor");
    Host::SceneObject* target = mTargetObj.Get();
    if (anchor != nullptr) {
        anchor->SetActive(true);
        // The children of the anchor are placed in local coordinates, so moving the anchor onto
        // the target makes the frame, caption and hand offsets relative to it.
        if (target != nullptr)
            anchor->GetTransform().SetPosition(target->GetTransform().Position());
        if (Host::Panel* panel = PanelOf(anchor))
            panel->Depth = targetDepth + 10;
    }
    // 5.
    if (Host::SceneObject* modal = Child(obj, "PopupModal")) {
        modal->SetActive(mPopupObj.Get() != nullptr);
        if (Host::Panel* panel = PanelOf(modal))
            panel->Depth = modalDepth + 9;
    }
    // 6. The frame covers the target's touch box, in whole units.
    if (Host::SceneObject* box = Child(anchor, "SelectBox")) {
        const Host::BoxCollider* collider =
            target != nullptr ? target->GetComponent<Host::BoxCollider>() : nullptr;
        box->SetActive(collider != nullptr);
        if (collider != nullptr) {
            box->GetTransform().SetLocalPosition({collider->Center.x, collider->Center.y, 0});
            if (Host::Widget* widget = box->GetComponent<Host::Widget>()) {
                widget->Width = std::trunc(collider->Size.x);
                widget->Height = std::trunc(collider->Size.y);
            }
        }
    }
    // 7.
    if (Host::SceneObject* tooltip = Child(anchor, "Tooltip")) {
        tooltip->SetActive(!mTooltip.empty());
        if (Host::SceneObject* text = tooltip->Find("Description_Label"))
            if (Host::Label* label = text->GetComponent<Host::Label>())
                label->Text = mTooltip;
        tooltip->GetTransform().SetLocalPosition({mTooltipOffset.X, mTooltipOffset.Y, 0});
    }
    // 8.
    AttachButton();
    // 9.
    obj->SetActive(true);
    if (Host::SceneObject* hand = Child(anchor, "Hand")) {
        if (Host::ClipPlayer* clip = hand->GetComponent<Host::ClipPlayer>())
            clip->Play("Hand_Click");
        hand->GetTransform().SetLocalPosition({mHandOffset.X, mHandOffset.Y, 0});
    }
}

void TutorialHighlightText::HideHand()
{
    if (Host::SceneObject* anchor = Child(mHighlightObj.Get(), "TargetAnchor"))
        anchor->SetActive(false);
}

bool TutorialHighlightText::FindTargetTag(const std::string& tag)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    OstrelLib::Engine::LUILayerBase* top = manager != nullptr ? manager->TopLayerInNormal() : nullptr;
    Host::SceneObject* found =
        top != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(top->Owner(), tag) : nullptr;
    // The token belongs to the button held so far, so it is handed back before the reference
    // changes; the zero afterwards lets AttachButton subscribe to the new one.
    if (Nimbra::NimbraButton* button = mTargetButton.Get())
        button->OnPressed().Remove(mButtonToken);
    mButtonToken = 0;
    mTargetObj = found;
    mTargetButton = nullptr;
    FindButton();
    // A target without a button counts as found; the press wait in Run keeps searching for one.
    return found != nullptr;
}

void TutorialHighlightText::FindButton()
{
    if (mTargetButton || !mTargetObj)
        return;
    const std::vector<Nimbra::NimbraButton*> buttons =
        mTargetObj.Get()->GetComponentsInChildren<Nimbra::NimbraButton>(true);
    if (!buttons.empty())
        mTargetButton = buttons.front();
}

void TutorialHighlightText::AttachButton()
{
    FindButton();
    Nimbra::NimbraButton* button = mTargetButton.Get();
    // A nonzero token means the subscription exists, which lets Run call this on every poll
    // without adding a second handler.
    if (button == nullptr || mButtonToken != 0)
        return;
    mButtonToken = button->OnPressed().Add([this] { OnButtonPressed(); });
}

int32_t TutorialHighlightText::BringTopDepth(int32_t modalDepth)
{
    Host::SceneObject* target = mTargetObj.Get();
    if (target == nullptr)
        return modalDepth;
    Host::Panel* targetPanel = PanelOf(target);
    if (targetPanel != nullptr) {
        mPrevPanelDepth = targetPanel->Depth;
    } else {
        targetPanel = &target->AddComponent<Host::Panel>();
        // Makes RevertDepth destroy the added panel instead of restoring a depth.
        mPrevPanelDepth = -1;
    }
    mTargetPanel = targetPanel;
    // This panel is raised before the loop below records depths, so its entry there holds the
    // raised value, say 70, while mPrevPanelDepth keeps the original, say 12. RevertDepth
    // therefore has to write mPrevPanelDepth last.
    targetPanel->Depth = modalDepth + 10;
    // The target's own panel comes first; a front layer of the widget stays one above.
    mChildPrevPanelDepth.clear();
    mChildPanels.clear();
    for (Host::Panel* panel : Host::Panel::GetPanels(*target, true)) {
        mChildPrevPanelDepth.push_back(panel->Depth);
        mChildPanels.emplace_back(panel);
        panel->Depth = modalDepth + 10 + (panel->Owner().Name() == "FrontMesh" ? 1 : 0);
    }
    mPopupPanel = nullptr;
    mBoxMeshPanel = nullptr;
    if (Host::SceneObject* popup = mPopupObj.Get()) {
        if (Host::Panel* panel = Host::Panel::Find(*popup)) {
            mPrevPopupPanelDepth = panel->Depth;
            mPopupPanel = panel;
            panel->Depth = modalDepth + 5;
        }
        if (Host::Panel* panel = PanelOf(popup->Find("Anchor_Bottom/Title/BoxMesh"))) {
            mPrevBoxMeshPanelDepth = panel->Depth;
            mBoxMeshPanel = panel;
            panel->Depth = modalDepth + 6;
        }
    }
    mLifted = true;
    return targetPanel->Depth;
}

void TutorialHighlightText::RevertDepth()
{
    // Hide also runs when nothing was lifted, for example from Close before the target was found;
    // stale depths must not be written then.
    if (!mLifted)
        return;
    mLifted = false;
    // Every remembered depth comes back, the children's too when the target's panel was only added for
    // the highlight, so that nothing stays above the lobby afterwards.
    for (std::size_t i = 0; i < mChildPanels.size(); ++i)
        if (Host::Panel* panel = mChildPanels[i].Get())
            panel->Depth = mChildPrevPanelDepth[i];
    mChildPanels.clear();
    mChildPrevPanelDepth.clear();
    if (Host::Panel* panel = mPopupPanel.Get())
        panel->Depth = mPrevPopupPanelDepth;
    if (Host::Panel* panel = mBoxMeshPanel.Get())
        panel->Depth = mPrevBoxMeshPanelDepth;
    mPopupPanel = nullptr;
    mBoxMeshPanel = nullptr;
    Host::Panel* targetPanel = mTargetPanel.Get();
    mTargetPanel = nullptr;
    if (targetPanel == nullptr)
        return;
    if (mPrevPanelDepth == -1)
        targetPanel->Owner().GetScene().Destroy(*targetPanel);
    else
        targetPanel->Depth = mPrevPanelDepth;
}

// May run again after the step has ended, as Close does: the flags keep locks and depths from
// being given back twice. The target references stay set, so Target still answers afterwards.
void TutorialHighlightText::Hide()
{
    ReleaseLocks();
    RevertDepth();
    if (Nimbra::NimbraButton* button = mTargetButton.Get())
        button->OnPressed().Remove(mButtonToken);
    mButtonToken = 0;
    if (Host::SceneObject* obj = mHighlightObj.Get())
        obj->SetActive(false);
}

void TutorialHighlightText::ReleaseLocks()
{
    // Still set only when the routine was stopped within its first 0.2 s, as Run clears it
    // otherwise.
    if (mInputBlocked) {
        LobbyFunc::UnblockUI();
        mInputBlocked = false;
    }
    if (!mLocksHeld)
        return;
    mLocksHeld = false;
    SetSwipeDisabled(false);
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->SetDisableBackButton(false);
}

void TutorialHighlightText::Close()
{
    mRoutine.Stop();
    Hide();
    if (Host::SceneObject* obj = mHighlightObj.Get())
        OstrelLib::Engine::LExtenstionScene::Destroy(*obj);
    mHighlightObj = nullptr;
}

bool TutorialHighlightText::IsShown() const
{
    // False while Run still looks for the target, since only Show activates the overlay.
    const Host::SceneObject* obj = mHighlightObj.Get();
    return obj != nullptr && obj->ActiveSelf();
}

Host::SceneObject* TutorialHighlightText::Target() const
{
    if (const Nimbra::NimbraButton* button = mTargetButton.Get())
        return &button->Owner();
    return mTargetObj.Get();
}

}  // namespace Torka
