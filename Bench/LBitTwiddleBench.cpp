// Walking 64-bit slot masks lowest bit first (the battle field's loop) and counting bits.
#include "Externals/OstrelLib/LBitTwiddle.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using OstrelLib::LBitTwiddle;

std::vector<uint64_t> Masks()
{
    std::vector<uint64_t> masks(1024);
    // The seed must not be zero: these xor and shift steps map zero to zero, which would leave
    // every mask empty.
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& m : masks) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        m = x;
    }
    return masks;
}

void WalkSlotMasks(benchmark::State& state)
{
    const auto masks = Masks();
    for (auto _ : state) {
        int64_t sum = 0;
        for (uint64_t bits : masks) {
            // One pass per set bit, so the cost follows the number of ones: 0b1010 adds 1, then 3,
            // and ends at zero.
            while (bits != 0) {
                sum += LBitTwiddle::CountTrailingZeroes(bits);
                bits = LBitTwiddle::ClearLSB(bits);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(WalkSlotMasks);

void CountBits64(benchmark::State& state)
{
    const auto masks = Masks();
    for (auto _ : state) {
        int64_t sum = 0;
        for (uint64_t bits : masks) {
            // The same masks as in the walk, but with one call per word however many bits are set.
            sum += LBitTwiddle::CountBits(bits);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CountBits64);

}  // namespace
