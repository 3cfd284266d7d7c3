// Data-sheet bags as a cache or a server delivers them (the bag's JSON text): read leniently, applied to a
// new game-data object and processed, as the client does. A table that does not fit and a row the
// processing refuses are errors, never a crash.
#include "Scripts/Share/DatasheetCook.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto bag = OstrelLib::LJson::FromJson<Torka::PropertyBag>(text);
        Torka::DatasheetCook::GameDataFromBag(bag);
    } catch (const std::exception&) {
    }
    return 0;
}
