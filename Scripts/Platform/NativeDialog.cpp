/*
 * Shows an Android alert dialog and brings the player's answer back to game code. Show stores the
 * actions in a shared Content, and NativeShow posts a Runnable that builds the dialog from it on
 * the UI thread. The listeners there do not run the actions themselves but put them on the
 * main-thread queue. The Content must be complete before the Runnable is posted, as the UI thread
 * may read it from then on.
 */
#include "Scripts/Platform/NativeDialog.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"

#include <utility>
#include <variant>
#include <vector>

namespace Torka {

namespace {
// The proxy's interface is named with dots, while the class to instantiate below is written with
// slashes.
constexpr const char* kListenerPrefix = "android.content.DialogInterface$";
constexpr const char* kBuilderClass = "android/app/AlertDialog$Builder";
}  // namespace

// One handler serves both interfaces: the flag only selects which is implemented, and the method
// name is checked for either event. Other calls on the proxy are ignored.
NativeDialog::EventListener::EventListener(std::function<void()> action, bool dismiss)
{
    const std::string name =
        std::string(kListenerPrefix) + (dismiss ? "OnDismissListener" : "OnClickListener");
    mObject = Host::AndroidBridge::CreateProxy(
        name, [action = std::move(action)](std::string_view method, const std::vector<Host::AndroidValue>&) {
            // Runs on the UI thread: game code only through the main-thread queue.
            if ((method == "onClick" || method == "onDismiss") && action)
                OstrelLib::Engine::LMainThreadRunnable::Enqueue(action);
            return Host::AndroidValue{};
        });
}

NativeDialog::NativeDialog(std::string title, std::string message, std::string yesText, std::string noText,
                           std::string altText)
    : mContent(std::make_shared<Content>())
{
    mContent->mTitle = std::move(title);
    mContent->mMessage = std::move(message);
    mContent->mYesText = std::move(yesText);
    mContent->mNoText = std::move(noText);
    mContent->mAltText = std::move(altText);
    // Set up here so that the queue exists before a listener can add to it.
    OstrelLib::Engine::LMainThreadRunnable::Init();
}

void NativeDialog::Show(std::function<void()> yesAction, std::function<void()> noAction,
                        std::function<void()> altAction, std::function<void()> closeAction)
{
    mContent->mYesAction = std::move(yesAction);
    mContent->mNoAction = std::move(noAction);
    mContent->mAltAction = std::move(altAction);
    mContent->mCloseAction = std::move(closeAction);
    NativeShow();
}

void NativeDialog::Show(std::function<void(Button)> clickAction)
{
    // The platform dismisses the dialog after any button and the click is queued before the dismissal,
    // so the close action sees the button.
    auto answer = std::make_shared<Button>(Button::Cancel);
    // The answer is shared because the listeners outlive this call. Pressing No stores No, and the
    // close action then passes it on; with the back key no click arrives and Cancel remains.
    Show([answer] { *answer = Button::Yes; }, [answer] { *answer = Button::No; },
         [answer] { *answer = Button::Alt; },
         [answer, clickAction = std::move(clickAction)] {
             if (clickAction)
                 clickAction(*answer);
         });
}

void NativeDialog::NativeShow()
{
    using Host::AndroidBridge;
    using Host::AndroidValue;
    const AndroidValue current = AndroidBridge::GetStatic(AndroidBridge::PlayerClass, "currentActivity");
    const auto* activity = std::get_if<Host::AndroidObject>(&current);
    // Without a current activity no dialog appears, and none of the actions runs, the close action
    // included.
    if (activity == nullptr || !*activity)
        return;
    // The Runnable holds its own copies of the activity and the content pointer, since it may run
    // after this method has returned.
    const Host::AndroidObject theActivity = *activity;
    std::shared_ptr<Content> content = mContent;
    const Host::AndroidObject runnable = AndroidBridge::CreateProxy(
        "java.lang.Runnable",
        [content, theActivity](std::string_view method, const std::vector<AndroidValue>&) {
            if (method != "run")
                return AndroidValue{};
            const Host::AndroidObject builder =
                AndroidBridge::NewObject(kBuilderClass, {theActivity, ThemeResourceId});
            AndroidBridge::CallObject(builder, "setTitle", {content->mTitle});
            AndroidBridge::CallObject(builder, "setMessage", {content->mMessage});
            // Lets the back key or a touch outside close the dialog, which is how Cancel can come
            // about.
            AndroidBridge::CallObject(builder, "setCancelable", {true});
            const std::pair<const std::string*, const std::function<void()>*> buttons[] = {
                {&content->mYesText, &content->mYesAction},
                {&content->mNoText, &content->mNoAction},
                {&content->mAltText, &content->mAltAction}};
            // Matched to the captions by index, so both arrays must keep the order yes, no,
            // alternative.
            const char* setters[] = {"setPositiveButton", "setNegativeButton", "setNeutralButton"};
            // The caption alone decides whether a button appears. One with a caption but no action
            // still closes the dialog.
            for (size_t i = 0; i < 3; ++i)
                if (!buttons[i].first->empty())
                    AndroidBridge::CallObject(
                        builder, setters[i], {*buttons[i].first, EventListener(*buttons[i].second).Object()});
            if (content->mCloseAction)
                AndroidBridge::CallObject(builder, "setOnDismissListener",
                                          {EventListener(content->mCloseAction, true).Object()});
            AndroidBridge::CallObject(builder, "show", {});
            return AndroidValue{};
        });
    // Android views have to be built and shown on the UI thread, so the work is handed over and
    // not done here.
    AndroidBridge::CallObject(theActivity, "runOnUiThread", {runnable});
}

}  // namespace Torka
