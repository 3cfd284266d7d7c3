// The frame output of the commands that show a battle (`torka battle`, `torka client`): one set of
// options, one reading of them into the frame writer's options.
#pragma once

#include "Host/Window.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/Room/SimulatorRun.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace TorkaApp {

struct FrameOptions
{
    // --frames DIR: the battle shown in a host world, every N-th frame written there.
    std::string frames;
    int32_t every = 1;
    int32_t fps = 30;
    std::string size = "640x360";
    std::string view;  // blue or red; empty: the command's own viewer
    // --sound-log FILE: the battle shown in a host world, its sound cues written there.
    std::string soundLog;
    // --window [--scale K]: the battle shown in a window on the desktop, K times the frame size.
    bool window = false;
    int32_t scale = 1;

    bool Shown() const { return !frames.empty() || !soundLog.empty() || window; }
};

// Adds --frames, --every, --size, --view, --sound-log, --window and --scale to `cmd`, and --fps when the
// command runs the battle on a clock of its own (`fixedClock`); `defaultView` is the viewer named in the
// help.
void AddFrameOptions(CLI::App& cmd, FrameOptions& options, bool fixedClock, const std::string& defaultView);

// The frame writer's options: the size read, the frame folder and the sound log prepared; a
// std::runtime_error naming the option otherwise.
Torka::BattleFrames::Options ToBattleFrames(const FrameOptions& options,
                                            const std::filesystem::path& assetRoot);

// The window of --window for frames of that size (none without --window); Host::NoDisplay when there is
// no display. Its keys set the play speed of the running simulator and pause it.
std::unique_ptr<Host::Window> OpenWindow(const FrameOptions& options, int32_t width, int32_t height);
// "torka: no display for --window (...)" on standard error; Exit::Failed.
int ReportNoDisplay(const Host::NoDisplay& e);

// Names on standard error ("torka COMMAND: asset ...") every asset of the built-in store that could not be
// loaded, was malformed or was refused, once each; the number named.
std::size_t ReportAssetFailures(const std::string& command);

// The frame writer on a battle driver's world: while it lives it makes the drivers' renderers (the
// simulator's renderer factory, which the online rooms use too).
class DriverFrames : public Torka::SimulatorRun::IRunView
{
public:
    DriverFrames(Host::World& world, Torka::BattleFrames::Options options);
    ~DriverFrames() override;
    DriverFrames(const DriverFrames&) = delete;
    DriverFrames& operator=(const DriverFrames&) = delete;

    void AfterFrame() override;
    void Finish() override { mFrames.Finish(); }
    bool Closed() const override { return mWindow != nullptr && mWindow->Closed(); }
    // Shows the frames in `window` too (which must outlive this), at `fps`: paced by the steady clock
    // (`paced`, a driver on a fixed frame time), else shown when due (a driver on the steady clock).
    void ShowIn(Host::Window* window, int32_t fps, bool paced = true)
    {
        mWindow = window;
        mFps = fps;
        mPaced = paced;
    }

private:
    Torka::BattleFrames mFrames;
    Host::Window* mWindow = nullptr;
    int32_t mFps = 30;
    bool mPaced = true;
};

}  // namespace TorkaApp
