// The binding tree's pass over a screen of 50 list items with 20 bound labels each (1,000 widgets):
// every item changed, then a pass over the unchanged tree, then a frame in which nothing was stored.
// The widgets are the real label bindings over toolkit labels.
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Nimbra;

// Holds the world together with borrowed pointers into its scene: root and items point at
// components that live on scene objects, so they are usable only while this Screen's world exists.
// Each benchmark builds its own Screen outside the timed loop.
struct Screen
{
    static constexpr int32_t kItems = 50;
    static constexpr int32_t kLabels = 20;

    Host::World world;
    NimbraDatayard* root = nullptr;
    std::vector<NimbraDatayard*> items;

    Screen()
    {
        Host::Scene& scene = world.GetScene();
        auto context = std::make_shared<NimbraContext>();
        auto table = std::make_shared<const OstrelLib::LStringTable>(
            std::make_shared<OstrelLib::LStringTable::Dictionary>());
        root = &scene.CreateObject("UIRoot").AddComponent<NimbraDatayard>();
        // The root gets its context and an empty string table before any child node is installed
        // under it.
        root->InitRoot(context, std::make_shared<NimbraModel::StringTableDatayard>(context, table));
        Host::SceneObject& screenObject = scene.CreateObject("Screen", &root->Owner());
        NimbraDatayard& screen = NimbraDatayard::Install(screenObject, root);
        screen.Set("Title", "Units");
        // Labels take these in turn by j % 4, so the 20 labels of an item hold five of each
        // expression, and each key that Store writes is read by five labels.
        const std::array<const char*, 4> texts = {"{Name}", "Lv. {Level}", "={Count}+1", "{Gold:N}"};
        for (int32_t i = 0; i < kItems; ++i) {
            Host::SceneObject& item = scene.CreateObject("Item" + std::to_string(i), &screenObject);
            for (int32_t j = 0; j < kLabels; ++j) {
                Host::SceneObject& label = scene.CreateObject("Label" + std::to_string(j), &item);
                label.AddComponent<Host::Label>();
                label.AddComponent<NimbraLabel>().TextExpr =
                    texts[static_cast<std::size_t>(j) % texts.size()];
            }
            items.push_back(&NimbraDatayard::Install(item, &screen));
        }
        // First values and one frame run here, so the set-up work stays out of the timed loops.
        Store(0);
        world.Frame(1.0f / 60);
    }
    // Writes four keys on each item, 200 Set calls in all. Consecutive rounds differ in every key,
    // even Level, which wraps from 14 to 0. Round 16 stores "Unit 16", 1, 16 and 16000.
    void Store(int32_t round)
    {
        for (NimbraDatayard* item : items) {
            item->Set("Name", "Unit " + std::to_string(round));
            item->Set("Level", round % 15);
            item->Set("Count", round);
            item->Set("Gold", 1000 * round);
        }
    }
};

void BM_NimbraPassAllChanged(benchmark::State& state)
{
    Screen screen;
    // Starts at 1 because the constructor already stored round 0; repeating it would give the
    // first pass unchanged values.
    int32_t round = 1;
    for (auto _ : state) {
        // The stores are inside the timed loop, so the result covers them as well as the pass.
        screen.Store(round++);
        screen.root->PropagateChanges(false);
    }
    state.counters["widgets"] = Screen::kItems * Screen::kLabels;
}
BENCHMARK(BM_NimbraPassAllChanged)->Unit(benchmark::kMicrosecond);

void BM_NimbraPassUnchanged(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state)
        screen.root->PropagateChanges(false);
}
BENCHMARK(BM_NimbraPassUnchanged)->Unit(benchmark::kMicrosecond);

void BM_NimbraFrameNothingStored(benchmark::State& state)
{
    Screen screen;
    // Runs the whole world frame instead of calling PropagateChanges directly.
    for (auto _ : state)
        screen.world.Frame(1.0f / 60);
}
BENCHMARK(BM_NimbraFrameNothingStored)->Unit(benchmark::kMicrosecond);

}  // namespace
