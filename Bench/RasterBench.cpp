// The battlefield drawn by the CPU rasteriser: one frame of "BG/Battlefield01" at 640 x 360 from the
// blue side, the whole draw (clear, sort, clip, rasterise, shade).
#include "BenchData.h"

#include "Host/AssetStore.h"
#include "Host/Rasterizer.h"
#include "Host/World.h"
#include "Scripts/BattleRender/BattleSceneView.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Battlefield640x360(benchmark::State& state)
{
    Host::AssetStore::SetBuiltInRoot(Torka::Bench::DataDir() / "Assets");
    Host::World world;
    Torka::BattleSceneView view(world);
    view.Show(1, 0, false);
    Host::RenderTarget target(640, 360);
    int64_t pixels = 0;
    for (auto _ : state) {
        pixels = view.Draw(target).pixels;
        benchmark::DoNotOptimize(target.ColorBuffer().pixels.data());
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_Battlefield640x360)->Unit(benchmark::kMillisecond);

}  // namespace
