// A seeded permutation of the 32 bits of a word, applied through four byte tables.
#pragma once

#include <array>
#include <cstdint>

namespace OstrelLib {

class LBitSwizzler
{
public:
    // The permutation is ShuffleIndices(32) of a generator seeded with (randSeed, randSeed + 1): input bit
    // i moves to output bit indices[i]. The same seed gives the same permutation.
    explicit LBitSwizzler(uint64_t randSeed);

    // T0[value & 0xFF] | T1[(value >> 8) & 0xFF] | T2[(value >> 16) & 0xFF] | T3[value >> 24]; reversible
    // by the inverse permutation. 0 stays 0 and all ones stay all ones.
    uint32_t Swizzle(uint32_t value) const
    {
        return mRemap[0][value & 0xFFu] | mRemap[1][(value >> 8) & 0xFFu] | mRemap[2][(value >> 16) & 0xFFu] |
               mRemap[3][value >> 24];
    }

private:
    std::array<std::array<uint32_t, 256>, 4> mRemap{};
};

}  // namespace OstrelLib
