// The battle view of the crowded battle (Data/stress_match.json, over 100 actors): a frame's view update
// (the renderer's frame hooks plus the tick hooks of a tick, without drawing) and a frame drawn at 640 x
// 360, and that frame written as a PNG file. Targets: 4 ms for the update, a quarter of a 60 Hz frame;
// 16.7 ms for the drawn frame; less than the drawing for the PNG file.
// The tank-ace run as its player sees it (60 enemies on the field, the tank-ace HUD with its skills, the
// labels and aim lines of the fighting, the robot's marks, skills and purchases): a frame drawn at 640 x
// 360, against the same 16.7 ms.
#include "Bench/BenchData.h"
#include "Bench/DozadiRidBenchRun.h"

#include "Host/AssetTypes.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/Util/DozadiRidRobot.h"
#include "Scripts/Util/ScreenRunner.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Torka;

// The stress battle shown at 60 fps and played to the tick where its field is most crowded.
struct CrowdedView
{
    std::unique_ptr<HeadlessBattle> battle;
    std::unique_ptr<BattleFrames> frames;
    int32_t actors = 0;

    CrowdedView()
    {
        SetGameData(DatasheetCook::LoadGameData(Bench::DataDir()));
        battle = std::make_unique<HeadlessBattle>(
            Bench::ProjectData(),
            HeadlessMatch::Load(Bench::DataDir() / "stress_match.json", *Bench::ProjectData()));
        BattleFrames::Options options;
        options.Fps = 60;
        options.AssetRoot = Bench::DataDir() / "Assets";
        frames = std::make_unique<BattleFrames>(*battle, options);
        battle->Start();
        int32_t bestTick = 0;
        while (battle->Step()) {
            const auto count = static_cast<int32_t>(frames->Renderer()->UnitInstances().size());
            if (count > actors) {
                actors = count;
                bestTick = battle->Machine().CurrentTick();
            }
            if (battle->Machine().CurrentTick() >= bestTick + 100)
                break;
        }
        actors = static_cast<int32_t>(frames->Renderer()->UnitInstances().size());
        // The first drawing takes in the ground marks queued while the battle played undrawn, so that the
        // timed frames are the steady frames of a battle drawn at every frame.
        frames->Draw(640, 360);
    }
};

CrowdedView& View()
{
    static CrowdedView view;
    return view;
}

// One 60 Hz frame of the view: a sixth of a tick's reports (every actor's move and the after-tick hook),
// then the frame with its update, late update and end-of-frame hooks.
void BM_ViewUpdateFrame(benchmark::State& state)
{
    CrowdedView& view = View();
    BattleMachine& bm = view.battle->Machine();
    ClientBattleRenderer& renderer = *view.frames->Renderer();
    BattleField::ActorList actors;
    bm.Field().QueryAllActors(actors);
    int32_t frame = 0;
    for (auto _ : state) {
        if (frame++ % 6 == 0) {
            for (ActorComp* actor : actors)
                renderer.OnActorMove(actor, actor->Pos(), actor->Dir());
            renderer.OnAfterTick(&bm, bm.CurrentTick());
        }
        view.frames->World().Frame(1.0f / 60.0f);
    }
    state.counters["actors"] = static_cast<double>(view.actors);
}
BENCHMARK(BM_ViewUpdateFrame)->Unit(benchmark::kMillisecond);

void BM_FrameDrawn640x360(benchmark::State& state)
{
    CrowdedView& view = View();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.frames->Draw(640, 360));
    state.counters["actors"] = static_cast<double>(view.actors);
}
BENCHMARK(BM_FrameDrawn640x360)->Unit(benchmark::kMillisecond);

// The drawn frame written as `torka battle --frames` writes each frame.
void BM_FramePngWrite640x360(benchmark::State& state)
{
    CrowdedView& view = View();
    const Host::RenderTarget frame = view.frames->Draw(640, 360);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "torka-bench-frame.png";
    for (auto _ : state)
        Host::WritePng(file.string(), frame.ColorBuffer());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_FramePngWrite640x360)->Unit(benchmark::kMillisecond);

// The tank-ace run played by the robot for 20 s of battle time before the timing, so that the fighting
// has its labels and lines up, and on between the drawings (outside the timing).
void BM_DozadiRidFrameDrawn640x360(benchmark::State& state)
{
    Bench::DozadiRidBenchRun run(Bench::DozadiRidBenchRun::View::withHud);
    if (dynamic_cast<DozadiRidHud*>(HudContext::Current()) == nullptr || run.Frames() == nullptr) {
        state.SkipWithError("the tank-ace HUD is not shown");
        return;
    }
    const ScreenRunner screen(run.World(), 640, 360, 10);
    DozadiRidRobot robot(screen);
    const auto play = [&run, &robot] {
        run.World().Frame(Bench::DozadiRidBenchRun::kFrame);
        robot.AfterFrame();
        run.Keep();
    };
    for (int32_t i = 0; i < 200; ++i)
        play();
    for (auto _ : state) {
        benchmark::DoNotOptimize(run.Frames()->Draw(640, 360));
        state.PauseTiming();
        play();
        state.ResumeTiming();
    }
    state.counters["enemies"] = static_cast<double>(run.OnField());
}
BENCHMARK(BM_DozadiRidFrameDrawn640x360)->Unit(benchmark::kMillisecond);

}  // namespace
