// The AI battle (`torka battle --ai`: the first two predefined AI decks of opposing alliances) played to
// its end in the local simulator on a headless host world. Counters: "ticks" per battle, "aiUs" and
// "machineUs" the microseconds per tick spent in the two AIs' decisions and in everything else of the
// tick (the battle machine, the command queue), and "aiShare" the AIs' time as a share of the machine's.
// BM_DrawnAIBattle: the same battle shown as `torka battle --ai --frames DIR --every 60` shows it (the
// client renderer on every frame, every 60th frame drawn at 640 x 360, no file written); "drawMs" the
// milliseconds per drawn frame, "drawn" the frames drawn per battle.
#include <benchmark/benchmark.h>

#include "Externals/OstrelLib/LRandom.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/Torka.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace Torka;

std::filesystem::path DataDir()
{
    const char* dir = std::getenv("TORKA_DATA");
    return dir ? dir : "Data";
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_AIBattle(benchmark::State& state)
{
    static const auto gameData = SimulatorRun::LoadGameData(DataDir());
    SetGameData(gameData);
    const auto blue = SimulatorRun::FindDeck(*gameData, "", nullptr);
    const auto red = SimulatorRun::FindDeck(*gameData, "", blue);
    int64_t ticks = 0;
    double aiSeconds = 0;
    double totalSeconds = 0;
    for (auto _ : state) {
        Host::World world;
        MatchUIHandler::SetScreens(std::make_shared<HeadlessMatchScreens>());
        ZetagoAI::SetClock([] { return GetSimulator() ? GetSimulator()->CurrentTick() / 10 : 0; });
        OstrelLib::LRandom::Seed(1, 1);
        Simulator* simulator = Simulator::StartAIBattle(blue, red);
        simulator->SetAIClock(Now);
        const double start = Now();
        while (!simulator->Finished())
            world.Frame(SimulatorRun::FrameTime);
        totalSeconds += Now() - start;
        aiSeconds += simulator->AISeconds();
        ticks += simulator->CurrentTick() + 1;
        simulator->Clear();
        world.Frame(0);
        ZetagoAI::SetClock(nullptr);
        MatchUIHandler::SetScreens(nullptr);
    }
    const double machineSeconds = totalSeconds - aiSeconds;
    const double perTick = ticks > 0 ? 1e6 / static_cast<double>(ticks) : 0;
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    state.counters["aiUs"] = aiSeconds * perTick;
    state.counters["machineUs"] = machineSeconds * perTick;
    state.counters["aiShare"] = machineSeconds > 0 ? aiSeconds / machineSeconds : 0;
}
BENCHMARK(BM_AIBattle)->Unit(benchmark::kMillisecond);

void BM_DrawnAIBattle(benchmark::State& state)
{
    static const auto gameData = SimulatorRun::LoadGameData(DataDir());
    SetGameData(gameData);
    const auto blue = SimulatorRun::FindDeck(*gameData, "", nullptr);
    const auto red = SimulatorRun::FindDeck(*gameData, "", blue);
    int64_t drawn = 0;
    double drawSeconds = 0;
    for (auto _ : state) {
        Host::World world;
        MatchUIHandler::SetScreens(std::make_shared<HeadlessMatchScreens>());
        ZetagoAI::SetClock([] { return GetSimulator() ? GetSimulator()->CurrentTick() / 10 : 0; });
        BattleFrames::Options options;
        options.AssetRoot = DataDir() / "Assets";
        BattleFrames frames(world, options);
        Simulator::SetRendererFactory([&frames](BattleMachine& bm) { return frames.MakeRenderer(bm); });
        OstrelLib::LRandom::Seed(1, 1);
        Simulator* simulator = Simulator::StartAIBattle(blue, red);
        for (int64_t frame = 0; !simulator->Finished(); ++frame) {
            world.Frame(SimulatorRun::FrameTime);
            if (frames.Renderer() != nullptr && frame % 60 == 0) {
                const double start = Now();
                benchmark::DoNotOptimize(frames.Draw(640, 360).ColorBuffer().pixels.data());
                drawSeconds += Now() - start;
                ++drawn;
            }
        }
        simulator->Clear();
        world.Frame(0);
        Simulator::SetRendererFactory({});
        ZetagoAI::SetClock(nullptr);
        MatchUIHandler::SetScreens(nullptr);
    }
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["drawMs"] = drawn > 0 ? drawSeconds * 1e3 / static_cast<double>(drawn) : 0;
}
BENCHMARK(BM_DrawnAIBattle)->Unit(benchmark::kMillisecond);

}  // namespace
