// Cost of the fixed-point operations that the battle runs in its innermost loops.
#include <array>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "Externals/OstrelLib/LFixMath.h"

namespace {

using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

// 256 raw values spread over the range with a fixed pattern, so the inputs do not fold to constants.
std::array<int32_t, 256> Inputs()
{
    std::array<int32_t, 256> values{};
    uint32_t x = 0x9E3779B9u;
    for (auto& v : values) {
        x = x * 1664525u + 1013904223u;
        // The shift leaves 0 to 2^28 - 1, so the subtraction centres the raw values on zero
        // without overflow.
        v = static_cast<int32_t>(x >> 4) - (1 << 27);  // about -2048 .. 2048
    }
    return values;
}

// Filled once, outside the timed loops, which wrap their index with & 255 and so need exactly 256
// entries.
const std::array<int32_t, 256> kInputs = Inputs();

void BM_Multiply(benchmark::State& state)
{
    fixfloat acc = fixfloat::One;
    std::size_t i = 0;
    for (auto _ : state) {
        // Each result feeds the next product, so this times a dependent chain; the shift by 8 cuts
        // the factors to about -8 .. 8.
        acc = acc * fixfloat::FromValue(kInputs[i++ & 255] >> 8) + fixfloat::One;
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_Multiply);

void BM_Divide(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const fixfloat q =
            fixfloat::FromValue(kInputs[i & 255]) / fixfloat::FromValue(kInputs[(i + 1) & 255]);
        ++i;
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_Divide);

void BM_Sqrt(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask clears the sign bit, so no root is taken of a negative value: raw -1 becomes
        // 0x3FFFFFFF.
        const fixfloat r = fixfloat::FromValue(kInputs[i++ & 255] & 0x3FFFFFFF).Sqrt();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Sqrt);

void BM_SinCos(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const fixangle a = fixangle::FromValue(kInputs[i++ & 255]);
        // Both results are kept, so one iteration costs a sine plus a cosine.
        benchmark::DoNotOptimize(LFixMath::Sin(a));
        benchmark::DoNotOptimize(LFixMath::Cos(a));
    }
}
BENCHMARK(BM_SinCos);

void BM_Atan2(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // The offset wraps too: at i = 250 the second argument is entry 1.
        const fixangle a = LFixMath::Atan2(fixfloat::FromValue(kInputs[i & 255]),
                                           fixfloat::FromValue(kInputs[(i + 7) & 255]));
        ++i;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Atan2);

}  // namespace
