// The native dialog stand-in: one open at a time, answered by a pressed button whose action runs before
// the close action; the device screen's sleep setting.
#include "Host/PlatformSdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Host::NativeDialog;

class NativeDialogTest : public ::testing::Test
{
protected:
    // The open dialog and the log of SDK calls are static and outlive a test, so both are cleared
    // here. The check on the log's first line counts on it starting empty.
    void SetUp() override
    {
        NativeDialog::Reset();
        Host::PlatformSdk::Reset();
    }
    void TearDown() override { NativeDialog::Reset(); }
    // Opens a dialog whose actions record their names.
    void Open(const std::string& title)
    {
        // The dialog object is a temporary, gone when this statement ends, while the answer comes
        // later through static functions. The actions hold the fixture's pointer; TearDown drops
        // an open dialog while the fixture still exists.
        NativeDialog(title, "message", "yes", "no")
            .Show([this] { said.push_back("yes"); }, [this] { said.push_back("no"); },
                  [this] { said.push_back("alt"); }, [this] { said.push_back("close"); });
    }
    std::vector<std::string> said;
};

TEST_F(NativeDialogTest, APressedButtonRunsItsActionThenTheCloseActionOnce)
{
    const struct
    {
        NativeDialog::Button button;
        const char* action;
    } cases[] = {{NativeDialog::Button::Positive, "yes"},
                 {NativeDialog::Button::Negative, "no"},
                 {NativeDialog::Button::Alt, "alt"}};
    for (const auto& c : cases) {
        said.clear();
        Open("Terms");
        EXPECT_TRUE(NativeDialog::IsOpen());
        EXPECT_EQ(NativeDialog::OpenTitle(), "Terms");
        EXPECT_TRUE(NativeDialog::Answer(c.button));
        // For Positive this is exactly {"yes", "close"}: the button's own action first, the close
        // action second, and neither of the other buttons' actions.
        EXPECT_EQ(said, (std::vector<std::string>{c.action, "close"}));
        EXPECT_FALSE(NativeDialog::IsOpen());
        EXPECT_FALSE(NativeDialog::Answer(c.button)) << "nothing is open any more";
        EXPECT_EQ(said.size(), 2u);
    }
    EXPECT_EQ(Host::PlatformSdk::Calls().front(), "NativeDialog.Show: Terms");
}

TEST_F(NativeDialogTest, AnActionMayOpenTheNextDialog)
{
    // The other three actions are empty functions, so closing "First" records nothing and the
    // final list holds only what "Second" ran.
    NativeDialog("First", "", "yes", "no").Show([this] { Open("Second"); }, {}, {}, {});
    ASSERT_TRUE(NativeDialog::Answer(NativeDialog::Button::Positive));
    // "Second" was opened while "First" was still being answered, so closing "First" must leave
    // the newly opened dialog in place.
    EXPECT_EQ(NativeDialog::OpenTitle(), "Second");
    ASSERT_TRUE(NativeDialog::Answer(NativeDialog::Button::Negative));
    EXPECT_EQ(said, (std::vector<std::string>{"no", "close"}));
}

TEST(DeviceScreenTest, TheSleepSettingIsKeptAndRecorded)
{
    // This test has no fixture, so it clears the log itself and puts the screen setting back at
    // the end.
    Host::PlatformSdk::Reset();
    Host::DeviceScreen::SetNeverSleep(true);
    EXPECT_TRUE(Host::DeviceScreen::NeverSleep());
    Host::DeviceScreen::SetNeverSleep(false);
    EXPECT_FALSE(Host::DeviceScreen::NeverSleep());
    EXPECT_EQ(Host::PlatformSdk::Calls(),
              (std::vector<std::string>{"Screen.SleepTimeout: never", "Screen.SleepTimeout: system"}));
    Host::DeviceScreen::Reset();
}

}  // namespace
