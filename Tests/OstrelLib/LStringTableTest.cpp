/*
 * Fills a string table from a small dictionary and checks how its placeholders expand, then covers
 * the parameter list, ordinal postfixes, pooled builders and sheet parsing. {name} is filled from
 * the parameters and {@id} from the table, whose text is expanded in turn with the same
 * parameters. Expansion stops at an id that is already open and at a fixed depth, leaving the
 * placeholder as written.
 */
#include "Externals/OstrelLib/LStringTable.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LStringBuilderPool.h"
#include "Externals/OstrelLib/LStringGrammar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using OstrelLib::LStringParam;
using OstrelLib::LStringTable;
using OstrelLib::LStringValue;
using OstrelLib::SheetData;
using OstrelLib::SheetGrid;

class LStringTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto data = std::make_shared<LStringTable::Dictionary>();
        (*data)["greet"] = "Hello {name}, {@title}!";
        (*data)["title"] = "Lord {name} of {@place}";
        (*data)["place"] = "Ostrel";
        (*data)["plain"] = "no holes";
        (*data)["empty"] = "";
        (*data)["loopA"] = "A{@loopB}";
        (*data)["loopB"] = "B{@loopA}";
        (*data)["self"] = "me{@self}";
        // Builds "1{@r2}", "2{@r3}" and so on up to r10. The chain must stay longer than the
        // nesting limit of eight, or the depth test would reach its end instead of the limit.
        for (int i = 1; i <= 10; ++i)
            (*data)["r" + std::to_string(i)] = std::to_string(i) + "{@r" + std::to_string(i + 1) + "}";
        table.SetData(data);
    }

    LStringTable table;
};

