// Replays of the demo and the stress battle (Bench/BattleBench plays the same battles from their match
// files): each iteration reads the replay blob and re-simulates the battle from its frame records, as
// `torka replay` does. "× real time" is the battle time simulated per second of wall time (ticks x 0.1 s
// over the wall time); "ticks" the ticks of one battle.
#include <benchmark/benchmark.h>

#include "Bench/BenchData.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayWriter.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace Torka;
using Torka::Bench::DataDir;
using Torka::Bench::ProjectData;

// The replay that `torka battle --replay-out` writes for a match.
std::vector<uint8_t> RecordReplay(const char* match)
{
    const auto sheet = ProjectData();
    HeadlessBattle battle(sheet, HeadlessMatch::Load(DataDir() / match, *sheet));
    const HeadlessResult result = battle.Run();
    ReplayWriter writer(*sheet, battle.MatchInfo(), sheet->Hash, 0);
    writer.SetResult(ReplayResult{result.Blue, result.Red, 0, 0, result.Ticks * 100, 0});
    writer.AddRecords(battle.FrameRecords());
    return writer.ToBytes();
}

void ReplayBattles(benchmark::State& state, const char* match)
{
    const auto sheet = ProjectData();
    const std::vector<uint8_t> blob = RecordReplay(match);
    int64_t ticks = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto replay = PacketStream::ReadReplayData(blob, *sheet);
        HeadlessBattle battle(sheet, *replay);
        const HeadlessResult result = battle.Run();
        ticks += result.Ticks;
        benchmark::DoNotOptimize(result);
    }
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    state.counters["× real time"] = wall.count() > 0 ? static_cast<double>(ticks) * 0.1 / wall.count() : 0.0;
}

void BM_DemoReplay(benchmark::State& state)
{
    ReplayBattles(state, "demo_match.json");
}
BENCHMARK(BM_DemoReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StressReplay(benchmark::State& state)
{
    ReplayBattles(state, "stress_match.json");
}
BENCHMARK(BM_StressReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
