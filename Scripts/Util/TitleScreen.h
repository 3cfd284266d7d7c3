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

class TitleScreen : public IScreen
{
public:
    // The templates come from the frames' asset folder.
    explicit TitleScreen(const ScreenArgs& args) : mAssetRoot(args.Frames.AssetRoot) {}

    void Open(ScreenRunner& runner) override;
    // "LoadingPercent", "LoadingState" (-1 before the routine, 9 after it; none once closed), "Open",
    // "NativeDialog" (the open native dialog's title, none when none), "Confirm" (a confirm dialog is
    // open), "RetryConnect" (the retry dialog is open) and "Lobby" (the lobby exists).
    boost::json::object Values() const override;
    std::optional<Host::RenderTarget> Draw(int32_t width, int32_t height) override;

private:
    IntroUI* Layer() const;

    std::filesystem::path mAssetRoot;
    ScreenRunner* mRunner = nullptr;
};

}  // namespace Torka
