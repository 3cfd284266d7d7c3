/*
 * Keeps a sheet as one flat vector of texts and maps (row, column) pairs onto it. The constructors
 * fix the size, and both At overloads go through Index, whose range check is what keeps the vector
 * access in bounds.
 */
#include "Externals/OstrelLib/Table/SheetData.h"

#include "Externals/OstrelLib/LErrors.h"

#include <algorithm>
#include <string>

namespace OstrelLib {

SheetGrid::SheetGrid(int32_t rows, int32_t columns) : mRows(rows), mColumns(columns)
{
    // Must come before the casts below, which would turn a negative size into a huge one.
    if (rows < 0 || columns < 0)
        throw OutOfRangeError("SheetGrid: negative size " + std::to_string(rows) + " x " +
                              std::to_string(columns));
    mCells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
}

SheetGrid::SheetGrid(const std::vector<std::vector<std::string>>& rows)
{
    // The widest row sets the width: rows of 2, 3 and 1 cells make a 3 x 3 grid.
    std::size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    if (rows.size() > INT32_MAX || columns > INT32_MAX)
        throw OutOfRangeError("SheetGrid: too many cells");
    mRows = static_cast<int32_t>(rows.size());
    mColumns = static_cast<int32_t>(columns);
    mCells.resize(rows.size() * columns);
    // Each row starts at a multiple of the full width; cells past a short row's end stay empty
    // from the resize.
    for (std::size_t r = 0; r < rows.size(); ++r)
        std::copy(rows[r].begin(), rows[r].end(), mCells.begin() + static_cast<std::ptrdiff_t>(r * columns));
}

std::size_t SheetGrid::Index(int32_t row, int32_t column) const
{
    if (row < 0 || row >= mRows || column < 0 || column >= mColumns)
        throw OutOfRangeError("SheetGrid: cell (" + std::to_string(row) + ", " + std::to_string(column) +
                              ") is outside the grid of " + std::to_string(mRows) + " x " +
                              std::to_string(mColumns));
    // In a grid 4 columns wide, (2, 1) is cell 2 * 4 + 1 = 9.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(mColumns) +
           static_cast<std::size_t>(column);
}

const std::string& SheetGrid::At(int32_t row, int32_t column) const
{
    return mCells[Index(row, column)];
}

std::string& SheetGrid::At(int32_t row, int32_t column)
{
    return mCells[Index(row, column)];
}

}  // namespace OstrelLib
