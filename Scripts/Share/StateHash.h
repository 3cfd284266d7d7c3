// The packing of the state check every client records: the low 27 bits of the HP sum, the finished
// flag and the two scores in one 32-bit value.
#pragma once

#include <cstdint>

namespace Torka {

struct StateHash
{
    struct Parts
    {
        int32_t hpSum = 0;
        bool finished = false;
        int32_t score1 = 0;
        int32_t score2 = 0;
    };

    // (hpSum << 5) | (finished << 4) | ((score1 & 3) << 2) | (score2 & 3), in 32 bits: the high 5 bits
    // of the HP sum are shifted out.
    static int32_t Encode(int32_t hpSum, bool finished, int32_t score1, int32_t score2);
    // Splits a hash back; the HP sum is taken by an arithmetic shift right by 5.
    static Parts Decode(int32_t hash);
};

}  // namespace Torka
