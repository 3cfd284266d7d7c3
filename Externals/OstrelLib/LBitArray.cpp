/*
 * Stores bits in a word array behind a shared pointer, which lets an enumerator keep walking its
 * words after the array has grown. Growth therefore swaps in a new word array instead of resizing
 * the old one, and this also keeps the common empty array without words. Single-bit access finds
 * its word through WordOf, whereas counting and searching read whole words without looking at
 * Count. For that reason SetAll and Not finish by masking the last word.
 */
#include "Externals/OstrelLib/LBitArray.h"

#include <algorithm>
#include <limits>
#include <string>

namespace OstrelLib {

namespace {

// The shared word array of every empty bit array; nothing ever writes to it (it has no words).
const std::shared_ptr<std::vector<uint32_t>>& EmptyBits()
{
    static const auto empty = std::make_shared<std::vector<uint32_t>>();
    return empty;
}

}  // namespace

// mActiveWord holds the bits of the current word not yet given out; at 0 the walk moves to the
// next non-zero word. Words {0, 9} give 32, then 35, then false. A word is copied when it is
// reached, so later changes to it are not seen, only those to words further on.
bool LBitArray::IndexEnumerator::MoveNext()
{
    if (mActiveWord == 0) {
        const auto size = mWords ? static_cast<int64_t>(mWords->size()) : 0;
        do {
            if (static_cast<int64_t>(mWordIndex) + 1 >= size) {
                mWordIndex = static_cast<int32_t>(size);  // stays past the end: later calls keep failing
                return false;
            }
            ++mWordIndex;
            mActiveWord = (*mWords)[static_cast<size_t>(mWordIndex)];
        } while (mActiveWord == 0);
    }
    mPos = mWordIndex * BitsPerWord + LBitTwiddle::CountTrailingZeroes(mActiveWord);
    mActiveWord = LBitTwiddle::ClearLSB(mActiveWord);
    return true;
}

LBitArray::LBitArray() : mBits(EmptyBits()) {}

LBitArray::LBitArray(int32_t count) : LBitArray()
{
    ExpandTo(count);
}

LBitArray::LBitArray(int32_t count, bool value) : LBitArray(count)
{
    SetAll(value);
}

// The limit is 2147483647 / 32 = 67108863 words, whose 2147483616 bits still fit; one word more
// would overflow the 32-bit Count.
LBitArray::LBitArray(std::span<const uint32_t> values)
    : LBitArray(values, values.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / BitsPerWord)
                            ? throw OutOfRangeError("LBitArray: too many words")
                            : static_cast<int32_t>(values.size()) * BitsPerWord)
{
}

LBitArray::LBitArray(std::span<const uint32_t> values, int32_t count)
    : mCount(count), mBits(std::make_shared<std::vector<uint32_t>>(values.begin(), values.end()))
{
}

LBitArray::LBitArray(const LBitArray& other)
    : mCount(other.mCount), mBits(std::make_shared<std::vector<uint32_t>>(*other.mBits))
{
}

LBitArray& LBitArray::operator=(const LBitArray& other)
{
    if (this != &other) {
        // The copy is made before any member changes, so a failed allocation leaves this array as
        // it was.
        mBits = std::make_shared<std::vector<uint32_t>>(*other.mBits);
        mCount = other.mCount;
    }
    return *this;
}

// Index 37 gives word 1, where callers use bit 37 & 31 = 5. The bound is the number of words, not
// Count.
size_t LBitArray::WordOf(int32_t index) const
{
    const auto word = static_cast<size_t>(static_cast<uint32_t>(index) >> BitsShift);
    if (index < 0 || word >= mBits->size()) {
        throw OutOfRangeError("LBitArray: bit index " + std::to_string(index) + " is outside the " +
                              std::to_string(mBits->size()) + " words");
    }
    return word;
}

bool LBitArray::Toggle(int32_t index)
{
    auto& word = (*mBits)[WordOf(index)];
    word ^= 1u << (index & 31);
    return (word >> (index & 31)) & 1u;
}

