// PNG frames: what is written reads back as the same pixels, whatever the picture, and a file that
// cannot be written is an error naming it.
#include "Host/AssetTypes.h"

#include "Externals/OstrelLib/LErrors.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Host {
namespace {

// Pixels of every kind a frame has: flat runs, gradients and noise, in every channel including alpha
// (transparent pixels keep their colour).
Texture Picture(int32_t width, int32_t height)
{
    Texture t;
    t.width = width;
    t.height = height;
    uint32_t seed = 12345;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const auto noise = static_cast<uint8_t>(seed >> 24);
            const bool flat = x < width / 3;
            t.pixels.insert(t.pixels.end(),
                            {static_cast<uint8_t>(flat ? 40 : x), static_cast<uint8_t>(flat ? 90 : y),
                             flat ? uint8_t{200} : noise, static_cast<uint8_t>(x % 3 == 0 ? 0 : noise)});
        }
    return t;
}

TEST(PngWriteTest, WrittenPixelsReadBackTheSame)
{
    OstrelTest::TempFolder folder;
    const struct
    {
        int32_t width, height;
    } sizes[] = {{1, 1}, {7, 3}, {3, 7}, {640, 360}};
    for (const auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Texture picture = Picture(width, height);
        const std::string file = (folder.Path() / "frame.png").string();
        WritePng(file, picture);
        const Texture read = ReadPng(file);
        EXPECT_EQ(read.width, width);
        EXPECT_EQ(read.height, height);
        EXPECT_TRUE(read.pixels == picture.pixels);
    }
}

TEST(PngWriteTest, AFileThatCannotBeWrittenIsAnErrorNamingIt)
{
    OstrelTest::TempFolder folder;
    const std::string file = (folder.Path() / "missing" / "frame.png").string();
    try {
        WritePng(file, Picture(4, 4));
        FAIL() << "no error";
    } catch (const OstrelLib::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(file + ": cannot write PNG"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace Host
