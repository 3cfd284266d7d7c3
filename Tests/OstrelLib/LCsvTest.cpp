#include "Externals/OstrelLib/LCsvReader.h"
#include "Externals/OstrelLib/LCsvWriter.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using OstrelLib::LCsvReader;
using OstrelLib::LCsvWriter;
using Lines = std::vector<std::vector<std::string>>;

Lines ReadAll(const std::string& text)
{
    LCsvReader reader(text);
    Lines lines;
    for (const auto& line : reader.Lines())
        lines.push_back(line);
    return lines;
}

TEST(LCsvReader, ValuesQuotesAndLineEnds)
{
    struct Row
    {
        std::string text;
        Lines expected;
    };
    const Row rows[] = {
        {"a,\"b,c\" ,\"d\"\"e\",f", {{"a", "b,c", "d\"e", "f"}}},
        {"a,b\r\n", {{"a", "b"}}},
        {"a\n\nb\n", {{"a"}, {}, {"b"}}},
        {"a,", {{"a", ""}}},
        {"a,\n", {{"a", ""}}},
        {"  x  ,\ty\t\r\n", {{"x", "y"}}},
        {"a b\rc", {{"a b\rc"}}},
        {"ab\"c,d", {{"ab\"c", "d"}}},
        {"\"multi\nline\",\"x\"\"\"\"y\"", {{"multi\nline", "x\"\"y"}}},
        {"\"closed\"junk,next", {{"closed", "next"}}},
        {"\"open,to\nthe end", {{"open,to\nthe end"}}},
        {"\"\"", {{}}},
        {"   ", {{}}},
        {"\"", {{}}},
        {"", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReadAll(row.text), row.expected) << row.text;
}

TEST(LCsvReader, FrontValuesAndRest)
{
    LCsvReader reader("id,name,x,y\nonly\n");
    std::array<std::string, 2> front;
    EXPECT_EQ(reader.GetLine(front), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(front[0], "id");
    EXPECT_EQ(front[1], "name");
    EXPECT_EQ(reader.GetLine(front), std::vector<std::string>{});
    EXPECT_EQ(front[0], "only");
    EXPECT_EQ(front[1], "");
    front[0] = "kept";
    EXPECT_EQ(reader.GetLine(front), std::nullopt);
    EXPECT_EQ(front[0], "kept");
}

TEST(LCsvReader, LinesContinueWhereTheyStoppedAndResetRewinds)
{
    LCsvReader reader("1\n2\n3\n");
    for (const auto& line : reader.Lines()) {
        EXPECT_EQ(line, std::vector<std::string>{"1"});
        break;
    }
    EXPECT_EQ(reader.GetLine(), std::vector<std::string>{"2"});
    for (const auto& line : reader.Lines())
        EXPECT_EQ(line, std::vector<std::string>{"3"});
    EXPECT_EQ(reader.GetLine(), std::nullopt);
    reader.Reset();
    EXPECT_EQ(reader.GetLine(), std::vector<std::string>{"1"});
}

TEST(LCsvWriter, QuotesOnlyWhatNeedsIt)
{
    LCsvWriter writer;
    writer.Add("x");
    writer.Add("a,b");
    writer.Add("  ");
    writer.Add("say \"hi\"");
    writer.Add("");
    writer.Add("cr\ronly");
    writer.NewLine();
    const std::vector<std::string> line{"multi\nline", "\xE3\x80\x80"};
    writer.AddLine(line);
    EXPECT_EQ(writer.ToString(),
              "x,\"a,b\",\"  \",\"say \"\"hi\"\"\",,cr\ronly\r\n\"multi\nline\",\"\xE3\x80\x80\"\r\n");
}

TEST(LCsv, WrittenTextReadsBack)
{
    const Lines lines = {
        {"plain", "with,comma", "with \"quotes\"", "multi\r\nline", " "},
        {"", "last"},
        {"\xEC\x95\x88\xEB\x85\x95", "tab\tinside"},
    };
    LCsvWriter writer;
    for (const auto& line : lines)
        writer.AddLine(line);
    EXPECT_EQ(ReadAll(writer.ToString()), lines);
}

TEST(LCsv, LoadReadsAFileAndSkipsTheByteOrderMark)
{
    const OstrelTest::TempFolder folder;
    const auto& dir = folder.Path();
    const auto path = (dir / "rows.csv").string();
    {
        std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF"
                                                 "id,value\r\n1,\"a,b\"\r\n";
    }
    LCsvReader reader = LCsvReader::Load(path);
    EXPECT_EQ(reader.GetLine(), (std::vector<std::string>{"id", "value"}));
    EXPECT_EQ(reader.GetLine(), (std::vector<std::string>{"1", "a,b"}));
    EXPECT_THROW(LCsvReader::Load((dir / "missing.csv").string()), std::filesystem::filesystem_error);
}

}  // namespace
