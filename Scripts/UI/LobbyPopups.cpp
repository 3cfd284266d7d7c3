/*
 * Drives the lobby's popups, yes/no dialogs, info popups and the short notices that close
 * themselves. Layers get their texts and click handlers through a datayard installed on their
 * owner. A yes/no dialog is an object apart from its layer: showing it adds it to a static list
 * that shares ownership, and its buttons, the back key and PressTop all lead to HandleButton,
 * which runs the callback and closes the dialog in the order its close type sets. Notices share
 * one static depth counter, raised by each Setup and cleared once no notice is left.
 */
#include "Scripts/UI/LobbyPopups.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Every confirm dialog from its show until it closes, the last shown last.
std::vector<std::shared_ptr<YesNoPopupUI>>& OpenDialogs()
{
    // Holding shared pointers here lets a caller ignore the pointer Show returns: the button
    // handlers capture a plain this, so the dialog has to live as long as it can be pressed.
    static std::vector<std::shared_ptr<YesNoPopupUI>> open;
    return open;
}

void Forget(const YesNoPopupUI* dialog)
{
    auto& open = OpenDialogs();
    std::erase_if(open, [dialog](const auto& d) { return d.get() == dialog; });
}

bool HasUI()
{
    // A manager without its normal transform counts as no UI too; dialogs are then listed and
    // recorded but get no layer.
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr && manager->NormalTm() != nullptr;
}

int32_t& DepthOffsetValue()
{
    static int32_t offset = 0;
    return offset;
}

}  // namespace

PopupUI* PopupUI::OpenAlone(OstrelLib::Engine::LUILayerManager& manager)
{
    // Ends only when GetLayer finds no PopupUI, so it relies on an immediate close taking the
    // layer out of that lookup at once.
    while (PopupUI* open = manager.GetLayer<PopupUI>())
        open->Close(true);
    return manager.AddLayer<PopupUI>("Popup");
}

Nimbra::NimbraDatayard* PopupUI::Init(const std::string& popupType, Nimbra::NimbraDatayard* parent)
{
    // Without a parent nothing is bound, so the popup gets neither its type nor a Close handler,
    // and the caller must be ready for null.
    if (parent == nullptr)
        return nullptr;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parent);
    mDatayard = &node;
    node.Set("PopupType", popupType);
    node.Set("Close", NimbraValue::Function([this] { OnCloseButton(); }));
    return &node;
}

void PopupUI::OnCloseButton()
{
    if (mDisableCloseByButton)
        return;
    PlayUISound2();
    Close(false);
}

void PopupUI::OnBackButton()
{
    PlayUISound2();
    // Goes through the close button's handler so that mDisableCloseByButton holds the popup open
    // against the back key as well.
    OnCloseButton();
}

void YesNoPopupUI::PopupUILayer::OnBackButton()
{
    // mParent is null once CloseLayer has let go of this layer, so a back press during closing
    // does not answer the dialog a second time.
    if (mParent != nullptr)
        mParent->HandleButton(Button::Cancel);
}

YesNoPopupUI::YesNoPopupUI() : YesNoPopupUI(std::string(), std::string()) {}

YesNoPopupUI::YesNoPopupUI(std::string title, std::string message)
    : YesNoPopupUI(std::move(title), std::move(message), LobbyShell::Text("System.Button.Confirm", "Confirm"),
                   LobbyShell::Text("System.Button.Cancel", "Cancel"), std::string(), std::string())
{
}

// Empty image names fall back to the stock button images, while empty texts are kept as they are.
YesNoPopupUI::YesNoPopupUI(std::string title, std::string message, std::string yesText, std::string noText,
                           std::string yesImage, std::string noImage)
    : mTitle(std::move(title)), mMessage(std::move(message)), mYesText(std::move(yesText)),
      mYesImage(yesImage.empty() ? "Button_Start" : std::move(yesImage)), mNoText(std::move(noText)),
      mNoImage(noImage.empty() ? "Button_Upgrade_GE" : std::move(noImage))
{
}

std::shared_ptr<YesNoPopupUI> YesNoPopupUI::Show(const std::string& title, const std::string& message,
                                                 Action onYes)
{
    // The callback acts on Yes alone; No and Cancel just close the dialog.
    auto dialog = std::make_shared<YesNoPopupUI>(title, message);
    dialog->Show([onYes = std::move(onYes)](Button button) {
        if (button == Button::Yes && onYes)
            onYes();
    });
    return dialog;
}

std::shared_ptr<YesNoPopupUI> YesNoPopupUI::Show(const std::string& title, const std::string& message,
                                                 Action onYes, int32_t depth)
{
    // Works as a toggle: with a dialog already open, the call closes the topmost one without
    // running its callback, drops onYes and returns null. Callers must check the result before
    // using it.
    if (YesNoPopupUI* open = Top()) {
        open->CloseLayer();
        return nullptr;
    }
    auto dialog = std::make_shared<YesNoPopupUI>(title, message);
    dialog->InitDepth(depth);
    dialog->Show([onYes = std::move(onYes)](Button button) {
        if (button == Button::Yes && onYes)
            onYes();
    });
    return dialog;
}

