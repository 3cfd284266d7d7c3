/*
 * Both directions are pure bit arithmetic on one 32-bit layout, so they must change together.
 */
#include "Scripts/Share/StateHash.h"

namespace Torka {

int32_t StateHash::Encode(int32_t hpSum, bool finished, int32_t score1, int32_t score2)
{
    // 100, true, 2, 1 gives 3200 + 16 + 8 + 1 = 3225.
    const uint32_t bits = (static_cast<uint32_t>(hpSum) << 5) | (static_cast<uint32_t>(finished) << 4) |
                          ((static_cast<uint32_t>(score1) & 3u) << 2) | (static_cast<uint32_t>(score2) & 3u);
    return static_cast<int32_t>(bits);
}

StateHash::Parts StateHash::Decode(int32_t hash)
{
    return Parts{hash >> 5, ((hash >> 4) & 1) != 0, (hash >> 2) & 3, hash & 3};
}

}  // namespace Torka
