// A rectangular view of a sheet's grid handed to custom table parsers, and the parser interfaces.
// Counted from the pivot, a normal table has its field names in row 1 and one record per row from
// row 2 on; a transposed table has its field names in column 0 from row 1 on and one record per
// column from column 1 on.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/Table/SheetData.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace OstrelLib {

class Table
{
public:
#define OSTREL_TABLE_FLAG_LIST(X) X(None, 0) X(Transposed, 1) X(MergeOnJoinKey, 2)
    OSTREL_ENUM_IN_CLASS(TableFlag, int32_t, OSTREL_TABLE_FLAG_LIST)

    // A view of `data` starting at (pivotRow, pivotCol); the grid must not be null.
    Table(std::shared_ptr<const SheetGrid> data, int32_t pivotRow, int32_t pivotCol, int32_t columnCount,
          int32_t rowCount, TableFlag flags);

    int32_t Rows() const
    {
        return mRowCount;
    }
    // True only when the flags are exactly Transposed.
    bool Transposed() const
    {
        return mFlags == TableFlag::Transposed;
    }

    // The grid cell (row + pivot row, col + pivot column); outside the grid is a range error.
    const std::string& Get(int32_t row, int32_t col) const;
    const std::string& GetColumnName(int32_t index) const;
    // The first column whose name equals `name` exactly (case-sensitive), or -1.
    int32_t FindColumnIndex(std::string_view name) const;
    // Field `col` of record `row`.
    const std::string& GetValue(int32_t row, int32_t col) const;

private:
    std::shared_ptr<const SheetGrid> mData;
    int32_t mPivotRow;
    int32_t mPivotCol;
    int32_t mColumnCount;
    int32_t mRowCount;
    TableFlag mFlags;
};

// A custom table parser of the conversion: says which target types it reads and reads a table.
class ITableParser
{
public:
    virtual ~ITableParser() = default;
    virtual bool CanParse(const std::type_info& targetType) const = 0;
    virtual std::any Parse(const Table& table) const = 0;
};

// A custom value parser of the conversion; the client gives it no members.
class IValueParser
{
public:
    virtual ~IValueParser() = default;
};

class ListStringParser : public IValueParser
{
};

}  // namespace OstrelLib
