// The screen runner behind `torka screen`: one screen of the client opened in a started client's world,
// stepped by hand at 30 frames a second (or the rate it is given), driven by its actions, typed texts and
// touch scripts, and read back as a dump (the layer stack and the screen's binding values) or a drawn
// frame.
#pragma once

#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/Rasterizer.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class Scene;
class SceneObject;
class World;
}  // namespace Host
namespace OstrelLib::Engine {
class LUILayerBase;
class LUILayerManager;
}  // namespace OstrelLib::Engine

namespace Torka {

class ReplayData;
class ScreenRunner;

// Input the runner cannot follow: an unknown screen, action or tag, a target not on screen, a bad
// touch script. The message names what is wrong.
class ScreenError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A touch script's expect that did not hold: the message names the key and both values.
class ScreenExpectFailed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One screen that the runner opens.
class IScreen
{
public:
    virtual ~IScreen() = default;
    // Opens the screen in the runner's world; the client is started and signed in.
    virtual void Open(ScreenRunner& runner) = 0;
    // Runs the screen's own action of that name (false: it has none, and the runner looks further).
    virtual bool Do(const std::string& /*action*/, const std::optional<std::string>& /*arg*/)
    {
        return false;
    }
    // After every frame of the runner.
    virtual void AfterFrame() {}
    // The screen has come to its own end (a battle at its result): playing stops.
    virtual bool Ended() const { return false; }
    // The screen point of one of the screen's own targets ("KIND:REST"); none when it has no targets of
    // that kind. A ScreenError names what is wrong with a target of its kind.
    virtual std::optional<Host::Vector3> Target(const std::string& /*kind*/, const std::string& /*rest*/)
    {
        return std::nullopt;
    }
    // The screen's binding values, for the dump's "values".
    virtual boost::json::object Values() const { return {}; }
    // The screen drawn as it stands; none when it draws nothing.
    virtual std::optional<Host::RenderTarget> Draw(int32_t /*width*/, int32_t /*height*/)
    {
        return std::nullopt;
    }
};

// What the command line gives the screens: the battle's opponent, seed and trace, and the frames that
// show the screen.
struct ScreenArgs
{
    std::string Red;               // the AI deck played against (empty: as `torka battle --ai` picks it)
    std::optional<int32_t> Seed;   // seeds the shared generator that draws the battle seed (default 1)
    bool Hashes = false;           // the state hash of every 10th tick in the trace
    BattleFrames::Options Frames;  // Dir empty: no frame is written
    std::string Result = "win";    // the result screen's outcome: win, draw or loss
    std::shared_ptr<const ReplayData> Replay;  // the replay screen's replay, read and checked
    std::string Watch;                         // the lobby client spectates this account's battle
    bool AI = false;     // the lobby client's battles played by the battle AI, its tank-ace runs by the robot
    std::string Card;    // the unit detail's card id
    std::string Access;  // the unit detail's access kind (empty: DeckContext)
    std::optional<int32_t> Level;        // the unit detail's card level (none: the account's)
    std::string Skill;                   // the skill detail's commander skill id
    std::string Corps;                   // the corps detail popup's corps id
    std::optional<ArenaType> ArenaFrom;  // the arena ladder's previous arena
    std::optional<ArenaType> ArenaTo;    // the arena ladder's new arena
    std::string Player;                  // the profile's player (empty: the own profile)
    std::optional<int32_t> SocialTab;    // the social page's sub-tab position (none: the last one)
};

struct ScreenInfo
{
    std::string Name;
    std::string Description;
    std::function<std::unique_ptr<IScreen>(const ScreenArgs&)> Make;
};

// Every screen that `torka screen` opens, in the order --list names them.
const std::vector<ScreenInfo>& Screens();
// The screen of that name, compared ignoring case; none when there is none.
const ScreenInfo* FindScreen(std::string_view name);
// The UI root "Widgets" of a client that has not loaded a scene with one (nothing when the scene has it):
// its orthographic camera on layer 5 makes one unit one pixel of a 640 x 360 screen and draws over a
// backdrop camera that clears the frame.
void EnsureUIRoot(Host::Scene& scene);

class ScreenRunner
{
public:
    static constexpr int32_t FramesPerSecond = 30;

    // Runs `world` (which must outlive it), whose UI camera gets the pixel size width x height, at
    // `framesPerSecond` frames a second of screen time. While the runner lives the game stopwatch
    // (LDateTime::PreciseNow) is screen time, so what is timed on it (the crate show's skip rule) follows
    // the hand-stepped clock too; the device clock stays the system's.
    ScreenRunner(Host::World& world, int32_t width, int32_t height,
                 int32_t framesPerSecond = FramesPerSecond);
    ~ScreenRunner();
    ScreenRunner(const ScreenRunner&) = delete;
    ScreenRunner& operator=(const ScreenRunner&) = delete;

