/*
 * Builds GUID values from given or random bytes and prints them as text, relying on the first
 * three groups being stored byte-reversed.
 */
#include "Externals/OstrelLib/LGuid.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandomBytes.h"

#include <algorithm>

namespace OstrelLib {

LGuid LGuid::FromBytes(std::span<const uint8_t> bytes)
{
    if (bytes.size() != kSize)
        throw OutOfRangeError("a GUID needs 16 bytes, got " + std::to_string(bytes.size()));
    std::array<uint8_t, kSize> b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return LGuid(b);
}

LGuid LGuid::NewGuid()
{
    std::array<uint8_t, kSize> b{};
    RandomBytes(b);
    // The third group is stored low byte first, so its leading digit sits in byte 7: a random 0xAB
    // there becomes 0x4B.
    b[7] = static_cast<uint8_t>((b[7] & 0x0F) | 0x40);  // version 4 (high nibble of the third group)
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return LGuid(b);
}

std::string LGuid::ToString() const
{
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr int kOrder[kSize] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < kSize; ++i) {
        // i counts bytes in printed order, not in storage, so the dashes fall after 4, 6, 8 and 10
        // printed bytes.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        const uint8_t byte = mBytes[kOrder[i]];
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0F]);
    }
    return text;
}

}  // namespace OstrelLib