std::shared_ptr<YesNoPopupUI> YesNoPopupUI::Show(const std::string& title, const std::string& message,
                                                 const std::string& yesText, const std::string& noText,
                                                 Callback callback, const std::string& yesImage,
                                                 const std::string& noImage)
{
    auto dialog = std::make_shared<YesNoPopupUI>(title, message, yesText, noText, yesImage, noImage);
    dialog->Show(std::move(callback));
    return dialog;
}

std::shared_ptr<YesNoPopupUI> YesNoPopupUI::Show(const std::string& title, const std::string& message,
                                                 const std::string& yesText, const std::string& noText,
                                                 Callback callback, int32_t depth,
                                                 const std::string& yesImage, const std::string& noImage)
{
    // The same toggle as in the other overload with a depth, so the new texts and callback are
    // dropped when a dialog is open.
    if (YesNoPopupUI* open = Top()) {
        open->CloseLayer();
        return nullptr;
    }
    auto dialog = std::make_shared<YesNoPopupUI>(title, message, yesText, noText, yesImage, noImage);
    dialog->InitDepth(depth);
    dialog->Show(std::move(callback));
    return dialog;
}

bool YesNoPopupUI::FindAndCancel()
{
    YesNoPopupUI* open = Top();
    if (open == nullptr)
        return false;
    open->Cancel();
    return true;
}

YesNoPopupUI* YesNoPopupUI::Top()
{
    // The pointer does not own the dialog; it is good only until the dialog leaves the list, which
    // CloseLayer can cause.
    const auto& open = OpenDialogs();
    return open.empty() ? nullptr : open.back().get();
}

bool YesNoPopupUI::PressTop(Button button)
{
    YesNoPopupUI* open = Top();
    if (open == nullptr)
        return false;
    // Takes the same path as a tap on the layer, so sound, closing order and callback match, and
    // it works without any layer.
    open->HandleButton(button);
    return true;
}

void YesNoPopupUI::Reset()
{
    OpenDialogs().clear();
}

void YesNoPopupUI::Show(Callback callback)
{
    // Stored before the open check in CreatePopup: calling this on a dialog already showing swaps
    // its callback but adds no second layer or list entry.
    mCallbackAction = std::move(callback);
    CreatePopup();
}

void YesNoPopupUI::Show(Action yesAction, Action noAction, Action closeAction)
{
    // Cancel matches neither branch, so it runs closeAction alone; Yes runs yesAction and then
    // closeAction.
    Show([yesAction = std::move(yesAction), noAction = std::move(noAction),
          closeAction = std::move(closeAction)](Button button) {
        if (button == Button::Yes && yesAction)
            yesAction();
        else if (button == Button::No && noAction)
            noAction();
        if (closeAction)
            closeAction();
    });
}

void YesNoPopupUI::CreatePopup()
{
    // 1.
    if (mOpen)
        return;
    mOpen = true;
    // shared_from_this needs an existing shared owner, so a dialog must be created with
    // make_shared before it is shown.
    OpenDialogs().push_back(shared_from_this());
    LobbyShell::RecordYesNo(mTitle, mMessage, mYesText, mNoText);
    if (!HasUI())
        return;
    // 2.
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // A depth of zero or less leaves the placing to the layer manager; only a positive depth is
    // passed on.
    PopupUILayer* layer = mDepth <= 0 ? manager->AddLayer<PopupUILayer>("Popup")
                                      : manager->AddLayer<PopupUILayer>(mDepth, "Popup");
    layer->mParent = this;
    mPopupUI = layer;
    // 3.
    if (Nimbra::NimbraDatayard* root = NimbraRoot()) {
        Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(layer->Owner(), root);
        node.Set("PopupType", "Yes_No");
        node.Set("YesNoTitle", mTitle);
        node.Set("YesNoMessage", mMessage);
        node.Set("YesText", mYesText);
        node.Set("NoText", mNoText);
        node.Set("YesImage", mYesImage);
        node.Set("NoImage", mNoImage);
        node.Set("OnClickYes", NimbraValue::Function([this] { HandleButton(Button::Yes); }));
        node.Set("OnClickNo", NimbraValue::Function([this] { HandleButton(Button::No); }));
        node.Set("Close", NimbraValue::Function([this] { HandleButton(Button::Cancel); }));
    }
}

void YesNoPopupUI::CloseLayer()
{
    if (PopupUILayer* layer = mPopupUI.Get()) {
        // The link is cut before closing, so the layer can no longer reach a dialog that may be
        // gone by the time it finishes.
        layer->mParent = nullptr;
        layer->Close(false);
    }
    mPopupUI = nullptr;
    mOpen = false;
    // Must stay last: the list may hold the final reference, and erasing it would destroy this
    // object.
    Forget(this);
}

