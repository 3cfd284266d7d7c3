// The operating system's own alert dialog, built on the Android UI thread through the engine's bridge.
// The player's answer reaches game code on the main thread, through the main-thread action queue, in the
// order in which the dialog's listeners fired.
#pragma once

#include "Host/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Torka {

class NativeDialog
{
public:
    enum class Button : int32_t
    {
        Yes = 0,
        No = 1,
        Alt = 2,
        Cancel = 3,
    };

    // A proxy implementing "android.content.DialogInterface$OnClickListener" (or "$OnDismissListener" for
    // the dismiss event) that queues its one action onto the main thread; without an action it does
    // nothing.
    class EventListener
    {
    public:
        EventListener(std::function<void()> action, bool dismiss = false);
        const Host::AndroidObject& Object() const { return mObject; }

    private:
        Host::AndroidObject mObject;
    };

    // An empty caption leaves its button out. Makes sure the main-thread action queue exists.
    NativeDialog(std::string title, std::string message, std::string yesText, std::string noText,
                 std::string altText = {});

    // Shows the dialog; each action (any may be empty) runs on the main thread when its button is
    // pressed, the close action when the dialog has gone away.
    void Show(std::function<void()> yesAction, std::function<void()> noAction,
              std::function<void()> altAction, std::function<void()> closeAction);
    // Shows the dialog and calls `clickAction` once, when it has gone away, with the button pressed, or
    // Cancel when it was dismissed without one (back key, a touch outside).
    void Show(std::function<void(Button)> clickAction);

    // The dialog theme's resource id.
    static constexpr int32_t ThemeResourceId = 0x0103023A;

private:
    struct Content
    {
        std::string mTitle;
        std::string mMessage;
        std::string mYesText;
        std::string mNoText;
        std::string mAltText;
        std::function<void()> mYesAction;
        std::function<void()> mNoAction;
        std::function<void()> mAltAction;
        std::function<void()> mCloseAction;
    };
    void NativeShow();

    // Shared with the UI thread's work, which may run after this object has gone.
    std::shared_ptr<Content> mContent;
};

}  // namespace Torka
