// Showing a drawn frame in the host's window: one 640 x 360 frame (the battlefield as the rasteriser
// draws it) presented at scale 1 and 2 with SDL's software renderer, on the display that DISPLAY names
// (run under xvfb-run); without one the benchmark ends with an error.
#include "BenchData.h"

#include "Host/AssetStore.h"
#include "Host/Rasterizer.h"
#include "Host/Window.h"
#include "Host/World.h"
#include "Scripts/BattleRender/BattleSceneView.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_Present640x360(benchmark::State& state)
{
    Host::AssetStore::SetBuiltInRoot(Torka::Bench::DataDir() / "Assets");
    Host::World world;
    Torka::BattleSceneView view(world);
    view.Show(1, 0, false);
    Host::RenderTarget target(640, 360);
    view.Draw(target);
    std::unique_ptr<Host::Window> window;
    try {
        window = std::make_unique<Host::Window>(640, 360, static_cast<int32_t>(state.range(0)));
    } catch (const Host::NoDisplay& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        window->Present(target.ColorBuffer());
        window->Poll();
    }
}
BENCHMARK(BM_Present640x360)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

}  // namespace
