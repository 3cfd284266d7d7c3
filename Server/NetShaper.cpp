#include "Server/NetShaper.h"

#include <algorithm>

namespace TorkaServer {

NetShaper::NetShaper(double loss, double dup, double reorder, uint64_t seed)
    : mLoss(std::clamp(loss, 0.0, 1.0)), mDup(std::clamp(dup, 0.0, 1.0)),
      mReorder(std::clamp(reorder, 0.0, 1.0)), mGen(seed)
{
}

double NetShaper::Uniform()
{
    // 53 random bits as a double in [0, 1): the same on every platform (the standard fixes mt19937_64).
    return static_cast<double>(mGen() >> 11) * 0x1.0p-53;
}

NetShaper::Fate NetShaper::Next()
{
    const double drop = Uniform();
    const double dup = Uniform();
    const double reorder = Uniform();
    const double delay = Uniform();
    Fate fate;
    fate.Drop = drop < mLoss;
    fate.Copies = dup < mDup ? 2 : 1;
    if (reorder < mReorder)
        fate.DelayMs = MinDelayMs + static_cast<int32_t>(delay * (MaxDelayMs - MinDelayMs + 1));
    return fate;
}

}  // namespace TorkaServer
