// A picture downloaded for the content introduction, as the web gives it: the bytes are decoded as a PNG
// within the popup's pixel limit. Anything that is no PNG, or too large a one, is a FormatError; nothing
// else may escape, crash or allocate past the limit.
#include "Externals/OstrelLib/LErrors.h"
#include "Host/AssetTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The popup's limit is 4096 x 4096; a smaller one keeps each run quick and checks the same paths.
    constexpr int64_t kMaxPixels = int64_t{512} * 512;
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        const Host::Texture texture = Host::DecodePng(bytes, "fuzz", kMaxPixels);
        if (int64_t{texture.width} * texture.height > kMaxPixels ||
            texture.pixels.size() != static_cast<std::size_t>(texture.width) * texture.height * 4)
            std::abort();
    } catch (const OstrelLib::FormatError&) {
    }
    return 0;
}