void LBitArray::SafeSet(int32_t index, bool value)
{
    if (index >= mCount) {
        // Growing needs index + 1, which would overflow for the largest int32_t. A negative index
        // skips this block and is refused by WordOf.
        if (index == std::numeric_limits<int32_t>::max()) {
            throw OutOfRangeError("LBitArray::SafeSet: bit index " + std::to_string(index) + " is too large");
        }
        ExpandTo(index + 1);
    }
    Set(index, value);
}

LBitArray& LBitArray::ExpandTo(int32_t count)
{
    if (mCount >= count) {
        return *this;
    }
    // 64-bit so that a count near the 32-bit limit cannot overflow.
    const auto words = static_cast<size_t>((static_cast<int64_t>(count) + BitsPerWord - 1) / BitsPerWord);
    // The array may already have more words than count needs, so the larger size is taken and the
    // copy below always fits. Count 33 needs (33 + 31) / 32 = 2 words.
    auto grown = std::make_shared<std::vector<uint32_t>>(std::max(words, mBits->size()), 0u);
    std::copy(mBits->begin(), mBits->end(), grown->begin());
    mBits = std::move(grown);
    mCount = count;
    return *this;
}

// Callers must ensure a positive Count and at least one word. Count 37 gives a shift of 4 and the
// mask 31, which keeps bits 0 to 4.
void LBitArray::MaskLastWord()
{
    // Keeps positions 0..(Count - 1) mod 32; for a multiple of 32 the shift gives 0 and the mask all ones.
    const uint32_t mask = (2u << (static_cast<uint32_t>(mCount - 1) & 31u)) - 1u;
    mBits->back() &= mask;
}

LBitArray& LBitArray::SetAll(bool value)
{
    // An array built from no words with a positive count has no last word to mask: nothing to do.
    if (mCount <= 0 || mBits->empty()) {
        return *this;
    }
    std::fill(mBits->begin(), mBits->end(), value ? ~0u : 0u);
    MaskLastWord();
    return *this;
}

// Unlike SetAll(false), this does not look at Count, so the words are zeroed even when Count is 0
// or less.
void LBitArray::ClearAll()
{
    std::fill(mBits->begin(), mBits->end(), 0u);
}

LBitArray& LBitArray::Not()
{
    if (mCount <= 0 || mBits->empty()) {
        return *this;
    }
    for (auto& word : *mBits) {
        word = ~word;
    }
    MaskLastWord();
    return *this;
}

int32_t LBitArray::CountBits() const
{
    int32_t count = 0;
    for (uint32_t word : *mBits) {
        count += LBitTwiddle::CountBits(word);
    }
    return count;
}

int32_t LBitArray::FindSetBit() const
{
    const auto& words = *mBits;
    for (size_t i = 0; i < words.size(); ++i) {
        // Zero words are passed over, so only a word with a set bit is searched: 16 in word 2
        // gives 2 * 32 + 4 = 68.
        if (words[i] != 0) {
            return static_cast<int32_t>(i) * BitsPerWord + LBitTwiddle::CountTrailingZeroes(words[i]);
        }
    }
    return -1;
}

// Repeated calls drain the set bits in ascending order until -1; each call searches again from
// word 0.
int32_t LBitArray::FindSetBitAndClear()
{
    const int32_t index = FindSetBit();
    if (index >= 0) {
        Clear(index);
    }
    return index;
}

void LBitArray::GetBitIndices(std::vector<int32_t>& result) const
{
    const auto& words = *mBits;
    for (size_t i = 0; i < words.size(); ++i) {
        LBitTwiddle::GetBitIndices(words[i], static_cast<int32_t>(i) * BitsPerWord, result);
    }
}

LInlineBitArray::LInlineBitArray(std::span<const int32_t> initValue)
{
    if (initValue.size() < 2) {
        throw OutOfRangeError("LInlineBitArray: needs two 32-bit words, got " +
                              std::to_string(initValue.size()));
    }
    // The cast to uint32_t comes first to prevent sign extension: {-1, 0} gives
    // 0x00000000FFFFFFFF, where widening -1 directly would also set the high 32 bits.
    mInlineBits = static_cast<uint64_t>(static_cast<uint32_t>(initValue[0])) |
                  (static_cast<uint64_t>(static_cast<uint32_t>(initValue[1])) << 32);
}

}  // namespace OstrelLib
