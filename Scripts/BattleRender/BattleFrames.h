// A battle shown in a host world as a player would see it, every N-th frame drawn and written as a PNG.
// A headless battle is shown in a world of its own under a fixed clock: the client renderer installed
// before the battle starts, the battle's assets preloaded, the battle ticked every 0.1 s of frame time.
// A battle driver (the local simulator, the online rooms) is shown in its own world: the program makes
// the drivers' renderers here (their renderer factory), the driver preloads and ticks, and the frames
// write after each frame of that world. The battle only reports to the view, so what the battle prints
// does not change.
#pragma once

#include "Host/Rasterizer.h"
#include "Host/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

class BattleMachine;
class BattleRenderer;
class BattleSceneView;
class ClientBattleRenderer;
class HeadlessBattle;

class BattleFrames
{
public:
    struct Options
    {
        std::filesystem::path Dir;  // empty: no frame is written
        int32_t Every = 1;
        int32_t Fps = 30;
        int32_t Width = 640;
        int32_t Height = 360;
        bool RedView = false;             // the viewer is the first red player, else the first blue one
        std::filesystem::path AssetRoot;  // the built-in assets (Data/Assets)
        std::string Select;               // a unit id whose actors the debug overlay draws (DebugSelected)
        bool DriverView = false;          // with a driver: the driver's player is the viewer, not RedView's
        std::filesystem::path SoundLog;   // written by Finish (empty: none)
    };

    // Makes the folder and checks that a file can be written there; a std::runtime_error naming the
    // folder otherwise.
    static void PrepareDir(const std::filesystem::path& dir);
    // Checks that the sound log can be written (it is made empty); a std::runtime_error naming it
    // otherwise.
    static void PrepareSoundLog(const std::filesystem::path& file);
    // Every sound cue of the world so far, one line each.
    void WriteSoundLog(const std::filesystem::path& file);
    // "frame_NNNNNN.png", six digits.
    static std::string FrameName(int32_t frame);

    // Installs itself on the battle (before it starts); the battle must outlive it.
    BattleFrames(HeadlessBattle& battle, Options options);
    // Shows the battles of the drivers in `world` (which must outlive it), whose renderers MakeRenderer
    // makes.
    BattleFrames(Host::World& world, Options options);
    ~BattleFrames();
    // With a driver: the client renderer of its machine, shown here while it lives.
    std::unique_ptr<BattleRenderer> MakeRenderer(BattleMachine& bm);
    BattleFrames(const BattleFrames&) = delete;
    BattleFrames& operator=(const BattleFrames&) = delete;

    // Called after the frames that follow each tick (tests draw there).
    void SetOnTickFrames(std::function<void(int32_t)> hook) { mOnTickFrames = std::move(hook); }
    // Draws the scene as it stands into a new target of that size.
    Host::RenderTarget Draw(int32_t width, int32_t height) const;
    // The scene as the last frame left it, at the options' size: the frame written after it when one was
    // (a frame is drawn once for the file and the window), else drawn now.
    const Host::RenderTarget& Latest();

    // With a driver: after each frame of its world, the frame written while a battle is shown.
    void AfterFrame();
    // The sound log written (when the options name one).
    void Finish();

    Host::World& World() { return *mWorld; }
    ClientBattleRenderer* Renderer() const;
    int32_t FramesRun() const { return mFrame; }
    int32_t FramesWritten() const { return mWritten; }
    // Whether an actor of the Select id has been seen.
    bool SelectFound() const { return mSelectFound; }

private:
    class DriverRenderer;

    void SetUpView();
    void Install(BattleMachine& bm);
    void AfterTick(int32_t tick);
    void MarkSelected();
    void WriteFrame();

    Options mOptions;
    std::unique_ptr<Host::World> mOwnWorld;  // the headless battle's
    Host::World* mWorld;
    std::unique_ptr<BattleSceneView> mView;
    std::unique_ptr<ClientBattleRenderer> mRenderer;  // the headless battle's
    DriverRenderer* mDriven = nullptr;                // the driver's, while it lives
    std::function<void(int32_t)> mOnTickFrames;
    int32_t mFrame = 0;
    int32_t mWritten = 0;
    bool mSelectFound = false;
    std::optional<Host::RenderTarget> mLatest;  // the last frame's drawing, once drawn
};

}  // namespace Torka
