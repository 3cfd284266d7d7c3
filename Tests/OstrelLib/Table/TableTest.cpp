/*
 * Checks how a Table maps record and column indexes onto the cells of a SheetGrid, both upright
 * and transposed. Most tests use a grid whose cells hold their own coordinates, so a wrong offset
 * shows directly in the returned text. Column lookup, range errors and the default
 * SheetToObjectAttribute are checked as well.
 */
#include "Externals/OstrelLib/Table/Table.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/Table/SheetToObjectAttribute.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using OstrelLib::SheetGrid;
using OstrelLib::Table;

// A grid whose every cell names its own coordinates, "r,c".
std::shared_ptr<const SheetGrid> CoordinateGrid(int32_t rows, int32_t columns)
{
    auto grid = std::make_shared<SheetGrid>(rows, columns);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            grid->At(r, c) = std::to_string(r) + "," + std::to_string(c);
    return grid;
}

TEST(Table, NormalTableReadsNamesFromRowOneAndRecordsBelow)
{
    Table table(CoordinateGrid(8, 6), 3, 2, 3, 2, Table::TableFlag::None);
    // The table starts at row 3, column 2. Names are in the next row, 4, and records begin in row
    // 5, so record 0 is at "5,2".
    EXPECT_EQ(table.GetValue(0, 0), "5,2");
    EXPECT_EQ(table.GetColumnName(0), "4,2");
    EXPECT_EQ(table.GetValue(1, 2), "6,4");
    EXPECT_FALSE(table.Transposed());
    EXPECT_EQ(table.Rows(), 2);
}

TEST(Table, TransposedTableReadsNamesFromColumnZeroAndRecordsToTheRight)
{
    Table table(CoordinateGrid(5, 5), 0, 0, 3, 2, Table::TableFlag::Transposed);
    // Transposed, columns run down from row 1 and records run right from column 1: record 2,
    // column 1 is at row 2, column 3.
    EXPECT_EQ(table.GetValue(2, 1), "2,3");
    EXPECT_EQ(table.GetColumnName(1), "2,0");
    EXPECT_TRUE(table.Transposed());
}

TEST(Table, TransposedOnlyWhenTheFlagsAreExactlyTransposed)
{
    // The value 3 is not equal to Transposed, so the table stays upright; the flag is not tested
    // as a single bit.
    const auto both = static_cast<Table::TableFlag>(3);
    EXPECT_FALSE(Table(CoordinateGrid(3, 3), 0, 0, 1, 1, both).Transposed());
}

TEST(Table, FindColumnIndexIsExactAndCaseSensitive)
{
    auto grid = std::make_shared<SheetGrid>(
        std::vector<std::vector<std::string>>{{"title"}, {"id", "box", "count"}, {"1", " a ", "2"}});
    Table table(grid, 0, 0, 3, 1, Table::TableFlag::None);
    EXPECT_EQ(table.FindColumnIndex("box"), 1);
    EXPECT_EQ(table.FindColumnIndex("Box"), -1);
    EXPECT_EQ(table.FindColumnIndex("missing"), -1);
    // Cell text comes back with its spaces, untrimmed.
    EXPECT_EQ(table.GetValue(0, 1), " a ");
}

TEST(Table, CellsOutsideTheGridAreRangeErrors)
{
    Table table(CoordinateGrid(3, 3), 1, 1, 2, 2, Table::TableFlag::None);
    EXPECT_THROW(table.GetValue(0, 5), OstrelLib::OutOfRangeError);
    EXPECT_THROW(table.Get(-2, 0), OstrelLib::OutOfRangeError);
    // INT32_MAX plus the start row does not fit in int32_t, and this too has to end as a range
    // error.
    EXPECT_THROW(table.Get(INT32_MAX, 0), OstrelLib::OutOfRangeError);
}

TEST(SheetToObjectAttribute, DefaultHasEveryMemberEmpty)
{
    const auto& mark = OstrelLib::SheetToObjectAttribute::Default();
    EXPECT_TRUE(mark.TableName.empty());
    EXPECT_TRUE(mark.DictionaryKeyName.empty());
    EXPECT_FALSE(mark.Ignore || mark.MapInto || mark.Unfold);
    EXPECT_FALSE(mark.ParserType.has_value());
}

}  // namespace
