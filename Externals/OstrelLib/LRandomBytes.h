// Bytes from the operating system's cryptographic generator (through OpenSSL), for secrets, ids and
// keys that must not be guessed. Never for the battle: it draws from its own seeded generator.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace OstrelLib {

// Fills `out` with random bytes; InvalidOperationError when the generator gives none.
void RandomBytes(std::span<uint8_t> out);
// `count` random bytes; InvalidOperationError when the generator gives none.
std::vector<uint8_t> RandomBytes(std::size_t count);

// An unsigned integer of random bytes: every bit pattern equally likely.
template <std::unsigned_integral T> T RandomValue()
{
    std::array<uint8_t, sizeof(T)> bytes{};
    RandomBytes(bytes);
    T value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

}  // namespace OstrelLib
