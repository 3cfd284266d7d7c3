/*
 * Reads the options of a command that shows a battle and passes each finished frame to the frame
 * writer and, if there is one, to a window. AddFrameOptions fills a FrameOptions while the command
 * line is parsed; ToBattleFrames and OpenWindow then turn it into the writer's options and the
 * window. DriverFrames installs itself as the simulator's renderer factory, which is one static
 * slot, so only one should live at a time and it must exist before the renderers are made.
 */
#include "App/FrameOptions.h"

#include "App/CommandLine.h"

#include "Host/AssetStore.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/System/Torka.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace TorkaApp {

void AddFrameOptions(CLI::App& cmd, FrameOptions& options, bool fixedClock, const std::string& defaultView)
{
    cmd.add_option("--frames", options.frames,
                   "Show the battle and write every N-th frame to DIR/frame_NNNNNN.png");
    cmd.add_option("--every", options.every, "With --frames: write every N-th frame (default 1)")
        ->check(Positive());
    // Without a fixed clock the option does not exist, and options.fps keeps its default of 30.
    if (fixedClock)
        cmd.add_option("--fps", options.fps,
                       "With --frames: frames per second of the fixed clock (default 30)")
            ->check(Between(1, 1000));
    cmd.add_option("--size", options.size, "With --frames: frame size WxH (default 640x360)");
    cmd.add_option("--view", options.view,
                   "With --frames: the viewer's side, blue or red (default " + defaultView + ")")
        ->check(CLI::IsMember({"blue", "red"}));
    cmd.add_option("--sound-log", options.soundLog,
                   "Show the battle and write its sound cues to FILE, one line each: \"frame=F t=T "
                   "cue=KIND name=NAME vol=V\" (+ \" loop\", \" fade=S\")");
    cmd.add_flag("--window", options.window,
                 "Show the battle in a window at real speed (needs a display; see the README for the keys)");
    // needs() looks the other option up by name, so --window has to be added before this.
    cmd.add_option("--scale", options.scale,
                   "With --window: the window is K times the frame size (default 1)")
        ->check(Between(1, Host::Window::MaxScale))
        ->needs("--window");
}

std::unique_ptr<Host::Window> OpenWindow(const FrameOptions& options, int32_t width, int32_t height)
{
    if (!options.window)
        return nullptr;
    auto window = std::make_unique<Host::Window>(width, height, options.scale);
    // The simulator is looked up at each key press, not captured, because the window may be open
    // while none is running; the key is then ignored.
    window->SetOnKey([](Host::Window::Key key) {
        Torka::Simulator* simulator = Torka::GetSimulator();
        if (simulator == nullptr)
            return;
        switch (key) {
        case Host::Window::Key::Speed1:
            simulator->SetPlaySpeed(1);
            break;
        case Host::Window::Key::Speed2:
            simulator->SetPlaySpeed(2);
            break;
        case Host::Window::Key::Speed4:
            simulator->SetPlaySpeed(4);
            break;
        case Host::Window::Key::Pause:
            simulator->TogglePause();
            break;
        }
    });
    return window;
}

int ReportNoDisplay(const Host::NoDisplay& e)
{
    std::cerr << "torka: " << e.what() << "\n";
    return Exit::Failed;
}

std::size_t ReportAssetFailures(const std::string& command)
{
    const std::vector<std::string>& failures = Host::AssetStore::BuiltIn().Failures();
    for (const std::string& failure : failures)
        std::cerr << "torka " << command << ": " << failure << "\n";
    return failures.size();
}

Torka::BattleFrames::Options ToBattleFrames(const FrameOptions& options,
                                            const std::filesystem::path& assetRoot)
{
    Torka::BattleFrames::Options fo;
    fo.Dir = options.frames;
    fo.Every = options.every;
    fo.Fps = options.fps;
    // "640x360" reads two numbers; "640" reads one and is refused, and "0x360" reads 0 and 360 and
    // fails the lower bound.
    if (std::sscanf(options.size.c_str(), "%dx%d", &fo.Width, &fo.Height) != 2 || fo.Width < 1 ||
        fo.Height < 1)
        throw std::runtime_error("--size " + options.size + ": give WIDTHxHEIGHT, both at least 1");
    // "red" sets RedView, "blue" sets neither flag, and an empty view sets DriverView.
    fo.RedView = options.view == "red";
    fo.DriverView = options.view.empty();
    fo.AssetRoot = assetRoot;
    fo.SoundLog = options.soundLog;
    // Prepared only after the size has been accepted, so a bad --size touches neither the log nor
    // the folder.
    if (!options.soundLog.empty())
        Torka::BattleFrames::PrepareSoundLog(options.soundLog);
    if (!fo.Dir.empty())
        Torka::BattleFrames::PrepareDir(fo.Dir);
    return fo;
}

DriverFrames::DriverFrames(Host::World& world, Torka::BattleFrames::Options options)
    : mFrames(world, std::move(options))
{
    // The factory captures `this`, which is why the class cannot be copied.
    Torka::Simulator::SetRendererFactory(
        [this](Torka::BattleMachine& bm) { return mFrames.MakeRenderer(bm); });
}

DriverFrames::~DriverFrames()
{
    // Must be cleared here, while mFrames still exists, or the static factory would keep a
    // dangling `this`.
    Torka::Simulator::SetRendererFactory({});
}

void DriverFrames::AfterFrame()
{
    // Comes before the window, so that Latest() is this frame's picture.
    mFrames.AfterFrame();
    if (mWindow == nullptr)
        return;
    const auto draw = [this]() -> const Host::Texture& { return mFrames.Latest().ColorBuffer(); };
    if (mPaced)
        mWindow->AfterFrame(mFps, draw);
    else
        mWindow->ShowDue(mFps, draw);
}

}  // namespace TorkaApp
