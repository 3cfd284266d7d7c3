// The battle's per-tick arithmetic: random draws from the battle generator and the fixed-point vector
// operations that run for every actor each tick.
#include <benchmark/benchmark.h>

#include <vector>

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LRandom.h"

namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixRandom;
using OstrelLib::LRandom;

// As in the other draw benchmarks, seeding stays outside the loop, so just the draws are timed and
// each one continues the sequence.
void BM_RandUInt64(benchmark::State& state)
{
    LRandom::Inst rnd(1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rnd.RandUInt64());
}
BENCHMARK(BM_RandUInt64);

void BM_RandIntRange(benchmark::State& state)
{
    LRandom::Inst rnd(1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rnd.RandInt(-13, 13));
}
BENCHMARK(BM_RandIntRange);

void BM_RandFloat(benchmark::State& state)
{
    LRandom::Inst rnd(1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rnd.RandFloat());
}
BENCHMARK(BM_RandFloat);

void BM_RandFixFloatRange(benchmark::State& state)
{
    LRandom::Inst rnd(1, 1);
    // The bounds are converted to fixed point once here, which leaves the conversion out of the
    // timing.
    const fixfloat lo(-13);
    const fixfloat hi(13);
    for (auto _ : state)
        benchmark::DoNotOptimize(LFixRandom::RandFixFloat(rnd, lo, hi));
}
BENCHMARK(BM_RandFixFloatRange);

void BM_FixDice(benchmark::State& state)
{
    LRandom::Inst rnd(1, 1);
    const fixfloat chance = fixfloat::Half;
    for (auto _ : state)
        benchmark::DoNotOptimize(LFixRandom::FixDice(rnd, chance));
}
BENCHMARK(BM_FixDice);

// A squad's member offsets and a deck's card order.
void BM_ShuffleOffsets(benchmark::State& state)
{
    LRandom::Inst rnd(1, 1);
    std::vector<DVector2> offsets(static_cast<std::size_t>(state.range(0)));
    // Gives each element a different x, as in (0, 1), (1, 1), (2, 1), so the elements are
    // distinct.
    for (std::size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = DVector2(static_cast<int32_t>(i), 1);
    for (auto _ : state) {
        // Works in place on the order left by the previous iteration; the vector is never reset.
        rnd.Shuffle(offsets, 0, static_cast<int32_t>(offsets.size()));
        // The shuffled vector is not read afterwards, so this makes the compiler treat its writes
        // as observed.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShuffleOffsets)->Arg(8)->Arg(32);

// Unlike BM_ShuffleOffsets, this times a call that returns its result, with the size fixed at 8.
void BM_ShuffleIndices(benchmark::State& state)
{
    LRandom::Inst rnd(1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rnd.ShuffleIndices(8));
}
BENCHMARK(BM_ShuffleIndices);

// Positions and headings of a full battle field of actors.
struct Actors
{
    // The three vectors run in parallel: index i in each belongs to the same actor, so they must
    // stay equally long.
    std::vector<DVector2> positions;
    std::vector<DVector2> targets;
    std::vector<fixangle> turns;

    explicit Actors(std::size_t n)
    {
        // The same seed for each instance gives the actor benchmarks identical input for the same
        // count, so their times can be compared.
        LRandom::Inst rnd(7, 7);
        for (std::size_t i = 0; i < n; ++i) {
            positions.emplace_back(LFixRandom::RandFixFloat(rnd, -13, 13),
                                   LFixRandom::RandFixFloat(rnd, -24, 24));
            targets.emplace_back(LFixRandom::RandFixFloat(rnd, -13, 13),
                                 LFixRandom::RandFixFloat(rnd, -24, 24));
            // Draws the raw angle value between the limits of a signed 16-bit number, -32768 and
            // 32767.
            turns.push_back(fixangle::FromValue(rnd.RandInt(-0x8000, 0x7FFF)));
        }
    }
};

void BM_ActorNormalise(benchmark::State& state)
{
    Actors actors(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (std::size_t i = 0; i < actors.positions.size(); ++i)
            benchmark::DoNotOptimize((actors.targets[i] - actors.positions[i]).Normal());
    }
    // Counts one item per actor, so the reported rate is per actor and not per pass: 1000
    // iterations over 256 actors make 256000 items. The iteration count is final only after the
    // loop.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActorNormalise)->Arg(256);

// Does the same subtraction on the same data as BM_ActorNormalise, so the two differ just in the
// call on the result.
void BM_ActorLength(benchmark::State& state)
{
    Actors actors(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (std::size_t i = 0; i < actors.positions.size(); ++i)
            benchmark::DoNotOptimize((actors.targets[i] - actors.positions[i]).Length());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActorLength)->Arg(256);

// The rotated vector is discarded and the stored position kept, so each pass repeats the same
// work.
void BM_ActorRotate(benchmark::State& state)
{
    Actors actors(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (std::size_t i = 0; i < actors.positions.size(); ++i)
            benchmark::DoNotOptimize(actors.positions[i].RotateByAngle(actors.turns[i]));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActorRotate)->Arg(256);

// One movement step: direction, heading and a step of fixed length.
void BM_ActorMoveStep(benchmark::State& state)
{
    Actors actors(static_cast<std::size_t>(state.range(0)));
    const fixfloat speed = fixfloat::FromValue(6553);
    for (auto _ : state) {
        for (std::size_t i = 0; i < actors.positions.size(); ++i) {
            // The fallback covers an actor already at its target: the direction is then zero, and
            // the step below adds nothing to the position.
            const DVector2 dir = (actors.targets[i] - actors.positions[i]).SafeNormal(DVector2::Zero);
            benchmark::DoNotOptimize(dir.Angle());
            // The new position is not stored. Writing it back would bring actors closer to their
            // targets with each pass and change what later iterations measure.
            benchmark::DoNotOptimize(actors.positions[i] + dir * speed);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActorMoveStep)->Arg(256);

}  // namespace