    // Where the runner tells, after each frame, every layer opened ("open NAME DEPTH", " inactive" when
    // it is) and closed ("close NAME"), every request as it is answered ("request CMD → ok" or
    // "request CMD → error N"), and each line of the lobby shell's call log as it is recorded (what the
    // screens' stand-ins and shows record: "count Gold 1000 -> 1150"). None: silent.
    using Say = std::function<void(const std::string& line)>;
    void SetSay(Say say);
    // One line of the screen's own to where the runner tells; nothing when silent.
    void Tell(const std::string& line) const
    {
        if (mSay)
            mSay(line);
    }

    // From now on every `every`-th frame (numbered from 0 by the frames run since the opening) is drawn
    // at the runner's size and written to dir/frame_NNNNNN.png; a frame the screen does not draw is
    // skipped. The folder must exist.
    void WriteFrames(std::filesystem::path dir, int32_t every);

    // Opens the screen under its name (kept until the runner ends).
    void Open(std::string name, std::unique_ptr<IScreen> screen);
    IScreen* Screen() const { return mScreen.get(); }
    const std::string& ScreenName() const { return mScreenName; }
    Host::World& World() const { return mWorld; }
    // The boot's UI step, once the scene has its UI root "Widgets": the layer manager on that root with
    // the template folder "Widgets", so that the screens' layers open on its stacks.
    void InitUILayers();
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    int32_t Fps() const { return mFps; }

    // One frame of 1/Fps s, then the screen's AfterFrame. A request in transfer holds the clock: the frame
    // waits for its answer (or its own time-out), so screen time does not depend on the network's speed.
    void Frame();
    // Frames until `seconds` of screen time have passed since the opening, or the screen has ended.
    void RunUntil(double seconds);
    // Frames until the screen has ended, at most `seconds` (none: without a bound of time).
    void RunToEnd(std::optional<double> seconds);
    // Screen time: frames run since the opening over the frame rate.
    double Time() const { return static_cast<double>(mFrames) / mFps; }

    // "ACTION" or "ACTION=ARG": the screen's own action, else a click on the active NimbraButton bound
    // to it; ScreenError naming the action otherwise.
    void Do(const std::string& given);
    // "TAG=TEXT": Type(TAG, TEXT).
    void Type(const std::string& given);
    // Types the text into the input field of the object tagged `tag`, or at the path of "path:A/B" (as a
    // target's), (its change callbacks run; "\n", or
    // the two characters "\\n", is the enter key), else sets the text of its label; ScreenError naming
    // the tag otherwise.
    void Type(const std::string& tag, const std::string& text);

    // The screen point of a target ("px:X,Y", "tag:NAME", "action:KEY", "path:A/B", or one of the open
    // screen's own); ScreenError naming the fault when it is malformed or not on screen.
    Host::Vector3 Resolve(const std::string& target) const;
    // The screen point of an active object, as Resolve gives it; ScreenError naming `target` when the
    // object is inactive, shown by no camera or (unless `offScreen`) off the screen.
    Host::Vector3 ScreenPoint(const Host::SceneObject& object, const std::string& target,
                              bool offScreen) const;

    // {"layers": {NAME: {"active", "depth", "order"}}, "screen": NAME, "values": {...}}; keys sorted
    // when written by DumpText.
    boost::json::object Dump() const;
    std::string DumpText() const;
    // The value at a dotted path of the dump; none when there is none.
    static std::optional<boost::json::value> DumpValue(const boost::json::object& dump, std::string_view key);

private:
    Host::World& mWorld;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mFps;
    std::unique_ptr<IScreen> mScreen;
    std::string mScreenName;
    int64_t mFrames = 0;
    Say mSay;
    uint64_t mAnsweredToken = 0;
    bool mSubscribed = false;
    struct SeenLayer
    {
        Host::Ref<OstrelLib::Engine::LUILayerBase> layer;
        std::string name;
    };
    std::vector<SeenLayer> mSeenLayers;
    std::filesystem::path mFrameDir;
    int32_t mFrameEvery = 1;
    void SayLayers();
    void WriteFrame();
};

// A screen of the lobby shell drawn from the runner's whole scene, its templates from the frames' asset
// folder.
class SceneScreen : public IScreen
{
public:
    explicit SceneScreen(const ScreenArgs& args) : mAssetRoot(args.Frames.AssetRoot) {}
    // The scene drawn as it stands; none before the screen is open.
    std::optional<Host::RenderTarget> Draw(int32_t width, int32_t height) override;

protected:
    // The asset folder, the template components and the UI root "Widgets" of the runner's scene.
    void PrepareScene(ScreenRunner& runner);
    // PrepareScene, the UI layers and the permanent blocker and fade layer LobbyFunc (900): the manager on
    // which `screen` opens; a ScreenError naming the screen without UI layers.
    OstrelLib::Engine::LUILayerManager& OpenShell(ScreenRunner& runner, std::string_view screen);

    std::filesystem::path mAssetRoot;
    ScreenRunner* mRunner = nullptr;
};

// A JSON value's text with object keys in sorted order, at every depth.
std::string SortedJson(const boost::json::value& value);

}  // namespace Torka
