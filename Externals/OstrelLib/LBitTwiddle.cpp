#include "Externals/OstrelLib/LBitTwiddle.h"

namespace OstrelLib {

namespace {

// Entry i holds the number of set bits of i: how many times i AND (i - 1) runs before i reaches 0.
constexpr std::array<uint8_t, 65536> InitBitCountTable()
{
    std::array<uint8_t, 65536> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint8_t count = 0;
        for (uint32_t v = i; v != 0; v &= v - 1u) {
            ++count;
        }
        table[i] = count;
    }
    return table;
}

}  // namespace

// Built at compile time, so any thread may read it from the first call on.
constinit const std::array<uint8_t, 65536> LBitTwiddle::mBitCountTable = InitBitCountTable();

void LBitTwiddle::GetBitIndices(uint32_t bits, int32_t offset, std::vector<int32_t>& result)
{
    while (bits != 0) {
        result.push_back(static_cast<int32_t>(static_cast<uint32_t>(offset) +
                                              static_cast<uint32_t>(CountTrailingZeroes(bits))));
        bits = ClearLSB(bits);
    }
}

void LBitTwiddle::GetBitIndices(uint64_t bits, int32_t offset, std::vector<int32_t>& result)
{
    while (bits != 0) {
        result.push_back(static_cast<int32_t>(static_cast<uint32_t>(offset) +
                                              static_cast<uint32_t>(CountTrailingZeroes(bits))));
        bits = ClearLSB(bits);
    }
}

}  // namespace OstrelLib
