#include "Externals/OstrelLib/LBitTwiddle.h"

namespace OstrelLib {

namespace {

// Entry i holds the number of set bits of i: how many times i AND (i - 1) runs before i reaches 0.
// That count is one more than the count of i AND (i - 1), a smaller index already filled, so one
// step per entry builds the table (few enough for every compiler's constant evaluation).
constexpr std::array<uint8_t, 65536> InitBitCountTable()
{
    std::array<uint8_t, 65536> table{};
    for (uint32_t i = 1; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(table[i & (i - 1u)] + 1u);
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
