/*
 * Splits a bit index into a plane (bitIndex >> 6) and a position in that plane's word (bitIndex &
 * 63). Get, Set and Clear reach the word through WordAt, which checks the plane and then has
 * EntryOf check the cell, while GetAt and Gather handle whole words, one per plane.
 * ExpandBitsPerGrid must have made a plane before its bits are used. The overloads without a
 * result span share mTempBuffer, so a second call overwrites what the first returned.
 */
#include "Externals/OstrelLib/LBitGrid.h"

#include "Externals/OstrelLib/LErrors.h"

#include <algorithm>
#include <string>
#include <utility>

namespace OstrelLib {

LBitGrid::LBitGrid(int32_t sizeX, int32_t sizeY, int32_t initialBitsPerGrid) : mSizeX(sizeX), mSizeY(sizeY)
{
    if (sizeX < 0 || sizeY < 0) {
        throw OutOfRangeError("LBitGrid: negative size " + std::to_string(sizeX) + " x " +
                              std::to_string(sizeY));
    }
    ExpandBitsPerGrid(initialBitsPerGrid);
}

void LBitGrid::ExpandBitsPerGrid(int32_t bitsPerGrid)
{
    // Cells never shrink, and an initial size of 0 or less stops here, leaving no planes.
    if (mBitsPerGrid >= bitsPerGrid) {
        return;
    }
    mBitsPerGrid = bitsPerGrid;
    // Rounds up to whole planes: 64 bits need one, 65 need two. The sum is 64-bit because adding
    // 63 near the int32_t maximum would overflow.
    const auto planes = static_cast<size_t>((static_cast<int64_t>(bitsPerGrid) + 63) / 64);
    const auto entries = static_cast<size_t>(mSizeX) * static_cast<size_t>(mSizeY);
    while (mPlanes.size() < planes) {
        mPlanes.emplace_back(entries, 0);
    }
    mTempBuffer.assign(planes, 0);
}

size_t LBitGrid::EntryOf(int32_t x, int32_t y) const
{
    // Widened before multiplying so that large coordinates cannot overflow. In a grid 10 wide,
    // cell (3, 2) is entry 23.
    const int64_t entry = static_cast<int64_t>(x) + static_cast<int64_t>(y) * mSizeX;
    if (entry < 0 || entry >= static_cast<int64_t>(mSizeX) * mSizeY) {
        throw OutOfRangeError("LBitGrid: cell (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") is outside the " + std::to_string(mSizeX) + " x " + std::to_string(mSizeY) +
                              " grid");
    }
    return static_cast<size_t>(entry);
}

const uint64_t& LBitGrid::WordAt(int32_t x, int32_t y, int32_t bitIndex) const
{
    // The shift keeps the sign, so bit -1 gives plane -1 and is refused below. The test is by
    // plane, not by BitsPerGrid: with 70 bits per cell there are two planes, and bit 100 is
    // accepted here although IsValidIndex rejects it.
    const int32_t plane = bitIndex >> 6;
    if (plane < 0 || plane >= PlaneCount()) {
        throw OutOfRangeError("LBitGrid: bit " + std::to_string(bitIndex) + " is outside the " +
                              std::to_string(mPlanes.size()) + " planes");
    }
    return mPlanes[static_cast<size_t>(plane)][EntryOf(x, y)];
}

uint64_t& LBitGrid::WordAt(int32_t x, int32_t y, int32_t bitIndex)
{
    return const_cast<uint64_t&>(std::as_const(*this).WordAt(x, y, bitIndex));
}

bool LBitGrid::Get(int32_t x, int32_t y, int32_t bitIndex) const
{
    return (WordAt(x, y, bitIndex) >> (bitIndex & 63)) & 1u;
}

void LBitGrid::Set(int32_t x, int32_t y, int32_t bitIndex, bool value)
{
    if (value) {
        Set(x, y, bitIndex);
    } else {
        Clear(x, y, bitIndex);
    }
}

void LBitGrid::Set(int32_t x, int32_t y, int32_t bitIndex)
{
    // The 1 must be 64 bits wide, since the shift goes up to 63. Bit 70 is bit 6 of plane 1.
    WordAt(x, y, bitIndex) |= uint64_t{1} << (bitIndex & 63);
}

void LBitGrid::Clear(int32_t x, int32_t y, int32_t bitIndex)
{
    WordAt(x, y, bitIndex) &= ~(uint64_t{1} << (bitIndex & 63));
}

bool LBitGrid::IsValidIndex(int32_t x, int32_t y, int32_t bitIndex) const
{
    return x >= 0 && x < mSizeX && y >= 0 && y < mSizeY && bitIndex >= 0 && bitIndex < mBitsPerGrid;
}

void LBitGrid::ClearAll()
{
    for (auto& plane : mPlanes) {
        std::fill(plane.begin(), plane.end(), 0);
    }
}

void LBitGrid::GetAt(int32_t x, int32_t y, std::span<uint64_t> result) const
{
    const size_t planes = std::min(mPlanes.size(), result.size());
    // With nothing to copy, the cell is not checked either.
    if (planes == 0) {
        return;
    }
    const size_t entry = EntryOf(x, y);
    for (size_t p = 0; p < planes; ++p) {
        result[p] = mPlanes[p][entry];
    }
}

const std::vector<uint64_t>& LBitGrid::GetAt(int32_t x, int32_t y)
{
    GetAt(x, y, std::span<uint64_t>(mTempBuffer));
    return mTempBuffer;
}

void LBitGrid::Gather(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::span<uint64_t> result) const
{
    // Clipping means that cells outside the grid are ignored, not refused as in GetAt: in a grid
    // 10 wide, columns -3 to 2 become 0 to 2. A rectangle wholly outside ends up with from > to,
    // so the loops do not run and 0 is stored.
    const int32_t xFrom = std::max(x1, 0);
    const int32_t xTo = std::min(x2, mSizeX - 1);
    const int32_t yFrom = std::max(y1, 0);
    const int32_t yTo = std::min(y2, mSizeY - 1);
    const size_t planes = std::min(mPlanes.size(), result.size());
    for (size_t p = 0; p < planes; ++p) {
        const auto& plane = mPlanes[p];
        uint64_t bits = 0;
        for (int32_t y = yFrom; y <= yTo; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(mSizeX);
            for (int32_t x = xFrom; x <= xTo; ++x) {
                bits |= plane[row + static_cast<size_t>(x)];
            }
        }
        result[p] = bits;
    }
}

const std::vector<uint64_t>& LBitGrid::Gather(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Gather(x1, y1, x2, y2, std::span<uint64_t>(mTempBuffer));
    return mTempBuffer;
}

}  // namespace OstrelLib
