/*
 * Runs the data reader against real files in a temporary folder that the fixture holds. A test
 * writes its files, builds a reader on that folder and then reads by relative path, so path
 * checks, decoding and file times are tried on a real file system. Reads have a side effect the
 * tests depend on: FileTimeChanged answers from what earlier reads on the same reader recorded.
 */
#include "Externals/OstrelLib/LDataFolderReader.h"

#include "Externals/OstrelLib/LErrors.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using OstrelLib::LDataFolderReader;

class LDataFolderReaderTest : public ::testing::Test
{
protected:
    void Write(const std::string& relative, const std::string& bytes)
    {
        const fs::path path = folder.Path() / relative;
        fs::create_directories(path.parent_path());
        // Binary mode keeps line endings and zero bytes as given, and the temporary stream closes
        // with the statement, so the file is complete before a reader opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Base() const { return folder.Path().string(); }

    OstrelTest::TempFolder folder;
};

TEST_F(LDataFolderReaderTest, ReadsBytesTextAndLines)
{
    Write("sub/a.txt", "one\r\ntwo\n\nthree\r\n");
    LDataFolderReader reader(Base());
    const auto bytes = reader.ReadBytes("sub/a.txt");
    ASSERT_TRUE(bytes.has_value());
    // 5 bytes for "one\r\n", 4 for "two\n", 1 for the blank line and 7 for "three\r\n".
    EXPECT_EQ(bytes->size(), 17u);
    // The line ending after "three" yields a final empty entry.
    EXPECT_EQ(reader.ReadLines("sub/a.txt"), (std::vector<std::string>{"one", "two", "", "three", ""}));
    EXPECT_FALSE(reader.ReadBytes("sub/missing.txt").has_value());
    EXPECT_THROW(reader.ReadText("sub/missing.txt"), OstrelLib::NullReferenceError);
    EXPECT_THROW(reader.ReadLines("missing.txt"), OstrelLib::NullReferenceError);
}

TEST_F(LDataFolderReaderTest, TextIsDecodedByItsByteOrderMark)
{
    struct Row
    {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // Rows with zero bytes give an explicit length, as the literal would otherwise end at the
    // first zero. The units D83D DE00 in pair.txt join into one four-byte UTF-8 character, while
    // D83D followed by "A" becomes the replacement character EF BF BD. That expected text is split
    // in two so that the "A" is not read as part of the hex escape.
    const Row rows[] = {
        {"le.txt", std::string("\xFF\xFE\x41\x00", 4), "A"},
        {"utf8bom.txt", "\xEF\xBB\xBF\x41", "A"},
        {"be.txt", std::string("\xFE\xFF\x00\x41", 4), "A"},
        {"bomonly.txt", "\xFF\xFE", ""},
        {"pair.txt", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"lone.txt", std::string("\xFF\xFE\x3D\xD8\x41\x00", 6),
         "\xEF\xBF\xBD"
         "A"},
        {"plain.txt", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"bad.txt", "a\xFF", "a\xEF\xBF\xBD"},
    };
    LDataFolderReader reader(Base());
    for (const auto& row : rows) {
        Write(row.name, row.bytes);
        EXPECT_EQ(reader.ReadText(row.name), row.text) << row.name;
    }
}

TEST_F(LDataFolderReaderTest, PathsOutsideTheBaseFolderAreRefused)
{
    Write("sub/inside.txt", "x");
    LDataFolderReader reader((folder.Path() / "sub").string() + "/");
    // No folder "deeper" exists, so this succeeds because the ".." is resolved in the path text
    // before the file is opened.
    EXPECT_TRUE(reader.ReadBytes("deeper/../inside.txt").has_value());
    // Two of these name a file that does lie in the base folder, but by leaving it first or by an
    // absolute path, and are refused as well.
    const std::string refused[] = {"../sub/inside.txt", "a/../../x", "..",
                                   (folder.Path() / "sub/inside.txt").string(), "/etc/hostname"};
    for (const std::string& bad : refused)
        EXPECT_THROW(reader.ReadBytes(bad), OstrelLib::ArgumentError) << bad;
}

TEST_F(LDataFolderReaderTest, FileTimeChangedAfterRewriteOrDelete)
{
    Write("a.csv", "1");
    Write("b.csv", "2");
    LDataFolderReader reader(Base());
    // With nothing read yet the answer is true, so a first load goes ahead.
    EXPECT_TRUE(reader.FileTimeChanged());
    reader.ReadBytes("a.csv");
    reader.ReadBytes("b.csv");
    EXPECT_FALSE(reader.FileTimeChanged());

    const fs::path a = folder.Path() / "a.csv";
    Write("a.csv", "11");
    // Moves the time well past the recorded one, as a quick rewrite could otherwise land on the
    // same coarse timestamp.
    fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(2));
    EXPECT_TRUE(reader.FileTimeChanged());
    reader.ReadBytes("a.csv");
    EXPECT_FALSE(reader.FileTimeChanged());

    fs::remove(folder.Path() / "b.csv");
    EXPECT_TRUE(reader.FileTimeChanged());
    reader.ResetFileTimes();
    EXPECT_TRUE(reader.FileTimeChanged());
}

TEST_F(LDataFolderReaderTest, SearchFilesLeavesOutLockFiles)
{
    Write("top.csv", "");
    Write("sub/unit.csv", "");
    Write("sub/~lock.csv", "");
    Write("sub/deep/map.csv", "");
    Write("sub/notes.txt", "");
    Write("sub/ab.csvx", "");
    // The base text is cut off the front of the results: without a trailing slash they keep a
    // leading "/", with one (below) they do not.
    EXPECT_EQ(LDataFolderReader(Base()).SearchFiles("*.csv"),
              (std::vector<std::string>{"/sub/deep/map.csv", "/sub/unit.csv", "/top.csv"}));
    EXPECT_EQ(LDataFolderReader(Base() + "/").SearchFiles("?op.*"), (std::vector<std::string>{"top.csv"}));
}

TEST_F(LDataFolderReaderTest, ShortReadIsReported)
{
    // A kernel attribute file reports a length of a whole page but delivers only its few bytes.
    const fs::path attribute = "/sys/devices/system/cpu/online";
    std::error_code ec;
    if (!fs::is_regular_file(attribute, ec) || fs::file_size(attribute, ec) <= 64)
        GTEST_SKIP() << "no kernel attribute files here";
    // Absolute paths are refused, so the attribute file is reached through a link inside the
    // folder.
    fs::create_symlink(attribute, folder.Path() / "online");
    LDataFolderReader reader(Base());
    try {
        reader.ReadBytes("online");
        FAIL() << "a short read must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to read data file : " + Base() + "/online");
    }
}

}  // namespace
