// The native dialog over the Android bridge: the buttons it shows, the answers of the one-callback form,
// and that answers reach game code on the main thread in listener order.
#include "Scripts/Platform/NativeDialog.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Host/Platform.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Torka {
namespace {

using Answer = Host::AndroidBridge::DialogAnswer;

// Shows dialogs through the Android bridge, answers them as a user would and checks which actions
// run. Opening and answering happen on the bridge's UI thread, while the actions wait in a queue
// until world.Frame runs on the test's thread. A test therefore waits for the UI thread before it
// looks at a dialog, and runs a frame before it expects an action.
class NativeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { Host::AndroidBridge::Reset(); }
    void TearDown() override { Host::AndroidBridge::Reset(); }
    // The UI thread's work done, then one frame: the queued answers run.
    void Settle()
    {
        // The wait must come first: a frame run before the answer is queued would find nothing to
        // run.
        Host::AndroidBridge::WaitForUiThread();
        world.Frame(0.1f);
    }
    std::optional<Host::AndroidBridge::Dialog> Opened()
    {
        // Show may return before the UI thread has opened the dialog, so reading without this wait
        // could find none.
        Host::AndroidBridge::WaitForUiThread();
        return Host::AndroidBridge::OpenDialog();
    }

    Host::World world;
};

TEST_F(NativeDialogTest, TheOneCallbackFormReportsTheButtonOrCancel)
{
    struct Case
    {
        Answer answer;
        NativeDialog::Button expected;
    } cases[] = {{Answer::Positive, NativeDialog::Button::Yes},
                 {Answer::Cancel, NativeDialog::Button::Cancel}};
    for (const Case& c : cases) {
        // The list starts empty for each answer, so the comparison below also catches a second
        // report.
        std::vector<NativeDialog::Button> reports;
        NativeDialog("Rate", "Do you like it?", "Yes", "").Show([&reports](NativeDialog::Button b) {
            reports.push_back(b);
        });
        const auto dialog = Opened();
        ASSERT_TRUE(dialog.has_value());
        EXPECT_EQ(dialog->title, "Rate");
        EXPECT_TRUE(dialog->cancelable);
        EXPECT_EQ(dialog->positive, "Yes");
        EXPECT_EQ(dialog->negative, "") << "a lone yes caption gives one button";
        EXPECT_EQ(dialog->neutral, "");
        ASSERT_TRUE(Host::AndroidBridge::AnswerDialog(c.answer));
        Settle();
        EXPECT_EQ(reports, std::vector<NativeDialog::Button>{c.expected});
    }
}

TEST_F(NativeDialogTest, AnswersRunOnTheMainThreadInListenerOrder)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> calls;
    const auto note = [&calls, mainThread](std::string what) {
        // Each action records its own name and the thread it ran on, so one list shows both order
        // and thread.
        return [&calls, mainThread, what] {
            calls.push_back(what + (std::this_thread::get_id() == mainThread ? "@main" : "@other"));
        };
    };
    NativeDialog("Terms", "Agree?", "Agree", "Later", "Read")
        .Show(note("yes"), note("no"), note("alt"), note("close"));
    ASSERT_TRUE(Opened().has_value());
    ASSERT_TRUE(Host::AndroidBridge::AnswerDialog(Answer::Neutral));
    // Settle isn't used here, as its frame would run the actions before the check that none has
    // run.
    Host::AndroidBridge::WaitForUiThread();
    EXPECT_TRUE(calls.empty()) << "nothing runs before the main thread's frame";
    world.Frame(0.1f);
    // The pressed button's action comes first and the close action after it; the other two stay
    // silent.
    EXPECT_EQ(calls, (std::vector<std::string>{"alt@main", "close@main"}));
}

TEST_F(NativeDialogTest, WithoutACloseActionNoDismissalIsReported)
{
    int yes = 0;
    // The three empty actions leave only the yes button with something to run.
    NativeDialog("Storage", "Allow?", "Agree", "").Show([&yes] { ++yes; }, {}, {}, {});
    ASSERT_TRUE(Opened().has_value());
    ASSERT_TRUE(Host::AndroidBridge::AnswerDialog(Answer::Positive));
    Settle();
    EXPECT_EQ(yes, 1);
    NativeDialog("Storage", "Allow?", "Agree", "").Show([&yes] { ++yes; }, {}, {}, {});
    ASSERT_TRUE(Opened().has_value());
    ASSERT_TRUE(Host::AndroidBridge::AnswerDialog(Answer::Cancel));
    Settle();
    // The counter runs on from the first dialog, so 1 means the cancel added nothing.
    EXPECT_EQ(yes, 1) << "a dismissal without a close action runs nothing";
}

}  // namespace
}  // namespace Torka
