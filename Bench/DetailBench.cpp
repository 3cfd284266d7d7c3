// The unit detail of one card: the lobby on its Deck tab (`torka screen deck`, signed in at a game server
// in this process), and over it the detail of the Rifleman as the deck tab's card menu opens it. One
// iteration opens the layer (the card widget, the level area, the stat model built from the parsed
// unit-info document and every stat widget laid out) and runs the world frame that follows, in which the
// binding pass writes the values into the widgets; closing the layer is not counted.
// Goal: within 8 ms, half a 16.7 ms frame, so that the detail opens in the frame of the tap.
// Reported: the one-time parse of a 5 MB unit-info document made of copies of the card's element.
#include "Bench/BenchData.h"
#include "Bench/BenchLobbyServer.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/LobbyUI.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Torka;

constexpr const char* kCard = "US_Rifleman";
constexpr std::size_t kStressBytes = 5 * 1024 * 1024;

class DetailScene
{
public:
    DetailScene() : mClient("detail-bench")
    {
        // The documents are parsed once per process: the first opening parses them, outside the timing.
        Close(Open());
    }

    // The detail opened as the deck tab's card menu opens it, and the frame after it.
    DetailInfoUnitUI* Open()
    {
        DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckContext, kCard, 0);
        DetailInfoUnitUI* layer = DetailInfoUnitUI::Open(param.InitDeckContext(true, false));
        if (layer == nullptr)
            throw std::runtime_error("the unit detail did not open");
        mClient.Runner().Frame();
        return layer;
    }
    void Close(DetailInfoUnitUI* layer)
    {
        mStatWidgets = layer->StatViews().size();
        layer->Close(true);
        mClient.Runner().Frame();
    }
    std::size_t StatWidgets() const { return mStatWidgets; }

private:
    Bench::DeckTabClient mClient;
    std::size_t mStatWidgets = 0;
};

void BM_OpenUnitDetail(benchmark::State& state)
{
    DetailScene scene;
    for (auto _ : state) {
        DetailInfoUnitUI* layer = scene.Open();
        state.PauseTiming();
        scene.Close(layer);
        state.ResumeTiming();
    }
    state.counters["stat_widgets"] = static_cast<double>(scene.StatWidgets());
}
BENCHMARK(BM_OpenUnitDetail)->Unit(benchmark::kMillisecond);

// The project's unit-info document widened to 5 MB with copies of the card's element under new ids.
std::string StressDocument()
{
    const std::string text = BattleDataLoader::ReadTextFile(Bench::DatasheetDir() / "UnitInfoXml.xml");
    const std::shared_ptr<UnitInfoDocument> document = UnitInfoDocument::Parse(text, "UnitInfoXml");
    if (document == nullptr)
        throw std::runtime_error("the unit-info document does not parse");
    const pugi::xml_node card = document->FindElement("Card", kCard);
    if (!card)
        throw std::runtime_error(std::string("the unit-info document has no element for ") + kCard);
    std::string out = "<UnitInfo>";
    for (int32_t n = 0; out.size() < kStressBytes; ++n) {
        pugi::xml_document copy;
        pugi::xml_node element = copy.append_copy(card);
        element.attribute("id").set_value(("US_Stress" + std::to_string(n)).c_str());
        struct Writer : pugi::xml_writer
        {
            std::string* text;
            void write(const void* data, size_t size) override
            {
                text->append(static_cast<const char*>(data), size);
            }
        } writer;
        writer.text = &out;
        copy.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    }
    return out + "</UnitInfo>";
}

void BM_ParseStressDocument5MB(benchmark::State& state)
{
    const std::string text = StressDocument();
    for (auto _ : state) {
        std::shared_ptr<UnitInfoDocument> document = UnitInfoDocument::Parse(text, "UnitInfoXml");
        if (document == nullptr)
            state.SkipWithError("the stress document does not parse");
        benchmark::DoNotOptimize(document);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseStressDocument5MB)->Unit(benchmark::kMillisecond);

}  // namespace
