/*
 * Fills four 256-entry tables from one shuffled list of bit positions, so that the OR of one
 * lookup per input byte permutes the whole word.
 */
#include "Externals/OstrelLib/LBitSwizzler.h"

#include "Externals/OstrelLib/LRandom.h"

namespace OstrelLib {

LBitSwizzler::LBitSwizzler(uint64_t randSeed)
{
    LRandom::Inst random(randSeed, randSeed + 1u);  // the second seed wraps
    const std::vector<int32_t> indices = random.ShuffleIndices(32);
    for (size_t k = 0; k < 4; ++k) {
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t bits = 0;
            for (size_t j = 0; j < 8; ++j) {
                if ((v >> j) & 1u) {
                    // Bit j of byte k is input bit 8k + j: for k = 1 and v = 5, the entry has bits
                    // indices[8] and indices[10] set.
                    bits |= 1u << indices[8 * k + j];
                }
            }
            mRemap[k][v] = bits;
        }
    }
}

}  // namespace OstrelLib
