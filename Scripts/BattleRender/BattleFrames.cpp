/*
 * Steps a host world while a battle runs in it and draws every N-th frame to a numbered PNG. A
 * headless battle drives it through two hooks: Install puts a client renderer on the machine
 * before the start and preloads, then AfterTick runs as many frames as the tick's time covers. A
 * driver takes its renderer from MakeRenderer and steps its own world, with AfterFrame called
 * behind each step. Both paths meet in MarkSelected and WriteFrame, which share the frame counter
 * and the cached drawing. The view must exist before a renderer is made, since its cameras are
 * handed to HudCoord there.
 */
#include "Scripts/BattleRender/BattleFrames.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/AssetTypes.h"
#include "Host/Lighting.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleRoomComponent.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Torka {

namespace fs = std::filesystem;

void BattleFrames::PrepareDir(const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that already exists is no error for create_directories, so it passes; is_directory
    // then catches a path that is something else.
    if (ec || !fs::is_directory(dir, ec))
        throw std::runtime_error(fmt::format("{}: the frame folder cannot be made", dir.string()));
    const fs::path probe = dir / ".torka-frames-probe";
    {
        // The inner scope closes the stream before the probe is removed, as some platforms refuse
        // to delete an open file.
        std::ofstream out(probe, std::ios::binary);
        if (!out || !(out << "probe"))
            throw std::runtime_error(fmt::format("{}: the frame folder cannot be written", dir.string()));
    }
    fs::remove(probe, ec);
}

void BattleFrames::PrepareSoundLog(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error(fmt::format("{}: the sound log cannot be written", file.string()));
}

void BattleFrames::WriteSoundLog(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << mWorld->GetMixer().FormatLog();
    // Flushing pushes the buffered text out, so a full disk shows up here; a failed open ends here
    // too, since writes to a failed stream do nothing.
    if (!out.flush())
        throw std::runtime_error(fmt::format("{}: the sound log cannot be written", file.string()));
}

std::string BattleFrames::FrameName(int32_t frame)
{
    // Zero padding keeps the names in frame order when they are sorted as text: frame 42 gives
    // frame_000042.png.
    return fmt::format("frame_{:06}.png", frame);
}

namespace {

// The first player of the options' side.
BattlePlayer* Viewer(BattleMachine& bm, const BattleFrames::Options& options)
{
    for (const auto& player : bm.Players())
        if (player && player->Team() == (options.RedView ? BattleTeam::red : BattleTeam::blue))
            return player.get();
    return nullptr;
}

}  // namespace

// The driver's client renderer: the viewer is the driver's player, or the first player of the side the
// options name; the frames know it while it lives.
class BattleFrames::DriverRenderer : public ClientBattleRenderer
{
public:
    DriverRenderer(BattleFrames& frames, BattleMachine& bm) : ClientBattleRenderer(&bm), mFrames(&frames)
    {
        mFrames->mDriven = this;
    }
    ~DriverRenderer() override
    {
        // A later renderer may have taken the slot, and the end of this one must not clear it.
        if (mFrames != nullptr && mFrames->mDriven == this)
            mFrames->mDriven = nullptr;
    }
    void SetPlayer(BattlePlayer* player) override
    {
        // After ForgetFrames the options are out of reach, so the driver's player is used as
        // given.
        const bool ownView = mFrames == nullptr || mFrames->mOptions.DriverView;
        ClientBattleRenderer::SetPlayer(ownView ? player : Viewer(*BM(), mFrames->mOptions));
    }
    // The frames are going before the driver's room (and so this renderer) is.
    void ForgetFrames() { mFrames = nullptr; }

private:
    BattleFrames* mFrames;
};

BattleFrames::BattleFrames(HeadlessBattle& battle, Options options)
    : mOptions(std::move(options)), mOwnWorld(std::make_unique<Host::World>()), mWorld(mOwnWorld.get())
{
    SetUpView();
    battle.SetBeforeStart([this](BattleMachine& bm) { Install(bm); });
    battle.SetAfterTick([this](int32_t tick) { AfterTick(tick); });
}

BattleFrames::BattleFrames(Host::World& world, Options options) : mOptions(std::move(options)), mWorld(&world)
{
    SetUpView();
}

std::unique_ptr<BattleRenderer> BattleFrames::MakeRenderer(BattleMachine& bm)
{
    auto renderer = std::make_unique<DriverRenderer>(*this, bm);
    HudCoord::SetupCamera(mView->Scene().MainCamera(), mView->Scene().UICamera());
    return renderer;
}

BattleFrames::~BattleFrames()
{
    // The order matters: a driver's renderer that lives on loses its pointer to the frames, the
    // own renderer goes before the view it shows, and HudCoord lets go of the cameras before the
    // view does.
    if (mDriven != nullptr)
        mDriven->ForgetFrames();
    mRenderer.reset();
    HudCoord::SetupCamera(nullptr, nullptr);
    mView.reset();
}