// The close type decides what the callback sees. Closed before, the dialog is off the list, so a
// callback may open another through an overload with a depth. Closed after, it is still listed,
// and such a call would close the topmost dialog and return null instead of showing a new one.
void YesNoPopupUI::HandleButton(Button button)
{
    // Kept alive through the callback even when this closes it.
    const std::shared_ptr<YesNoPopupUI> self = shared_from_this();
    // 1.
    if (!mNoButtonSound) {
        if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
            button == Button::Yes ? manager->PlayUISound1() : manager->PlayUISound2();
    }
    // 2.
    if (mCloseType == CloseType::CloseBeforeCallback)
        CloseLayer();
    // 3.
    if (mCallbackAction)
        mCallbackAction(button);
    // 4.
    if (mCloseType == CloseType::CloseAfterCallback)
        CloseLayer();
}

void InfoPopupUI::Init(Nimbra::NimbraDatayard* dataParent, const std::string& title, const std::string& desc)
{
    if (dataParent == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), dataParent);
    mDatayard = &node;
    node.Set("Close", NimbraValue::Function([this] { OnBackButton(); }));
    node.Set("TitleLabel", title);
    node.Set("DescriptionLabel", desc);
}

void LobbyNotifyMessageUI::Setup(const std::string& msg, Host::Vector3 offset)
{
    // Takes the current value and then raises it: the first notice gets 0, the next 1, so with
    // equal panel depths a later notice lies above the earlier ones.
    mTakenOffset = DepthOffsetValue()++;
    if (Host::Panel* panel = Panel())
        NormalizeDepth(*panel, panel->Depth + mTakenOffset);
    Host::Transform& tm = Owner().GetTransform();
    const Host::Vector3 at = tm.LocalPosition();
    tm.SetLocalPosition({at.x + offset.x, at.y + offset.y, at.z + offset.z});
    if (Nimbra::NimbraDatayard* root = NimbraRoot())
        Nimbra::NimbraDatayard::Install(Owner(), root).Set("NotifyMsg", msg);
}

namespace {

float NoticeDuration()
{
    // The configured duration counts only when the data is loaded and the value is above zero;
    // otherwise notices last 1.5 seconds.
    const auto& data = GetGameData();
    if (data != nullptr && data->ShowUiData != nullptr && data->ShowUiData->showNoticeMsgDuration > 0)
        return data->ShowUiData->showNoticeMsgDuration;
    return 1.5f;
}

// The application context runs the delayed close even while the lobby is inactive.
Host::Component* Runner(Host::Component& fallback)
{
    if (TorkaContext* context = Context())
        return context;
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        return manager;
    return &fallback;
}

}  // namespace

void LobbyNotifyMessageUI::Init(const std::string& msg, Host::Vector3 offset)
{
    Setup(msg, offset);
    // The runner can outlive the notice, so the callback holds a Ref and checks it instead of
    // capturing this.
    mCloseRoutine.DelayedCall(Runner(*this), NoticeDuration(),
                              [layer = Host::Ref<LobbyNotifyMessageUI>(this)] {
                                  if (LobbyNotifyMessageUI* l = layer.Get())
                                      l->Close(true);
                              });
}

void LobbyNotifyMessageUI::Init_delay(const std::string& msg, Host::Vector3 offset,
                                      std::optional<float> delay)
{
    // No delay means a plain notice that vanishes without fading. A delay of zero or less still
    // fades, but over the configured duration.
    if (!delay.has_value()) {
        Init(msg, offset);
        return;
    }
    Setup(msg, offset);
    const float duration = *delay > 0 ? *delay : NoticeDuration();
    Host::Ref<LobbyNotifyMessageUI> layer(this);
    // The last tenth of the duration is the fade: a delay of 2 waits 1.8 seconds, then fades for
    // 0.2 and closes, keeping the total at 2.
    mCloseRoutine.DelayedCall(Runner(*this), duration * 0.9f, [layer, duration] {
        LobbyNotifyMessageUI* l = layer.Get();
        if (l == nullptr)
            return;
        // The fade runs on the notice itself, not on the runner that served the wait.
        l->mCloseRoutine.FloatLerp(
            l, 1, 0, duration * 0.1f,
            [layer](float alpha) {
                if (LobbyNotifyMessageUI* n = layer.Get())
                    for (Host::Widget* w : n->Owner().GetComponentsInChildren<Host::Widget>(true))
                        w->WidgetColor = Host::Color{1, 1, 1, alpha};
            },
            [layer] {
                if (LobbyNotifyMessageUI* n = layer.Get())
                    n->Close(true);
            });
    });
}

void LobbyNotifyMessageUI::Close(bool immediate)
{
    if (IsClosing())
        return;
    // The base close comes first so that the lookup below can tell whether other notices remain.
    // With offsets 0 and 1 in use, closing one leaves the counter at 2; closing the other returns
    // it to 0.
    LUILayerBase::Close(immediate);
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->GetLayer<LobbyNotifyMessageUI>() == nullptr)
        DepthOffsetValue() = 0;
}

int32_t LobbyNotifyMessageUI::DepthOffset()
{
    // This is the offset the next notice will take, not the one last given out.
    return DepthOffsetValue();
}

void LobbyNotifyMessageUI::ResetDepthOffset()
{
    DepthOffsetValue() = 0;
}

}  // namespace Torka
