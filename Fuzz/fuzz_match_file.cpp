// Match files as a user writes them: the text is read as a match record and built against the
// project's data, as `torka battle --match` does. Text that is not a match fails as a base error
// (a DataFileError when it names missing data). Writing leaves out members at their type's default (0,
// empty), which read back as the record's own defaults (a FactionLevel of 0 comes back as 1), so the
// text written after one round trip must stay the same over a second one.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

using namespace Torka;

namespace {

// The project's own data, read once for the whole run.
const BattleDatasheet& ProjectData()
{
    static const std::shared_ptr<BattleDatasheet> sheet = BattleDataLoader::LoadFolder(
        std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Datasheet" / "BattleDatasheet");
    return *sheet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const BattleDatasheet& sheet = ProjectData();
    const std::string text(reinterpret_cast<const char*>(data), size);
    MatchFileData match;
    try {
        match = OstrelLib::LJson::FromJson<MatchFileData>(text);
    } catch (const std::exception&) {
        return 0;  // not a match record
    }
    const std::string once =
        OstrelLib::LJson::ToJson(OstrelLib::LJson::FromJson<MatchFileData>(OstrelLib::LJson::ToJson(match)));
    if (OstrelLib::LJson::ToJson(OstrelLib::LJson::FromJson<MatchFileData>(once)) != once)
        std::abort();
    try {
        const HeadlessMatch built = HeadlessMatch::FromData(match, sheet, "fuzz_match.json");
        // A built match has its commands in tick order, each inside the issue ticks.
        for (std::size_t i = 0; i < built.Commands.size(); ++i)
            if (built.Commands[i].Tick < 1 || (i > 0 && built.Commands[i].Tick < built.Commands[i - 1].Tick))
                std::abort();
    } catch (const std::exception&) {
        // A match that names missing data or breaks a rule of the match file.
    }
    return 0;
}
