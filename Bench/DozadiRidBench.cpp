// The tank-ace host and its run manager over a run that keeps 60 enemies on the field, undrawn. One
// iteration of BM_DozadiRidFrame is one world frame of 0.1 s without the HUD (the presentation's
// recording stand-in takes its calls): the host's update, which runs one machine tick and the manager's
// checks, and the manager's timed sequences on the renderer's battle component. BM_DozadiRidTick calls
// the host's step for the next tick directly (the machine tick and the manager's checks only).
// BM_DozadiRidShownFrame shows the run through the battle camera (the client renderer's scene view: the
// units' visuals) with the recording HUD. BM_DozadiRidHudFrame shows it with the tank-ace HUD and lets the
// tank-ace robot play it by touches: one iteration is the world frame (the HUD's frame update: the
// touch control, the mark following its target, the target area, the shop's MP gauge) and the robot's
// decision and touches of that frame (taps that mark the nearest enemy, purchases in the shop). The
// enemies (light vehicles spread over the enemy's half, beside the run's own waves) are topped up once
// those spawned have arrived, and a run whose ace fell is started anew, outside the timing.
// Counter: "enemies", the enemy's units on the field per iteration on average; "touches", the robot's
// taps per iteration.
// Goal: host, manager and HUD at most 1 ms per frame, a sixteenth of a 60 Hz frame.
#include "Bench/DozadiRidBenchRun.h"

#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/Util/DozadiRidRobot.h"
#include "Scripts/Util/ScreenRunner.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using namespace Torka;
using namespace Torka::Bench;
constexpr float kFrame = DozadiRidBenchRun::kFrame;

void BM_DozadiRidFrame(benchmark::State& state)
{
    DozadiRidBenchRun run;
    double enemies = 0;
    for (auto _ : state) {
        run.World().Frame(kFrame);
        state.PauseTiming();
        run.Keep();
        enemies += run.OnField();
        state.ResumeTiming();
    }
    state.counters["enemies"] = benchmark::Counter(enemies, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DozadiRidFrame)->Unit(benchmark::kMicrosecond);

// The same frames shown through the battle camera with the recording HUD: the presentation's share
// without the tank-ace HUD, beside BM_DozadiRidHudFrame.
void BM_DozadiRidShownFrame(benchmark::State& state)
{
    DozadiRidBenchRun run(DozadiRidBenchRun::View::shown);
    double enemies = 0;
    for (auto _ : state) {
        run.World().Frame(kFrame);
        state.PauseTiming();
        run.Keep();
        enemies += run.OnField();
        state.ResumeTiming();
    }
    state.counters["enemies"] = benchmark::Counter(enemies, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DozadiRidShownFrame)->Unit(benchmark::kMicrosecond);

void BM_DozadiRidTick(benchmark::State& state)
{
    DozadiRidBenchRun run;
    double enemies = 0;
    for (auto _ : state) {
        ClientDozadiRid* host = run.Host();
        host->Tick(host->CurrentTick() + 1);
        state.PauseTiming();
        run.Keep();
        enemies += run.OnField();
        state.ResumeTiming();
    }
    state.counters["enemies"] = benchmark::Counter(enemies, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DozadiRidTick)->Unit(benchmark::kMicrosecond);

void BM_DozadiRidHudFrame(benchmark::State& state)
{
    DozadiRidBenchRun run(DozadiRidBenchRun::View::withHud);
    if (dynamic_cast<DozadiRidHud*>(HudContext::Current()) == nullptr) {
        state.SkipWithError("the tank-ace HUD is not shown");
        return;
    }
    // The touches at the points of a 640 x 360 screen.
    const ScreenRunner screen(run.World(), BattleFrames::Options{}.Width, BattleFrames::Options{}.Height, 10);
    DozadiRidRobot robot(screen);
    double enemies = 0;
    for (auto _ : state) {
        run.World().Frame(kFrame);
        robot.AfterFrame();
        state.PauseTiming();
        run.Keep();
        enemies += run.OnField();
        state.ResumeTiming();
    }
    state.counters["enemies"] = benchmark::Counter(enemies, benchmark::Counter::kAvgIterations);
    state.counters["touches"] =
        benchmark::Counter(static_cast<double>(robot.Touches()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DozadiRidHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
