// Whole battles from start to end through the headless driver: the demo battle, and a stress battle in
// which both players pour squads onto the field so that it holds at least 100 actors for most of the
// battle. Counters: "actors" is the average number of actors on the field per tick, "minActors" the
// fewest on any tick after the first 30 seconds.
#include <benchmark/benchmark.h>

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <filesystem>
#include <memory>

namespace {

using namespace Torka;

// Run the benchmarks from the source root, or set TORKA_DATA to the data folder.
std::filesystem::path DataDir()
{
    const char* dir = std::getenv("TORKA_DATA");
    return dir ? dir : "Data";
}

std::shared_ptr<BattleDatasheet> ProjectData()
{
    static const auto sheet = BattleDataLoader::LoadFolder(DataDir() / "Battle");
    return sheet;
}

// The project's data with a "stress" style whose MP pool refills almost at once.
std::shared_ptr<BattleDatasheet> StressData()
{
    static const auto sheet = [] {
        auto copy = OstrelLib::LJson::DeepCopy(ProjectData());
        auto cost = std::make_shared<CostData>(*copy->CostData.at("normal"));
        cost->id = "stress";
        cost->mpStartPoint = 100;
        cost->mpMaxPoint = 100;
        cost->mpRecoverySpeed = 0.1f;
        copy->CostData[cost->id] = cost;
        auto style = std::make_shared<BattlePlayStyle>(*copy->BattlePlayStyle.at("normal"));
        style->type = "stress";
        style->costId = "stress";
        copy->BattlePlayStyle[style->type] = style;
        copy->ProcessDerivedFields();
        copy->BuildIndices();
        return copy;
    }();
    return sheet;
}

// Both players play a card every half second, cycling through the hand, in both lanes.
HeadlessMatch StressMatch(const BattleDatasheet& sheet)
{
    MatchFileData data = OstrelLib::LJson::FromJson<MatchFileData>(
        BattleDataLoader::ReadTextFile(DataDir() / "demo_match.json"));
    data.BattlePlayStyle = "stress";
    data.Commands.clear();
    for (int32_t tick = 5; tick < 2400; tick += 5) {
        for (int32_t player = 0; player < 2; ++player) {
            MatchFileCommand cmd;
            cmd.Tick = tick + player;
            cmd.Player = player;
            cmd.Slot = (tick / 5) % 4;
            const bool left = (tick / 10) % 2 == 0;
            cmd.X = left ? -7.0f : 7.0f;
            cmd.Y = player == 0 ? -6.0f : 6.0f;
            cmd.Entrance = player == 0 ? (left ? 8 : 10) : (left ? 11 : 9);
            data.Commands.push_back(cmd);
        }
    }
    return HeadlessMatch::FromData(data, sheet, "stress match");
}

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
    const auto sheet = StressData();
    RunBattles(state, sheet, StressMatch(*sheet));
}
BENCHMARK(BM_StressBattle)->Unit(benchmark::kMillisecond);

}  // namespace