TEST_F(LStringTableTest, PlaceholdersAreFilledFromTheParameters)
{
    // Arguments alternate between key and value, so "0" holds 5 and "v" holds 0.256.
    const auto param = LStringParam::Create("0", 5, "v", 0.256f);
    struct Row
    {
        const char* text;
        const char* expected;
    };
    // A hole runs from a '{' to the next '}'. When its name is unknown, the whole hole stays,
    // format included, and scanning goes on behind it, so the {0} after {missing:F2} is still
    // filled.
    const Row rows[] = {
        {"{0}", "5"},
        {"x{0}y{0}z", "x5y5z"},
        {"{v:PCT1}%", "25.6%"},
        {"{v:}", "0.256"},  // an empty format is no format
        {"{missing:F2} {0}", "{missing:F2} 5"},
        {"a {} b", "a {} b"},
        {"open {0", "open {0"},  // a '{' without '}' is plain text
        {"{{0}}", "{{0}}"},      // the hole is "{0", which names nothing
        {"{0}{", "5{"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(table.ApplyParam(row.text, &param), row.expected) << row.text;
    EXPECT_EQ(table.ApplyParam("{0}", nullptr), "{0}");
}

TEST_F(LStringTableTest, ReferencesExpandWithoutParameters)
{
    const auto param = LStringParam::Create("name", "Ann");
    // {name} occurs again inside "title", so the parameters have to be passed down into referenced
    // texts.
    EXPECT_EQ(table.GetString("greet", &param), "Hello Ann, Lord {name} of Ostrel!");
    // An unknown reference vanishes, unlike an unknown parameter, which stays visible.
    EXPECT_EQ(table.ApplyParam("[{@nothing}]", &param), "[]");
    EXPECT_EQ(table.ApplyParam("{@place:PCT1}", &param), "Ostrel");  // a format after a reference is ignored
}

TEST_F(LStringTableTest, GetStringOfMissingOrEmptyTextsIsEmpty)
{
    EXPECT_EQ(table.GetString("unknown"), "");
    EXPECT_EQ(table.GetString("empty"), "");
    EXPECT_EQ(table.GetString("plain"), "no holes");
    EXPECT_EQ(LStringTable().GetString("plain"), "");
}

TEST_F(LStringTableTest, ReferenceCyclesAndDeepChainsStopAtThePlaceholder)
{
    EXPECT_EQ(table.GetString("self"), "me{@self}");
    // loopA is open from the start, so loopB's reference back to it is left alone: "A", then "B",
    // then the placeholder.
    EXPECT_EQ(table.GetString("loopA"), "AB{@loopA}");
    EXPECT_EQ(table.ApplyParam("{@loopA}", nullptr), "AB{@loopA}");
    // Eight nested references expand; the ninth stays as written.
    EXPECT_EQ(table.ApplyParam("{@r1}", nullptr), "12345678{@r9}");
}

TEST(LStringParam, PairsAndLookups)
{
    auto param = LStringParam::Create("a", 1);
    param.Add("a", 2).Add("b", 3);
    // The pair given to Create wins over a later Add of the same key, and that Add does not throw.
    // A key repeated among the added pairs does throw, as "b" shows.
    EXPECT_EQ(param.Get("a"), LStringValue(1));
    EXPECT_EQ(param.Get("b"), LStringValue(3));
    EXPECT_TRUE(param.Get("A").IsNull());
    EXPECT_THROW(param.Add("b", 4), OstrelLib::DuplicateKeyError);

    LStringParam empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Get("a").IsNull());
    empty.Add("x", "y");
    EXPECT_FALSE(empty.IsEmpty());
}

TEST(LStringGrammar, OrdinalPostfix)
{
    // The last two digits are looked at before the last one, so 11 and 111 take "th" while 21
    // takes "st". Negative numbers take "th" throughout, and INT32_MIN must not be negated on the
    // way, as it has no positive int32 counterpart.
    const std::pair<int32_t, const char*> rows[] = {
        {1, "st"},  {2, "nd"},  {3, "rd"},   {4, "th"},    {11, "th"},
        {12, "th"}, {13, "th"}, {21, "st"},  {22, "nd"},   {111, "th"},
        {0, "th"},  {-1, "th"}, {-21, "th"}, {1002, "nd"}, {INT32_MIN, "th"},
    };
    for (const auto& [m, expected] : rows)
        EXPECT_STREQ(OstrelLib::LStringGrammar::GetOrdinalPostfix(m), expected) << m;
}

TEST(LStringBuilderPool, ReleasedBuildersAreReusedEmpty)
{
    std::string sb = OstrelLib::LStringBuilderPool::Acquire();
    EXPECT_GE(sb.capacity(), OstrelLib::LStringBuilderPool::DEFAULT_CAPACITY);
    sb += "abc";
    const char* storage = sb.data();
    EXPECT_EQ(OstrelLib::LStringBuilderPool::GetStringAndRelease(std::move(sb)), "abc");
    std::string again = OstrelLib::LStringBuilderPool::Acquire();
    EXPECT_TRUE(again.empty());
    // An equal address means the heap buffer went back to the pool and came out again.
    // GetStringAndRelease therefore has to return a copy of the text, not the buffer itself.
    EXPECT_EQ(again.data(), storage);
    OstrelLib::LStringBuilderPool::Release(std::move(again));
}

TEST(LStringTableSheets, ReadRowsJoinsColumnsAndSkipsRowsWithoutId)
{
    const SheetGrid grid({{"", "", "en"}, {"menu", "ok", "OK"}, {"", "x", "skipped"}, {"menu", "", "Back"}});
    // The last two arguments are the first column and the number of columns, whose cells are
    // joined with '.'. The row with an empty first cell is skipped even when another column is
    // read, so ids and texts line up.
    EXPECT_EQ(LStringTable::ReadRows(grid, 4, 0, 0, 2), (std::vector<std::string>{"menu.ok", "menu."}));
    EXPECT_EQ(LStringTable::ReadRows(grid, 4, 0, 2, 1), (std::vector<std::string>{"OK", "Back"}));
    // Columns 2 and 3 are asked for, but the grid ends at column 2.
    EXPECT_THROW(LStringTable::ReadRows(grid, 4, 0, 2, 2), OstrelLib::OutOfRangeError);
}

TEST(LStringTableSheets, ParseSheetAlignsLanguagesWithIds)
{
    const SheetData first(
        SheetGrid({{"id", "en", "ko", ""}, {"a", "A", "에이", "x"}, {"b", "B", "비", "x"}}));
    const SheetData second(SheetGrid({{"id", "en", "ko"}, {"c", "C", "씨"}}));
    const auto parsed = LStringTable::ParseSheet({first, second}, 0, 1, 1);
    // The first sheet's header id is blanked while the second sheet's stays as "id". Header rows
    // are kept in the language lists too, so one index means the same row in ids and texts.
    EXPECT_EQ(parsed.IdValues, (std::vector<std::string>{"", "a", "b", "id", "c"}));
    // The fourth column has an empty header and is not taken as a language.
    ASSERT_EQ(parsed.LangValues.size(), 2u);
    EXPECT_EQ(parsed.LangValues[0], (std::vector<std::string>{"en", "A", "B", "en", "C"}));
    EXPECT_EQ(parsed.LangValues[1], (std::vector<std::string>{"ko", "에이", "비", "ko", "씨"}));

    // The row type is spelled out because bare braces around two string literals can also be read
    // as one string built from a pair of pointers. With no id in the sheet, parsing throws instead
    // of returning an empty result.
    const SheetData noIds(SheetGrid(std::vector<std::vector<std::string>>{{"", "en"}}));
    EXPECT_THROW(LStringTable::ParseSheet({noIds}, 0, 1, 1), OstrelLib::OutOfRangeError);
}

}  // namespace