ClientBattleRenderer* BattleFrames::Renderer() const
{
    return mRenderer ? mRenderer.get() : mDriven;
}

void BattleFrames::SetUpView()
{
    // Every and Fps are divisors later on (mFrame % Every, 1 / Fps), so zero is refused before
    // anything is set up.
    if (mOptions.Every < 1 || mOptions.Fps < 1 || mOptions.Width < 1 || mOptions.Height < 1)
        throw std::invalid_argument("frames: every, fps and size must be at least 1");
    // Bundles and shader globals are static state that an earlier battle may have filled. The
    // asset root must be set before BattleSceneView loads its template.
    OstrelLib::Engine::LAssetBundle::ClearBundles();
    Host::ShaderGlobals::Clear();
    if (!mOptions.AssetRoot.empty())
        Host::AssetStore::SetBuiltInRoot(mOptions.AssetRoot);
    mView = std::make_unique<BattleSceneView>(*mWorld);
}

void BattleFrames::Install(BattleMachine& bm)
{
    mRenderer = std::make_unique<ClientBattleRenderer>(&bm);
    // The renderer steps by the same 1 / Fps as the world below, so the result does not depend on
    // real time.
    mRenderer->SetFixedDeltaTime(1.0f / static_cast<float>(mOptions.Fps));
    bm.SetRenderer(mRenderer.get());
    // Must come before Preload: it chooses the map index and variation the preloader is built
    // from.
    mRenderer->SetPlayer(Viewer(bm, mOptions));
    HudCoord::SetupCamera(mView->Scene().MainCamera(), mView->Scene().UICamera());
    // Preload as the drivers do, stepping frames until it is done.
    bool done = false;
    mRenderer->Preload([](float) {}, [&done] { done = true; });
    const float dt = 1.0f / static_cast<float>(mOptions.Fps);
    // The cap of 10000 keeps a preload that never completes from hanging the start. These frames
    // leave mFrame alone, so numbering begins with the battle.
    for (int32_t i = 0; i < 10000 && !done; ++i)
        mWorld->Frame(dt);
}

void BattleFrames::MarkSelected()
{
    const ClientBattleRenderer* renderer = Renderer();
    if (mOptions.Select.empty() || renderer == nullptr)
        return;
    // Searched again on each call, so that actors spawned later are marked too.
    for (const auto& inst : renderer->UnitInstances())
        if (ActorComp* actor = inst->Actor();
            actor != nullptr && actor->UnitData() != nullptr && actor->UnitData()->id == mOptions.Select) {
            actor->DebugSelected = true;
            mSelectFound = true;
        }
}

void BattleFrames::WriteFrame()
{
    // With Every = 3, frames 0, 3 and 6 are written. Without a folder frames are still counted.
    if (!mOptions.Dir.empty() && mFrame % mOptions.Every == 0) {
        mLatest = Draw(mOptions.Width, mOptions.Height);
        Host::WritePng((mOptions.Dir / FrameName(mFrame)).string(), mLatest->ColorBuffer());
        ++mWritten;
    }
    ++mFrame;
}

void BattleFrames::AfterTick(int32_t tick)
{
    MarkSelected();
    // Frame k shows time k / fps; the frames up to the tick's time follow it.
    const float dt = 1.0f / static_cast<float>(mOptions.Fps);
    // Ticks are 0.1 s apart, so mFrame / Fps < tick / 10 is cross-multiplied into integers, with
    // no rounding drift and 64 bits against overflow. At 30 fps tick 1 runs frames 0, 1 and 2 (0,
    // 10, 20 < 30). At 7 fps tick 3 runs frame 2 (20 < 21) and tick 4 runs none (30 < 28 fails).
    while (static_cast<int64_t>(mFrame) * 10 < static_cast<int64_t>(tick) * mOptions.Fps) {
        mWorld->Frame(dt);
        mLatest.reset();
        WriteFrame();
    }
    if (mOnTickFrames)
        mOnTickFrames(tick);
}

void BattleFrames::AfterFrame()
{
    // The old drawing no longer matches the stepped world, so it is dropped even when no battle is
    // shown.
    mLatest.reset();
    // Only the frames that show a battle are counted and written.
    if (mDriven == nullptr)
        return;
    MarkSelected();
    WriteFrame();
}

void BattleFrames::Finish()
{
    if (!mOptions.SoundLog.empty())
        WriteSoundLog(mOptions.SoundLog);
}

// The returned reference is good until the next frame drops the drawing.
const Host::RenderTarget& BattleFrames::Latest()
{
    if (!mLatest)
        mLatest = Draw(mOptions.Width, mOptions.Height);
    return *mLatest;
}

Host::RenderTarget BattleFrames::Draw(int32_t width, int32_t height) const
{
    Host::RenderTarget target(width, height);
    mView->Draw(target);
    return target;
}

}  // namespace Torka
