// A two-dimensional grid whose cells each hold a growable number of bits, stored as planes of 64-bit
// words: plane p holds bits 64p to 64p + 63 of every cell, cell (x, y) at entry x + y * sizeX.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace OstrelLib {

// Coordinates are not tested against the grid size: an entry x + y * sizeX outside a plane, or a bit
// whose plane does not exist, raises OutOfRangeError; other coordinates address the entry they name.
class LBitGrid
{
public:
    // No planes and 0 bits per cell, then ExpandBitsPerGrid(initialBitsPerGrid). A negative size raises
    // OutOfRangeError.
    LBitGrid(int32_t sizeX, int32_t sizeY, int32_t initialBitsPerGrid);

    int32_t SizeX() const { return mSizeX; }
    int32_t SizeY() const { return mSizeY; }
    int32_t BitsPerGrid() const { return mBitsPerGrid; }
    int32_t PlaneCount() const { return static_cast<int32_t>(mPlanes.size()); }

    // Grows every cell to at least bitsPerGrid bits; new planes are 0, existing bits are kept, and the
    // shared result buffer is replaced by a zeroed one of one word per plane.
    void ExpandBitsPerGrid(int32_t bitsPerGrid);

    // Bit (bitIndex mod 64) of plane bitIndex >> 6 at cell (x, y).
    bool Get(int32_t x, int32_t y, int32_t bitIndex) const;
    void Set(int32_t x, int32_t y, int32_t bitIndex, bool value);
    void Set(int32_t x, int32_t y, int32_t bitIndex);
    void Clear(int32_t x, int32_t y, int32_t bitIndex);
    // 0 <= x < SizeX, 0 <= y < SizeY and 0 <= bitIndex < BitsPerGrid.
    bool IsValidIndex(int32_t x, int32_t y, int32_t bitIndex) const;
    void ClearAll();

    // result[p] = the cell's word in plane p, for p below both the plane count and result's length;
    // further entries of result are untouched.
    void GetAt(int32_t x, int32_t y, std::span<uint64_t> result) const;
    // The same into the grid's own buffer, overwritten by the next GetAt or Gather without a result.
    const std::vector<uint64_t>& GetAt(int32_t x, int32_t y);
    // result[p] = OR of plane p over the cells (x1..x2, y1..y2), both ends included, clipped to the grid;
    // an empty rectangle gives 0. Planes as in GetAt.
    void Gather(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::span<uint64_t> result) const;
    const std::vector<uint64_t>& Gather(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

private:
    // The plane word holding the bit, range-checked.
    uint64_t& WordAt(int32_t x, int32_t y, int32_t bitIndex);
    const uint64_t& WordAt(int32_t x, int32_t y, int32_t bitIndex) const;
    size_t EntryOf(int32_t x, int32_t y) const;

    int32_t mSizeX = 0;
    int32_t mSizeY = 0;
    int32_t mBitsPerGrid = 0;
    std::vector<std::vector<uint64_t>> mPlanes;
    std::vector<uint64_t> mTempBuffer;
};

}  // namespace OstrelLib
