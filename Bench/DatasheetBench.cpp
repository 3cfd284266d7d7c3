// The client's path from a cooked data-sheet asset to processed game data (decipher, inflate, read the
// bag, apply every table, process), beside a baseline of the same work done plainly: zlib inflate and a
// Boost.JSON parse of the bag text and of every table text. Both on the project's bag and on a stress bag of
// about 5 MB (the battle rows copied under new ids). "bytes_per_second" counts the bag's JSON text.
#include <benchmark/benchmark.h>

#include "Bench/BenchData.h"
#include "Externals/OstrelLib/LCipher.h"
#include "Scripts/Share/DatasheetCook.h"

#include <boost/json.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace {

using namespace Torka;

const std::vector<uint8_t>& Key()
{
    static const std::vector<uint8_t> key(DatasheetCook::DefaultCookedAssetKey.begin(),
                                          DatasheetCook::DefaultCookedAssetKey.end());
    return key;
}

const PropertyBag& ProjectBag()
{
    static const PropertyBag bag = DatasheetCook::ClientBag(DatasheetCook::Cook(Bench::DataDir()));
    return bag;
}

// The project's bag with its battle units, weapons and effects copied under new ids until the bag's text
// reaches about 5 MB.
const PropertyBag& StressBag()
{
    static const PropertyBag bag = [] {
        auto data = DatasheetCook::GameDataFromBag(ProjectBag());
        BattleDatasheet& battle = *data->BattleDatasheet;
        const auto units = battle.UnitData;
        const auto weapons = battle.WeaponData;
        const auto effects = battle.EffectData;
        // New units take the indices after the project's, densely, as authored tables would.
        int32_t nextIndex = 0;
        for (const auto& [id, row] : units)
            nextIndex = std::max(nextIndex, row->_index + 1);
        PropertyBag stress;
        for (int copy = 1; OstrelLib::LJson::ToJson(stress).size() < (std::size_t{5} << 20); ++copy) {
            for (const auto& [id, row] : units) {
                auto unit = std::make_shared<UnitData>(*row);
                unit->id = fmt::format("{}_{}", id, copy);
                unit->_index = nextIndex++;
                battle.UnitData[unit->id] = unit;
            }
            for (const auto& [id, row] : weapons) {
                auto weapon = std::make_shared<WeaponData>(*row);
                weapon->id = fmt::format("{}_{}", id, copy);
                battle.WeaponData[weapon->id] = weapon;
            }
            for (const auto& [id, row] : effects) {
                auto effect = std::make_shared<EffectData>(*row);
                effect->id = fmt::format("{}_{}", id, copy);
                battle.EffectData[effect->id] = effect;
            }
            if (copy % 8 == 0 || copy == 1)
                stress = DatasheetCook::MakeBag(*data);
        }
        return stress;
    }();
    return bag;
}

std::size_t TextBytes(const PropertyBag& bag)
{
    return OstrelLib::LJson::ToJson(bag).size();
}

void ClientPath(benchmark::State& state, const PropertyBag& bag)
{
    const std::vector<uint8_t> asset = DatasheetCook::EncodeAsset(bag, Key());
    for (auto _ : state) {
        const PropertyBag read = DatasheetCook::DecodeAsset(asset, Key());
        benchmark::DoNotOptimize(DatasheetCook::GameDataFromBag(read));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextBytes(bag)));
    state.counters["asset bytes"] = static_cast<double>(asset.size());
}

void Baseline(benchmark::State& state, const PropertyBag& bag)
{
    const std::string text = OstrelLib::LJson::ToJson(bag);
    const auto compressed =
        *OstrelLib::lzip::compressBuffer({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, 9);
    for (auto _ : state) {
        const auto inflated = *OstrelLib::lzip::decompressBuffer(compressed);
        const boost::json::value outer =
            boost::json::parse({reinterpret_cast<const char*>(inflated.data()), inflated.size()});
        for (const auto& entry : outer.at("Bag").as_object())
            benchmark::DoNotOptimize(boost::json::parse(entry.value().at("Json").as_string()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ClientPath_Project(benchmark::State& state)
{
    ClientPath(state, ProjectBag());
}
void BM_Baseline_Project(benchmark::State& state)
{
    Baseline(state, ProjectBag());
}
void BM_ClientPath_Stress(benchmark::State& state)
{
    ClientPath(state, StressBag());
}
void BM_Baseline_Stress(benchmark::State& state)
{
    Baseline(state, StressBag());
}
BENCHMARK(BM_ClientPath_Project)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_Project)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientPath_Stress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_Stress)->Unit(benchmark::kMillisecond);

}  // namespace
