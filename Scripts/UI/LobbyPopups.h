// The common pop-ups of every lobby screen: the generic pop-up over the "Popup" template, the shared
// confirm dialog in all its forms and close types, the title-and-description pop-up and the short
// notice that closes itself. A confirm dialog shown without a UI (a headless program) is recorded and
// stays open, answering when PressTop is called, as a tap would.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/HostMath.h"
#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace OstrelLib::Engine {
class LUILayerManager;
}

namespace Torka {

class PopupUI : public Host::Cloneable<PopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(PopupUI)

    // Installs the node under parent and publishes "PopupType" (the child of the template shown) and
    // "Close"; returns the node.
    Nimbra::NimbraDatayard* Init(const std::string& popupType, Nimbra::NimbraDatayard* parent);
    // One generic pop-up at a time: closes every open one and opens a new layer ("Popup"); null when its
    // template is missing.
    static PopupUI* OpenAlone(OstrelLib::Engine::LUILayerManager& manager);
    // For good: the close button and the back key no longer close it.
    void DisableCloseByButton() { mDisableCloseByButton = true; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

    void OnCloseButton();
    void OnBackButton() override;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    bool mDisableCloseByButton = false;
};

class YesNoPopupUI : public std::enable_shared_from_this<YesNoPopupUI>
{
public:
    enum class Button : int32_t
    {
        Cancel = 0,
        Yes = 1,
        No = 2,
    };
    enum class CloseType : int32_t
    {
        CloseBeforeCallback = 0,
        CloseAfterCallback = 1,
        NoAutoClose = 2,
    };
    using Callback = std::function<void(Button)>;
    using Action = std::function<void()>;

    // The layer the dialog shows ("Popup" with "PopupType" = "Yes_No"); the back key answers Cancel.
    class PopupUILayer : public Host::Cloneable<PopupUILayer, OstrelLib::Engine::LUILayerBase>
    {
    public:
        L_UI_LAYER(PopupUILayer)
        void OnBackButton() override;
        YesNoPopupUI* mParent = nullptr;
    };

    // Empty title and message.
    YesNoPopupUI();
    // Yes "System.Button.Confirm", no "System.Button.Cancel", images "Button_Start" and
    // "Button_Upgrade_GE".
    YesNoPopupUI(std::string title, std::string message);
    // An empty image is "Button_Start" (yes) or "Button_Upgrade_GE" (no).
    YesNoPopupUI(std::string title, std::string message, std::string yesText, std::string noText,
                 std::string yesImage, std::string noImage);

    // The default texts on the normal stack: onYes on Yes, nothing on No or Cancel.
    static std::shared_ptr<YesNoPopupUI> Show(const std::string& title, const std::string& message,
                                              Action onYes);
    // When a confirm dialog is open, closes it (with the fade) and shows nothing; else as above at depth.
    static std::shared_ptr<YesNoPopupUI> Show(const std::string& title, const std::string& message,
                                              Action onYes, int32_t depth);
    // The callback hears every button.
    static std::shared_ptr<YesNoPopupUI> Show(const std::string& title, const std::string& message,
                                              const std::string& yesText, const std::string& noText,
                                              Callback callback, const std::string& yesImage = {},
                                              const std::string& noImage = {});
    static std::shared_ptr<YesNoPopupUI> Show(const std::string& title, const std::string& message,
                                              const std::string& yesText, const std::string& noText,
                                              Callback callback, int32_t depth, const std::string& yesImage,
                                              const std::string& noImage);
    // Answers the open confirm dialog, if any, with Cancel; false when none is open.
    static bool FindAndCancel();
    // The open dialog shown last, none when none.
    static YesNoPopupUI* Top();
    // A tap on a button of the top dialog; false when none is open.
    static bool PressTop(Button button);
    // Forgets every open dialog (a new process).
    static void Reset();

    void Show(Callback callback);
    // Yes runs yesAction, No noAction; closeAction runs for every button, Cancel included.
    void Show(Action yesAction, Action noAction, Action closeAction);
    void Cancel() { HandleButton(Button::Cancel); }
    void HandleButton(Button button);

    void SetTitle(std::string text) { mTitle = std::move(text); }
    void SetMessage(std::string text) { mMessage = std::move(text); }
    void SetYesText(std::string text) { mYesText = std::move(text); }
    void SetNoText(std::string text) { mNoText = std::move(text); }
    void SetCloseType(CloseType type) { mCloseType = type; }
    void SetNoButtonSound(bool noSound) { mNoButtonSound = noSound; }
    void InitDepth(int32_t depth) { mDepth = depth; }

    bool IsOpen() const { return mOpen; }
    const std::string& Title() const { return mTitle; }
    const std::string& Message() const { return mMessage; }
    int32_t Depth() const { return mDepth; }
    PopupUILayer* Layer() const { return mPopupUI.Get(); }

private:
    void CreatePopup();
    void CloseLayer();

    std::string mTitle, mMessage;
    std::string mYesText, mYesImage;
    std::string mNoText, mNoImage;
    int32_t mDepth = -1;
    Callback mCallbackAction;
    CloseType mCloseType = CloseType::CloseBeforeCallback;
    bool mNoButtonSound = false;
    Host::Ref<PopupUILayer> mPopupUI;
    bool mOpen = false;
};

class InfoPopupUI : public Host::Cloneable<InfoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(InfoPopupUI)
    // "Close" is the back-key reaction, "TitleLabel" the title, "DescriptionLabel" the description.
    void Init(Nimbra::NimbraDatayard* dataParent, const std::string& title, const std::string& desc);

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

// A notice layer: later notices lie one panel depth above earlier ones until every notice has closed.
class LobbyNotifyMessageUI : public Host::Cloneable<LobbyNotifyMessageUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(LobbyNotifyMessageUI)

    // Shows msg at offset for ShowUiData.showNoticeMsgDuration (1.5 s without it), then closes at once.
    void Init(const std::string& msg, Host::Vector3 offset);
    // With a delay above 0 it replaces the duration; the notice fades out over its last 10%.
    void Init_delay(const std::string& msg, Host::Vector3 offset, std::optional<float> delay = std::nullopt);
    void Close(bool immediate) override;

    static int32_t DepthOffset();
    static void ResetDepthOffset();
    // The panel depth offset this notice took.
    int32_t TakenOffset() const { return mTakenOffset; }

private:
    void Setup(const std::string& msg, Host::Vector3 offset);

    int32_t mTakenOffset = 0;
    OstrelLib::Engine::LRoutine mCloseRoutine;
};

}  // namespace Torka
