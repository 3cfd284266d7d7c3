// The frame output of the commands that show a battle (`torka battle`, `torka client`): one set of
// options, one reading of them into the frame writer's options.
#pragma once

#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/Room/SimulatorRun.h"

#include <cstdint>
#include <filesystem>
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

    bool Shown() const { return !frames.empty() || !soundLog.empty(); }
};

// Adds --frames, --every, --size, --view and --sound-log to `cmd`, and --fps when the command runs the
// battle on a clock of its own (`fixedClock`); `defaultView` is the viewer named in the help.
void AddFrameOptions(CLI::App& cmd, FrameOptions& options, bool fixedClock, const std::string& defaultView);

// The frame writer's options: the size read, the frame folder and the sound log prepared; a
// std::runtime_error naming the option otherwise.
Torka::BattleFrames::Options ToBattleFrames(const FrameOptions& options,
                                            const std::filesystem::path& assetRoot);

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

    void AfterFrame() override { mFrames.AfterFrame(); }
    void Finish() override { mFrames.Finish(); }

private:
    Torka::BattleFrames mFrames;
};

}  // namespace TorkaApp
