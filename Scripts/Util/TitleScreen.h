// `torka screen title`: the title screen of a signed-in client, opened as a new login would open it
// (over the permanent blocker and fade layer, on a UI root of its own when the scene has none): it logs
// in again, makes the lobby when the process has none and walks through consent, terms and faction. The
// sign-in's session is still live, so the server first asks to take the account over (the override
// dialog: tap "action:OnClickYes").
#pragma once

#include "Scripts/Util/ScreenRunner.h"

#include <filesystem>

namespace Torka {

class IntroUI;

class TitleScreen : public SceneScreen
{
public:
    using SceneScreen::SceneScreen;

    void Open(ScreenRunner& runner) override;
    // "LoadingPercent", "LoadingState" (-1 before the routine, 9 after it; none once closed), "Open",
    // "NativeDialog" (the open native dialog's title, none when none), "Confirm" (a confirm dialog is
    // open), "RetryConnect" (the retry dialog is open) and "Lobby" (the lobby exists).
    boost::json::object Values() const override;

private:
    IntroUI* Layer() const;
};

}  // namespace Torka
