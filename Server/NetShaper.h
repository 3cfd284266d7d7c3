// The relay's network shaper: for each datagram, in the order they pass, whether it is dropped,
// duplicated or delayed (so that later ones overtake it), drawn from its own generator seeded by the
// net seed. The same seed gives the same fates to the same numbered series on every run.
#pragma once

#include <cstdint>
#include <random>

namespace TorkaServer {

class NetShaper
{
public:
    // One datagram's fate.
    struct Fate
    {
        bool Drop = false;
        int32_t Copies = 1;   // 2 when duplicated
        int32_t DelayMs = 0;  // milliseconds of the relay's clock; > 0 when held back
        bool operator==(const Fate&) const = default;
    };

    // How long a held-back datagram waits, in milliseconds of the relay's clock.
    static constexpr int32_t MinDelayMs = 20;
    static constexpr int32_t MaxDelayMs = 150;

    // Probabilities in 0..1 (values outside are clamped).
    NetShaper(double loss, double dup, double reorder, uint64_t seed);

    // The fate of the next datagram. Every datagram draws the same number of values, so one datagram's
    // fate never shifts another's.
    Fate Next();
    // True when any probability is above 0.
    bool Active() const { return mLoss > 0 || mDup > 0 || mReorder > 0; }

private:
    double Uniform();

    double mLoss;
    double mDup;
    double mReorder;
    std::mt19937_64 mGen;
};

}  // namespace TorkaServer
