#include "Scripts/BattleRender/BattleFrames.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/LRandom.h"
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
#include "Scripts/BattleRender/Preloader.h"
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
    if (ec || !fs::is_directory(dir, ec))
        throw std::runtime_error(fmt::format("{}: the frame folder cannot be made", dir.string()));
    const fs::path probe = dir / ".torka-frames-probe";
    {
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
    out << mWorld.GetMixer().FormatLog();
    if (!out.flush())
        throw std::runtime_error(fmt::format("{}: the sound log cannot be written", file.string()));
}

std::string BattleFrames::FrameName(int32_t frame)
{
    return fmt::format("frame_{:06}.png", frame);
}

BattleFrames::BattleFrames(HeadlessBattle& battle, Options options) : mOptions(std::move(options))
{
    if (mOptions.Every < 1 || mOptions.Fps < 1 || mOptions.Width < 1 || mOptions.Height < 1)
        throw std::invalid_argument("frames: every, fps and size must be at least 1");
    OstrelLib::Engine::LAssetBundle::ClearBundles();
    Host::ShaderGlobals::Clear();
    if (!mOptions.AssetRoot.empty())
        Host::AssetStore::SetBuiltInRoot(mOptions.AssetRoot);
    mView = std::make_unique<BattleSceneView>(mWorld);
    // The presentation's own generator follows the match, so two runs draw the same frames.
    const auto seed = static_cast<uint32_t>(battle.MatchInfo().RandSeed);
    OstrelLib::LRandom::Seed(seed, ~static_cast<uint64_t>(seed));
    battle.SetBeforeStart([this](BattleMachine& bm) { Install(bm); });
    battle.SetAfterTick([this](int32_t tick) { AfterTick(tick); });
}

BattleFrames::~BattleFrames()
{
    mRenderer.reset();
    HudCoord::SetupCamera(nullptr, nullptr);
    mView.reset();
}

void BattleFrames::Install(BattleMachine& bm)
{
    mRenderer = std::make_unique<ClientBattleRenderer>(&bm);
    mRenderer->SetFixedDeltaTime(1.0f / static_cast<float>(mOptions.Fps));
    bm.SetRenderer(mRenderer.get());
    BattlePlayer* viewer = nullptr;
    for (const auto& player : bm.Players())
        if (player && viewer == nullptr &&
            player->Team() == (mOptions.RedView ? BattleTeam::red : BattleTeam::blue))
            viewer = player.get();
    mRenderer->SetPlayer(viewer);
    HudCoord::SetupCamera(mView->Scene().MainCamera(), mView->Scene().UICamera());
    // Preload as the rooms do, on the container's component, stepping frames until it is done.
    Preloader preloader(bm, mRenderer->MapIndex(), mRenderer->MapVariation());
    bool done = false;
    preloader.Preload(
        mRenderer->Behaviour(), [](float) {}, [&done] { done = true; });
    const float dt = 1.0f / static_cast<float>(mOptions.Fps);
    for (int32_t i = 0; i < 10000 && !done; ++i)
        mWorld.Frame(dt);
}

void BattleFrames::AfterTick(int32_t tick)
{
    if (!mOptions.Select.empty() && mRenderer)
        for (const auto& inst : mRenderer->UnitInstances())
            if (ActorComp* actor = inst->Actor();
                actor != nullptr && actor->UnitData() != nullptr && actor->UnitData()->id == mOptions.Select) {
                actor->DebugSelected = true;
                mSelectFound = true;
            }
    // Frame k shows time k / fps; the frames up to the tick's time follow it.
    const float dt = 1.0f / static_cast<float>(mOptions.Fps);
    while (static_cast<int64_t>(mFrame) * 10 < static_cast<int64_t>(tick) * mOptions.Fps) {
        mWorld.Frame(dt);
        if (!mOptions.Dir.empty() && mFrame % mOptions.Every == 0) {
            const Host::RenderTarget target = Draw(mOptions.Width, mOptions.Height);
            Host::WritePng((mOptions.Dir / FrameName(mFrame)).string(), target.ColorBuffer());
            ++mWritten;
        }
        ++mFrame;
    }
    if (mOnTickFrames)
        mOnTickFrames(tick);
}

Host::RenderTarget BattleFrames::Draw(int32_t width, int32_t height) const
{
    Host::RenderTarget target(width, height);
    mView->Draw(target);
    return target;
}

}  // namespace Torka
