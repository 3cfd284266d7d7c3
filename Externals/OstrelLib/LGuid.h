// A GUID as a 16-byte value, held in the usual binary GUID order: bytes 0-3 are the first group
// little-endian, bytes 4-5 and 6-7 the next two groups little-endian, bytes 8-15 as they stand.
// That is the order it has on the wire and in digests read as GUIDs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace OstrelLib {

class LGuid
{
public:
    static constexpr std::size_t kSize = 16;

    constexpr LGuid() = default;
    constexpr explicit LGuid(const std::array<uint8_t, kSize>& bytes) : mBytes(bytes) {}

    // The GUID of 16 bytes in the binary order above; fails with OutOfRangeError unless exactly 16.
    static LGuid FromBytes(std::span<const uint8_t> bytes);
    // A new random (version 4) GUID from the cryptographic generator (RandomBytes).
    static LGuid NewGuid();

    constexpr const std::array<uint8_t, kSize>& ToByteArray() const { return mBytes; }
    constexpr bool IsEmpty() const { return mBytes == std::array<uint8_t, kSize>{}; }

    // The standard 36-character form: 8-4-4-4-12 lower-case hexadecimal digits, so the first group
    // shows bytes 3 2 1 0, the second 5 4, the third 7 6, the fourth 8 9 and the last 10 to 15.
    std::string ToString() const;

    friend constexpr bool operator==(const LGuid&, const LGuid&) = default;
    friend constexpr auto operator<=>(const LGuid&, const LGuid&) = default;

private:
    std::array<uint8_t, kSize> mBytes{};
};

}  // namespace OstrelLib
