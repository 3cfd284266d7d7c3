// Whole battles from start to end through the headless driver: the demo battle, a stress battle
// (Data/stress_match.json, the "stress" style whose MP pool starts full) in which both players pour cards
// onto the field every half second for 30 seconds, then one card every two seconds, so that it holds
// over 100 actors for the rest of the battle, the special battle (Data/special_match.json) of carried
// units, cloaked snipers and effects that wait for their conditions, the commander battle
// (Data/commander_match.json) of strikes, skill deployments and passive skills, and the support battle
// (Data/support_match.json) of camps, flags, rebuilders, retreats and aces. Counters: "actors" is the
// average number of actors on the field per tick, "minActors" the fewest on any tick after the first 30
// seconds.
#include <benchmark/benchmark.h>

#include "Bench/BenchData.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <filesystem>
#include <memory>

namespace {

using namespace Torka;
using Torka::Bench::DataDir;
using Torka::Bench::ProjectData;

void RunBattles(benchmark::State& state, const std::shared_ptr<BattleDatasheet>& sheet,
                const HeadlessMatch& match)
{
    int64_t ticks = 0;
    int64_t actorTicks = 0;
    int64_t minActors = -1;
    for (auto _ : state) {
        HeadlessBattle battle(sheet, match);
        battle.Run([&](int32_t tick, int32_t) {
            BattleMachine::ActorList actors = battle.Machine().AcquireActorList();
            battle.Machine().Field().QueryAllActors(actors);
            const auto count = static_cast<int64_t>(actors.size());
            actorTicks += count;
            if (tick > 300 && (minActors < 0 || count < minActors))
                minActors = count;
            battle.Machine().ReleaseActorList(std::move(actors));
            ++ticks;
        });
        benchmark::DoNotOptimize(battle.Result());
    }
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    state.counters["minActors"] = static_cast<double>(minActors);
    state.counters["actors"] = ticks > 0 ? static_cast<double>(actorTicks) / static_cast<double>(ticks) : 0.0;
}

void BM_DemoBattle(benchmark::State& state)
{
    const auto sheet = ProjectData();
    RunBattles(state, sheet, HeadlessMatch::Load(DataDir() / "demo_match.json", *sheet));
}
BENCHMARK(BM_DemoBattle)->Unit(benchmark::kMillisecond);

void BM_StressBattle(benchmark::State& state)
{
    const auto sheet = ProjectData();
    RunBattles(state, sheet, HeadlessMatch::Load(DataDir() / "stress_match.json", *sheet));
}
BENCHMARK(BM_StressBattle)->Unit(benchmark::kMillisecond);

void BM_SpecialBattle(benchmark::State& state)
{
    const auto sheet = ProjectData();
    RunBattles(state, sheet, HeadlessMatch::Load(DataDir() / "special_match.json", *sheet));
}
BENCHMARK(BM_SpecialBattle)->Unit(benchmark::kMillisecond);

void BM_CommanderBattle(benchmark::State& state)
{
    const auto sheet = ProjectData();
    RunBattles(state, sheet, HeadlessMatch::Load(DataDir() / "commander_match.json", *sheet));
}
BENCHMARK(BM_CommanderBattle)->Unit(benchmark::kMillisecond);
void BM_SupportBattle(benchmark::State& state)
{
    const auto sheet = ProjectData();
    RunBattles(state, sheet, HeadlessMatch::Load(DataDir() / "support_match.json", *sheet));
}
BENCHMARK(BM_SupportBattle)->Unit(benchmark::kMillisecond);

}  // namespace
