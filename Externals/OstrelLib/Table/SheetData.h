// A sheet's cell grid, as the spreadsheet conversion hands it over: a rectangular array of cell
// texts indexed (row, column). An empty cell is the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OstrelLib {

// A rectangular grid of cell texts. Every access is range-checked (OutOfRangeError).
class SheetGrid
{
public:
    SheetGrid() = default;
    // A grid of rows x columns empty cells; negative sizes are a range error.
    SheetGrid(int32_t rows, int32_t columns);
    // A grid from rows of cells; shorter rows are padded with empty cells to the longest one.
    explicit SheetGrid(const std::vector<std::vector<std::string>>& rows);

    int32_t Rows() const { return mRows; }
    int32_t Columns() const { return mColumns; }

    const std::string& At(int32_t row, int32_t column) const;
    std::string& At(int32_t row, int32_t column);

private:
    std::size_t Index(int32_t row, int32_t column) const;

    int32_t mRows = 0;
    int32_t mColumns = 0;
    std::vector<std::string> mCells;  // row-major
};

class SheetData
{
public:
    SheetData() = default;
    explicit SheetData(SheetGrid data) : mData(std::move(data)) {}

    const SheetGrid& Data() const { return mData; }
    SheetGrid& Data() { return mData; }

private:
    SheetGrid mData;
};

}  // namespace OstrelLib
