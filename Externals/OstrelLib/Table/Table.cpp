/*
 * Translates record and field numbers into grid cells: the header offset is added first, then the
 * pivot. Name and value lookups pick the orientation and both end in Get.
 */
#include "Externals/OstrelLib/Table/Table.h"

#include "Externals/OstrelLib/LErrors.h"

#include <utility>

namespace OstrelLib {

namespace {

// Adds a pivot to an index without signed overflow; a sum outside int32 is outside every grid.
int32_t Offset(int32_t index, int32_t pivot)
{
    const int64_t sum = static_cast<int64_t>(index) + pivot;
    if (sum < INT32_MIN || sum > INT32_MAX)
        throw OutOfRangeError("Table: cell index " + std::to_string(sum) + " is outside the grid");
    return static_cast<int32_t>(sum);
}

}  // namespace

Table::Table(std::shared_ptr<const SheetGrid> data, int32_t pivotRow, int32_t pivotCol, int32_t columnCount,
             int32_t rowCount, TableFlag flags)
    : mData(std::move(data)), mPivotRow(pivotRow), mPivotCol(pivotCol), mColumnCount(columnCount),
      mRowCount(rowCount), mFlags(flags)
{
    // Get dereferences the grid without a test, so null has to be refused here.
    if (!mData)
        throw NullReferenceError("Table: the grid is null");
}

const std::string& Table::Get(int32_t row, int32_t col) const
{
    // Only the grid's bounds apply here, not the view's row and column counts.
    return mData->At(Offset(row, mPivotRow), Offset(col, mPivotCol));
}

const std::string& Table::GetColumnName(int32_t index) const
{
    return Transposed() ? Get(Offset(index, 1), 0) : Get(1, index);
}

int32_t Table::FindColumnIndex(std::string_view name) const
{
    for (int32_t i = 0; i < mColumnCount; ++i)
        if (GetColumnName(i) == name)
            return i;
    // Also the result when the column count is 0 or less.
    return -1;
}

const std::string& Table::GetValue(int32_t row, int32_t col) const
{
    // Record 0, field 2 is cell (2, 2) in a normal table and (3, 1) in a transposed one, before
    // the pivot.
    return Transposed() ? Get(Offset(col, 1), Offset(row, 1)) : Get(Offset(row, 2), col);
}

}  // namespace OstrelLib
