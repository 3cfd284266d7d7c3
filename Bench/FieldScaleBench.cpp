// The battle tick with the field held at 100, 200, 400 and 800 actors: the stress match's decks on a
// copy of the project's tables in which nothing dies (every unit's hit points x 1000) and cards cost
// nothing that does not come back at once, so that both players fill both lanes with a crowd that
// fights, queues and pushes but does not thin out. Each size first finds the tick at which a card every
// tick brings the field to that many actors, then plays the same cards up to that tick only, and times
// the ticks after it. "per actor-tick" is the wall time per actor per tick; "actors" the average count
// over the timed ticks.
#include <benchmark/benchmark.h>

#include "Bench/BenchData.h"
#include "Bench/CrowdMatch.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <algorithm>
#include <memory>

namespace {

using namespace Torka;
using Torka::Bench::BattleDataDir;
using Torka::Bench::DataDir;

// Ticks timed per benchmark iteration.
constexpr int32_t TicksPerIteration = 10;

// The project's tables, loaded once more so that they can be changed: nothing dies, MP never runs out.
std::shared_ptr<BattleDatasheet> DurableData()
{
    static const auto sheet = CrowdMatch::DurableData(BattleDataDir());
    return sheet;
}

HeadlessMatch LaneMatch(const BattleDatasheet& sheet, int32_t lastTick)
{
    return CrowdMatch::LaneMatch(sheet, DataDir(), lastTick, "FieldScaleBench");
}

int64_t ActorCount(const HeadlessBattle& battle)
{
    BattleMachine::ActorList actors = battle.Machine().AcquireActorList();
    battle.Machine().Field().QueryAllActors(actors);
    const auto count = static_cast<int64_t>(actors.size());
    battle.Machine().ReleaseActorList(std::move(actors));
    return count;
}

// The first tick at which a card every tick brings the field to `target` actors.
int32_t FillTick(const std::shared_ptr<BattleDatasheet>& sheet, int64_t target)
{
    HeadlessBattle battle(sheet, LaneMatch(*sheet, 8191));
    battle.Start();
    for (int32_t tick = 1; battle.Step(); ++tick)
        if (ActorCount(battle) >= target)
            return tick;
    return HeadlessBattle::MaxTicks;
}

void BM_FieldScale(benchmark::State& state)
{
    const auto sheet = DurableData();
    const int64_t target = state.range(0);
    const int32_t fill = FillTick(sheet, target);
    // The cards still on their way at the fill tick would overshoot: stop issuing before them.
    HeadlessBattle battle(sheet, LaneMatch(*sheet, std::max(1, fill - Const::CommandDelayTick)));
    battle.Start();
    for (int32_t tick = 0; tick < fill; ++tick)
        battle.Step();

    int64_t ticks = 0;
    int64_t actorTicks = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < TicksPerIteration; ++i) {
            if (!battle.Step()) {
                state.SkipWithError("the battle ended before the timed ticks did");
                return;
            }
            ++ticks;
            actorTicks += ActorCount(battle);
        }
    }
    state.counters["actors"] = ticks > 0 ? static_cast<double>(actorTicks) / static_cast<double>(ticks) : 0.0;
    // Seconds per actor-tick, shown in the counter's own unit.
    state.counters["per actor-tick"] = benchmark::Counter(
        static_cast<double>(actorTicks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// A fixed number of iterations keeps every size within the battle's play time.
BENCHMARK(BM_FieldScale)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
